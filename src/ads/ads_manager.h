#pragma once
// AdsManager: the game's one gateway to advertising. It mediates through the
// main network (banner at the top centre, medium rectangle at the bottom
// left, interstitials, rewarded videos, app-open ads) and falls back to the
// second network (AdMob_Qn) when the first has nothing ready; as a last
// resort an interstitial stands in for a rewarded video. Every rewarded
// success ends in Data_Qn::RewardedAdWatched, which pays the kind the
// requesting button stored. Shows, failures and paid impressions are
// reported to Firebase and GameAnalytics.
//
// It lives on an object kept alive across scene loads; the first one created
// answers AdsManager::Insatance(). Failed loads retry after 2, 4, 8 ...
// scaled seconds; interstitial requests wait in real milliseconds, so they
// finish while the game is paused.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class AdsManager : public rc::Behaviour {
  RC_COMPONENT(AdsManager, rc::Behaviour)
 public:
  /// The mediation network's name in the ad service.
  static constexpr const char* kMediationNetwork = "AppLovin";
  /// Seconds after an interstitial attempt during which the fallback is asked first.
  static constexpr float kFallbackFirstSeconds = 20.0f;
  static constexpr int kNotReadyWaitMs = 5000;
  static constexpr int kDelayedShowMs = 2500;
  static constexpr const char* kNoAdToast = "Ad is Not Available,Kindly Check Your Internet.";

  std::string MaxSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  std::string AppOpenAdUnitId;
  bool IsRewardedLoaded = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  /// Scaled seconds since the last interstitial attempt, or since creation.
  float TimeDuration = 0.0f;
  bool isIAdLoaded = false;
  bool isStaticAd = false;
  /// A main-network interstitial stands in for a rewarded video; its close pays.
  bool RewardedGiven = false;
  /// An interstitial or rewarded ad was just put on screen: the next return to
  /// the foreground shows no app-open ad.
  static inline bool isInterstialAdPresent = true;

  static AdsManager* Insatance() { return instance_.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Banners.
  void ShowBanner();
  void HideBanner();
  void ShowMRecAdBanner();
  void HideMRecAdBanner();

  // Interstitials.
  void ShowInt(bool isLoading, bool isDelay, bool isMaxAd);
  bool CheckInterstitialAdReady();
  void ShowAd(bool isMaxAd);
  void ShowInterstitial();
  void ShowStaticInterstitial();
  void LoadInterstitial();

  // Rewarded videos.
  void ShowRewardedAd();
  void LoadRewardedAd();

  // App-open ads.
  void ShowAdIfReady();
  void LoadAppOpen();

  void OnAdRevenuePaidEvent(const std::string& adUnitId, const rc::AdInfo& adInfo);
  /// Logs what each ad unit holds (the developer's debugger button).
  void ShowMediationDebugger();

 private:
  rc::AdNetwork* Network() const;
  rc::Sequence ShowIntRoutine(bool isDelay, bool isMaxAd);
  void Subscribe(rc::AdNetwork& network);
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeAppOpenAds();
  void OnLoaded(const std::string& adUnitId);
  void OnLoadFailed(const std::string& adUnitId, int errorCode);
  void OnDisplayed(const std::string& adUnitId);
  void OnDisplayFailed(const std::string& adUnitId, int errorCode);
  void OnClicked(const std::string& adUnitId);
  void OnHidden(const std::string& adUnitId);
  void OnRewardReceived(const std::string& adUnitId);
  bool ShowMaxInterstitial();
  void ReportNoInterstitial();
  bool IsOurUnit(const std::string& adUnitId) const;

  rc::Subscriptions subscriptions_;
  static inline rc::Ref<AdsManager> instance_;
};

/// Seconds before the retry after `attempt` consecutive load failures: 2^attempt.
double AdRetryDelaySeconds(int attempt);

}  // namespace roadcrew

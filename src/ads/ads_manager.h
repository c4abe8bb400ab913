#pragma once
// AdsManager: the game's one gateway to advertising through the mediation
// network. It lives on an object kept alive across scene loads; the first one
// created answers AdsManager::Insatance(). It initialises the network with the
// SDK key; loads an app-open ad, shows it when one is ready (else loads one),
// and shows one again when the player returns to the game, unless an ad was
// what they returned from; and keeps a banner at the top centre that the game
// shows and hides.

#include <cstdint>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class AdsManager : public rc::Behaviour {
  RC_COMPONENT(AdsManager, rc::Behaviour)
 public:
  /// The mediation network's name in the ad service.
  static constexpr const char* kMediationNetwork = "AppLovin";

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

  void ShowAdIfReady();
  void LoadAppOpen();
  /// Shows the banner at the top centre (as soon as it has loaded).
  void ShowBanner();
  void HideBanner();

 private:
  rc::AdNetwork* Network() const;
  void OnSdkInitialized();
  void InitializeAppOpenAds();
  void InitializeBannerAds();
  void OnLoaded(const std::string& adUnitId);

  uint64_t initializedToken_ = 0;
  uint64_t loadedToken_ = 0;
  uint64_t loadFailedToken_ = 0;
  bool bannerWanted_ = false;
  static inline rc::Ref<AdsManager> instance_;
};

}  // namespace roadcrew

/*
 * Chooses which network shows each ad, keeps the main network's ads loaded and routes watched ads
 * to a grant. Start subscribes and initialises; OnSdkInitialized makes the first loads, and after
 * that the closing, load-failure and display-failure handlers request the next interstitial or
 * video. Show calls walk a chain of sources and stop at the first that has an ad. TimeDuration,
 * the time since the last interstitial attempt, decides through isStaticAd which network ShowInt
 * tries first. RewardedGiven marks an interstitial shown in place of a video, and
 * isInterstialAdPresent keeps the next resume from opening an app-open ad.
 */
#include "ads/ads_manager.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "ads/admob_qn.h"
#include "ads/iap_panel.h"
#include "analytics/data_qn.h"
#include "analytics/firebasecall.h"
#include "analytics/game_analytics.h"
#include "analytics/net_link.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/toast.h"
#include "platform/device/device.h"

namespace roadcrew {

namespace {

void Firebase(const std::string& name) {
  if (firebasecall* firebase = firebasecall::Instance()) firebase->Event(name);
}

std::string Masked(const std::string& id) {
  return rc::AdNetwork::Mask(id);
}

}  // namespace

// Two to the power of attempt. OnLoadFailed raises its counter before calling this, so failures in
// a row wait 2, 4 and then 8 seconds; a successful load sets the counter back to 0 and the series
// starts over.
double AdRetryDelaySeconds(int attempt) {
  return std::ldexp(1.0, attempt);
}

rc::AdNetwork* AdsManager::Network() const {
  rc::AdService* service = rc::AdService::Current();
  return service ? &service->Network(kMediationNetwork) : nullptr;
}

void AdsManager::Awake() {
  if (!instance_) instance_ = this;
  rc::DontDestroyOnLoad(gameObject());
  // Looks the manager up on each call and captures nothing, so the callback holds no pointer to
  // this component.
  IapPanel::MediationDebugger = [] {
    if (AdsManager* ads = Insatance()) ads->ShowMediationDebugger();
  };
}

void AdsManager::Start() {
  rc::Device::Current().SetTargetFrameRate(60);
  rc::AdNetwork* network = Network();
  if (!network) {
    spdlog::warn("AdsManager: no ad service is running; ads are off");
    return;
  }
  // Handlers are attached before Initialize so that onInitialized, which starts the first loads,
  // cannot be missed.
  Subscribe(*network);
  network->Initialize(MaxSdkKey);
}

void AdsManager::Update() {
  // Counts up until ShowInterstitial or ShowStaticInterstitial sets it to zero; a rewarded video
  // leaves it running.
  TimeDuration += rc::Time::deltaTime();
}

// One subscription per notification covers every format: the handlers tell
// the formats apart by ad unit id.
void AdsManager::Subscribe(rc::AdNetwork& n) {
  using Id = const std::string&;
  subscriptions_.Add(n.onInitialized, [this] { OnSdkInitialized(); });
  subscriptions_.Add(n.onLoaded, [this](Id id, const rc::AdInfo&) { OnLoaded(id); });
  subscriptions_.Add(n.onLoadFailed, [this](Id id, int code) { OnLoadFailed(id, code); });
  subscriptions_.Add(n.onDisplayed, [this](Id id, const rc::AdInfo&) { OnDisplayed(id); });
  subscriptions_.Add(n.onDisplayFailed, [this](Id id, int code) { OnDisplayFailed(id, code); });
  subscriptions_.Add(n.onClicked, [this](Id id, const rc::AdInfo&) { OnClicked(id); });
  subscriptions_.Add(n.onHidden, [this](Id id, const rc::AdInfo&) { OnHidden(id); });
  subscriptions_.Add(n.onRewardReceived, [this](Id id, const rc::AdReward&, const rc::AdInfo&) {
    OnRewardReceived(id);
  });
  subscriptions_.Add(n.onRevenuePaid, [this](Id id, const rc::AdInfo& info) {
    // The other handlers ignore a foreign id by matching none of their branches; the revenue
    // report does not tell units apart, so it is filtered here.
    if (IsOurUnit(id)) OnAdRevenuePaidEvent(id, info);
  });
}

void AdsManager::OnDestroy() {
  // A network already gone took its handlers with it.
  if (Network()) subscriptions_.Clear();
}

bool AdsManager::IsOurUnit(const std::string& id) const {
  return id == InterstitialAdUnitId || id == RewardedAdUnitId || id == BannerAdUnitId ||
         id == MRecAdUnitId || id == AppOpenAdUnitId;
}

void AdsManager::OnSdkInitialized() {
  spdlog::info("MAX SDK Initialized");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
  InitializeAppOpenAds();
}

void AdsManager::InitializeInterstitialAds() {
  LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
  LoadRewardedAd();
}

void AdsManager::InitializeBannerAds() {
  // Used without a null test because this runs from the network's own onInitialized, when there is
  // a network.
  rc::AdNetwork* network = Network();
  network->CreateBanner(rc::AdFormat::Banner, BannerAdUnitId, rc::BannerPosition::TopCenter);
  network->SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
  network->SetBannerBackgroundColor(BannerAdUnitId, {1.0f, 1.0f, 1.0f, 0.0f});
}

void AdsManager::InitializeMRecAds() {
  rc::AdNetwork* network = Network();
  network->CreateBanner(rc::AdFormat::MRec, MRecAdUnitId, rc::BannerPosition::BottomLeft);
  network->SetBannerBackgroundColor(MRecAdUnitId, {1.0f, 1.0f, 1.0f, 0.0f});
}

void AdsManager::InitializeAppOpenAds() {
  LoadAppOpen();
}

void AdsManager::OnLoaded(const std::string& id) {
  if (id == InterstitialAdUnitId) {
    spdlog::info("Interstitial loaded");
    interstitialRetryAttempt = 0;
  } else if (id == RewardedAdUnitId) {
    spdlog::info("Rewarded ad loaded");
    IsRewardedLoaded = true;
    rewardedRetryAttempt = 0;
  } else if (id == AppOpenAdUnitId) {
    spdlog::info("App open ad loaded");
  }
}

void AdsManager::OnLoadFailed(const std::string& id, int code) {
  if (id == InterstitialAdUnitId) {
    spdlog::info("{}InterstitialAdUnitId", Masked(id));
    spdlog::info("Interstitial failed to load with error code: {}", code);
    ++interstitialRetryAttempt;
    Invoke("LoadInterstitial", AdRetryDelaySeconds(interstitialRetryAttempt));
  } else if (id == RewardedAdUnitId) {
    spdlog::info("Rewarded ad failed to load with error code: {}", code);
    ++rewardedRetryAttempt;
    IsRewardedLoaded = false;
    Invoke("LoadRewardedAd", AdRetryDelaySeconds(rewardedRetryAttempt));
  } else if (id == AppOpenAdUnitId) {
    // No retry is scheduled for this format: the next ShowAdIfReady that finds no ad requests one.
    spdlog::info("App open ad failed to load with error code: {}", code);
  }
}

void AdsManager::OnDisplayed(const std::string& id) {
  if (id == RewardedAdUnitId) spdlog::info("Rewarded ad displayed");
}

void AdsManager::OnDisplayFailed(const std::string& id, int code) {
  if (id == InterstitialAdUnitId) {
    spdlog::info("Interstitial failed to display with error code: {}", code);
    // A substitute that never appeared pays nothing; left set, it would pay
    // the stored kind when some later, plain interstitial closes.
    RewardedGiven = false;
    LoadInterstitial();
  } else if (id == RewardedAdUnitId) {
    spdlog::info("Rewarded ad failed to display with error code: {}", code);
    // Reloads at once; the growing delay applies only if this load fails too.
    LoadRewardedAd();
  }
}

void AdsManager::OnClicked(const std::string& id) {
  if (id == RewardedAdUnitId) spdlog::info("Rewarded ad clicked");
}

void AdsManager::OnHidden(const std::string& id) {
  if (id == InterstitialAdUnitId) {
    if (RewardedGiven) {
      RewardedGiven = false;
      Data_Qn::RewardedAdWatched();
    }
    spdlog::info("Interstitial dismissed");
    LoadInterstitial();
  } else if (id == RewardedAdUnitId) {
    spdlog::info("Rewarded ad dismissed");
    // No payment here: a video pays in OnRewardReceived, so one closed without that notification
    // earns nothing.
    LoadRewardedAd();
  }
}

void AdsManager::OnRewardReceived(const std::string& id) {
  if (id != RewardedAdUnitId) return;
  Data_Qn::RewardedAdWatched();
  spdlog::info("Rewarded ad received reward");
}

// The event is dropped when there is no firebasecall. adInfo.revenue goes out as it came, while
// AdMob_Qn rounds its own to micros first.
void AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const rc::AdInfo& adInfo) {
  firebasecall* firebase = firebasecall::Instance();
  if (!firebase) return;
  firebase->Event("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                    {"ad_source", adInfo.networkName},
                                    {"ad_unit_name", adUnitId},
                                    {"ad_format", adInfo.format},
                                    {"value", adInfo.revenue},
                                    {"currency", std::string("USD")}});
}

// --- banners ------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
  if (rc::AdNetwork* network = Network()) network->ShowBanner(BannerAdUnitId);
}

void AdsManager::HideBanner() {
  if (rc::AdNetwork* network = Network()) network->HideBanner(BannerAdUnitId);
}

void AdsManager::ShowMRecAdBanner() {
  if (rc::AdNetwork* network = Network()) network->ShowBanner(MRecAdUnitId);
}

void AdsManager::HideMRecAdBanner() {
  if (rc::AdNetwork* network = Network()) network->HideBanner(MRecAdUnitId);
}

// --- interstitials ------------------------------------------------------------------------

void AdsManager::LoadInterstitial() {
  if (rc::AdNetwork* network = Network())
    network->Load(rc::AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdsManager::ShowInt(bool /*isLoading*/, bool isDelay, bool isMaxAd) {
  RunAsync(ShowIntRoutine(isDelay, isMaxAd));
}

rc::Sequence AdsManager::ShowIntRoutine(bool isDelay, bool isMaxAd) {
  // The check also sets isStaticAd for ShowAd below and requests a load when the main network has
  // nothing ready, so the wait gives a load time to finish. An ad that is ready waits only when
  // isDelay is set. ShowAd runs in all three cases and readiness is tested again there.
  isIAdLoaded = CheckInterstitialAdReady();
  if (!isIAdLoaded) {
    co_await rc::Delay(kNotReadyWaitMs);
  } else if (isDelay) {
    co_await rc::Delay(kDelayedShowMs);
  }
  ShowAd(isMaxAd);
}

// Picks the first network by the time since the last interstitial attempt: above
// kFallbackFirstSeconds the main one, at or below it AdMob_Qn. The answer covers that network
// alone, so false can still end in a show from the other one.
bool AdsManager::CheckInterstitialAdReady() {
  if (TimeDuration > kFallbackFirstSeconds) {
    isStaticAd = false;
    rc::AdNetwork* network = Network();
    if (network && network->IsReady(InterstitialAdUnitId)) return true;
    LoadInterstitial();
    return false;
  }
  isStaticAd = true;
  AdMob_Qn* admob = AdMob_Qn::Instance();
  return admob && admob->IsInterstitialReady();
}

void AdsManager::ShowAd(bool isMaxAd) {
  // Both routes try the two networks and differ only in order. With isStaticAd true and isMaxAd
  // false AdMob_Qn goes first; the other pairings start with the main network.
  if (!isStaticAd || isMaxAd) {
    ShowInterstitial();
  } else {
    ShowStaticInterstitial();
  }
}

bool AdsManager::ShowMaxInterstitial() {
  rc::AdNetwork* network = Network();
  if (!network || !network->IsReady(InterstitialAdUnitId)) return false;
  isInterstialAdPresent = true;
  network->Show(InterstitialAdUnitId);
  Firebase("Max_Interstitial_Show");
  GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Max", "Max_Interstitial");
  return true;
}

void AdsManager::ReportNoInterstitial() {
  Firebase(NetLink::IsReachable() ? "No_Interstitial_Avaliable_Internet"
                                  : "No_Interstitial_Avaliable_No_Internet");
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "Admob",
                            "Interstitial_Failed");
}

void AdsManager::ShowInterstitial() {
  // Reset before the outcome is known, so a failed attempt starts the count again as well. A
  // ShowInt within kFallbackFirstSeconds of it then prefers AdMob_Qn, unless isMaxAd is set.
  TimeDuration = 0.0f;
  if (ShowMaxInterstitial()) return;
  AdMob_Qn* admob = AdMob_Qn::Instance();
  if (admob && admob->ShowAdMobSimpleInterstitial(false)) return;
  ReportNoInterstitial();
}

void AdsManager::ShowStaticInterstitial() {
  TimeDuration = 0.0f;
  AdMob_Qn* admob = AdMob_Qn::Instance();
  if (admob && admob->ShowAdMobSimpleInterstitial(false)) return;
  if (ShowMaxInterstitial()) return;
  ReportNoInterstitial();
}

// --- rewarded videos ----------------------------------------------------------------------

void AdsManager::LoadRewardedAd() {
  if (rc::AdNetwork* network = Network()) network->Load(rc::AdFormat::Rewarded, RewardedAdUnitId);
}

// Tries four sources in turn: the main network's video, AdMob_Qn's video, the main interstitial
// and AdMob_Qn's interstitial. Each pays by its own path: OnRewardReceived, givereward,
// RewardedGiven read in OnHidden, and isrewarded read in HandleInbox. If none has an ad the player
// gets a toast and the failure is reported.
void AdsManager::ShowRewardedAd() {
  rc::AdNetwork* network = Network();
  AdMob_Qn* admob = AdMob_Qn::Instance();
  if (network && network->IsReady(RewardedAdUnitId)) {
    isInterstialAdPresent = true;
    network->Show(RewardedAdUnitId);
    Firebase("Max_Rewarded_Show");
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max", "Max_Rewarded");
    return;
  }
  // Asking can also start a load in AdMob_Qn, so a video passed over now may be there next time.
  // Its ShowRewardedAd sets isInterstialAdPresent itself.
  if (admob && admob->IsRewardedAvalivel()) {
    admob->ShowRewardedAd();
    return;
  }
  if (network && network->IsReady(InterstitialAdUnitId)) {
    isInterstialAdPresent = true;
    // Set before Show because OnHidden reads it to pay and OnDisplayFailed clears it, and either
    // may follow once Show is called.
    RewardedGiven = true;
    network->Show(InterstitialAdUnitId);
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max",
                              "Max_Rewarded_Interstitial");
    Firebase("Rewarded_Max_Interstitial_Show");
    return;
  }
  if (admob && admob->ShowAdMobSimpleInterstitial(true)) return;
  rc::Toast::Show(kNoAdToast);
  Firebase(NetLink::IsReachable() ? "No_Rewarded_Avaliable_Internet"
                                  : "No_Rewarded_Avaliable_No_Internet");
  GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob",
                            "Rewarded_Failed");
}

// --- app-open ads -------------------------------------------------------------------------

void AdsManager::LoadAppOpen() {
  if (rc::AdNetwork* network = Network()) network->Load(rc::AdFormat::AppOpen, AppOpenAdUnitId);
}

void AdsManager::ShowAdIfReady() {
  rc::AdNetwork* network = Network();
  if (!network) return;
  if (network->IsReady(AppOpenAdUnitId)) {
    network->Show(AppOpenAdUnitId);
  } else {
    // Shows nothing this time; the ad requested here serves a later call.
    LoadAppOpen();
  }
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused) return;
  // The flag covers one resume. Say an interstitial set it: the first resume clears it and stops,
  // the second finds it false and goes on to ShowAdIfReady.
  if (isInterstialAdPresent) {
    isInterstialAdPresent = false;
    return;
  }
  ShowAdIfReady();
}

void AdsManager::ShowMediationDebugger() {
  rc::AdNetwork* network = Network();
  if (!network) {
    spdlog::info("Mediation debugger: no ad service is running");
    return;
  }
  spdlog::info("Mediation debugger: {} initialised {}", kMediationNetwork,
               network->IsInitialized() ? "yes" : "no");
  const std::pair<const char*, const std::string*> units[] = {
      {"interstitial", &InterstitialAdUnitId},
      {"rewarded", &RewardedAdUnitId},
      {"app open", &AppOpenAdUnitId}};
  for (const auto& [format, id] : units) {
    spdlog::info("Mediation debugger: {} {} ready {}", format, Masked(*id),
                 network->IsReady(*id) ? "yes" : "no");
  }
}

void AdsManager::Describe(rc::TypeBuilder<AdsManager>& t) {
  using A = AdsManager;
  // OnLoadFailed passes two of these operation names, LoadInterstitial and LoadRewardedAd, to
  // Invoke as strings; a renamed one has to change there too.
  t.Field("MaxSdkKey", &A::MaxSdkKey)
      .Field("InterstitialAdUnitId", &A::InterstitialAdUnitId)
      .Field("RewardedAdUnitId", &A::RewardedAdUnitId)
      .Field("BannerAdUnitId", &A::BannerAdUnitId)
      .Field("MRecAdUnitId", &A::MRecAdUnitId)
      .Field("AppOpenAdUnitId", &A::AppOpenAdUnitId)
      .Operation("ShowAdIfReady", &A::ShowAdIfReady)
      .Operation("ShowBanner", &A::ShowBanner)
      .Operation("HideBanner", &A::HideBanner)
      .Operation("ShowMRecAdBanner", &A::ShowMRecAdBanner)
      .Operation("HideMRecAdBanner", &A::HideMRecAdBanner)
      .Operation("ShowInterstitial", &A::ShowInterstitial)
      .Operation("ShowStaticInterstitial", &A::ShowStaticInterstitial)
      .Operation("ShowRewardedAd", &A::ShowRewardedAd)
      .Operation("LoadInterstitial", &A::LoadInterstitial)
      .Operation("LoadRewardedAd", &A::LoadRewardedAd)
      .Operation("LoadAppOpen", &A::LoadAppOpen)
      .Operation("ShowMediationDebugger", &A::ShowMediationDebugger);
}
RC_REGISTER_COMPONENT(AdsManager)

}  // namespace roadcrew

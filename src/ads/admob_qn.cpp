/*
 * Loads, shows and reports the fallback network's interstitial and rewarded video. Awake
 * subscribes and starts the network; the worker's onInitialized sets a flag, and the first Update
 * to see it requests both ads. From then on a closed ad is replaced from HandleInbox, while a
 * failed load waits for the next readiness test or ShowRewardedAd call. A watched video reaches
 * Update through givereward directly; an interstitial standing in for one gets there through
 * isrewarded once it closes.
 */
#include "ads/admob_qn.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/ads_manager.h"
#include "analytics/data_qn.h"
#include "analytics/firebasecall.h"
#include "analytics/game_analytics.h"
#include "platform/ads/ad_service.h"

namespace roadcrew {

namespace {

void Firebase(const std::string& name) {
  if (firebasecall* firebase = firebasecall::Instance()) firebase->Event(name);
}

bool Digits(std::string_view text, size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "ca-app-pub-<16 digits><separator><10 digits>".
bool IsAdMobId(const std::string& id, char separator) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  // 38 characters in all: 11 of prefix, 16 digits, the separator and 10 digits. Checking this
  // first keeps the fixed offsets below in range: in rest, digits fill 0 to 15, the separator sits
  // at 16 and the last digits fill 17 to 26.
  if (id.size() != kPrefix.size() + 16 + 1 + 10 || id.rfind(kPrefix, 0) != 0) return false;
  const std::string_view rest = std::string_view(id).substr(kPrefix.size());
  return Digits(rest.substr(0, 16), 16) && rest[16] == separator && Digits(rest.substr(17), 10);
}

}  // namespace

bool AdMob_Qn::IsValidAppId(const std::string& id) {
  return IsAdMobId(id, '~');
}

bool AdMob_Qn::IsValidAdUnitId(const std::string& id) {
  return IsAdMobId(id, '/');
}

rc::WorkerAdNetwork* AdMob_Qn::Network() const {
  rc::AdService* service = rc::AdService::Current();
  return service ? &service->WorkerNetwork(kFallbackNetwork) : nullptr;
}

void AdMob_Qn::Awake() {
  instance_ = this;
  rc::DontDestroyOnLoad(gameObject());
  rc::WorkerAdNetwork* network = Network();
  if (!network) {
    spdlog::warn("AdMob_Qn: no ad service is running; the fallback network is off");
    return;
  }
  rc::AdNetworkSettings settings = network->Settings();
  // The id tests go in before Initialize, and so do the handlers; otherwise an early onInitialized
  // could pass unheard and Update would not request the first ads.
  settings.isValidAdUnitId = IsValidAdUnitId;
  settings.isValidSdkKey = IsValidAppId;
  network->SetSettings(std::move(settings));
  Subscribe(*network);
  network->Initialize(appId);
}

// Runs on the worker thread: only the shared inbox and the reward flag are touched.
void AdMob_Qn::Subscribe(rc::WorkerAdNetwork& n) {
  using Id = const std::string&;
  // The interstitial id is copied as well, so the worker never reads a string of the component. In
  // the handlers that compare ids, one that differs from it counts as the rewarded unit.
  std::shared_ptr<Inbox> inbox = inbox_;
  const std::string inter = interstitialID;
  subscriptions_.Add(n.onInitialized, [inbox] { inbox->initialized = true; });
  subscriptions_.Add(n.onLoaded, [inbox, inter](Id id, const rc::AdInfo&) {
    if (id != inter) {
      inbox->rewardedLoading = false;
      return;
    }
    inbox->interstitialLoading = false;
    spdlog::info("HandleInterstitialLoaded event received.");
  });
  subscriptions_.Add(n.onLoadFailed, [inbox, inter](Id id, int) {
    if (id != inter) {
      inbox->rewardedLoading = false;
      return;
    }
    inbox->interstitialLoading = false;
    spdlog::info("HandleInterstitialFailedToLoad event received with message: ");
  });
  subscriptions_.Add(n.onDisplayed, [inter](Id id, const rc::AdInfo&) {
    spdlog::info(id == inter ? "HandleInterstitialOpened event received"
                             : "HandleRewardedAdOpening event received");
  });
  subscriptions_.Add(n.onDisplayFailed, [inter](Id id, int code) {
    if (id == inter) {
      spdlog::info("AdMob interstitial failed to show with error code: {}", code);
    } else {
      spdlog::info("HandleRewardedAdFailedToShow event received with message: error code {}", code);
    }
  });
  subscriptions_.Add(n.onHidden, [inbox, inter](Id id, const rc::AdInfo&) {
    if (id == inter) {
      inbox->interstitialClosed = true;
    } else {
      spdlog::info("HandleRewardedAdClosed event received");
      inbox->rewardedClosed = true;
    }
  });
  // Counted before it is due, so the frame that pays a reward has already reported it.
  subscriptions_.Add(n.onRewardReceived, [inbox](Id, const rc::AdReward&, const rc::AdInfo&) {
    ++inbox->rewardsEarned;
    givereward = true;
  });
  subscriptions_.Add(n.onRevenuePaid, [inbox](Id, const rc::AdInfo& info) {
    std::lock_guard lock(inbox->mutex);
    inbox->paid.push_back(info);
  });
}

void AdMob_Qn::OnDestroy() {
  // A network already gone took its handlers with it.
  if (Network()) subscriptions_.Clear();
}

void AdMob_Qn::RequestInterstitial() {
  rc::WorkerAdNetwork* network = Network();
  if (!network) return;
  network->Destroy(interstitialID);
  // Raised before Load, because the worker may answer before Load returns. Raised afterwards, it
  // could overwrite that answer's false, and IsInterstitialReady would then hold back later
  // requests.
  inbox_->interstitialLoading = true;
  network->Load(rc::AdFormat::Interstitial, interstitialID);
}

void AdMob_Qn::LoadRewardedVideo() {
  rc::WorkerAdNetwork* network = Network();
  if (!network) return;
  network->Destroy(rewardedID);
  inbox_->rewardedLoading = true;
  network->Load(rc::AdFormat::Rewarded, rewardedID);
}

// The flag is taken before the inbox is read: a reward that became due on the worker
// has then been counted too, and its RewardReceived event goes out before the grant.
void AdMob_Qn::Update() {
  const bool due = givereward.exchange(false);
  HandleInbox();
  if (!due) return;
  Firebase("Rewarded_VideoInterstitial_Done");
  Data_Qn::RewardedAdWatched();
  isrewarded = false;
}

void AdMob_Qn::HandleInbox() {
  Inbox& inbox = *inbox_;
  // initialized is never lowered, so sdkStarted_ makes this happen once; it also opens the
  // on-demand requests in the readiness tests.
  if (inbox.initialized && !sdkStarted_) {
    sdkStarted_ = true;
    RequestInterstitial();
    LoadRewardedVideo();
  }
  if (inbox.interstitialClosed.exchange(false)) {
    if (isrewarded) givereward = true;
    RequestInterstitial();
    spdlog::info("HandleInterstitialClosed event received");
  }
  if (inbox.rewardedClosed.exchange(false)) LoadRewardedVideo();
  for (int n = inbox.rewardsEarned.exchange(0); n > 0; --n) {
    GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "Admob",
                              gameObject().name());
  }
  std::vector<rc::AdInfo> paid;
  {
    // The swap empties the queue under the lock and the events go out after it, so analytics calls
    // do not hold up the worker.
    std::lock_guard lock(inbox.mutex);
    paid.swap(inbox.paid);
  }
  for (const rc::AdInfo& info : paid) ReportPaid(info);
}

void AdMob_Qn::ReportPaid(const rc::AdInfo& info) {
  firebasecall* firebase = firebasecall::Instance();
  if (!firebase) return;
  const bool rewarded = info.adUnitId == rewardedID;
  // AdMob reports micros of the currency; the value is worked out in single
  // precision, as the game always has.
  const auto micros = static_cast<long long>(std::llround(info.revenue * 1e6));
  // For example 0.0025 becomes 2500 micros and then 0.0025f; the event gets that float widened
  // back to double, so its low digits can differ from info.revenue.
  const float value = static_cast<float>(micros) / 1000000.0f;
  firebase->Event("ad_impression",
                  {{"ad_platform", std::string("admob")},
                   {"ad_source", std::string("admob")},
                   {"ad_unit_name", rewarded ? rewardedID : interstitialID},
                   {"ad_format", rewarded ? gameObject().name() : "Simple_Admob_Interstitial"},
                   {"value", static_cast<double>(value)},
                   {"currency", std::string("USD")}});
}

// A load still in flight is left to finish; only a missing or failed ad is
// requested again.
bool AdMob_Qn::IsInterstitialReady() {
  rc::WorkerAdNetwork* network = Network();
  if (!network) return false;
  if (network->IsReady(interstitialID)) return true;
  // Before sdkStarted_ no request goes out. After it, one readiness test can start a load, and the
  // following ones find the flag set and just return false until the worker answers.
  if (sdkStarted_ && !inbox_->interstitialLoading) RequestInterstitial();
  return false;
}

// False means nothing was shown, though a load may have started, so AdsManager can try its next
// choice. True means Show was called, not that the ad has appeared.
bool AdMob_Qn::ShowAdMobSimpleInterstitial(bool rewarded) {
  if (!IsInterstitialReady()) return false;
  // AdsManager::OnApplicationPause uses this up on the next resume instead of opening an app-open
  // ad.
  AdsManager::isInterstialAdPresent = true;
  isrewarded = rewarded;
  if (rewarded) {
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob",
                              "Simple_Admob_inter_rewarded");
  } else {
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Admob",
                              "Simple_Interstitial");
  }
  Firebase("Simple_Interstitial_Show");
  // Not tested for null again: IsInterstitialReady returns true only when Network() gave a
  // network.
  Network()->Show(interstitialID);
  return true;
}

bool AdMob_Qn::IsRewardedAvalivel() {
  rc::WorkerAdNetwork* network = Network();
  if (!network) return false;
  if (network->IsReady(rewardedID)) return true;
  if (sdkStarted_ && !inbox_->rewardedLoading) LoadRewardedVideo();
  return false;
}

void AdMob_Qn::ShowRewardedAd() {
  rc::WorkerAdNetwork* network = Network();
  if (!network) return;
  if (!network->IsReady(rewardedID)) {
    if (sdkStarted_ && !inbox_->rewardedLoading) LoadRewardedVideo();
    return;
  }
  AdsManager::isInterstialAdPresent = true;
  network->Show(rewardedID);
  Firebase("Rewarded_Admob_Show");
}

// Only the three ids are registered; isrewarded and givereward are run state.
void AdMob_Qn::Describe(rc::TypeBuilder<AdMob_Qn>& t) {
  t.Field("appId", &AdMob_Qn::appId)
      .Field("interstitialID", &AdMob_Qn::interstitialID)
      .Field("rewardedID", &AdMob_Qn::rewardedID);
}
RC_REGISTER_COMPONENT(AdMob_Qn)

}  // namespace roadcrew

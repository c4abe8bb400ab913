/*
 * Builds, drives and tears down an engine run for a test, and turns the analytics queues into
 * plain lists to compare. Start binds the store, device, services and network scripts, CreateAds
 * adds the game objects and lets them settle, and Stop undoes it in an order that respects who
 * points at whom. SetUp already calls Start, so a test that wants other scripts calls Stop and
 * then Start. Tests advance in simulated frames of 1/60 s; WaitForFirebase is the exception and
 * sleeps in real time.
 */
#pragma once
// The ad side of the game over a running engine: the ad service with both
// simulated networks scripted by text, the analytics sinks in a temporary
// folder (their local queues are what the tests read), a store in memory,
// and the persistent objects the boot scene holds — AdsManager, AdMob_Qn,
// RewardedAdsController, firebasecall, Data_Qn — with an IapPanel and the
// gameplay interface controller that pays rewards in coins.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob_qn.h"
#include "ads/ads_manager.h"
#include "ads/iap_panel.h"
#include "ads/rewarded_ads_controller.h"
#include "analytics/analytics_link.h"
#include "analytics/data_qn.h"
#include "analytics/firebasecall.h"
#include "analytics/net_link.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/toast.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/time/static_event.h"

namespace roadcrew::test {

inline const std::string kMaxKey =
    "PtYgjmUhBel31iEl2hpChYgCfrL1spNxnyVmihA-2O76UMFxFkM-R5Kjp1vRt_1fjORS-6ilI8ihN5KXSc7Tvo";
inline const std::string kInterId = "f16947ccf25ec84d";
inline const std::string kRewardedId = "8dbc74254770f589";
inline const std::string kBannerId = "04dba41ecccc3fc1";
inline const std::string kMRecId = "626e53a13043b026";
inline const std::string kAppOpenId = "c48bbf33feff9243";
// The app id joins its two numbers with a tilde and the unit ids with a slash; the id tests depend
// on that difference.
inline const std::string kAdMobApp = "ca-app-pub-3940256099942544~3347511713";
inline const std::string kAdMobInter = "ca-app-pub-3940256099942544/1033173712";
inline const std::string kAdMobRewarded = "ca-app-pub-3940256099942544/5224354917";

/// One event of a local queue: its name and its parameters as text.
struct Logged {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
  // Compares parameters in order, so the same pairs in another sequence count as different.
  bool operator==(const Logged&) const = default;
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { Start("init=0.5,load=1,display=5", "init=0.5,load=1,display=5"); }
  void TearDown() override { Stop(); }

  /// Starts a run whose networks follow these scripts (AdNetworkSettings::Parse).
  void Start(const std::string& max, const std::string& admob) {
    // Process id and test name keep test processes that run side by side out of each other's
    // queues.
    folder_ = std::filesystem::temp_directory_path() /
              ("rc-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, so old events are not counted.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    store_ = rc::Store::OpenInMemory();
    rc::Prefs::Bind(store_.get());
    device_ = std::make_unique<rc::Device>();
    rc::Device::Bind(device_.get());
    // A fixed seed makes random choices repeat from run to run.
    rc::Random::Seed(1);
    engine_ = std::make_unique<rc::Engine>(std::filesystem::path(RC_SOURCE_DIR) / "content");
    rc::Scene& scene = engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(scene);
    // Takes the engine's clock, so the engine has to exist first.
    ads_ = std::make_unique<rc::AdService>(engine_->Clock());
    Configure(AdsManager::kMediationNetwork, max);
    Configure(AdMob_Qn::kFallbackNetwork, admob);
    engine_->AddService(ads_.get());
    analytics_ = std::make_unique<rc::AnalyticsService>(folder_, rc::AnalyticsSettings{}, nullptr);
    engine_->AddService(analytics_.get());
    AnalyticsLink::Bind(analytics_.get());
    // Reads the member at call time, so a test can change reachable_ in the middle of a run.
    NetLink::SetReachability([this] { return reachable_; });
    ResetStatics();
  }

  void Stop() {
    // The observer captures this fixture, so it is removed before anything else goes; 0 means none
    // was added.
    if (observer_) rc::StaticEvent::RemoveObserver(observer_);
    observer_ = 0;
    // The engine goes first because it was handed raw pointers to the ad and analytics services,
    // which have to outlive it.
    engine_.reset();
    ads_.reset();
    AnalyticsLink::Bind(nullptr);
    analytics_.reset();
    NetLink::SetReachability(nullptr);
    // Unbinds the global pointers; store_ and device_ themselves live until the next Start or the
    // fixture's end.
    rc::Prefs::Bind(nullptr);
    rc::Device::Bind(nullptr);
    ResetStatics();
    std::filesystem::remove_all(folder_);
  }

  // These values are static and would otherwise carry over from one test to the next in the same
  // process. Start and Stop both call it, so neither side depends on the other.
  static void ResetStatics() {
    AdsManager::isInterstialAdPresent = true;
    AdMob_Qn::givereward = false;
    Data_Qn::AdType = 0;
    Data_Qn::isOnceRewardedDataQn = false;
    rc::Toast::Clear();
  }

  void Configure(const std::string& network, const std::string& script) {
    rc::AdNetworkSettings settings;
    std::string error;
    // ASSERT leaves only this function: a bad script marks the test as failed, but the caller
    // carries on with the network unconfigured.
    ASSERT_TRUE(rc::AdNetworkSettings::Parse(script, settings, error)) << error;
    ads_->Configure(network, settings);
  }

  /// The objects the boot scene keeps alive, created in order, then run until
  /// both networks have initialised and loaded (`settle` seconds).
  void CreateAds(double settle = 2.0, bool withUi = true) {
    firebase_ = engine_->GetWorld().CreateGameObject("Firebase")->AddComponent<firebasecall>();
    engine_->GetWorld().CreateGameObject("Data")->AddComponent<Data_Qn>();
    rc::GameObject* manager = engine_->GetWorld().CreateGameObject("AdsManager");
    manager_ = manager->AddComponent<AdsManager>();
    manager_->MaxSdkKey = kMaxKey;
    manager_->InterstitialAdUnitId = kInterId;
    manager_->RewardedAdUnitId = kRewardedId;
    manager_->BannerAdUnitId = kBannerId;
    manager_->MRecAdUnitId = kMRecId;
    manager_->AppOpenAdUnitId = kAppOpenId;
    // Created detached so that the ids are in place before the object joins the world.
    rc::GameObject* admob = engine_->GetWorld().CreateDetached("AdMob");
    admob_ = admob->AddComponent<AdMob_Qn>();
    admob_->appId = kAdMobApp;
    admob_->interstitialID = kAdMobInter;
    admob_->rewardedID = kAdMobRewarded;
    engine_->GetWorld().Attach(*admob, nullptr);
    engine_->GetWorld().CreateGameObject("Rewarded")->AddComponent<RewardedAdsController>();
    panel_ = engine_->GetWorld().CreateGameObject("IapPanel")->AddComponent<IapPanel>();
    // A test can pass withUi = false to run without the controller that pays out rewards.
    if (withUi) engine_->GetWorld().CreateGameObject("UI")->AddComponent<GameplayUIController>();
    // Added before the first frame runs, so rewards raised while settling are counted too.
    observer_ = rc::StaticEvent::AddObserver([this](const char* name) {
      if (std::string(name) == "Data_Qn.RewardedAdShown") ++rewardsShown_;
    });
    WaitForFirebase();
    RunFor(settle);
  }

  void WaitForFirebase() {
    // Polls up to 500 times at 2 ms, about a second of real time, and runs no frames meanwhile, so
    // game time does not advance here.
    for (int i = 0; i < 500 && !firebase_->firebaseInitialized; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(firebase_->firebaseInitialized);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames even if the division comes out
  // slightly below 6, where plain truncation would give 5.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  /// The events of `service` in its local queue, oldest first.
  std::vector<Logged> Events(const std::string& service) {
    std::vector<Logged> out;
    rc::AnalyticsSink* sink = analytics_->Sink(service);
    // An unknown service gives an empty list, the same as one without events, so a wrong name can
    // pass a test that expects none.
    if (!sink) return out;
    for (const rc::AnalyticsEvent& e : sink->queue().Pending()) {
      Logged logged{e.name, {}};
      for (const auto& p : e.params) {
        logged.params.emplace_back(
            p.name, std::visit(
                        [](const auto& v) {
                          // Doubles need formatting; the other value types have to convert to
                          // std::string, or this stops compiling.
                          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
                            return fmt::format("{}", v);
                          } else {
                            return std::string(v);
                          }
                        },
                        p.value));
      }
      out.push_back(std::move(logged));
    }
    return out;
  }
  std::vector<std::string> FirebaseNames() {
    std::vector<std::string> names;
    for (const Logged& e : Events(AnalyticsLink::kFirebase)) {
      // Ad impressions are dropped so that tests can compare the remaining names as an exact list.
      if (e.name != "ad_impression") names.push_back(e.name);
    }
    return names;
  }
  int FirebaseCount(const std::string& name) {
    const auto names = FirebaseNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  /// GameAnalytics ad events as "action type sdk placement".
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (const Logged& e : Events(AnalyticsLink::kGameAnalytics)) {
      if (e.name != "ad") continue;
      std::string line;
      // Joins the values in stored order and drops their names: values a, b and c become "a b c".
      for (const auto& [name, value] : e.params) line += (line.empty() ? "" : " ") + value;
      out.push_back(line);
    }
    return out;
  }
  // Reads the store directly, the same one Start bound to Prefs.
  int Coins() { return store_->GetInt("numOfCoins"); }

  rc::AdNetwork& Max() { return ads_->Network(AdsManager::kMediationNetwork); }
  rc::WorkerAdNetwork& AdMob() { return ads_->WorkerNetwork(AdMob_Qn::kFallbackNetwork); }

  std::filesystem::path folder_;
  std::unique_ptr<rc::Store> store_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<rc::AdService> ads_;
  std::unique_ptr<rc::AnalyticsService> analytics_;
  bool reachable_ = true;
  // Counts over the whole test; Stop does not reset it.
  int rewardsShown_ = 0;
  int observer_ = 0;
  // The component pointers belong to the engine's world, so after Stop they dangle until CreateAds
  // sets them again.
  firebasecall* firebase_ = nullptr;
  AdsManager* manager_ = nullptr;
  AdMob_Qn* admob_ = nullptr;
  IapPanel* panel_ = nullptr;
};

}  // namespace roadcrew::test

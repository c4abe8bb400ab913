// Rewarded videos end to end: a button's request through IapPanel and the
// gateway, the networks' notifications, and one grant per request.

#include "ads/ads_fixture.h"

namespace roadcrew::test {
namespace {

// Pairs the number passed to ShowRewardedAd with the analytics event that its grant must send.
struct KindCase {
  int kind;
  const char* grantEvent;
};

constexpr KindCase kKinds[] = {{1, "Rewarded_DoubleScore_LevelComplete"},
                               {2, "Get_Fuel_Rewarded_Watched"},
                               {3, "Rewarded_Double_Reward"},
                               {4, "Rewarded_SpinWheel"},
                               {5, "Rewarded_GetCoins"}};

struct Script {
  const char* name;
  const char* max;    // the main network's script
  const char* admob;  // the fallback's
};

// Each script makes a different source show the video: the main network's
// rewarded ad (reporting its reward once or twice), the fallback's rewarded
// ad (twice), the main network's interstitial as a substitute (closed
// early), the fallback's interstitial as a substitute.
constexpr Script kScripts[] = {
    {"MaxRewardedOnce", "display=5,close=end", "fill=never"},
    {"MaxRewardedTwice", "display=5,close=end,rewards=2", "fill=never"},
    {"AdMobRewardedTwice", "fill=never", "display=5,close=end,rewards=2"},
    {"MaxSubstituteClosedEarly", "display=5,close=1", "fill=never"},
};

// Runs each of the five kinds against each of the four scripts, twenty cases in all.
class RewardedKinds : public AdsTest,
                      public ::testing::WithParamInterface<std::tuple<KindCase, Script>> {
 protected:
  // Left empty because the scripts come from the parameter, which the test body passes to Start
  // itself.
  void SetUp() override {}
};

TEST_P(RewardedKinds, EachRequestGrantsItsKindExactlyOnce) {
  const auto& [kind, script] = GetParam();
  Start(script.max, script.admob);
  CreateAds();
  // The name is turned into a std::string because comparing two const char* values would compare
  // addresses, not text.
  if (std::string(script.name) == "MaxSubstituteClosedEarly") {
    // Only an interstitial is ready on the main network.
    Max().Destroy(kRewardedId);
  }
  store_->SetInt("numOfCoins", 100);
  panel_->ShowRewardedAd(kind.kind);
  // Eight seconds outlast the longest display of five, so each ad has closed and any repeated
  // reward report has arrived before the counts are read.
  RunFor(8.0);
  EXPECT_EQ(Data_Qn::AdType, kind.kind);
  // Must stay at one even where the script reports the reward twice. A substitute closed after one
  // second still pays, unlike a rewarded video that is closed early.
  EXPECT_EQ(rewardsShown_, 1);
  EXPECT_EQ(FirebaseCount(kind.grantEvent), 1);
  if (kind.kind == 5) {
    // Kind 5 adds 1000 coins: 100 + 1000 = 1100. A second grant would make it 2100.
    EXPECT_EQ(Coins(), 1100);
  }
  if (kind.kind == 1) {
    // Kind 1 doubles the balance: 100 * 2 = 200. A second grant would give 400, so the sum itself
    // reveals a repeat.
    EXPECT_EQ(Coins(), 200) << "the balance doubled once";
  }
  EXPECT_TRUE(AdsManager::isInterstialAdPresent);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardedKinds,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kScripts)),
                         [](const auto& info) {
                           // Gives names such as MaxRewardedOnceKind1. They must be unique and
                           // free of spaces and punctuation for the test framework to accept them.
                           return std::get<1>(info.param).name + std::string("Kind") +
                                  std::to_string(std::get<0>(info.param).kind);
                         });

TEST_F(AdsTest, ARewardedVideoClosedBeforeItsEndPaysNothing) {
  Stop();
  // The ad closes after two of its five seconds. The show is still reported, but neither the grant
  // event nor the coins follow.
  Start("display=5,close=2", "fill=never");
  CreateAds();
  store_->SetInt("numOfCoins", 100);
  panel_->ShowRewardedAd(5);
  RunFor(8.0);
  EXPECT_EQ(rewardsShown_, 0);
  EXPECT_EQ(FirebaseCount("Rewarded_GetCoins"), 0);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(FirebaseCount("Max_Rewarded_Show"), 1);
}

TEST_F(AdsTest, WithNoFillAnywhereTheToastAppearsAndNothingIsGranted) {
  Stop();
  Start("fill=never", "fill=never");
  reachable_ = false;
  CreateAds();
  store_->SetInt("numOfCoins", 100);
  panel_->ShowRewardedAd(5);
  // No frame runs between the request and this check, so the toast must be raised within the call.
  // It is asserted because the next line dereferences it.
  ASSERT_TRUE(rc::Toast::Visible());
  EXPECT_EQ(rc::Toast::Visible()->text, "Ad is Not Available,Kindly Check Your Internet.");
  RunFor(3.0);
  EXPECT_FALSE(rc::Toast::Visible()) << "a short toast";
  EXPECT_EQ(rewardsShown_, 0);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(FirebaseNames(), std::vector<std::string>{"No_Rewarded_Avaliable_No_Internet"});
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"FailedShow RewardedVideo Admob Rewarded_Failed"});
  // Reachability is read anew for each request, so the same failure is now reported under the
  // other event name.
  reachable_ = true;
  panel_->ShowRewardedAd(5);
  EXPECT_EQ(FirebaseCount("No_Rewarded_Avaliable_Internet"), 1);
}

TEST_F(AdsTest, ASecondRequestIsPaidAgainButALateNotificationOfTheFirstIsNot) {
  Stop();
  // rewards=2 makes the network repeat its report for each video, on top of the stray call made by
  // hand below. Two requests at 1000 coins each must still end at exactly 2000.
  Start("display=2,close=end,rewards=2", "fill=never");
  CreateAds();
  store_->SetInt("numOfCoins", 0);
  panel_->ShowRewardedAd(5);
  RunFor(6.0);
  Data_Qn::RewardedAdWatched();  // a stray report after the request was paid
  EXPECT_EQ(rewardsShown_, 1);
  panel_->ShowRewardedAd(5);
  RunFor(6.0);
  EXPECT_EQ(rewardsShown_, 2);
  EXPECT_EQ(FirebaseCount("Rewarded_GetCoins"), 2);
  EXPECT_EQ(Coins(), 2000);
}

TEST_F(AdsTest, ASubstituteThatFailsToDisplayDoesNotPayALaterPlainInterstitial) {
  Stop();
  // With show=never the ad loads but cannot be displayed, so the request gets as far as the
  // substitute and fails there.
  Start("display=2,close=end,show=never", "fill=never");
  CreateAds();
  Max().Destroy(kRewardedId);
  panel_->ShowRewardedAd(5);  // the interstitial substitute fails to display
  RunFor(0.1);
  // This flag marks the next closed interstitial as paying. It has to be cleared on the failure,
  // or the plain interstitial below would grant a reward.
  EXPECT_FALSE(manager_->RewardedGiven);
  // The settings are copied and only showFill goes back to its default, so the timing from the
  // script stays in force.
  rc::AdNetworkSettings shows = Max().Settings();
  shows.showFill = rc::AdFill{};
  Max().SetSettings(shows);
  RunFor(2.0);  // the interstitial reloads
  manager_->ShowInterstitial();
  RunFor(3.0);
  EXPECT_EQ(FirebaseCount("Max_Interstitial_Show"), 1);
  EXPECT_EQ(rewardsShown_, 0);
}

TEST_F(AdsTest, TheFallbacksRewardCrossesToTheMainLoopAndIsPaidThere) {
  Stop();
  Start("fill=never", "display=2,close=end");
  CreateAds();
  // A default thread id equals no running thread, so the comparison below also fails if the event
  // never arrives.
  std::thread::id paidOn;
  // The observer runs on the thread that raises the event, and that is how the paying thread is
  // found. It captures a local by reference and so must be removed before the test returns.
  const int token = rc::StaticEvent::AddObserver([&](const char* name) {
    if (std::string(name) == "Data_Qn.RewardedAdShown") paidOn = std::this_thread::get_id();
  });
  panel_->ShowRewardedAd(3);
  RunFor(4.0);
  rc::StaticEvent::RemoveObserver(token);
  EXPECT_EQ(paidOn, std::this_thread::get_id());
  EXPECT_EQ(FirebaseNames(),
            (std::vector<std::string>{"Rewarded_Admob_Show", "Rewarded_VideoInterstitial_Done",
                                      "Rewarded_Double_Reward"}));
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"RewardReceived RewardedVideo Admob AdMob"});
}

TEST_F(AdsTest, WithoutAnAdManagerTheRequestIsReportedAsAWarningAndSwallowed) {
  CreateAds();
  // Destroyed at once and not at the end of the frame, so the manager is already gone when the
  // request is made on the next line.
  rc::DestroyImmediate(&manager_->gameObject());
  panel_->ShowRewardedAd(2);
  const auto events = Events(AnalyticsLink::kGameAnalytics);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "error");
  EXPECT_EQ(events[0].params[0], (std::pair<std::string, std::string>{"severity", "Warning"}));
  EXPECT_EQ(events[0].params[1].second, "ShowRewarded Ads Herethere is no ad manager in this run");
}

}  // namespace
}  // namespace roadcrew::test

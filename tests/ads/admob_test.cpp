// The fallback network's own rules: ids of its form, loads left to finish,
// and a reward that crosses to the main loop even while the game is paused.

#include "ads/ad_callers.h"
#include "ads/ads_fixture.h"

namespace roadcrew::test {
namespace {

TEST(AdMobIds, AppAndUnitIdsHaveTheirOwnForms) {
  EXPECT_TRUE(AdMob_Qn::IsValidAppId(kAdMobApp));
  EXPECT_FALSE(AdMob_Qn::IsValidAppId(kAdMobInter)) << "a unit id is no app id";
  EXPECT_TRUE(AdMob_Qn::IsValidAdUnitId(kAdMobInter));
  // The bad ids are, in turn: empty, a publisher number one digit short (15, not 16), a letter in
  // the last place, an underscore for the slash, a wrong prefix, and a bare hexadecimal id with no
  // prefix at all.
  for (const char* bad :
       {"", "ca-app-pub-394025609994254/1033173712", "ca-app-pub-3940256099942544/103317371x",
        "ca-app-pub-3940256099942544_1033173712", "xx-app-pub-3940256099942544/1033173712",
        "f16947ccf25ec84d"}) {
    EXPECT_FALSE(AdMob_Qn::IsValidAdUnitId(bad)) << bad;
  }
}

// The readiness tests come 0, 0.5, 1.0 and 1.5 s after CreateAds, and the load takes 2 s. After
// the last one 0.5 + 0.2 = 0.7 s pass, enough for the first load to end but far too short for one
// started over at 1.5 s.
TEST_F(AdsTest, AReadinessTestDuringALoadLetsTheLoadFinish) {
  Stop();
  Start("fill=never", "init=0,load=2");
  CreateAds(0.1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(admob_->IsInterstitialReady());
    RunFor(0.5);
  }
  RunFor(0.2);
  EXPECT_TRUE(admob_->IsInterstitialReady()) << "asking again did not start the load over";
}

TEST_F(AdsTest, AFailedFallbackLoadIsRequestedAgainByTheNextReadinessTest) {
  Stop();
  Start("fill=never", "init=0,load=0.5,fill=never");
  CreateAds(1.0);
  // From here a load would succeed, so what the next second shows is whether one was requested at
  // all.
  Configure(AdMob_Qn::kFallbackNetwork, "init=0,load=0.5,fill=always");
  RunFor(1.0);
  // This call is a step as well as a check: asking is what requests the new load, which the 0.6 s
  // below outlast by 0.1 s.
  EXPECT_FALSE(admob_->IsInterstitialReady()) << "not retried by itself";
  RunFor(0.6);
  EXPECT_TRUE(admob_->IsInterstitialReady());
}

TEST_F(AdsTest, AFallbackRewardEarnedWhilePausedIsPaidOnTheNextFrame) {
  Stop();
  Start("fill=never", "init=0,load=0.5,display=2,close=end");
  CreateAds(1.0);
  // At time scale 0 the reward has to arrive without game time moving on.
  engine_->Clock().SetTimeScale(0.0f);
  panel_->ShowRewardedAd(5);
  RunFor(2.0);
  // The 2 s video has run its length, but the reward has not reached the panel yet; it takes the
  // frames below to hand it over.
  EXPECT_EQ(rewardsShown_, 0);
  Frames(2);
  EXPECT_EQ(rewardsShown_, 1);
  // Counted as exactly one, so a reward paid twice fails too.
  EXPECT_EQ(FirebaseCount("Rewarded_GetCoins"), 1);
}

TEST_F(AdsTest, AFallbackRewardedVideoClosedEarlyPaysNothingAndReloads) {
  Stop();
  // The video would last 5 s and is closed after 1 s, well before its reward is due.
  Start("fill=never", "init=0,load=0.5,display=5,close=1");
  CreateAds(1.0);
  panel_->ShowRewardedAd(2);
  RunFor(2.0);
  EXPECT_EQ(rewardsShown_, 0);
  // The whole list is compared, so a Rewarded_GetCoins event would fail here as well.
  EXPECT_EQ(FirebaseNames(), std::vector<std::string>{"Rewarded_Admob_Show"});
  RunFor(0.6);
  EXPECT_TRUE(admob_->IsRewardedAvalivel()) << "a new video loaded after the close";
}

TEST_F(AdsTest, TheAdTestScenesButtonsSwitchItsPanels) {
  rc::GameObject* menu = engine_->GetWorld().CreateGameObject("Menu");
  rc::GameObject* selection = engine_->GetWorld().CreateGameObject("Selection");
  auto* nav = engine_->GetWorld().CreateGameObject("AdsTest")->AddComponent<AdsTest_Qn>();
  nav->MainMenuPannel = menu;
  nav->selectionPannel = selection;
  // The two buttons are pressed in turn because one has to hide the panel that the other shows.
  nav->BtnSelection();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(selection->activeSelf());
  nav->BtnMainMenu();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(selection->activeSelf());
}

// A handler left on a network after its listener is gone would call into freed memory at the
// network's next notification.
TEST_F(AdsTest, TheAdsManagerAndAdMobTakeEveryHandlerOffTheirNetworksWhenDestroyed) {
  CreateAds();
  rc::AdNetwork& max = ads_->Network(AdsManager::kMediationNetwork);
  rc::WorkerAdNetwork& admob = ads_->WorkerNetwork(AdMob_Qn::kFallbackNetwork);
  // Handlers must be there to begin with, or the zero counts below would prove nothing.
  ASSERT_GT(max.onLoaded.Count(), 0);
  ASSERT_GT(admob.onLoaded.Count(), 0);
  // Destroyed immediately, so the handlers are already gone when the counts are read on the next
  // lines.
  rc::DestroyImmediate(&manager_->gameObject());
  rc::DestroyImmediate(&admob_->gameObject());
  for (int count :
       {max.onInitialized.Count(), max.onLoaded.Count(), max.onLoadFailed.Count(),
        max.onDisplayed.Count(), max.onDisplayFailed.Count(), max.onClicked.Count(),
        max.onHidden.Count(), max.onRewardReceived.Count(), max.onRevenuePaid.Count()}) {
    EXPECT_EQ(count, 0);
  }
  for (int count :
       {admob.onInitialized.Count(), admob.onLoaded.Count(), admob.onLoadFailed.Count(),
        admob.onDisplayed.Count(), admob.onDisplayFailed.Count(), admob.onHidden.Count(),
        admob.onRewardReceived.Count(), admob.onRevenuePaid.Count()}) {
    EXPECT_EQ(count, 0);
  }
  Frames(2);  // the networks carry on with no one listening
}

}  // namespace
}  // namespace roadcrew::test

// Interstitials, banners, app-open ads, paid impressions and the caller
// components, with the analytics events each scenario sends.

#include "ads/ad_callers.h"
#include "ads/ads_fixture.h"

namespace roadcrew::test {
namespace {

using Names = std::vector<std::string>;

class Interstitials : public AdsTest {
 protected:
  // Both networks get the same script, so a test's outcome depends on which one is asked and not
  // on how they behave. The four-second runs in these tests outlast display=3, so an ad has closed
  // by itself before the next step.
  void SetUp() override {
    Start("init=0.5,load=1,display=3,close=end", "init=0.5,load=1,display=3,close=end");
    CreateAds();
  }
};

// The choice depends on how much scaled time has passed. The first request comes early and takes
// the fallback. The second comes after a further 4 + 21 = 25 seconds, past the limit of twenty,
// and takes the main network.
TEST_F(Interstitials, WithinTwentySecondsTheFallbackIsAskedFirstAndAfterThemTheMainNetwork) {
  manager_->ShowInt(false, false, false);
  RunFor(4.0);
  EXPECT_TRUE(manager_->isStaticAd);
  EXPECT_EQ(FirebaseNames(), Names{"Simple_Interstitial_Show"});
  EXPECT_EQ(AdEvents(), Names{"Show Interstitial Admob Simple_Interstitial"});

  RunFor(21.0);
  manager_->ShowInt(false, false, false);
  RunFor(4.0);
  EXPECT_FALSE(manager_->isStaticAd);
  EXPECT_EQ(FirebaseNames(), (Names{"Simple_Interstitial_Show", "Max_Interstitial_Show"}));
  EXPECT_EQ(AdEvents().back(), "Show Interstitial Max Max_Interstitial");
}

// Only the third argument differs from the early request in the test before, and it alone turns
// the order round.
TEST_F(Interstitials, IsMaxAdForcesTheMainNetworkFirstEvenEarly) {
  manager_->ShowInt(false, false, true);
  RunFor(4.0);
  EXPECT_EQ(FirebaseNames(), Names{"Max_Interstitial_Show"});
}

// The clock stands still for the 25 seconds, which would be past the limit if real time counted.
// ShowInt sets isStaticAd within the call itself, so no frame has to run before the check.
TEST_F(Interstitials, TheTwentySecondsAreScaledTimeAndStandStillWhilePaused) {
  engine_->Clock().SetTimeScale(0.0f);
  RunFor(25.0);
  engine_->Clock().SetTimeScale(1.0f);
  manager_->ShowInt(false, false, false);
  EXPECT_TRUE(manager_->isStaticAd);
}

// The second argument asks for the delay. Checks at 2.4 and 2.6 seconds enclose the 2.5-second
// wait, and with a time scale of zero a wait in scaled time would never end.
TEST_F(Interstitials, ADelayedRequestWaitsTwoAndAHalfSecondsOfRealTimeEvenWhilePaused) {
  engine_->Clock().SetTimeScale(0.0f);
  manager_->ShowInt(false, true, true);
  RunFor(2.4);
  EXPECT_TRUE(FirebaseNames().empty());
  RunFor(0.2);
  EXPECT_EQ(FirebaseNames(), Names{"Max_Interstitial_Show"});
}

TEST_F(Interstitials, TwoRequestsInQuickSuccessionShowTwiceOneAfterTheOther) {
  // The panel is built detached so that isMaxAd and isDelay are set before the component is
  // enabled. Attach then makes the first request, and switching the panel off and on makes the
  // second. Switching it off does not cancel the first wait, since both ads are shown.
  rc::GameObject* panel = engine_->GetWorld().CreateDetached("Panel");
  auto* caller = panel->AddComponent<Adscaller_Qn>();
  caller->isMaxAd = true;
  caller->isDelay = true;
  engine_->GetWorld().Attach(*panel, nullptr);
  panel->SetActive(false);
  panel->SetActive(true);
  RunFor(2.4);
  EXPECT_TRUE(FirebaseNames().empty()) << "both wait 2.5 s";
  RunFor(0.2);
  // The first takes the main network's interstitial; the second finds it on
  // screen and shows the fallback's.
  EXPECT_EQ(FirebaseNames(), (Names{"Max_Interstitial_Show", "Simple_Interstitial_Show"}));
}

// The delay is two to the power of the attempt: attempt 1 gives 2 seconds and attempt 4 gives 2 *
// 2 * 2 * 2 = 16.
TEST(AdRetry, DelaysDoubleFromTwoSeconds) {
  EXPECT_DOUBLE_EQ(AdRetryDelaySeconds(1), 2.0);
  EXPECT_DOUBLE_EQ(AdRetryDelaySeconds(4), 16.0);
}

TEST_F(AdsTest, NothingReadyWaitsFiveSecondsTriesBothNetworksOnceAndReportsByReachability) {
  // Tests on plain AdsTest that need other scripts call Stop before Start. Fixtures that override
  // SetUp go straight to Start.
  Stop();
  Start("fill=never", "fill=never");
  reachable_ = true;
  CreateAds();
  manager_->ShowInt(false, false, false);
  // The checks at 4.9 and 5.1 seconds enclose the five-second wait. Both networks are tried, yet
  // one failure is reported, under the fallback's name.
  RunFor(4.9);
  EXPECT_TRUE(FirebaseNames().empty());
  RunFor(0.2);
  EXPECT_EQ(FirebaseNames(), Names{"No_Interstitial_Avaliable_Internet"});
  EXPECT_EQ(AdEvents(), Names{"FailedShow Interstitial Admob Interstitial_Failed"});
  reachable_ = false;
  // This request reports its failure within the call, with no five-second wait, so the event is
  // already the last one in the list.
  manager_->ShowStaticInterstitial();
  EXPECT_EQ(FirebaseNames().back(), "No_Interstitial_Avaliable_No_Internet");
}

TEST_F(AdsTest, FailedLoadsRetryAfterTwoFourAndEightSecondsAndALoadResetsTheCount) {
  Stop();
  // Starting and loading take no time on the main network, so the retry delays alone decide when
  // the counters move.
  Start("fill=never,init=0,load=0", "fill=never");
  CreateAds(0.1);
  EXPECT_EQ(manager_->interstitialRetryAttempt, 1);
  RunFor(2.0);
  EXPECT_EQ(manager_->interstitialRetryAttempt, 2);
  // Counted from the first failure, the second wait ends at 2 + 4 = 6 seconds. This run stops at
  // 5.8 and the next one at 6.1, one on each side of it.
  RunFor(3.8);
  EXPECT_EQ(manager_->interstitialRetryAttempt, 2) << "the second wait is four seconds";
  RunFor(0.3);
  EXPECT_EQ(manager_->interstitialRetryAttempt, 3);
  EXPECT_FALSE(manager_->IsRewardedLoaded);
  EXPECT_EQ(manager_->rewardedRetryAttempt, 3);
  // The script changes while the third retry is already waiting. That wait of eight seconds ends
  // at 14, and the run below reaches 6.1 + 8.1 = 14.2, so the pending retry itself finds an ad and
  // clears both counters.
  Configure(AdsManager::kMediationNetwork, "fill=always,init=0,load=0");
  RunFor(8.1);
  EXPECT_EQ(manager_->interstitialRetryAttempt, 0);
  EXPECT_EQ(manager_->rewardedRetryAttempt, 0);
  EXPECT_TRUE(manager_->IsRewardedLoaded);
}

TEST_F(Interstitials, EveryPaidImpressionSendsAdImpressionWithItsSixParameters) {
  manager_->ShowInterstitial();
  // A tenth of a second is far less than the three-second display, so the impression must be sent
  // while the ad is on screen and not when it closes.
  RunFor(0.1);
  // The raw event list is read because FirebaseNames leaves ad_impression out, as the exact name
  // lists in the other tests show.
  const auto events = Events(AnalyticsLink::kFirebase);
  const auto it = std::find_if(events.begin(), events.end(),
                               [](const Logged& e) { return e.name == "ad_impression"; });
  ASSERT_NE(it, events.end());
  // Comparing whole vectors fixes the order of the parameters as well as their values.
  EXPECT_EQ(it->params,
            (std::vector<std::pair<std::string, std::string>>{{"ad_platform", "AppLovin"},
                                                              {"ad_source", "AppLovin"},
                                                              {"ad_unit_name", kInterId},
                                                              {"ad_format", "INTER"},
                                                              {"value", "0.002"},
                                                              {"currency", "USD"}}));
}

TEST_F(Interstitials, TheFallbacksPaidImpressionsNameItsUnitsAndFormats) {
  admob_->ShowAdMobSimpleInterstitial(false);
  // The interstitial has to close before the rewarded ad is asked for, so that each display yields
  // its own impression.
  RunFor(4.0);
  admob_->ShowRewardedAd();
  RunFor(0.1);
  std::vector<Logged> paid;
  for (const Logged& e : Events(AnalyticsLink::kFirebase)) {
    if (e.name == "ad_impression") paid.push_back(e);
  }
  // The checks below index into the list, so a wrong count has to end the test here.
  ASSERT_EQ(paid.size(), 2u);
  using P = std::vector<std::pair<std::string, std::string>>;
  // The expected value is divided as float and then widened to double, so its text carries the
  // float's rounding and has more digits than 0.002. A plain "0.002", as the main network sends,
  // would not match.
  EXPECT_EQ(paid[0].params,
            (P{{"ad_platform", "admob"},
               {"ad_source", "admob"},
               {"ad_unit_name", kAdMobInter},
               {"ad_format", "Simple_Admob_Interstitial"},
               {"value", fmt::format("{}", static_cast<double>(2000.0f / 1000000.0f))},
               {"currency", "USD"}}));
  // Index 2 is ad_unit_name and index 3 is ad_format, in the order spelled out above. The rewarded
  // ad takes its format from the object's name, while the interstitial has a fixed text.
  EXPECT_EQ(paid[1].params[2].second, kAdMobRewarded);
  EXPECT_EQ(paid[1].params[3].second, "AdMob") << "the name of the component's object";
}

TEST_F(Interstitials, ASubstituteFromTheFallbackReportsARewardedVideoAndPaysWhenClosed) {
  // Removing these three ads leaves the fallback's interstitial as the one source able to answer a
  // rewarded request. WaitIdle then allows the fallback up to two seconds to finish outstanding
  // work before the request is made.
  Max().Destroy(kRewardedId);
  Max().Destroy(kInterId);
  AdMob().Destroy(kAdMobRewarded);
  ASSERT_TRUE(AdMob().WaitIdle(std::chrono::seconds(2)));
  panel_->ShowRewardedAd(5);
  RunFor(4.0);
  EXPECT_EQ(AdEvents(), Names{"Show RewardedVideo Admob Simple_Admob_inter_rewarded"});
  // The order matters: the show comes first, then the end of the substitute, then the grant for
  // kind 5. The flag checked at the end must be down again, or a later plain interstitial could be
  // taken for a rewarded one.
  EXPECT_EQ(FirebaseNames(), (Names{"Simple_Interstitial_Show", "Rewarded_VideoInterstitial_Done",
                                    "Rewarded_GetCoins"}));
  EXPECT_EQ(rewardsShown_, 1);
  EXPECT_FALSE(admob_->isrewarded);
}

TEST_F(Interstitials, TheMainNetworksSubstituteReportsItsOwnPlacement) {
  // With both rewarded ads gone, each network still has an interstitial, and the main network's is
  // preferred.
  Max().Destroy(kRewardedId);
  AdMob().Destroy(kAdMobRewarded);
  ASSERT_TRUE(AdMob().WaitIdle(std::chrono::seconds(2)));
  panel_->ShowRewardedAd(1);
  RunFor(4.0);
  EXPECT_EQ(AdEvents(), Names{"Show RewardedVideo Max Max_Rewarded_Interstitial"});
  EXPECT_EQ(FirebaseNames(),
            (Names{"Rewarded_Max_Interstitial_Show", "Rewarded_DoubleScore_LevelComplete"}));
}

TEST_F(Interstitials, TheMainNetworksRewardedVideoReportsItsShow) {
  panel_->ShowRewardedAd(4);
  RunFor(4.0);
  EXPECT_EQ(AdEvents(), Names{"Show RewardedVideo Max Max_Rewarded"});
  EXPECT_EQ(FirebaseNames(), (Names{"Max_Rewarded_Show", "Rewarded_SpinWheel"}));
}

TEST_F(Interstitials, ReturningFromAnAdShowsNoAppOpenAdAndTheNextReturnDoes) {
  // The flag is static and may still be set by an earlier test, so it is cleared before the ad
  // that should set it.
  AdsManager::isInterstialAdPresent = false;
  manager_->ShowInterstitial();
  RunFor(4.0);
  engine_->GetWorld().SendApplicationPause(true);
  engine_->GetWorld().SendApplicationPause(false);
  EXPECT_FALSE(Max().ShowingAd()) << "back from the interstitial";
  // A second resume without a new pause is enough to count as the next return, because the first
  // one used up the flag.
  engine_->GetWorld().SendApplicationPause(false);
  ASSERT_TRUE(Max().ShowingAd());
  EXPECT_EQ(Max().ShowingAd()->format, rc::AdFormat::AppOpen);
  RunFor(4.0);
  // The app-open ad shown above has been consumed. This call finds none and starts a load of one
  // second, so the call 1.1 seconds later succeeds.
  manager_->ShowAdIfReady();
  EXPECT_FALSE(Max().ShowingAd()) << "nothing loaded: it starts loading";
  RunFor(1.1);
  manager_->ShowAdIfReady();
  EXPECT_TRUE(Max().ShowingAd());
}

TEST_F(Interstitials, BannerComponentsShowAndHideTheirFormats) {
  auto banners = [&] {
    std::vector<std::string> ids;
    for (const auto& b : Max().VisibleBanners()) ids.push_back(b.adUnitId);
    return ids;
  };
  rc::GameObject* level = engine_->GetWorld().CreateGameObject("Level");
  level->AddComponent<BannerManager>();
  Frames(1);
  EXPECT_EQ(banners(), std::vector<std::string>{kBannerId});
  EXPECT_EQ(Max().VisibleBanners()[0].position, rc::BannerPosition::TopCenter);

  rc::GameObject* complete = engine_->GetWorld().CreateGameObject("CompletePanel");
  complete->AddComponent<RectBannerManager>();
  rc::GameObject* other = engine_->GetWorld().CreateGameObject("OtherPanel");
  other->AddComponent<RectBannerManager>();
  // Both panels share one rectangular banner, so two banners are visible, not three: that one and
  // the top banner.
  EXPECT_EQ(banners().size(), 2u);
  other->SetActive(false);
  EXPECT_EQ(banners(), std::vector<std::string>{kBannerId})
      << "disabling one panel hides it though another showed it";

  other->SetActive(true);
  rc::GameObject* reverse = engine_->GetWorld().CreateDetached("FailPanel");
  // isRev is set while the object is still detached, because the component reads it when Attach
  // enables it. The banner is still visible right after that and goes within the next 0.12
  // seconds.
  reverse->AddComponent<RectBannerManager>()->isRev = true;
  engine_->GetWorld().Attach(*reverse, nullptr);
  EXPECT_EQ(banners().size(), 2u);
  RunFor(0.12);
  EXPECT_EQ(banners(), std::vector<std::string>{kBannerId}) << "hidden 100 ms after it opened";
  manager_->HideBanner();
  EXPECT_TRUE(banners().empty());
}

TEST_F(Interstitials, ADelayedCallerAsksAfterItsDelayWithoutPassingItsLoadingFlag) {
  rc::GameObject* panel = engine_->GetWorld().CreateDetached("Panel");
  auto* caller = panel->AddComponent<AdsCaller_Delayed>();
  caller->delayTime = 1.5f;
  caller->isMaxAd = true;
  engine_->GetWorld().Attach(*panel, nullptr);
  // The checks at 1.4 and 1.6 seconds enclose delayTime. An event by 1.6 also shows that the
  // 2.5-second delay of ShowInt is not added on top.
  RunFor(1.4);
  EXPECT_TRUE(FirebaseNames().empty());
  RunFor(0.2);
  EXPECT_EQ(FirebaseNames(), Names{"Max_Interstitial_Show"});
}

TEST_F(Interstitials, TheLoadingPanelRemovesItselfAfterAThirdOfASecond) {
  rc::GameObject* panel = engine_->GetWorld().CreateGameObject("AdsLoading");
  panel->AddComponent<DestroyAdsLoadPannel>();
  // The Ref turns false once its object is destroyed, which a raw pointer could not show. The
  // checks at 0.25 and 0.35 seconds enclose the third of a second.
  rc::Ref<rc::GameObject> ref = panel;
  RunFor(0.25);
  EXPECT_TRUE(ref);
  RunFor(0.1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace roadcrew::test

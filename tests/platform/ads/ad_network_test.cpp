/*
 * Checks the simulated ad network by scripting it with short texts such as "fill=never,load=1",
 * moving its time by explicit Update calls and comparing what it reports, line by line. A Net
 * attaches its Recorder before it initialises the network, then spends one simulated second on
 * initialisation, so a test starts with loads already accepted. From there a test loads, shows or
 * closes ads and counts the recorded lines. The rewarded scripts share one test body fed from a
 * table, while the parser and log checks look at the settings and the logger directly.
 */
#include "platform/ads/ad_network.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ad_ids.h"

namespace rc {
namespace {

using test::kBanner;
using test::kInter;
using test::kKey;
// Differs from kInter, so a line recorded for one unit can't be counted for the other.
const std::string kRewarded = "fedcba9876543210";

// Records every notification of a network as one line, in order.
struct Recorder {
  std::vector<std::string> lines;
  // The handlers capture this recorder's address, so it must stay where it was built and outlive
  // the network's last notification.
  explicit Recorder(AdNetwork& n) {
    n.onInitialized.Add([this] { lines.push_back("initialized"); });
    n.onLoaded.Add(
        [this](const std::string& id, const AdInfo&) { lines.push_back("loaded " + id); });
    n.onLoadFailed.Add([this](const std::string& id, int code) {
      lines.push_back("load failed " + id + " " + std::to_string(code));
    });
    n.onDisplayed.Add(
        [this](const std::string& id, const AdInfo&) { lines.push_back("displayed " + id); });
    n.onDisplayFailed.Add([this](const std::string& id, int code) {
      lines.push_back("display failed " + id + " " + std::to_string(code));
    });
    n.onClicked.Add(
        [this](const std::string& id, const AdInfo&) { lines.push_back("clicked " + id); });
    n.onHidden.Add(
        [this](const std::string& id, const AdInfo&) { lines.push_back("hidden " + id); });
    n.onRewardReceived.Add([this](const std::string& id, const AdReward&, const AdInfo&) {
      lines.push_back("reward " + id);
    });
    // The only line that also carries the format, which lets a test check that revenue is booked
    // as "REWARDED" or "BANNER".
    n.onRevenuePaid.Add([this](const std::string& id, const AdInfo& info) {
      lines.push_back("paid " + id + " " + info.format);
    });
  }
  // Matches whole lines, so an expected failure has to name both the unit id and the exact error
  // code.
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

// A script that doesn't parse marks the test as failed but still returns settings, because an
// ASSERT can't be used in a function that returns a value.
AdNetworkSettings Script(const std::string& text) {
  AdNetworkSettings s;
  s.networkName = "Test";
  std::string error;
  EXPECT_TRUE(AdNetworkSettings::Parse(text, s, error)) << error;
  return s;
}

// A network initialised and advanced in steps of 0.1 s.
struct Net {
  // Declared before the recorder, which subscribes to it while the members are being initialised.
  AdNetwork network;
  Recorder record{network};
  explicit Net(const std::string& script) : network(Script(script)) {
    network.Initialize(kKey);
    Run(1.0);
  }
  // Adding 0.5 before the cast rounds to the nearest number of steps: 0.9 s gives 9.5, cut to 9
  // updates, even if the product comes out slightly under 9.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) network.Update(0.1);
  }
  // Suits only scripts whose load time ends within the one second run here. A failed ASSERT leaves
  // just this helper, without showing the ad, and the calling test carries on.
  void LoadAndShow(AdFormat format, const std::string& id) {
    network.Load(format, id);
    Run(1.0);
    ASSERT_TRUE(network.IsReady(id));
    network.Show(id);
  }
};

// Spaces around pairs are accepted. A bad text must leave the settings as they were: in
// "load=1,x=2" the first pair is fine, yet loadSeconds has to stay at 9, so values may be stored
// only once the whole text has been read.
TEST(AdSettings, ParsesEveryKeyAndRefusesJunkWithoutChangingAnything) {
  AdNetworkSettings s;
  std::string error;
  ASSERT_TRUE(AdNetworkSettings::Parse(
      " fill=rate:0.25, show=never,init=0,load=2.5,display=3,close=manual,rewards=2,"
      "revenue=0.01,seed=77",
      s, error))
      << error;
  EXPECT_EQ(s.fill.mode, AdFill::Mode::Rate);
  EXPECT_DOUBLE_EQ(s.fill.rate, 0.25);
  EXPECT_EQ(s.showFill.mode, AdFill::Mode::Never);
  EXPECT_DOUBLE_EQ(s.initSeconds, 0.0);
  EXPECT_DOUBLE_EQ(s.loadSeconds, 2.5);
  EXPECT_DOUBLE_EQ(s.displaySeconds, 3.0);
  EXPECT_EQ(s.close.mode, AdClose::Mode::Manual);
  EXPECT_EQ(s.rewardReports, 2);
  EXPECT_DOUBLE_EQ(s.revenuePerImpression, 0.01);
  EXPECT_EQ(s.seed, 77u);

  for (const char* bad :
       {"fill=sometimes", "fill=rate:1.5", "load=-1", "display=nan", "close=soon", "rewards=2.5",
        "rewards=11", "seed=-3", "colour=red", "fill", "load=1,x=2"}) {
    AdNetworkSettings before;
    before.loadSeconds = 9.0;
    error.clear();
    EXPECT_FALSE(AdNetworkSettings::Parse(bad, before, error)) << bad;
    // The error quotes the offending pair, so finding a quote mark shows that it was named.
    EXPECT_NE(error.find('\''), std::string::npos) << "names the pair: " << error;
    EXPECT_DOUBLE_EQ(before.loadSeconds, 9.0) << bad;
  }
}

// The load comes before Initialize and fails with its own code. The update of 1 s is longer than
// the scripted 0.5 s of initialisation, so a network that had accepted the key would be
// initialised by then.
TEST(AdNetwork, NothingLoadsBeforeInitialisationAndABadKeyIsRefusedMasked) {
  std::ostringstream log;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
  // The sink writes into the local stream, so it has to leave the shared default logger before the
  // test returns. No ASSERT stands between the push and the pop, since an early return would leave
  // the sink behind.
  spdlog::default_logger()->sinks().push_back(sink);
  AdNetwork network(Script("init=0.5"));
  Recorder record(network);
  network.Load(AdFormat::Interstitial, kInter);
  const std::string badKey = "secretSECRETsecret-key-that-is-far-too-short";
  network.Initialize(badKey);
  network.Update(1.0);
  spdlog::default_logger()->sinks().pop_back();

  EXPECT_FALSE(network.IsInitialized());
  EXPECT_EQ(record.Count("load failed " + kInter + " " + std::to_string(AdError::kNotInitialized)),
            1);
  EXPECT_EQ(log.str().find(badKey), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("secr"), std::string::npos) << "the start of the key identifies it";
}

// The second id has sixteen characters like the valid ones and fails only by its Z, so checking
// the length is not enough. Handlers still get the full id; the log must not contain it.
TEST(AdNetwork, AnAdUnitIdOfTheWrongFormIsRefusedAndNeverLoggedInFull) {
  std::ostringstream log;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
  spdlog::default_logger()->sinks().push_back(sink);
  Net n("");
  n.network.Load(AdFormat::Interstitial, "ENTER_INTERSTITIAL_ID");
  n.network.CreateBanner(AdFormat::Banner, "0123456789abcdeZ", BannerPosition::TopCenter);
  n.Run(2.0);
  spdlog::default_logger()->sinks().pop_back();
  EXPECT_EQ(n.record.Count("load failed ENTER_INTERSTITIAL_ID " +
                           std::to_string(AdError::kInvalidAdUnit)),
            1);
  EXPECT_EQ(
      n.record.Count("load failed 0123456789abcdeZ " + std::to_string(AdError::kInvalidAdUnit)), 1);
  EXPECT_EQ(log.str().find("ENTER_INTERSTITIAL_ID"), std::string::npos);
  EXPECT_EQ(log.str().find("0123456789abcdeZ"), std::string::npos);
}

// Three seconds cover three load times, so one failure shows that a full-screen load isn't
// repeated, unlike a banner's. The filled load is checked at 0.9 s and 1.1 s, either side of its 1
// s, to keep clear of rounding in the summed steps.
TEST(AdNetwork, FillNeverFailsEveryLoadAndAlwaysFillsAfterTheLoadTime) {
  Net never("fill=never,load=1");
  never.network.Load(AdFormat::Rewarded, kRewarded);
  never.Run(3.0);
  EXPECT_FALSE(never.network.IsReady(kRewarded));
  EXPECT_EQ(never.record.Count("load failed " + kRewarded + " 204"), 1) << "not retried by itself";

  Net always("fill=always,load=1");
  always.network.Load(AdFormat::Rewarded, kRewarded);
  always.Run(0.9);
  EXPECT_FALSE(always.network.IsReady(kRewarded));
  always.Run(0.2);
  EXPECT_TRUE(always.network.IsReady(kRewarded));
}

TEST(AdNetwork, ASeededRateGivesTheSameFillsEveryRun) {
  auto fills = [](uint64_t seed) {
    Net n("fill=rate:0.5,load=0,seed=" + std::to_string(seed));
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
      // Drops the ad of the round before; otherwise IsReady could report that one instead of this
      // round's draw.
      n.network.Destroy(kInter);
      n.network.Load(AdFormat::Interstitial, kInter);
      // With load=0 the request falls due at once, so an update of no length is enough to settle
      // it.
      n.network.Update(0.0);
      pattern += n.network.IsReady(kInter) ? '1' : '0';
    }
    return pattern;
  };
  EXPECT_EQ(fills(5), fills(5));
  EXPECT_NE(fills(5), fills(6));
  const std::string p = fills(5);
  // At a rate of 0.5, about 20 of the 40 loads should fill. Asking for more than 8 of each outcome
  // leaves wide room for chance but still catches a rate that is ignored.
  EXPECT_GT(std::count(p.begin(), p.end(), '1'), 8);
  EXPECT_GT(std::count(p.begin(), p.end(), '0'), 8);
}

// One row of the rewarded table; the script is appended to "display=5,", so the times below are
// measured against a five-second ad.
struct RewardCase {
  const char* script;
  int rewards;         // reward reports expected
  double hiddenAfter;  // seconds after the show when the ad is hidden (< 0: never)
};

class RewardedScript : public ::testing::TestWithParam<RewardCase> {};

// Steps through 10 s after the show, beyond the latest scripted close at 7 s, and notes the first
// step on which the ad is hidden.
TEST_P(RewardedScript, RewardsAndClosesAsScripted) {
  Net n(std::string("display=5,") + GetParam().script);
  n.LoadAndShow(AdFormat::Rewarded, kRewarded);
  EXPECT_EQ(n.record.Count("displayed " + kRewarded), 1);
  EXPECT_EQ(n.record.Count("paid " + kRewarded + " REWARDED"), 1);
  double hiddenAt = -1.0;
  for (int i = 1; i <= 100; ++i) {
    n.network.Update(0.1);
    if (hiddenAt < 0 && n.record.Count("hidden " + kRewarded) == 1) hiddenAt = i * 0.1;
  }
  EXPECT_EQ(n.record.Count("reward " + kRewarded), GetParam().rewards);
  if (GetParam().hiddenAfter < 0) {
    EXPECT_LT(hiddenAt, 0);
    ASSERT_TRUE(n.network.ShowingAd());
    // Twice the display time has passed, so the time left must stop at zero and not go negative.
    EXPECT_DOUBLE_EQ(n.network.ShowingAd()->secondsLeft, 0.0);
  } else {
    // The tolerance is just over half a step, so the hide has to fall on the very step expected:
    // with close=2 that is i = 20, while 19 or 21 would be off by 0.1.
    EXPECT_NEAR(hiddenAt, GetParam().hiddenAfter, 0.051);
    EXPECT_FALSE(n.network.IsReady(kRewarded)) << "a shown ad is used up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Closes, RewardedScript,
    ::testing::Values(RewardCase{"close=end", 1, 5.0},            // watched to the end
                      RewardCase{"close=end,rewards=2", 2, 5.0},  // the network reports twice
                      RewardCase{"close=2", 0, 2.0},              // closed early: no reward
                      RewardCase{"close=7", 1, 7.0},              // stays open after the reward
                      RewardCase{"close=manual", 1, -1.0}));      // waits for the close button

// A single update of 60 s passes the end of the ad, where both reward and close fall due. Game
// code that pays out when the ad hides depends on the reward arriving first.
TEST(AdNetwork, TheRewardComesBeforeTheHideWhenBothFallInOneUpdate) {
  Net n("display=5,close=end");
  n.LoadAndShow(AdFormat::Rewarded, kRewarded);
  n.network.Update(60.0);
  const auto& l = n.record.lines;
  const auto reward = std::find(l.begin(), l.end(), "reward " + kRewarded);
  const auto hidden = std::find(l.begin(), l.end(), "hidden " + kRewarded);
  ASSERT_NE(reward, l.end());
  EXPECT_LT(reward, hidden);
}

// Closing takes effect inside the call: the ad is gone and the hide recorded with no update in
// between. The later 10 s run past the 5 s display time, so a reward still pending would show up.
TEST(AdNetwork, TheCloseButtonEndsAnAdAtOnceAndAnInterstitialNeverRewards) {
  Net n("display=5,close=manual");
  n.LoadAndShow(AdFormat::Interstitial, kInter);
  n.Run(1.0);
  ASSERT_TRUE(n.network.ShowingAd());
  EXPECT_EQ(n.network.ShowingAd()->format, AdFormat::Interstitial);
  EXPECT_NEAR(n.network.ShowingAd()->secondsLeft, 4.0, 1e-6);
  EXPECT_NEAR(n.network.ShowingAd()->secondsShown, 1.0, 1e-6);
  n.network.ClickShowing();
  n.network.CloseShowing();
  EXPECT_FALSE(n.network.ShowingAd());
  EXPECT_EQ(n.record.Count("clicked " + kInter), 1);
  EXPECT_EQ(n.record.Count("hidden " + kInter), 1);
  n.Run(10.0);
  EXPECT_EQ(n.record.Count("reward " + kInter), 0);
}

// Both refusals give the same code, once for an ad that was never loaded and once for one that is
// loaded but blocked by the ad on screen.
TEST(AdNetwork, ShowingWhatIsNotReadyOrOverAnotherAdFailsToDisplay) {
  Net n("close=manual");
  n.network.Show(kInter);  // never loaded
  n.LoadAndShow(AdFormat::Rewarded, kRewarded);
  n.network.Load(AdFormat::Interstitial, kInter);
  n.Run(1.0);
  n.network.Show(kInter);  // the rewarded ad still covers the screen
  EXPECT_EQ(n.record.Count("display failed " + kInter + " " + std::to_string(AdError::kNotReady)),
            2);
  EXPECT_TRUE(n.network.IsReady(kInter)) << "the interstitial stays loaded for later";
}

// Loading works here and only the display fails. Unlike a show refused because another ad is up,
// this one uses up the ad, so it must be loaded again.
TEST(AdNetwork, ShowNeverFailsToDisplayAndSpendsTheAd) {
  Net n("show=never");
  n.LoadAndShow(AdFormat::Interstitial, kInter);
  EXPECT_EQ(
      n.record.Count("display failed " + kInter + " " + std::to_string(AdError::kDisplayFailed)),
      1);
  EXPECT_EQ(n.record.Count("displayed " + kInter), 0);
  EXPECT_FALSE(n.network.ShowingAd());
  EXPECT_FALSE(n.network.IsReady(kInter));
}

// Creating the banner starts its loading without a Load call, and showing it before anything has
// loaded is remembered until a creative arrives.
TEST(AdNetwork, ABannerAppearsOnceLoadedAtItsPositionAndRefreshesAfterAFailure) {
  Net n("fill=never,load=1");
  n.network.CreateBanner(AdFormat::Banner, kBanner, BannerPosition::TopCenter);
  n.network.SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
  n.network.SetBannerBackgroundColor(kBanner, {1.0f, 1.0f, 1.0f, 0.0f});
  n.network.ShowBanner(kBanner);
  // Slightly over three load times, so the third failure isn't missed through rounding, while the
  // fourth try is still under way.
  n.Run(3.05);
  EXPECT_EQ(n.record.Count("load failed " + kBanner + " 204"), 3) << "one try a second";
  EXPECT_TRUE(n.network.VisibleBanners().empty());

  // Changes a copy of the current settings, which keeps load=1. The default fill then lets the try
  // already running succeed within the next second, with no new request.
  AdNetworkSettings fills = n.network.Settings();
  fills.fill = AdFill{};
  n.network.SetSettings(fills);
  n.Run(1.0);
  const auto banners = n.network.VisibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].position, BannerPosition::TopCenter);
  EXPECT_EQ(banners[0].background[3], 0.0f);
  EXPECT_EQ(banners[0].extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(n.record.Count("paid " + kBanner + " BANNER"), 1);
  EXPECT_FALSE(n.network.IsReady(kBanner)) << "banners are not full-screen ads";

  // Neither call is followed by an update, so hiding and showing must act at once and reuse the
  // loaded creative.
  n.network.HideBanner(kBanner);
  EXPECT_TRUE(n.network.VisibleBanners().empty());
  n.network.ShowBanner(kBanner);
  EXPECT_EQ(n.network.VisibleBanners().size(), 1u) << "the creative was kept";
}

}  // namespace
}  // namespace rc

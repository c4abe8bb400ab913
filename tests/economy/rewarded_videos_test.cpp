// Rewarded videos in the running game: the boot scene's ad objects and the real gameplay scene,
// the simulated ad networks, and each rewarded button pressed as a player presses it. With fill
// "always" every kind pays its grant once; with fill "never" the player sees the toast and
// nothing is paid.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analytics/ab_test_controller.h"
#include "analytics/data_qn.h"
#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "missions/mission_collider.h"
#include "platform/ads/toast.h"
#include "platform/device/clock.h"
#include "platform/device/culture.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_service.h"
#include "support/game_fixture.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

constexpr int kCoins = 2000;
constexpr int kLeastLevelReward = 1101;  // what completing a level credits
constexpr int kMostLevelReward = 1699;
constexpr const char* kNoVideoToast = "Ad is Not Available,Kindly Check Your Internet.";

struct KindCase {
  const char* name;
  int kind;
  /// Clicks that bring the player to the rewarded button (paths of the gameplay scene).
  std::vector<const char*> before;
  const char* button;
  /// Seconds from the press to the end of what the grant starts (video 5 s, then the grant).
  double settle;
  std::function<void()> expectPaid;
};

const KindCase kKinds[] = {
    {"LevelCompleteDouble",
     1,
     {},
     "HUD/LevelCompletePanel/Window/DoubleRewardButton",
     9.0,
     [] {
       EXPECT_EQ(Coins() % 2, 0) << "the balance with the level's reward, doubled";
       EXPECT_GE(Coins(), 2 * (kCoins + kLeastLevelReward));
       EXPECT_LE(Coins(), 2 * (kCoins + kMostLevelReward));
     }},
    {"Refuel",
     2,
     {"HUD/MainMenu/EconomyMenuButtons/FuelMenu"},
     "Economy/EconomyUI/Canvas/FillFuelPanel/Window/FillButton",
     7.0,
     [] { EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100); }},
    {"CongratulationsDouble",
     3,
     {"HUD/MainMenu/EconomyMenuButtons/GetCoins",
      "Economy/EconomyUI/Canvas/GetCoinsPanel/Window/WatchButton"},
     "Economy/EconomyUI/Canvas/CongratulationsPanel/Window/DoubleButton",
     9.0,
     [] { EXPECT_EQ(Coins(), 2 * (kCoins + 1000)); }},
    {"SpinWheel",
     4,
     {"HUD/MainMenu/EconomyMenuButtons/SpinWheel"},
     "Economy/EconomyUI/Canvas/SpinWheelPanel/SpinButton",
     18.0,
     [] { EXPECT_GT(Coins(), kCoins) << "the wheel's prize reached the balance"; }},
    {"CoinsForAVideo",
     5,
     {"HUD/MainMenu/EconomyMenuButtons/GetCoins"},
     "Economy/EconomyUI/Canvas/GetCoinsPanel/Window/WatchButton",
     9.0,
     [] { EXPECT_EQ(Coins(), kCoins + 1000); }},
};

class RewardedVideos : public GameTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  void TearDown() override {
    Data_Qn::RewardedAdShown.RemoveAll(this);
    GameTest::TearDown();
    ABTestController::useFuel = 0;
    Data_Qn::AdType = 0;
    Data_Qn::isOnceRewardedDataQn = false;
    rc::Toast::Clear();
  }

  /// Starts the game from its boot scene on networks that fill as `fill` says, and waits for
  /// the gameplay scene's menu with the launch ad gone.
  void Launch(const std::string& fill) {
    for (const char* network : {"AppLovin", "AdMob"}) {
      rc::AdNetworkSettings settings;
      std::string error;
      ASSERT_TRUE(
          rc::AdNetworkSettings::Parse("fill=" + fill + ",load=1,display=5", settings, error))
          << error;
      ads_->Configure(network, settings);
    }
    store().SetInt(S::privacyPolicyShown, 1);
    store().SetInt(S::numOfCoins, kCoins);
    // Three missions burnt since the tank was full; the refill is ten minutes away.
    store().SetInt(S::fuelQuantity, 40);
    store().SetInt(S::getStartTime, 0);
    store().SetString(S::targetTimePref,
                      rc::Culture::Current().FormatDateTime(rc::WallClock::Current().Now() +
                                                            rc::TimeSpan::FromMinutes(10.0)));
    store().SetInt(ABTestController::kAnswerReceived, 1);
    store().SetInt(ABTestController::kUseFuelPrefs, 1);
    Data_Qn::RewardedAdShown.Add(this, [this] { ++grants_; });
    LoadScene("boot");
    RunFor(16.0);
    ASSERT_EQ(ActiveScene(), "Gameplay");
    ASSERT_EQ(ABTestController::useFuel, 1);
  }
  void Click(const std::string& path) {
    const rc::UiResult result = services_->Ui().Click(path);
    ASSERT_TRUE(result) << path << ": " << result.message;
    Frames(1);
  }
  /// Brings the player to the case's button; a level-complete double needs a completed level.
  void Reach(const KindCase& c) {
    if (c.kind == 1) {
      Click("HUD/MainMenu/PlayButton");
      MissionCollider::OnMissionCompleted.Raise();
      RunFor(9.0);  // the panel opens and its counters arrive
    }
    for (const char* path : c.before) {
      Click(path);
      if (c.kind == 3) RunFor(8.0);  // the first video, then the panel's count
    }
  }

  int grants_ = 0;
};

TEST_P(RewardedVideos, AGrantedVideoPaysItsKindOnce) {
  const KindCase& c = GetParam();
  Launch("always");
  Reach(c);
  const int grantsBefore = grants_;
  Click(c.button);
  EXPECT_EQ(Data_Qn::AdType, c.kind);
  RunFor(c.settle);
  EXPECT_EQ(grants_, grantsBefore + 1);
  c.expectPaid();
  Data_Qn::RewardedAdWatched();  // a late second report of the same video
  RunFor(4.0);
  EXPECT_EQ(grants_, grantsBefore + 1);
  c.expectPaid();
}

TEST_P(RewardedVideos, WithNoVideoTheToastShowsAndNothingIsPaid) {
  const KindCase& c = GetParam();
  if (c.kind == 3) GTEST_SKIP() << "its button is reached only through a video that filled";
  Launch("never");
  Reach(c);
  rc::Toast::Clear();
  Click(c.button);
  ASSERT_TRUE(rc::Toast::Last());
  EXPECT_EQ(rc::Toast::Last()->text, kNoVideoToast);
  RunFor(c.settle);
  EXPECT_EQ(grants_, 0);
  if (c.kind == 1) {
    EXPECT_GE(Coins(), kCoins + kLeastLevelReward) << "the level's own reward only";
    EXPECT_LE(Coins(), kCoins + kMostLevelReward);
  } else {
    EXPECT_EQ(Coins(), kCoins);
  }
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), c.kind == 1 ? 20 : 40);
}

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardedVideos, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roadcrew::test

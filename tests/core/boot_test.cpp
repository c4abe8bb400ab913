/*
 * Loads the boot scene with different stored values, launch settings and memory sizes, and checks
 * what start-up writes and which scene follows. Stored values and settings have to be in place
 * before LoadScene, because start-up acts on them within the first frame. The splash then runs for
 * five seconds, asks for an app-open ad and hands over to gameplay or the main menu.
 */
#include <gtest/gtest.h>

#include "core/prefs_manager.h"
#include "core/splash_to_main_menu.h"
#include "core/static_variables.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace {

using S = StaticVariables;
using test::GameTest;

class Boot : public GameTest {};

TEST_F(Boot, FirstLaunchWritesTheTwelveDefaultsAndLeavesTheOthersAbsent) {
  LoadScene("boot");
  Frames(1);
  const std::pair<const char*, int> defaults[] = {
      {S::numOfCoins, 0},          {S::currentLevelPrefs, 1},  {S::driveSettings, 1},
      {S::graphicsSettings, 2},    {S::privacyPolicyShown, 0}, {S::numOfUnlockedLevels, 1},
      {S::musicState, 1},          {S::sfxState, 1},           {S::fuelQuantity, 100},
      {S::lifterUpHandShown, 0},   {S::lifterDownHandShown, 0}, {S::spinsAvailable, 10},
      {S::comingFromSpash, 1}};
  for (const auto& [key, value] : defaults) {
    // The key is checked apart from its value, since reading 0 need not mean that a 0 was written.
    EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_EQ(store().GetInt(key), value) << key;
  }
  for (const char* absent : {S::getStartTime, S::startTimePref, S::targetTimePref, "Spins", "pan",
                             "skateboard", "TIMER_KEY", "useFuelPrefs", "ABTestFreeFlowBRecieved",
                             S::musicVolume, S::effectsVolume}) {
    EXPECT_FALSE(store().HasKey(absent)) << absent;
  }
  EXPECT_EQ(device_->target_frame_rate(), 60);
  EXPECT_EQ(device_->screen_sleep(), rc::ScreenSleep::kNever);
}

TEST_F(Boot, ALaterLaunchKeepsStoredValuesAndOnlyForcesTheMenuFlag) {
  store().SetInt(S::numOfCoins, 5000);
  store().SetInt(S::numOfUnlockedLevels, 7);
  store().SetInt(S::graphicsSettings, 0);
  store().SetInt(S::spinsAvailable, 3);
  // Stored as 0 so that the 1 read below can only come from this launch.
  store().SetInt(S::comingFromSpash, 0);
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(store().GetInt(S::numOfCoins), 5000);
  EXPECT_EQ(store().GetInt(S::numOfUnlockedLevels), 7);
  EXPECT_EQ(store().GetInt(S::graphicsSettings), 0);
  EXPECT_EQ(store().GetInt(S::spinsAvailable), 3) << "never written again";
  EXPECT_EQ(store().GetInt(S::comingFromSpash), 1);
}

TEST_F(Boot, DirectFlowStoresItsChoiceAndLoadsGameplayAfterFiveSeconds) {
  // Starts with the opposite value, so the 1 below proves that the choice was written. No flow is
  // set here, which makes the direct flow the one in force by default.
  store().SetInt(S::directGameplay, 0);
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(store().GetInt(S::directGameplay), 1);
  EXPECT_TRUE(world().Find("LoadingScreens/LoadingToGameplay"));
  EXPECT_FALSE(world().Find("LoadingScreens/LoadingToMainMenu"));
  // One frame plus 4.9 seconds stays short of the five-second splash, and the further 0.2 goes
  // past it.
  RunFor(4.9);
  EXPECT_EQ(ActiveScene(), "boot");
  RunFor(0.2);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(Boot, MenuFlowStoresItsChoiceAndLoadsTheMainMenu) {
  // Has to be set before the scene loads, because the flow decides which loading screen appears in
  // the first frame.
  LaunchSettings::Get().flow = GameFlow::MainMenuFlow;
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(store().GetInt(S::directGameplay), 0);
  EXPECT_TRUE(world().Find("LoadingScreens/LoadingToMainMenu"));
  RunFor(5.1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(Boot, AZeroTimeScaleLeftByAnEarlierSceneDoesNotStallTheSplash) {
  // The splash has to count real time: at a scale of zero a scaled wait would never end.
  rc::Time::SetTimeScale(0.0f);
  LoadScene("boot");
  RunFor(5.2);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(Boot, TheAppOpenAdIsAskedForWhenTheSplashEnds) {
  LoadScene("boot");
  // Stops just after the splash ends, while the ad is still on screen.
  RunFor(5.1);
  const auto showing = ads_->Network("AppLovin").ShowingAd();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->format, rc::AdFormat::AppOpen);
}

struct MemoryCase {
  int megabytes;
  bool postFx;
};

class PostProcessing : public GameTest, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  // Left empty because the memory size comes from the parameter, and StartGame needs it before the
  // scene loads.
  void SetUp() override {}
};

TEST_P(PostProcessing, NeedsMoreThan3072Megabytes) {
  StartGame(nullptr, GetParam().megabytes);
  // Set to the opposite of the expected value, so the test fails if start-up leaves the static
  // flag untouched.
  SplashToMainMenu::postFxActive = !GetParam().postFx;
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(SplashToMainMenu::postFxActive, GetParam().postFx);
}

// The limit is exclusive: 3072 leaves the effects off and 3073 turns them on.
INSTANTIATE_TEST_SUITE_P(Memory, PostProcessing,
                         ::testing::Values(MemoryCase{2048, false}, MemoryCase{3072, false},
                                           MemoryCase{3073, true}, MemoryCase{16384, true}));

}  // namespace
}  // namespace roadcrew

/*
 * Loads the boot scene and checks what its first frame writes to the store and which scene has
 * replaced it about five seconds later. The cases that need stored values, launch settings or a
 * time scale set them before loading the scene, because it reads them as it starts.
 * Post-processing is checked through the same scene, with the device memory passed to StartGame,
 * and then directly on the decision function. Its flag is static and outlives a scene, so the
 * scene cases preset it to the opposite of the answer they expect.
 */
#include <gtest/gtest.h>

#include "core/launch_settings.h"
#include "core/post_fx_setting.h"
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
  // Holds the twelve defaults plus comingFromSpash, the flag that the next test shows being
  // written on a later launch too.
  const std::pair<const char*, int> defaults[] = {
      {S::numOfCoins, 0},          {S::currentLevelPrefs, 1},
      {S::driveSettings, 1},       {S::graphicsSettings, 2},
      {S::privacyPolicyShown, 0},  {S::numOfUnlockedLevels, 1},
      {S::musicState, 1},          {S::sfxState, 1},
      {S::fuelQuantity, 100},      {S::lifterUpHandShown, 0},
      {S::lifterDownHandShown, 0}, {S::spinsAvailable, 10},
      {S::comingFromSpash, 1}};
  for (const auto& [key, value] : defaults) {
    // HasKey shows that the key was written, which the value alone need not show where the default
    // is 0.
    EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_EQ(store().GetInt(key), value) << key;
  }
  for (const char* absent :
       {S::getStartTime, S::startTimePref, S::targetTimePref, "Spins", "pan", "skateboard",
        "TIMER_KEY", "useFuelPrefs", "ABTestFreeFlowBRecieved", S::musicVolume, S::effectsVolume}) {
    EXPECT_FALSE(store().HasKey(absent)) << absent;
  }
  EXPECT_EQ(device_->target_frame_rate(), 60);
  EXPECT_EQ(device_->screen_sleep(), rc::ScreenSleep::kNever);
}

TEST_F(Boot, ALaterLaunchKeepsStoredValuesAndOnlyForcesTheMenuFlag) {
  // Each value differs from what a first launch writes (5000 against 0, 7 against 1, 0 against 2,
  // 3 against 10), so a default written again would show. The menu flag starts at 0, so the 1
  // expected later must come from this launch.
  store().SetInt(S::numOfCoins, 5000);
  store().SetInt(S::numOfUnlockedLevels, 7);
  store().SetInt(S::graphicsSettings, 0);
  store().SetInt(S::spinsAvailable, 3);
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
  // Starting from 0, the 1 read below can only have been written by the boot scene.
  store().SetInt(S::directGameplay, 0);
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(store().GetInt(S::directGameplay), 1);
  EXPECT_TRUE(world().Find("LoadingScreens/LoadingToGameplay"));
  EXPECT_FALSE(world().Find("LoadingScreens/LoadingToMainMenu"));
  // The first frame plus 4.9 s stays just short of the five-second wait, and another 0.2 s passes
  // it.
  RunFor(4.9);
  EXPECT_EQ(ActiveScene(), "boot");
  RunFor(0.2);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(Boot, MenuFlowStoresItsChoiceAndLoadsTheMainMenu) {
  LaunchSettings::Get().flow = GameFlow::MainMenuFlow;
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(store().GetInt(S::directGameplay), 0);
  EXPECT_TRUE(world().Find("LoadingScreens/LoadingToMainMenu"));
  RunFor(5.1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(Boot, AZeroTimeScaleLeftByAnEarlierSceneDoesNotStallTheSplash) {
  // With scaled time standing still, the scene can only change if the splash counts its wait in
  // real time.
  rc::Time::SetTimeScale(0.0f);
  LoadScene("boot");
  RunFor(5.2);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(Boot, TheAppOpenAdIsAskedForWhenTheSplashEnds) {
  LoadScene("boot");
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
  // Left empty so that no game starts before the test body, which starts one with the parameter's
  // memory.
  void SetUp() override {}
};

TEST_P(PostProcessing, NeedsMoreThan3072Megabytes) {
  StartGame(nullptr, GetParam().megabytes);
  SplashToMainMenu::postFxActive = !GetParam().postFx;
  LoadScene("boot");
  Frames(1);
  EXPECT_EQ(SplashToMainMenu::postFxActive, GetParam().postFx);
}

// 3072 and 3073 sit on either side of the limit: exactly 3072 MB is still too little.
INSTANTIATE_TEST_SUITE_P(Memory, PostProcessing,
                         ::testing::Values(MemoryCase{2048, false}, MemoryCase{3072, false},
                                           MemoryCase{3073, true}, MemoryCase{16384, true}));

// The player's setting and the command line's choice over the memory rule; a stored value
// the game does not know counts as "auto".
TEST_F(Boot, ThePostProcessingSettingForcesItOnOrOffAndAutoFollowsTheMemory) {
  // An empty `stored` leaves the setting unwritten, and an empty `forced` means that the command
  // line made no choice.
  struct Case {
    std::optional<int> stored;
    std::optional<PostFxMode> forced;
    int megabytes;
    bool postFx;
  };
  // The command line wins over the stored setting, even when it says automatic: stored on with
  // automatic forced at 2048 MB falls to the memory rule and gives off. The stored 7 is no known
  // mode, so 1024 MB decides and gives off as well.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 8192, true},
      {static_cast<int>(PostFxMode::off), std::nullopt, 8192, false},
      {static_cast<int>(PostFxMode::on), std::nullopt, 1024, true},
      {7, std::nullopt, 1024, false},
      {static_cast<int>(PostFxMode::off), PostFxMode::on, 1024, true},
      {static_cast<int>(PostFxMode::on), PostFxMode::automatic, 2048, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "stored " << c.stored.value_or(-1) << ", forced "
                 << (c.forced ? static_cast<int>(*c.forced) : -1) << ", " << c.megabytes << " MB");
    // The running game has to end first, because the memory size is given when a game starts. The
    // setting and the forced mode follow the start but precede LoadScene, which acts on them.
    StopGame();
    StartGame(nullptr, c.megabytes);
    if (c.stored) rc::Prefs::SetInt(PostFxSetting::kKey, *c.stored);
    LaunchSettings::Get().postFx = c.forced;
    SplashToMainMenu::postFxActive = !c.postFx;
    LoadScene("boot");
    Frames(1);
    EXPECT_EQ(SplashToMainMenu::postFxActive, c.postFx);
  }
}

TEST(PostFxDecision, AutoWantsMemoryAndAGpuThatDrawsInHardware) {
  EXPECT_TRUE(PostFxSetting::Decide(PostFxMode::automatic, 8192, false));
  // The last argument says that the GPU draws in software. It turns automatic off even with 8192
  // MB, while a forced on ignores both it and the memory.
  EXPECT_FALSE(PostFxSetting::Decide(PostFxMode::automatic, 8192, true)) << "llvmpipe";
  EXPECT_FALSE(PostFxSetting::Decide(PostFxMode::automatic, 3072, false));
  EXPECT_TRUE(PostFxSetting::Decide(PostFxMode::on, 1024, true)) << "forced";
  EXPECT_FALSE(PostFxSetting::Decide(PostFxMode::off, 8192, false));
  EXPECT_EQ(PostFxSetting::Parse("on"), PostFxMode::on);
  EXPECT_EQ(PostFxSetting::Parse("auto"), PostFxMode::automatic);
  EXPECT_EQ(PostFxSetting::Parse("yes"), std::nullopt);
}

}  // namespace
}  // namespace roadcrew

// Play, pause, resume, the settings page, the exit panel and the keyboard
// over the real interface, clicked by path through the interface's dispatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/hud_fixture.h"
#include "hud/settings_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

constexpr const char* kPause = "HUD/DriveCanvas/PauseButton";
constexpr const char* kPausePage = "HUD/PauseSettingsPanel/PauseButtons";
constexpr const char* kSettingsPage = "HUD/PauseSettingsPanel/SettingsButtons";

// Uses the test scene that the base SetUp starts, which is where paths such as "TestCar/Banner"
// come from.
class HudNavigation : public test::HudTest {
 protected:
  /// The scene after launch, on its main menu.
  void OpenOnMenu() {
    // The preferences must be stored before LoadGameplay, since the scene starts from them.
    SetPref(S::directGameplay, 1);
    SetPref(S::numOfUnlockedLevels, 1);
    SetPref(S::comingFromSpash, 1);
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
    // 3.2 s is 192 frames, which gives the launch time to reach the menu.
    RunFor(3.2);
    ASSERT_TRUE(Shown("HUD/MainMenu"));
  }
  /// On the menu, then Play.
  void Drive() {
    OpenOnMenu();
    Click("HUD/MainMenu/PlayButton");
  }
  // Valid only after the scene has loaded, as it dereferences the SoundManager instance.
  rc::AudioSource& Music() { return *SoundManager::Instance()->musicSource; }
  std::string MusicClip() { return Music().clip ? Music().clip.Name() : ""; }
  static bool IsGameplayTrack(const std::string& clip) {
    // rfind with position 0 is a "starts with" test: "gameplay_music_2" passes and "menu_music"
    // does not. Only the prefix is checked, so any of the gameplay tracks will do.
    return clip.rfind("gameplay_music_", 0) == 0;
  }
};

TEST_F(HudNavigation, PlayHandsOverTheDrivingControlsAndShowsTheObjectiveHalfASecondLater) {
  OpenOnMenu();
  EXPECT_EQ(MusicClip(), "menu_music");
  int played = 0;
  // The event is static and the handler refers to a local counter, so it has to be removed before
  // the test ends.
  GameplayUIController::OnPlayClicked.Add(this, [&played] { ++played; });
  Click("HUD/MainMenu/PlayButton");
  GameplayUIController::OnPlayClicked.RemoveAll(this);

  EXPECT_EQ(played, 1);
  EXPECT_FALSE(Shown("HUD/MainMenu"));
  EXPECT_TRUE(Shown("HUD/DriveCanvas"));
  EXPECT_TRUE(IsGameplayTrack(MusicClip())) << MusicClip();
  // Click has run one frame. With 0.4 s more that makes 25 frames, about 0.42 s, and the banner is
  // still hidden; 0.2 s later it is 37 frames, about 0.62 s, and it shows. The half second lies
  // between the two.
  EXPECT_FALSE(Shown("TestCar/Banner"));
  RunFor(0.4);
  EXPECT_FALSE(Shown("TestCar/Banner"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("TestCar/Banner"));
  EXPECT_FALSE(Shown("Level/MenuCamera"));
  EXPECT_TRUE(Shown("World/Cameras/DriveCamera"));
}

TEST_F(HudNavigation, PauseStopsTimeSoundAndTheVehicleAndResumeRestartsTheMusic) {
  Drive();
  RunFor(2.0);
  rc::VehicleController* car = rc::VehicleController::ActivePlayerVehicle();
  ASSERT_NE(car, nullptr);
  // Non-zero controls, so that the zeros expected after the pause prove they were cleared.
  car->gas = 1.0f;
  car->steer = -0.5f;
  car->boost = true;
  // The track must be well under way here, or the check at the end could not tell a restart from a
  // track that merely went on.
  ASSERT_GT(Music().time(), 1.5);

  // The interface is clicked directly because the Click helper also runs a frame; these checks see
  // what the click alone has done. The panel's pages are looked at after one frame.
  ASSERT_TRUE(ui().Click(kPause));
  EXPECT_EQ(rc::Time::timeScale(), 0.0f);
  EXPECT_TRUE(rc::AudioListener::Paused());
  EXPECT_EQ(car->gas, 0.0f);
  EXPECT_EQ(car->steer, 0.0f);
  EXPECT_FALSE(car->boost);
  Frames(1);
  EXPECT_TRUE(Shown(kPausePage));
  EXPECT_FALSE(Shown(kSettingsPage));

  Click("HUD/PauseSettingsPanel/PauseButtons/ResumeButton");
  EXPECT_EQ(rc::Time::timeScale(), 1.0f);
  EXPECT_FALSE(rc::AudioListener::Paused());
  EXPECT_FALSE(Shown("HUD/PauseSettingsPanel"));
  EXPECT_TRUE(IsGameplayTrack(MusicClip()));
  EXPECT_LT(Music().time(), 0.1) << "a new track from its start";
}

// Settings opened from the menu share a panel with the pause, but go straight to the settings page
// and leave the audio running.
TEST_F(HudNavigation, SettingsFromTheMenuStopTimeButNotTheSound) {
  OpenOnMenu();
  Click("HUD/MainMenu/SettingsButton");
  EXPECT_EQ(rc::Time::timeScale(), 0.0f);
  EXPECT_FALSE(rc::AudioListener::Paused());
  EXPECT_TRUE(Shown(kSettingsPage));
  EXPECT_FALSE(Shown(kPausePage));
  Click("HUD/PauseSettingsPanel/SettingsButtons/ResumeButton");
  EXPECT_EQ(rc::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown("HUD/MainMenu")) << "the menu waits below";
}

TEST_F(HudNavigation, SettingsButtonsStoreApplyAndHighlightTheirChoice) {
  std::vector<int> applied;
  // Replaces the static quality hook with a recorder. It is set before Drive so that the call made
  // while the scene starts is caught too.
  SettingsManager::applyQuality = [&applied](int level) { applied.push_back(level); };
  Drive();
  Click(kPause);
  Click("HUD/PauseSettingsPanel/PauseButtons/SettingsButton");
  ASSERT_TRUE(Shown(kSettingsPage));

  struct Choice {
    const char* button;
    const char* key;
    int stored;
    std::vector<const char*> group;  // the buttons of the choice, the chosen one first
  };
  const std::string page = std::string(kSettingsPage) + "/";
  // Each row picks a value other than the current one, so every click has to change the stored
  // value and move the highlight.
  const Choice choices[] = {
      {"LowButton", S::graphicsSettings, 0, {"LowButton", "MediumButton", "HighButton"}},
      {"HighButton", S::graphicsSettings, 2, {"HighButton", "LowButton", "MediumButton"}},
      {"MediumButton", S::graphicsSettings, 1, {"MediumButton", "LowButton", "HighButton"}},
      {"WheelButton", S::driveSettings, 2, {"WheelButton", "ArrowsButton", "TiltButton"}},
      {"TiltButton", S::driveSettings, 3, {"TiltButton", "ArrowsButton", "WheelButton"}},
      {"ArrowsButton", S::driveSettings, 1, {"ArrowsButton", "WheelButton", "TiltButton"}},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.button);
    Click(page + c.button);
    EXPECT_EQ(Pref(c.key), c.stored);
    // The chosen button comes first in its group, so index 0 must be green and the others grey.
    // This also catches a highlight left on the previous choice.
    for (size_t i = 0; i < c.group.size(); ++i) {
      auto* image = world().Find(page + c.group[i])->GetComponent<rc::UiImage>();
      EXPECT_EQ(image->sprite.Name(), i == 0 ? "button_green" : "button_grey") << c.group[i];
    }
  }
  // The 2 at the front is the stored value applied at the start; 0, 2 and 1 come from Low, High
  // and Medium. The three steering buttons add nothing.
  EXPECT_EQ(applied, (std::vector<int>{2, 0, 2, 1})) << "stored value at start, then each click";
  // The recorder refers to a local vector, so the static hook must be cleared before that vector
  // is gone.
  SettingsManager::applyQuality = nullptr;
}

TEST_F(HudNavigation, TheControlModeDecidesWhichSteeringControlsShow) {
  Drive();
  struct Row {
    const char* button;
    rc::MobileControlMode mode;
    bool arrows, wheel;
  };
  // The fixture starts in TouchButtons mode, so that row comes last and each row is a real change
  // of mode. Tilt shows neither the arrows nor the wheel.
  const Row rows[] = {{"WheelButton", rc::MobileControlMode::SteeringWheel, false, true},
                      {"TiltButton", rc::MobileControlMode::Tilt, false, false},
                      {"ArrowsButton", rc::MobileControlMode::TouchButtons, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    Click(kPause);
    Click("HUD/PauseSettingsPanel/PauseButtons/SettingsButton");
    Click(std::string(kSettingsPage) + "/" + r.button);
    // The driving controls are checked once the game has resumed, after the whole trip through
    // both pages.
    Click("HUD/PauseSettingsPanel/SettingsButtons/ResumeButton");
    EXPECT_EQ(rc::MobileControls::Mode(), r.mode);
    EXPECT_EQ(Shown("HUD/DriveCanvas/Arrows"), r.arrows);
    EXPECT_EQ(Shown("HUD/DriveCanvas/Wheel"), r.wheel);
    // The pedals stay on screen in every mode; only the steering changes.
    EXPECT_TRUE(Shown("HUD/DriveCanvas/Gas"));
    EXPECT_TRUE(Shown("HUD/DriveCanvas/Brake"));
  }
}

TEST_F(HudNavigation, SoundCheckBoxesMuteTheirOutputAndShowTheirTicks) {
  OpenOnMenu();
  Click("HUD/MainMenu/SettingsButton");
  const std::string page = std::string(kSettingsPage) + "/";
  SoundManager& sound = *SoundManager::Instance();
  EXPECT_TRUE(Shown(page + "Music/Box/Tick"));
  EXPECT_TRUE(Shown(page + "Sound/Box/Tick"));

  // Each box is a toggle: the first click stores 0 and mutes, the second further down stores 1 and
  // unmutes.
  Click(page + "Music/Box");
  EXPECT_EQ(Pref(S::musicState), 0);
  EXPECT_TRUE(sound.musicSource->mute);
  EXPECT_FALSE(Shown(page + "Music/Box/Tick"));
  Click(page + "Sound/Box");
  EXPECT_EQ(Pref(S::sfxState), 0);
  EXPECT_TRUE(sound.effectsSource->mute);
  EXPECT_FALSE(Shown(page + "Sound/Box/Tick"));
  // The engine sound is a setting of the vehicle, separate from the effects source, so it is
  // checked on its own.
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle()->engineAudio, rc::EngineAudioMode::Off);

  Click(page + "Music/Box");
  Click(page + "Sound/Box");
  EXPECT_EQ(Pref(S::musicState), 1);
  EXPECT_EQ(Pref(S::sfxState), 1);
  EXPECT_FALSE(sound.musicSource->mute);
  EXPECT_FALSE(sound.effectsSource->mute);
  EXPECT_TRUE(Shown(page + "Music/Box/Tick"));
  EXPECT_TRUE(Shown(page + "Sound/Box/Tick"));
}

TEST_F(HudNavigation, TheExitPanelAsksBeforeQuitting) {
  OpenOnMenu();
  Click("HUD/MainMenu/ExitButton");
  ASSERT_TRUE(Shown("HUD/ExitPanel"));
  // "No" must close the panel without a quit request; only then is "Yes" tried.
  Click("HUD/ExitPanel/Window/NoButton");
  EXPECT_FALSE(Shown("HUD/ExitPanel"));
  EXPECT_FALSE(device_->QuitRequested());
  Click("HUD/MainMenu/ExitButton");
  Click("HUD/ExitPanel/Window/YesButton");
  // The quit is a request recorded by the device, so the test can read it and go on.
  EXPECT_TRUE(device_->QuitRequested());
}

// Each row: where the player is, the key, and what is on screen after it.
TEST_F(HudNavigation, EscapeGoesBackOneStepAndEnterPressesThePanelsMainButton) {
  OpenOnMenu();
  struct Step {
    rc::Key key;
    std::vector<const char*> shown, hidden;
  };
  // The rows form one chain: each key acts on the screen the row before it left. Adding or moving
  // a row changes what the later ones start from.
  const Step steps[] = {
      {rc::Key::Escape, {"HUD/ExitPanel", "HUD/MainMenu"}, {}},
      {rc::Key::Escape, {"HUD/MainMenu"}, {"HUD/ExitPanel"}},
      {rc::Key::Escape, {"HUD/ExitPanel"}, {}},
      {rc::Key::Enter, {"HUD/MainMenu"}, {"HUD/ExitPanel"}},    // "No" is the default
      {rc::Key::Enter, {"HUD/DriveCanvas"}, {"HUD/MainMenu"}},  // "Play"
      {rc::Key::Escape, {"HUD/PauseSettingsPanel", kPausePage}, {}},
      {rc::Key::Escape, {"HUD/DriveCanvas"}, {"HUD/PauseSettingsPanel"}},
      {rc::Key::Escape, {kPausePage}, {}},
      {rc::Key::Enter, {"HUD/DriveCanvas"}, {"HUD/PauseSettingsPanel"}},  // "Resume"
  };
  int row = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << row++);
    // Tap presses and releases over two frames, so each row starts with the key up.
    Tap(s.key);
    for (const char* path : s.shown) EXPECT_TRUE(Shown(path)) << path;
    for (const char* path : s.hidden) EXPECT_FALSE(Shown(path)) << path;
  }
  // The exit panel was opened twice and left by Escape and by Enter, and neither may count as
  // "Yes".
  EXPECT_FALSE(device_->QuitRequested());
  // The last row resumed from the pause, so time must be running again.
  EXPECT_EQ(rc::Time::timeScale(), 1.0f);
}

TEST_F(HudNavigation, EscapeWaitsWhileALoadingOverlayCoversTheScreen) {
  SetPref(S::directGameplay, 1);
  // This is the difference from OpenOnMenu, which stores 1: the scene starts under its loading
  // overlay and, once that has gone, Escape pauses instead of opening the exit panel.
  SetPref(S::comingFromSpash, 0);
  SetPref(S::privacyPolicyShown, 1);
  LoadGameplay();
  Frames(1);
  Tap(rc::Key::Escape);
  EXPECT_FALSE(Shown("HUD/PauseSettingsPanel"));
  // Time still runs, so the key did not pause the game behind the overlay either.
  EXPECT_EQ(rc::Time::timeScale(), 1.0f);
  RunFor(4.1);
  // The same key works after 4.1 s (246 frames), which shows that the first press was held back by
  // the overlay and not simply lost.
  Tap(rc::Key::Escape);
  EXPECT_TRUE(Shown("HUD/PauseSettingsPanel"));
}

}  // namespace
}  // namespace roadcrew

// A tour of the gameplay interface in the real gameplay scene, drawn by
// OpenGL offscreen at 1280x720: every panel a player meets, one picture each
// in <build>/hud_screens/. The checks are the few a picture must pass — the
// picture was written, the main buttons wear their colour, the panels dim
// what lies behind them; the rest is for a person to look at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/hud_fixture.h"
#include "missions/mission_collider.h"
#include "platform/render/image.h"
#include "platform/vehicle/mobile_controls.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace roadcrew {
namespace {

using S = StaticVariables;

// LeakSanitizer tells Mesa's allocations apart by the name of the driver's module,
// which it can read only while the module is loaded: SDL's video and GL library are
// held for the whole program, so the driver outlives the last window.
class HoldGlDriver : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
[[maybe_unused]] ::testing::Environment* const kHoldGlDriver =
    ::testing::AddGlobalTestEnvironment(new HoldGlDriver);

class HudScreens : public test::HudTest {
 protected:
  void SetUp() override {}  // started in the test, offscreen

  static std::string OutputPath(const std::string& name) {
    const auto dir = std::filesystem::path(RC_BINARY_DIR) / "hud_screens";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
  }
  /// Draws one more frame and writes it as `name`.png; returns the picture.
  rc::Image Shoot(const std::string& name) {
    // Only the frames that are kept are drawn: llvmpipe is slow, and the
    // frames between pictures change nothing the pictures show.
    renderService_->Server().overlay().clear();
    engine().AddService(renderService_.get());
    Frames(1);
    engine().RemoveService(renderService_.get());
    const std::string path = OutputPath(name);
    std::string error;
    EXPECT_TRUE(renderService_->SaveScreenshot(path, &error)) << name << ": " << error;
    renderService_->Present();
    auto image = rc::readPngFile(path);
    EXPECT_TRUE(image) << image.error();
    return image ? std::move(*image) : rc::Image{};
  }
  /// Runs `seconds` of frames without drawing them (the interface's batch is
  /// thrown away each frame, as drawing would).
  void Wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      Frames(1);
      renderService_->Server().overlay().clear();
    }
  }
  /// The picture's colour at the centre of the widget at `path`.
  rc::gfx::Color ColourAt(const rc::Image& image, const std::string& path,
                          glm::vec2 offset = {0, 0}) {
    auto* rect = world().Find(path)->GetComponent<rc::RectTransform>();
    const glm::vec2 at = rect->ScreenCenter() + offset;
    return image.get(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  static float Brightness(rc::gfx::Color c) { return (c.r + c.g + c.b) / 3.0f; }
  static bool Green(rc::gfx::Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
};

TEST_F(HudScreens, TourOfEveryPanel) {
  StartGame(SceneFile::Test, Drawing::Offscreen);
  engine().RemoveService(renderService_.get());
  SetPref(S::directGameplay, 1);
  SetPref(S::comingFromSpash, 1);
  SetPref(S::numOfUnlockedLevels, 1);
  SetPref(S::numOfCoins, 12500);
  SetPref(S::privacyPolicyShown, 0);
  LoadGameplay();
  Wait(0.5);
  Shoot("01_loading");
  Wait(3.0);
  const rc::Image privacy = Shoot("02_privacy");
  Click("HUD/PrivacyPolicyPanel/Window/OkButton");
  const rc::Image menu = Shoot("03_main_menu");
  EXPECT_TRUE(Green(ColourAt(menu, "HUD/MainMenu/PlayButton", {-150, 0})));
  EXPECT_LT(Brightness(privacy.get(20, 700)), Brightness(menu.get(20, 700)))
      << "the notice dims the scene behind it";
  Click("HUD/MainMenu/ExitButton");
  Shoot("04_exit");
  Click("HUD/ExitPanel/Window/NoButton");

  Click("HUD/MainMenu/PlayButton");
  Wait(1.0);
  const rc::Image driving = Shoot("05_driving");
  EXPECT_TRUE(Green(ColourAt(driving, "HUD/DriveCanvas/Gas", {0, 60})));
  GameplayUIController* ui = GameplayUIController::Instance();
  ui->ShowGenericObjective("Drive the train to the dry port", 0, 5000);
  ui->TurnOnPoppingText("Checkpoint!");
  Wait(0.5);
  Shoot("06_objective_and_pop_up");
  rc::MobileControls::SetMode(rc::MobileControlMode::SteeringWheel);
  Shoot("07_steering_wheel");
  rc::MobileControls::SetMode(rc::MobileControlMode::TouchButtons);

  Click("HUD/DriveCanvas/PauseButton");
  const rc::Image pause = Shoot("08_pause");
  EXPECT_TRUE(
      Green(ColourAt(pause, "HUD/PauseSettingsPanel/PauseButtons/ResumeButton", {-150, 0})));
  Click("HUD/PauseSettingsPanel/PauseButtons/SettingsButton");
  Shoot("09_settings");
  Click("HUD/PauseSettingsPanel/SettingsButtons/ResumeButton");

  MissionCollider::OnMissionCompleted.Raise();
  Wait(1.5);
  Shoot("10_celebration");
  Wait(9.0);  // the counters have arrived
  const rc::Image complete = Shoot("11_level_complete");
  EXPECT_TRUE(Green(ColourAt(complete, "HUD/LevelCompletePanel/Window/NextButton", {-120, 0})));
  Click("HUD/LevelCompletePanel/Window/ReplayButton");
  Wait(0.3);
  Shoot("12_reloading");
  ASSERT_TRUE(RunUntilSceneLoaded());
  Wait(4.5);
  MissionCollider::OnMissionFailed.Raise();
  Wait(2.5);
  Shoot("13_level_failed");
}

}  // namespace
}  // namespace roadcrew

// The gameplay scene's first seconds on the first level: the spawn, the reverse view at 1 s,
// the look-at orbit at 2 s, the menu camera at 2.5 s and the menu at 3 s after launch — or the
// objective after Next — with the level's reverse-start and no-look-at options, and a level
// number the list does not hold.

#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "core/level_control.h"
#include "core/reference_manager.h"
#include "hud/gameplay_ui_controller.h"
#include "levels/world_fixture.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/look_at_constraint.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

// Opens the first level and walks along its opening seconds. Each test reads the state shortly
// before and shortly after a moment on the timeline, which pins the moment down to about a tenth
// of a second.
class StartUp : public test::WorldTest {
 protected:
  /// Opens the first level; `prepare` may change the level before its first frame.
  void Open(bool fromSplash, const std::function<void(LevelControl&)>& prepare = {}) {
    // This flag is static and survives a scene change, so a reverse level in an earlier test would
    // otherwise still be felt here.
    LevelControl::reverseLevel = false;
    OpenLevel("levels/TownStreets", fromSplash);
    hud_ = GameplayUIController::Instance();
    if (!hud_) {  // the interface stands in as its bare component with a menu panel
      hud_ = world().CreateGameObject("Hud")->AddComponent<GameplayUIController>();
      rc::GameObject* menu = world().CreateGameObject("MainMenu");
      menu->SetActive(false);
      hud_->mainMenuPanel = menu;
    }
    menu_ = hud_->mainMenuPanel.Get();
    ASSERT_NE(menu_, nullptr);
    control_ = GameManager::Instance()->level->GetComponent<LevelControl>();
    ASSERT_NE(control_, nullptr);
    // Runs once the level exists but before any frame is stepped through At, so an option changed
    // here is in place when the level starts its timeline.
    if (prepare) prepare(*control_);
    refs_ = ReferenceManager::Instance();
    ASSERT_TRUE(refs_ && refs_->driveCamera);
    camera_ = refs_->driveCamera->GetComponent<rc::DrivingCamera>();
    ASSERT_NE(camera_, nullptr);
  }
  /// Runs to `seconds` after the scene opened.
  void At(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5) - frame_); }

  bool MenuCameraOn() const { return control_->menuCamera->activeSelf(); }
  bool DriveCameraOn() const { return refs_->driveCamera->activeSelf(); }
  int FromSplash() { return store().GetInt(S::comingFromSpash); }

  // These point into the loaded scene, which owns the objects. Open fills them, and they hold only
  // while that scene stays loaded.
  LevelControl* control_ = nullptr;
  ReferenceManager* refs_ = nullptr;
  rc::DrivingCamera* camera_ = nullptr;
  GameplayUIController* hud_ = nullptr;
  rc::GameObject* menu_ = nullptr;
};

TEST_F(StartUp, AfterLaunchTheMenuCameraCirclesTheVehicleAndTheMenuOpensAtThreeSeconds) {
  Open(/*fromSplash=*/true);
  At(0.05);
  ASSERT_NE(Player(), nullptr) << "spawned in the level's first frame";
  EXPECT_EQ(Player(), control_->player.Get());
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle(),
            Player()->GetComponent<rc::VehicleController>());
  EXPECT_EQ(camera_->Target(), Player());
  EXPECT_EQ(EventCount("LevelControl.onPlayerInstantiated"), 1);

  At(1.95);
  EXPECT_FLOAT_EQ(camera_->orbitAngle, 0.0f);
  // The orbit angle jumps while the driving camera is still the one showing; the menu camera takes
  // over only half a second later.
  At(2.05);
  EXPECT_FLOAT_EQ(camera_->orbitAngle, -35.0f);
  EXPECT_TRUE(DriveCameraOn());
  EXPECT_FALSE(MenuCameraOn());
  // The splash flag is still set at this point. It is cleared together with the switch to the menu
  // camera, as the 0 after 2.5 s shows.
  EXPECT_EQ(FromSplash(), 1);

  At(2.45);
  EXPECT_TRUE(DriveCameraOn());
  At(2.55);
  EXPECT_FALSE(DriveCameraOn());
  EXPECT_TRUE(MenuCameraOn());
  // The vehicle is spawned while the level runs, so the constraint's single source has to be
  // filled in then. Full weight on the player is what keeps the menu camera turned to it.
  auto* lookAt = control_->menuCamera->GetComponent<rc::LookAtConstraint>();
  ASSERT_EQ(lookAt->sourceCount(), 1);
  EXPECT_EQ(lookAt->sources[0].source.Get(), Player());
  EXPECT_FLOAT_EQ(lookAt->sources[0].weight, 1.0f);
  EXPECT_EQ(FromSplash(), 0);

  At(2.95);
  EXPECT_FALSE(menu_->activeSelf());
  // The interface learns of the player's components at three seconds, along with the menu, and not
  // at the spawn.
  EXPECT_FALSE(hud_->playeCarComponents);
  At(3.05);
  EXPECT_TRUE(menu_->activeSelf());
  EXPECT_EQ(EventCount("GameManager.OnMenuOpened"), 1);
  EXPECT_EQ(hud_->playeCarComponents.Get(), Player()->GetComponent<CarComponents>());
  EXPECT_FALSE(LevelControl::reverseLevel);
}

TEST_F(StartUp, AfterNextTheObjectiveShowsAtThreeAndAHalfSecondsAndTheCamerasStay) {
  Open(/*fromSplash=*/false);
  // The vehicle does not exist until the level's first frame has run, so the time has to advance
  // before Player is asked for its components.
  auto* record = [&] {
    At(0.05);
    return Player()->GetComponent<CarComponents>();
  }();
  ASSERT_NE(record, nullptr);
  At(3.05);
  EXPECT_EQ(hud_->playeCarComponents.Get(), record);
  // By now a start from the splash would have turned the orbit to -35 and switched cameras; after
  // Next, neither may happen.
  EXPECT_FLOAT_EQ(camera_->orbitAngle, 0.0f);
  EXPECT_TRUE(DriveCameraOn());
  EXPECT_FALSE(MenuCameraOn());
  EXPECT_EQ(FromSplash(), 0);
  At(3.45);
  // The popup follows half a second after the interface has received the player's components.
  EXPECT_FALSE(record->objectivePopup->activeSelf());
  At(3.55);
  EXPECT_TRUE(record->objectivePopup->activeSelf());
  EXPECT_EQ(record->objectiveText->GetComponent<rc::Text>()->text, control_->objectiveText);
  // Runs well past the menu's three-second mark, so a menu that opened late would be caught too.
  At(5.0);
  EXPECT_EQ(EventCount("GameManager.OnMenuOpened"), 0);
  EXPECT_FALSE(menu_->activeSelf());
}

TEST_F(StartUp, AReverseLevelSetsTheFlagAtOneSecondNotAtSpawn) {
  Open(/*fromSplash=*/false, [](LevelControl& c) { c.startInReverse = StartInReverse::Yes; });
  At(0.95);
  EXPECT_FALSE(LevelControl::reverseLevel);
  // The vehicle faces forward (1) until the flag is set, then changes to reverse (0) at the same
  // moment.
  EXPECT_EQ(Player()->GetComponent<rc::VehicleController>()->direction, 1);
  At(1.05);
  EXPECT_TRUE(LevelControl::reverseLevel);
  EXPECT_EQ(Player()->GetComponent<rc::VehicleController>()->direction, 0);
}

TEST_F(StartUp, ALevelWithoutLookAtKeepsTheDrivingCameraAndTheSplashFlag) {
  Open(/*fromSplash=*/true, [](LevelControl& c) { c.giveLookAtTarget = GiveLookAtTarget::No; });
  At(3.05);
  EXPECT_FLOAT_EQ(camera_->orbitAngle, 0.0f);
  EXPECT_TRUE(DriveCameraOn());
  EXPECT_FALSE(MenuCameraOn());
  // The flag is cleared along with the camera switch, so a level that skips the switch leaves it
  // at 1. The menu does not depend on the switch and still opens.
  EXPECT_EQ(FromSplash(), 1) << "the next reload opens on the menu again";
  EXPECT_TRUE(menu_->activeSelf());
}

TEST_F(StartUp, ALevelNumberOutsideTheListIsLoggedAndTheFirstLevelBuilt) {
  // Keeps the latest log lines in memory so the warning can be looked up. It is added to the
  // process-wide default logger, so it has to be taken out again at the end or later tests would
  // go on writing to it.
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
  spdlog::default_logger()->sinks().push_back(sink);
  GameManager* first = [&] {
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    return GameManager::Instance();
  }();
  // PlayableLevels leaves out the placeholder at entry 0, so it is also the highest valid number.
  // With four playable levels, 5 is the first number past the end.
  const int pastTheEnd = first->PlayableLevels() + 1;
  for (int number : {0, pastTheEnd, 99, -3}) {
    SCOPED_TRACE(number);
    // The scene reads these keys when it loads, so every pass writes all three before LoadScene.
    store().SetInt(S::directGameplay, 1);
    store().SetInt(S::comingFromSpash, 0);
    store().SetInt(S::numOfUnlockedLevels, number);
    LoadScene("Gameplay");
    Step();
    GameManager* manager = GameManager::Instance();
    ASSERT_TRUE(manager && manager->level);
    // Entry 0 is the placeholder, which makes entry 1 the first real level and the one to fall
    // back on.
    EXPECT_EQ(manager->level->name(), LevelName(manager->allLevels[1].Name()));
    ASSERT_NE(Player(), nullptr);
    // The number is part of the text searched for, so a line logged in an earlier pass cannot
    // satisfy this one.
    const std::vector<std::string> lines = sink->last_formatted(8);
    const bool logged = std::any_of(lines.begin(), lines.end(), [number](const std::string& l) {
      return l.find("Level " + std::to_string(number) + " is not in the level list") !=
             std::string::npos;
    });
    EXPECT_TRUE(logged);
  }
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace
}  // namespace roadcrew

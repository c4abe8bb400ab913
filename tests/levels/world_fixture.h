#pragma once
// The game over its real content with the services a level needs — input (injected keys
// only, as headless), physics and silent audio — and every named event recorded in order.
// Helpers open the gameplay scene on a chosen level (or start the autopilot on it from the
// boot scene), press and release the player's keys, and run frames until a condition or an
// event.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/static_variables.h"
#include "levels/autopilot_route.h"
#include "levels/level_number.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"
#include "platform/render/render_server.h"
#include "platform/scenario/service.h"
#include "platform/scene/template.h"
#include "platform/time/static_event.h"
#include "platform/ui/ui_service.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/game_fixture.h"

namespace roadcrew::test {

class WorldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The services a level needs, where the game's own set has not started them already.
    if (!rc::InputService::Current()) {
      input_ = std::make_unique<rc::InputService>(/*headless=*/true);
      engine().AddService(input_.get());
    }
    if (!rc::PhysicsService::Current()) {
      physics_ = std::make_unique<rc::PhysicsService>(engine());
      engine().AddService(physics_.get());
    }
    if (!rc::AudioService::Current()) {
      auto audio = rc::AudioService::Open(
          engine().Clock(), std::filesystem::path(RC_SOURCE_DIR) / "content/audio", true);
      ASSERT_TRUE(audio) << audio.error();
      audio_ = std::move(*audio);
      engine().AddService(audio_.get());
    }
    if (!rc::UiService::Current()) {  // clicks on the interface, drawn by no one
      render_ = rc::RenderServer::headless();
      ui_ = std::make_unique<rc::UiService>(*render_, rc::InputService::Current()->State());
      ui_->SetScreenSize({1280, 720});
      engine().AddService(ui_.get());
    }
    rc::StaticEvent::Observe([this](const char* name) {
      events_.push_back(name);
      eventFrames_.push_back(frame_);
    });
  }

  void TearDown() override {
    if (autopilot_) engine().RemoveService(autopilot_.get());
    autopilot_.reset();
    rc::StaticEvent::Observe(nullptr);
    if (ui_) engine().RemoveService(ui_.get());
    if (audio_) engine().RemoveService(audio_.get());
    if (physics_) engine().RemoveService(physics_.get());
    if (input_) engine().RemoveService(input_.get());
    StopGame();
    ui_.reset();
    render_.reset();
    audio_.reset();
    physics_.reset();
    input_.reset();
    rc::VehicleController::SetActivePlayerVehicle(nullptr);
  }

  /// Opens "Gameplay" in the direct flow on `level`, as after launch (`fromSplash`) or after
  /// Next and Replay.
  void OpenLevel(int level, bool fromSplash) {
    store().SetInt(StaticVariables::directGameplay, 1);
    store().SetInt(StaticVariables::numOfUnlockedLevels, level);
    store().SetInt(StaticVariables::currentLevelPrefs, level);
    store().SetInt(StaticVariables::comingFromSpash, fromSplash ? 1 : 0);
    store().SetInt(StaticVariables::privacyPolicyShown, 1);
    LoadScene("Gameplay");
  }

  /// The same for the level of that template ("levels/TownStreets"), wherever the campaign
  /// places it.
  void OpenLevel(const std::string& level, bool fromSplash) {
    const int number = LevelNumber(level);
    ASSERT_GT(number, 0) << level << " is not in the level list";
    OpenLevel(number, fromSplash);
  }

  /// Starts the game's autopilot from the boot scene on the level of that template
  /// ("levels/MountainRoad"), as `roadcrew --autopilot` plays it; `autopilot_` then tells how
  /// far it got. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void StartAutopilot(const std::string& level) {
    const int number = LevelNumber(level);
    ASSERT_GT(number, 0) << level << " is not in the level list";
    store().SetInt(StaticVariables::numOfUnlockedLevels, number);
    store().SetInt(StaticVariables::currentLevelPrefs, number);
    std::string error;
    autopilot_ = MakePlaythrough(/*autopilot=*/true, std::nullopt, {}, error);
    ASSERT_TRUE(autopilot_) << error;
    engine().AddService(autopilot_.get());
    LoadScene("boot");
  }

  /// A scene of its own with nothing but flat ground, `size` metres square, to try a vehicle
  /// or a tool away from any level. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void OpenFlatGround(const std::string& name, float size) {
    rc::Scene& scene = world().CreateScene(name, -1);
    world().SetActiveScene(scene);
    rc::GameObject* ground = rc::Instantiate("props/Ground");
    ASSERT_NE(ground, nullptr);
    ground->transform().SetLocalScale({size, 1.0f, size});
  }

  /// The vehicle of that template ("vehicles/Truck") a metre over the ground's middle, the
  /// one the player's keys drive; null when it cannot be built.
  rc::GameObject* SpawnPlayerVehicle(const std::string& vehicleTemplate) {
    rc::GameObject* vehicle = rc::Instantiate(vehicleTemplate);
    if (!vehicle) return nullptr;
    vehicle->transform().SetPosition({0.0f, 1.0f, 0.0f});
    rc::VehicleController::SetActivePlayerVehicle(vehicle->GetComponent<rc::VehicleController>());
    return vehicle;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ++frame_;
    }
  }
  void Run(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  /// Runs frames until `done` holds (true) or `seconds` have passed (false).
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Runs until the named event has been raised `count` times in all.
  bool RunUntilEvent(const std::string& name, double seconds, int count = 1) {
    return RunUntil([&] { return EventCount(name) >= count; }, seconds);
  }

  void Press(rc::Key key) { rc::Input::Inject(rc::InputEvent::KeyDown(key)); }
  void Release(rc::Key key) { rc::Input::Inject(rc::InputEvent::KeyUp(key)); }

  int EventCount(const std::string& name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
  }
  /// The recorded events whose names start with `prefix`, in order.
  std::vector<std::string> EventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events_) {
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }

  rc::GameObject* Player() const {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->player.Get() : nullptr;
  }
  rc::Rigidbody* PlayerBody() const {
    rc::GameObject* player = Player();
    return player ? player->GetComponent<rc::Rigidbody>() : nullptr;
  }
  float PlayerSpeed() const {  // m/s
    rc::Rigidbody* body = PlayerBody();
    return body ? glm::length(body->velocity()) : 0.0f;
  }
  rc::GameObject* InLevel(const std::string& path) const {
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->level) return nullptr;
    rc::Transform* t = manager->level->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  // The services this fixture started itself (none when the game's set runs them).
  std::unique_ptr<rc::InputService> input_;
  std::unique_ptr<rc::PhysicsService> physics_;
  std::unique_ptr<rc::AudioService> audio_;
  std::unique_ptr<rc::RenderServer> render_;
  std::unique_ptr<rc::UiService> ui_;
  std::unique_ptr<rc::ScenarioService> autopilot_;  // when StartAutopilot has run
  std::vector<std::string> events_;
  std::vector<int> eventFrames_;
  int frame_ = 0;
};

}  // namespace roadcrew::test

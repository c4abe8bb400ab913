// The dry port played with the keyboard alone, every key through SDL's own event queue as a
// window gets it (the press, the repeats while it is held, the release): W drives the train to
// its stop and the crane truck to its spot, J swings the crane until its ray is on the car, E
// picks it, I reaches out and L swings it over the wagon, and E sets it down.

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/hud.h"
#include "levels/keyboard_fixture.h"
#include "levels/train_stop_trigger.h"
#include "missions/mission_collider.h"
#include "vehicles/mobile_crane_controller.h"

namespace roadcrew {
namespace {

constexpr const char* kCraneButton = "HUD/ToolCanvas/CraneControls/PickDropButton";

class CraneByKeys : public test::KeyboardLevelTest {
 protected:
  void SetUp() override {
    KeyboardLevelTest::SetUp();
    TrainStopTrigger::OnEnteredTrainStop.Add(this, [this] { ++reached_; });
    MissionCollider::OnEnteredCraneCarPickTrigger.Add(this, [this] { ++reached_; });
    MobileCraneController::OnCargoCarPicked.Add(this, [this] { ++reached_; });
    HudEvents::OnMissionComplete.Add(this, [this] { ++reached_; });
  }
  void TearDown() override {
    TrainStopTrigger::OnEnteredTrainStop.RemoveAll(this);
    MissionCollider::OnEnteredCraneCarPickTrigger.RemoveAll(this);
    MobileCraneController::OnCargoCarPicked.RemoveAll(this);
    HudEvents::OnMissionComplete.RemoveAll(this);
    KeyboardLevelTest::TearDown();
  }

  bool Reached(int step, double seconds) {
    return RunUntil([&] { return reached_ >= step; }, seconds);
  }

  int reached_ = 0;
};

TEST_F(CraneByKeys, TheTrainTheTruckAndTheCraneAreWorkedByKeysAloneToTheCompletePanel) {
  PlayFromTheMenu("levels/DryPort");
  if (HasFatalFailure()) return;

  Down(SDL_SCANCODE_W);
  ASSERT_TRUE(Reached(1, 90.0)) << "the train never reached its stop";
  Up(SDL_SCANCODE_W);
  RunFor(3.0);
  Down(SDL_SCANCODE_W);
  ASSERT_TRUE(Reached(2, 40.0)) << "the crane truck never reached its spot";
  Up(SDL_SCANCODE_W);
  ASSERT_TRUE(RunUntil([&] { return Shown("HUD/ToolCanvas/CraneControls/Joystick"); }, 10.0));

  Down(SDL_SCANCODE_J);
  ASSERT_TRUE(RunUntil([&] { return Shown(kCraneButton); }, 20.0)) << "J never found the car";
  Up(SDL_SCANCODE_J);
  Tap(SDL_SCANCODE_E);
  ASSERT_TRUE(Reached(3, 20.0)) << "E picked nothing";

  Down(SDL_SCANCODE_I);
  RunUntil([] { return false; }, 2.6);
  Up(SDL_SCANCODE_I);
  Down(SDL_SCANCODE_L);
  ASSERT_TRUE(RunUntil([&] { return Shown(kCraneButton); }, 20.0)) << "L never found the wagon";
  Up(SDL_SCANCODE_L);
  Tap(SDL_SCANCODE_E);
  ASSERT_TRUE(Reached(4, 20.0)) << "the mission never completed";
  EXPECT_TRUE(RunUntil([&] { return Shown("HUD/LevelCompletePanel"); }, 6.0));
}

}  // namespace
}  // namespace roadcrew

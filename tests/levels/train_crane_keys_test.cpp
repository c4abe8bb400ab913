// The dry port played with the keyboard alone, every key through SDL's own event queue as a
// window gets it (the press, the repeats while it is held, the release): W drives the train to
// its stop and the crane truck to its spot, J swings the crane until its ray is on the car, E
// picks it, I reaches out and L swings it over the wagon, and E sets it down.

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "core/hud.h"
#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "levels/train_stop_trigger.h"
#include "missions/mission_collider.h"
#include "vehicles/mobile_crane_controller.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

constexpr int kCraneKeyRepeat = 3;  // a system key repeat of 20 a second
constexpr const char* kCraneButton = "HUD/ToolCanvas/CraneControls/PickDropButton";

class CraneByKeys : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StopGame();
    StartGame(SceneFile::Real, Drawing::Headless, test::KeySource::SdlQueue);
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
    StopGame();
  }

  static void Push(Uint32 type, SDL_Scancode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Down(SDL_Scancode key) {
    Push(SDL_KEYDOWN, key);
    held_.insert(key);
  }
  void Up(SDL_Scancode key) {
    Push(SDL_KEYUP, key);
    held_.erase(key);
    Frames(1);
  }
  void Tap(SDL_Scancode key) {
    Down(key);
    Frames(1);
    Up(key);
  }
  /// Runs frames, the held keys repeating, until `done` or `seconds` pass.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (done()) return true;
      if (frame % kCraneKeyRepeat == kCraneKeyRepeat - 1) {
        for (SDL_Scancode key : held_) Push(SDL_KEYDOWN, key, 1);
      }
      Frames(1);
    }
    return done();
  }
  bool Reached(int step, double seconds) {
    return RunUntil([&] { return reached_ >= step; }, seconds);
  }

  int reached_ = 0;
  std::set<SDL_Scancode> held_;
};

TEST_F(CraneByKeys, TheTrainTheTruckAndTheCraneAreWorkedByKeysAloneToTheCompletePanel) {
  SetPref(S::directGameplay, 1);
  SetPref(S::numOfUnlockedLevels, 6);
  SetPref(S::currentLevelPrefs, 6);
  SetPref(S::comingFromSpash, 1);
  SetPref(S::privacyPolicyShown, 1);
  LoadGameplay();
  RunFor(3.2);
  ASSERT_TRUE(Shown("HUD/MainMenu"));
  Click("HUD/MainMenu/PlayButton");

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

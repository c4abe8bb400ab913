// The first level played as a keyboard player plays it, W held down from the menu to the
// garage, through either way keys reach the game: SDL's own event queue, as a window gets
// them (the first press, then the key repeats the system sends while it is held), and the
// events scripts and the autopilot inject. Held under the menu, W moves nothing; after Play
// the car drives through every gate without slowing to a crawl, and the garage holds it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "levels/level_number.h"
#include "missions/mission_collider.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

constexpr float kStartZ = 0.0f;     // m: the start line
constexpr float kDrivingOn = 6.0f;  // m/s: a car driven on through a gate
constexpr int kRepeatFrames = 3;    // a system key repeat of 20 a second

class HeldKeys : public test::HudTest, public ::testing::WithParamInterface<test::KeySource> {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StopGame();
    StartGame(SceneFile::Real, Drawing::Headless, GetParam());
    MissionCollider::OnEnteredCheckpoint.Add(this, [this] { ++gates_; });
    MissionCollider::OnMissionCompleted.Add(this, [this] { completed_ = true; });
  }
  void TearDown() override {
    MissionCollider::OnEnteredCheckpoint.RemoveAll(this);
    MissionCollider::OnMissionCompleted.RemoveAll(this);
    StopGame();
  }

  void HoldW() {
    if (GetParam() == test::KeySource::Injected) {
      rc::Input::Inject(rc::InputEvent::KeyDown(rc::Key::W));
    } else {
      PushW(/*repeat=*/0);
    }
    held_ = true;
  }

  static void PushW(Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  /// Runs frames until `done` holds or `seconds` pass; the held key repeats as a window's does.
  bool HoldUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (done()) return true;
      if (held_ && GetParam() == test::KeySource::SdlQueue && frame % kRepeatFrames == 0) PushW(1);
      Frames(1);
    }
    return done();
  }
  void Hold(double seconds) {
    HoldUntil([] { return false; }, seconds);
  }

  rc::GameObject& Car() { return *GameManager::Instance()->player; }
  float Z() { return Car().transform().Position().z; }
  float Speed() { return glm::length(Car().GetComponent<rc::Rigidbody>()->velocity()); }

  int gates_ = 0;
  bool completed_ = false;
  bool held_ = false;
};

TEST_P(HeldKeys, WHeldFromTheMenuMovesNothingThenDrivesThroughEveryGateToTheGarage) {
  SetPref(S::directGameplay, 1);
  const int townStreets = test::LevelNumber("levels/TownStreets");
  ASSERT_GT(townStreets, 0);
  SetPref(S::numOfUnlockedLevels, townStreets);
  SetPref(S::currentLevelPrefs, townStreets);
  SetPref(S::comingFromSpash, 1);
  SetPref(S::privacyPolicyShown, 1);
  LoadGameplay();
  RunFor(3.2);
  ASSERT_TRUE(Shown("HUD/MainMenu"));

  HoldW();
  Hold(3.0);
  EXPECT_NEAR(Z(), kStartZ, 0.2f) << "the menu holds the car";

  Click("HUD/MainMenu/PlayButton");
  EXPECT_EQ(TextOf("HUD/DriveCanvas/Gates/Text"), "Gates 0/3");
  for (int gate = 1; gate <= 3; ++gate) {
    SCOPED_TRACE(gate);
    ASSERT_TRUE(HoldUntil([&] { return gates_ >= gate; }, 20.0))
        << "never reached gate " << gate << "; the car is at z " << Z();
    Hold(1.0);
    EXPECT_GT(Speed(), kDrivingOn) << "the gate's stop ends while W is still held";
    EXPECT_EQ(TextOf("HUD/DriveCanvas/Gates/Text"), "Gates " + std::to_string(gate) + "/3");
  }
  ASSERT_TRUE(HoldUntil([&] { return completed_; }, 20.0)) << "the car is at z " << Z();
  Hold(2.0);
  EXPECT_LT(Speed(), 1.5f) << "the garage holds it, though W is still held";
}

INSTANTIATE_TEST_SUITE_P(Keyboard, HeldKeys,
                         ::testing::Values(test::KeySource::Injected, test::KeySource::SdlQueue),
                         [](const auto& info) {
                           return info.param == test::KeySource::Injected ? "Injected" : "SdlQueue";
                         });

}  // namespace
}  // namespace roadcrew

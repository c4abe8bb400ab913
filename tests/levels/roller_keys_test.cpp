// The desert highway played with the keyboard alone, every key through SDL's own event queue as
// a window gets it (the press, the repeats while it is held, the release): W drives the roller
// onto the start pad, where the driving controls go while the camera swings round to the front
// view and come back, then on down the fresh stretch, the dust rising while the drums press it;
// the finish shows once every segment is flat, and W held on parks the roller on it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/keyboard_fixture.h"
#include "levels/road_press_level.h"
#include "missions/mission_collider.h"
#include "platform/vehicle/driving_camera.h"
#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"
#include "vehicles/roller.h"

namespace roadcrew {
namespace {

class RollerByKeys : public test::KeyboardLevelTest {
 protected:
  void SetUp() override {
    KeyboardLevelTest::SetUp();
    MissionCollider::OnEnteredStartRollerTrigger.Add(this, [this] { ++started_; });
    MissionCollider::OnMissionCompleted.Add(this, [this] { ++completed_; });
  }
  void TearDown() override {
    MissionCollider::OnEnteredStartRollerTrigger.RemoveAll(this);
    MissionCollider::OnMissionCompleted.RemoveAll(this);
    KeyboardLevelTest::TearDown();
  }

  int started_ = 0;
  int completed_ = 0;
};

TEST_F(RollerByKeys, WAloneStartsTheJobPressesTheWholeStretchAndParksOnTheFinish) {
  PlayFromTheMenu("levels/DesertHighway");
  if (HasFatalFailure()) return;
  rc::GameObject* roller = GameManager::Instance()->player.Get();
  ASSERT_NE(roller, nullptr);
  auto* level = GameManager::Instance()->level->GetComponent<RoadPressLevel>();
  ASSERT_NE(level, nullptr);
  const Roller* press = roller->GetComponentInChildren<Roller>(true);
  ASSERT_NE(press, nullptr);

  Hold({SDL_SCANCODE_W});
  ASSERT_TRUE(RunUntil([&] { return started_ > 0; }, 30.0)) << "W never reached the start pad";
  RunUntil([] { return false; }, 0.2);
  EXPECT_FALSE(Shown("HUD/DriveCanvas")) << "the controls go while the camera swings";
  ASSERT_TRUE(RunUntil([&] { return Shown("HUD/DriveCanvas"); }, 3.0));
  const auto* camera = rc::FindObjectOfType<rc::DrivingCamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->orbitAngle, FrontView::kOrbitAngle);
  EXPECT_EQ(camera->verticalOrbit, FrontView::kOrbitPitch);

  bool dust = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        dust = dust || press->dustParticles->activeSelf();
        return level->RoadPressed();
      },
      90.0))
      << level->PressedSegments() << " of " << level->Segments() << " segments pressed";
  EXPECT_TRUE(dust) << "the dust rose while the drums pressed";
  EXPECT_EQ(completed_, 0) << "the finish only shows now";
  ASSERT_TRUE(RunUntil([&] { return completed_ > 0; }, 60.0)) << "W never reached the finish";
  Hold({});
  EXPECT_TRUE(RunUntil([&] { return Shown("HUD/LevelCompletePanel"); }, 6.0));
  EXPECT_EQ(level->PressedSegments(), level->Segments());
}

}  // namespace
}  // namespace roadcrew

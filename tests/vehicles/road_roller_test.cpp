// The road roller on a short stretch of fresh road: the real roller template on flat ground, the
// real road segments under a road parent squashed as the levels' are (so a laid segment stands
// a fresh layer proud of the ground, and pressed it lies flush), a driving camera and the
// driving controls' canvas handed to the roller as a level would. The front drum turns with the
// wheel under it; the start volume swings the camera to the front view; segments under the
// drums sink to the pressed height and no further, with dust only while one sinks; the real
// green markers pop and the real sand heaps flatten to their floor as it passes.

#include <gtest/gtest.h>

#include <vector>

#include "core/mission_context.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/scene/template.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/descrease_sand.h"
#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"
#include "vehicles/road_roller_controller.h"
#include "vehicles/roller.h"

namespace roadcrew {
namespace {

constexpr float kLayer = 0.2f;        // the road parent's y scale: local units to metres
constexpr float kPressedTop = 0.02f;  // m above the ground: a pressed segment's top
constexpr float kRaised = -22.9f;     // just above the height the dumper raises a segment to

class RoadRoller : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Fresh road", 200.0f));
    road_ = world().CreateGameObject("Road");
    road_->transform().SetPosition(
        {0.0f, kPressedTop - road_segment::kPressedHeight * kLayer, 0.0f});
    road_->transform().SetLocalScale({1.0f, kLayer, 1.0f});
    camera_ = world().CreateGameObject("DriveCamera");
    camera_->AddComponent<rc::DrivingCamera>();
    canvas_ = world().CreateGameObject("DriveCanvas");
    rc::GameObject* yard = world().CreateGameObject("Yard");
    context_ = yard->AddComponent<MissionContext>();
    context_->driveCamera = camera_;
    context_->driveCanvas = canvas_;
  }

  /// A roller dropped at (x, z) facing +z, the player's, left `settle` seconds to land.
  void SpawnRoller(float z = 0.0f, double settle = 1.5) {
    roller_ = rc::Instantiate("vehicles/RoadRoller");
    ASSERT_NE(roller_, nullptr);
    roller_->transform().SetPosition({0.0f, 0.9f, z});
    rig_ = roller_->GetComponentInChildren<RoadRollerController>(true);
    press_ = roller_->GetComponentInChildren<Roller>(true);
    ASSERT_NE(rig_, nullptr);
    ASSERT_NE(press_, nullptr);
    context_->SetPlayer(*roller_);
    camera_->GetComponent<rc::DrivingCamera>()->SetTarget(roller_);
    rc::VehicleController::SetActivePlayerVehicle(roller_->GetComponent<rc::VehicleController>());
    Run(settle);
  }

  /// A segment of the road (4 m long) centred at z, its top at local height `y`.
  rc::GameObject* Segment(float z, float y) {
    rc::GameObject* segment = rc::Instantiate("props/RoadSegment", &road_->transform());
    EXPECT_NE(segment, nullptr);
    segment->transform().SetLocalPosition({0.0f, y, z});
    return segment;
  }
  static float Height(const rc::GameObject* segment) {
    return segment->transform().LocalPosition().y;
  }

  bool Dust() const { return press_->dustParticles->activeSelf(); }
  rc::DrivingCamera& Camera() const { return *camera_->GetComponent<rc::DrivingCamera>(); }

  rc::GameObject* road_ = nullptr;
  rc::GameObject* camera_ = nullptr;
  rc::GameObject* canvas_ = nullptr;
  MissionContext* context_ = nullptr;
  rc::GameObject* roller_ = nullptr;
  RoadRollerController* rig_ = nullptr;
  Roller* press_ = nullptr;
};

TEST_F(RoadRoller, TheWideFrontDrumTakesTheRotationOfTheWheelUnderItAsItRollsAndSteers) {
  SpawnRoller();
  rc::Transform& wheel = roller_->transform().Find("Wheels/FrontDrumL")->gameObject().transform();
  rc::Transform& drum = rig_->rollerGO->transform();
  Press(rc::Key::W);
  Press(rc::Key::D);
  Run(2.0);
  Release(rc::Key::W);
  Release(rc::Key::D);
  // It rolled and steered: the drum is no longer turned as the body is.
  const glm::quat body = roller_->transform().Rotation();
  EXPECT_LT(std::abs(glm::dot(drum.Rotation(), body)), 0.999f);
  EXPECT_GT(std::abs(glm::dot(drum.Rotation(), wheel.Rotation())), 0.99999f);
  EXPECT_GT(std::abs(glm::dot(rig_->newRot, wheel.Rotation())), 0.99999f);
}

TEST_F(RoadRoller, TheStartVolumeSwingsTheCameraToTheFrontViewAndLandsExactlyAfterTwoSeconds) {
  rc::GameObject* start = world().CreateGameObject("StartRoller");
  start->SetTag("StartRollerTrigger");
  start->transform().SetPosition({0.0f, 1.0f, 9.0f});
  auto* volume = start->AddComponent<rc::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {6.0f, 2.0f, 1.0f};
  SpawnRoller();
  Camera().orbitAngle = 20.0f;
  Press(rc::Key::W);
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredStartRollerTrigger", 15.0));
  Release(rc::Key::W);
  EXPECT_FALSE(canvas_->activeSelf()) << "the driving controls go while the camera swings";
  std::vector<float> angles;
  std::vector<float> pitches;
  for (int frame = 0; frame < 130; ++frame) {
    angles.push_back(Camera().orbitAngle);
    pitches.push_back(Camera().verticalOrbit);
    Step();
  }
  // It eases in from where the camera was (the first frame closes none of the gap, each
  // later one a growing share of what is left) and never overshoots.
  EXPECT_NEAR(angles[0], 20.0f, 1e-4f);
  EXPECT_LT(angles[1], 20.0f + 2.0f);
  EXPECT_GT(angles[12], 20.0f + 10.0f);
  EXPECT_LT(angles[12], FrontView::kOrbitAngle - 10.0f) << "a fifth of a second in";
  EXPECT_LT(pitches[12], -1.0f);
  EXPECT_GT(pitches[12], FrontView::kOrbitPitch + 1.0f);
  for (size_t i = 1; i < angles.size(); ++i) {
    EXPECT_GE(angles[i], angles[i - 1]) << "frame " << i;
    EXPECT_LE(angles[i], FrontView::kOrbitAngle) << "frame " << i;
    EXPECT_LE(pitches[i], pitches[i - 1]) << "frame " << i;
  }
  EXPECT_EQ(Camera().orbitAngle, FrontView::kOrbitAngle);
  EXPECT_EQ(Camera().verticalOrbit, FrontView::kOrbitPitch);
  EXPECT_TRUE(canvas_->activeSelf());
}

// Segments the roller stands on from the start, pressed for `seconds` while it stands still.
TEST_F(RoadRoller, ASegmentSinksToThePressedHeightAndNoFurtherWithDustOnlyWhileItSinks) {
  struct Case {
    const char* name;
    float start;      // the segment's local height
    double seconds;   // of standing on it
    float low, high;  // where it ends
    bool dust;
  };
  const float pressed = road_segment::kPressedHeight;
  const float step = road_segment::kPressSpeed * 0.02f;  // one physics step's sinking
  const Case cases[] = {
      {"raised, a second", kRaised, 1.0, kRaised - 0.5f - 2 * step, kRaised - 0.5f + 2 * step,
       true},
      {"raised, long enough", kRaised, 4.0, pressed - step, pressed, true},
      {"already pressed", pressed, 2.0, pressed, pressed, false},
      {"below the pressed height", pressed - 0.3f, 2.0, pressed - 0.3f, pressed - 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rc::GameObject* segment = Segment(0.0f, c.start);
    SpawnRoller(0.0f, 0.0);
    Run(c.seconds);
    EXPECT_GE(Height(segment), c.low);
    EXPECT_LE(Height(segment), c.high);
    EXPECT_EQ(Dust(), c.dust);
    EXPECT_EQ(press_->isOnce, c.dust);
    rc::Destroy(roller_);
    rc::Destroy(segment);
    Step();
  }
}

TEST_F(RoadRoller, LeavingTheSegmentItPressesTurnsTheDustOffUntilAnotherStillSinks) {
  rc::GameObject* fresh = Segment(0.0f, kRaised);
  rc::GameObject* flat = Segment(4.0f, road_segment::kPressedHeight);
  SpawnRoller(2.0f, 0.0);  // astride both
  Run(0.5);
  ASSERT_TRUE(Dust());
  fresh->SetActive(false);  // the roller is off it; it still stands on the pressed one
  Run(0.5);
  EXPECT_FALSE(Dust());
  EXPECT_FALSE(press_->isOnce);
  rc::GameObject* next = Segment(4.0f, kRaised);  // a raised one under it again
  flat->SetActive(false);
  Run(0.5);
  EXPECT_TRUE(Dust());
  EXPECT_LT(Height(next), kRaised);
  MissionCollider::OnMissionCompleted.Raise();
  EXPECT_FALSE(Dust()) << "the mission's end turns the dust off";
}

TEST_F(RoadRoller, AGreenMarkerTheRollerPassesSwellsThenVanishes) {
  rc::GameObject* marker = rc::Instantiate("props/GreenMarker");
  ASSERT_NE(marker, nullptr);
  marker->transform().SetPosition({0.0f, 0.0f, 8.0f});
  SpawnRoller();
  Press(rc::Key::W);
  float largest = 1.0f;
  const bool gone = RunUntil(
      [&] {
        largest = std::max(largest, marker->transform().LocalScale().x);
        return !marker->activeSelf();
      },
      15.0);
  Release(rc::Key::W);
  ASSERT_TRUE(gone);
  EXPECT_NEAR(largest, 1.05f, 0.01f);
  EXPECT_EQ(marker->transform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(RoadRoller, ASandHeapItDrivesOverSinksToItsFloorAndStaysThere) {
  rc::GameObject* heap = rc::Instantiate("props/SandHeap");
  ASSERT_NE(heap, nullptr);
  heap->transform().SetPosition({0.0f, 0.0f, 7.0f});
  auto* sand = heap->GetComponent<DescreaseSand>();
  ASSERT_NE(sand, nullptr);
  const float layer0 = sand->child2->transform().LocalPosition().y;
  SpawnRoller();
  Press(rc::Key::W);
  ASSERT_TRUE(RunUntil([&] { return sand->Flat(); }, 15.0)) << "the roller's volume flattens it";
  Run(1.0);  // still on it
  Release(rc::Key::W);
  EXPECT_NEAR(sand->child1->transform().LocalPosition().y, DescreaseSand::kHeapFloor, 0.021f);
  EXPECT_GE(sand->child1->transform().LocalPosition().y, DescreaseSand::kHeapFloor - 0.021f);
  EXPECT_GT(sand->child2->transform().LocalPosition().y, layer0 + 0.3f) << "the layer rose";
}

}  // namespace
}  // namespace roadcrew

// The housing estate played by its autopilot from the boot scene, watched as a player sees it:
// in the drop volume the truck stops, the driving controls go and the dump button comes; the
// bed tips and the tailgate opens, the asphalt pours, the heavy truck crawls and the camera
// swings round onto its targets before the controls come back; every segment of the new road
// rises into place behind the truck and is counted once, the load shrinks with it and the
// green markers pop; at the turning head the mission completes and the bed comes down.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "levels/lay_road_level.h"
#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/asphalt_dropper.h"
#include "roadworks/dumper_truck_controller.h"
#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {
namespace {

constexpr const char* kDropVolume = "MissionCollider.OnEnteredDropAsphaltTrigger";
constexpr const char* kAdded = "AsphaltDropper.OnAsphaltRoadObjAdded";
constexpr const char* kCompleted = "MissionCollider.OnMissionCompleted";
constexpr const char* kLaid = "LayRoadLevel.OnRoadLaid";

class HousingEstate : public test::WorldTest {
 protected:
  static float Pitch(const rc::GameObject* part) {
    const glm::vec3 forward = part->transform().LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(-forward.y, forward.z));
  }
  static float GateAngle(const rc::GameObject* gate) {
    const glm::vec3 down = gate->transform().LocalRotation() * glm::vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y));
  }
};

TEST_F(HousingEstate, TheDumperLaysEverySegmentOfTheNewRoadAndTheBedComesDownAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/HousingEstate"));
  ASSERT_TRUE(RunUntilEvent(kDropVolume, 120.0)) << autopilot_->Result().message;
  auto* dumper = DumperTruckController::Instance();
  ASSERT_NE(dumper, nullptr);
  ASSERT_TRUE(dumper->pickDropBttn);
  EXPECT_TRUE(dumper->pickDropBttn->activeInHierarchy()) << "the dump button shows";
  EXPECT_TRUE(dumper->AwaitingDump());
  EXPECT_FALSE(dumper->Context()->driveCanvas->activeSelf()) << "the driving controls go";
  AsphaltDropper* dropper = dumper->Dropper();
  ASSERT_NE(dropper, nullptr);
  EXPECT_FALSE(dumper->asphaltDropper->activeSelf()) << "nothing is laid with the gate shut";
  ASSERT_TRUE(dumper->asphaltRoadParent);
  const int segments = dumper->numOfRoadAsphaltObjects;
  EXPECT_EQ(segments, 20);
  const float laden = dumper->asphaltTruck->transform().LocalScale().y;
  EXPECT_FLOAT_EQ(laden, dumper->minScale);

  // The bed tips over two seconds, then the gate opens over two more.
  ASSERT_TRUE(RunUntil([&] { return !dumper->pickDropBttn->activeInHierarchy(); }, 20.0));
  Run(2.1);
  EXPECT_NEAR(Pitch(dumper->backBody.Get()), DumperTruckController::kBedPitch, 0.5f);
  EXPECT_LT(GateAngle(dumper->backGate.Get()), 5.0f);
  Run(2.0);
  EXPECT_NEAR(GateAngle(dumper->backGate.Get()), DumperTruckController::kGatePitch, 1.0f);
  EXPECT_TRUE(dumper->dropParticles->activeSelf()) << "the asphalt pours";
  EXPECT_TRUE(dumper->asphaltDropper->activeSelf());
  rc::GameObject* truck = Player();
  EXPECT_FLOAT_EQ(truck->GetComponent<rc::Rigidbody>()->mass, DumperTruckController::kLadenMass);
  EXPECT_FLOAT_EQ(truck->GetComponent<rc::VehicleController>()->maximumSpeed, dumper->layingSpeed);

  // The camera swings round in two seconds and lands on its targets, then the controls come.
  rc::GameObject* camera = ReferenceManager::Instance()->driveCamera.Get();
  auto* orbit = camera->GetComponent<rc::DrivingCamera>();
  ASSERT_TRUE(RunUntil([&] { return dumper->Context()->driveCanvas->activeSelf(); }, 4.0));
  EXPECT_FLOAT_EQ(orbit->orbitAngle, FrontView::kOrbitAngle);
  EXPECT_FLOAT_EQ(orbit->verticalOrbit, FrontView::kOrbitPitch);

  // The turning head shows only once the whole road is laid, and the camera comes back
  // behind the truck for the drive there.
  rc::GameObject* turningHead = InLevel("Mission/TurningHead");
  ASSERT_NE(turningHead, nullptr);
  EXPECT_FALSE(turningHead->activeSelf()) << "nowhere to finish before the road is laid";
  ASSERT_TRUE(RunUntilEvent(kLaid, 120.0)) << autopilot_->Result().message;
  EXPECT_TRUE(turningHead->activeSelf());
  Run(2.1);
  EXPECT_FLOAT_EQ(orbit->orbitAngle, 0.0f);
  EXPECT_FLOAT_EQ(orbit->verticalOrbit, 0.0f);

  ASSERT_TRUE(RunUntilEvent(kCompleted, 120.0)) << autopilot_->Result().message;
  EXPECT_EQ(EventCount(kAdded), segments) << "each segment counted once";
  EXPECT_EQ(static_cast<int>(dropper->doneAsphaltObjects.size()), segments);
  for (int i = 0; i < segments; ++i) {
    const rc::GameObject& segment =
        dumper->asphaltRoadParent->transform().GetChild(i)->gameObject();
    EXPECT_FALSE(road_segment::Unlaid(segment)) << segment.name() << " laid";
  }
  EXPECT_FLOAT_EQ(dumper->t, 1.0f);
  EXPECT_FLOAT_EQ(dumper->asphaltTruck->transform().LocalScale().y, dumper->maxScale);
  for (int i = 1; i <= 6; ++i) {
    rc::GameObject* marker = InLevel("Mission/Marker" + std::to_string(i));
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf()) << marker->name() << " popped";
  }

  Run(4.2);
  EXPECT_NEAR(Pitch(dumper->backBody.Get()), 0.0f, 0.5f) << "the bed is down";
  EXPECT_NEAR(GateAngle(dumper->backGate.Get()), 0.0f, 1.0f) << "the gate shut";
  EXPECT_FALSE(dumper->dropParticles->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 30.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
}

// A segment left unlaid behind laid ones is a gap the banner names each time one opens; the
// turning head stays hidden until it is filled.
TEST_F(HousingEstate, AGapLeftInTheRoadIsNamedOnTheBannerAndKeepsTheFinishHidden) {
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/HousingEstate"));
  ASSERT_TRUE(RunUntilEvent(kDropVolume, 120.0)) << autopilot_->Result().message;
  auto* level = GameManager::Instance()->level->GetComponent<LayRoadLevel>();
  ASSERT_NE(level, nullptr);
  rc::GameObject* turningHead = InLevel("Mission/TurningHead");
  ASSERT_NE(turningHead, nullptr);
  const rc::Transform& road = level->road->transform();
  ASSERT_GE(road.ChildCount(), 3);
  auto layAt = [&](int index) {
    rc::Transform& segment = road.GetChild(index)->gameObject().transform();
    glm::vec3 at = segment.LocalPosition();
    at.y = road_segment::kLaidHeight + 0.5f;
    segment.SetLocalPosition(at);
  };
  const rc::Text* banner =
      Player()->GetComponent<CarComponents>()->objectiveText->GetComponent<rc::Text>();

  layAt(0);
  Step();
  EXPECT_FALSE(level->HasGap()) << "the road laid so far ends where the laying goes on";
  layAt(2);
  Step();
  EXPECT_TRUE(level->HasGap());
  EXPECT_EQ(banner->text, level->gapObjective);
  layAt(1);
  Step();
  EXPECT_FALSE(level->HasGap());
  EXPECT_FALSE(turningHead->activeSelf()) << "the rest of the road is still to lay";

  for (int i = 0; i < road.ChildCount(); ++i) layAt(i);
  Step();
  EXPECT_TRUE(level->RoadLaid());
  EXPECT_TRUE(turningHead->activeSelf());
  EXPECT_EQ(banner->text, level->laidObjective);
  EXPECT_EQ(EventCount("LayRoadLevel.OnRoadLaid"), 1);
}

}  // namespace
}  // namespace roadcrew

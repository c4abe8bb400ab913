// The mountain road played by its autopilot from the boot scene, watched at the hand-over: the
// finish and the roller's start stay hidden while the dumper lays the road; in the lay-by the
// dumper's bed comes down, it is parked, and the roller waiting at the start is the player's,
// its start volume shown and the road's press watch on; the finish shows only once every laid
// segment is pressed flat.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/lay_then_press_level.h"
#include "levels/road_press_level.h"
#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/dumper_truck_controller.h"
#include "roadworks/road_segment.h"

namespace roadcrew {
namespace {

class MountainRoad : public test::WorldTest {};

TEST_F(MountainRoad, TheDumperLaysTheRoadThenTheRollerIsHandedOverAndPressesIt) {
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/MountainRoad"));
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredDropAsphaltTrigger", 120.0))
      << autopilot_->Result().message;
  rc::GameObject* dumper = Player();
  rc::GameObject* finish = InLevel("Mission/Finish");
  rc::GameObject* start = InLevel("Mission/StartRoller");
  rc::GameObject* roller = InLevel("Roller");
  ASSERT_TRUE(dumper && finish && start && roller);
  EXPECT_FALSE(finish->activeSelf());
  EXPECT_FALSE(start->activeSelf()) << "the dumper drives over it untouched";
  auto* press = GameManager::Instance()->level->GetComponent<RoadPressLevel>();
  ASSERT_NE(press, nullptr);
  EXPECT_FALSE(press->enabled()) << "the hidden segments are not a pressed road";

  ASSERT_TRUE(RunUntilEvent("LayThenPressLevel.OnRollerHandedOver", 150.0))
      << autopilot_->Result().message;
  EXPECT_EQ(Player(), roller);
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle(),
            roller->GetComponent<rc::VehicleController>());
  EXPECT_TRUE(dumper->GetComponent<rc::Rigidbody>()->isKinematic) << "the dumper is parked";
  EXPECT_FALSE(dumper->GetComponent<rc::VehicleController>()->enabled());
  auto* bed = dumper->GetComponentInChildren<DumperTruckController>(true);
  EXPECT_EQ(bed->memberCount, static_cast<float>(bed->numOfRoadAsphaltObjects))
      << "every segment laid";
  EXPECT_TRUE(start->activeSelf());
  EXPECT_TRUE(press->enabled());
  EXPECT_EQ(press->PressedSegments(), 0);
  EXPECT_FALSE(finish->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return finish->activeSelf(); }, 150.0))
      << autopilot_->Result().message;
  EXPECT_EQ(press->PressedSegments(), press->Segments());
  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 90.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
  EXPECT_EQ(EventCount("MissionCollider.OnMissionCompleted"), 1);
}

}  // namespace
}  // namespace roadcrew

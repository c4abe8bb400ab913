// The town-junction fire played by its autopilot from the boot scene, watched at the hand-over:
// the fire truck is stopped at the fire, the nozzle camera and the nozzle's joystick take over
// while the water runs, and once the fires are out the water and the joystick go, the fire
// truck is parked with its nozzle off, and the tow truck is the player's — the vehicle the
// controls drive, the keys' tool record, the driving camera's target — before it lifts the
// burnt car and takes it across the junction on green, the cross traffic untouched, to the
// workshop.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/mission_context.h"
#include "core/reference_manager.h"
#include "core/tool_inputs.h"
#include "levels/fire_truck_then_tow_level.h"
#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/vehicle/driving_camera.h"
#include "traffic/traffic_car_collider.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {
namespace {

class TownJunctionFire : public test::WorldTest {
 protected:
  rc::VehicleController* Controller(rc::GameObject* vehicle) const {
    return vehicle->GetComponent<rc::VehicleController>();
  }
  bool Parked(rc::GameObject* vehicle) const {
    return !Controller(vehicle)->enabled() && vehicle->GetComponent<rc::Rigidbody>()->isKinematic;
  }
  rc::GameObject* DriveCamera() const { return ReferenceManager::Instance()->driveCamera.Get(); }
  rc::GameObject* CameraTarget() const {
    return DriveCamera()->GetComponent<rc::DrivingCamera>()->target.Get();
  }
};

TEST_F(TownJunctionFire, TheWaterPutsTheFiresOutAndTheTowTruckIsHandedOverWithCameraAndKeys) {
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/TownJunctionFire"));
  ASSERT_TRUE(RunUntilEvent("LevelControl.onPlayerInstantiated", 20.0));
  Step();
  rc::GameObject* fireTruck = Player();
  ASSERT_NE(fireTruck, nullptr);
  auto* nozzle = fireTruck->GetComponentInChildren<FireTruckController>(true);
  ASSERT_NE(nozzle, nullptr);
  rc::GameObject* tow = InLevel("TowTruck");
  ASSERT_NE(tow, nullptr);
  auto* rig = tow->GetComponentInChildren<TowTruckController>(true);
  rc::GameObject* nozzleCamera = InLevel("NozzleCamera");
  ASSERT_NE(nozzleCamera, nullptr);
  EXPECT_TRUE(Parked(tow));
  EXPECT_EQ(ToolInputs::Player(), fireTruck->GetComponent<ToolInputs>());
  ASSERT_NE(nozzle->Controls(), nullptr);
  EXPECT_FALSE(nozzle->joystick->gameObject().activeSelf()) << "hidden while driving";

  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredStartFireTruckTrigger", 60.0));
  Run(4.5);  // the nozzle camera swings in and the water runs
  EXPECT_TRUE(nozzleCamera->activeSelf());
  EXPECT_FALSE(DriveCamera()->activeSelf());
  EXPECT_TRUE(nozzle->joystick->gameObject().activeInHierarchy());
  EXPECT_TRUE(nozzle->water->activeSelf());
  FireTruckWaterTrigger* water = nozzle->WaterTrigger();
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->numOfTotalFireObjects, 3) << "the level's settings handed to the water";
  EXPECT_FLOAT_EQ(water->fireDownValue, -1.2f);

  ASSERT_TRUE(RunUntilEvent("FireTruckWaterTrigger.OnFireExtinguished", 90.0));
  EXPECT_EQ(water->numOfFireTurnedOff, 3);
  Step();
  EXPECT_FALSE(nozzle->water->activeSelf());
  EXPECT_FALSE(nozzle->joystick->gameObject().activeSelf());
  EXPECT_FALSE(nozzle->enabled());
  EXPECT_TRUE(Parked(fireTruck));
  EXPECT_EQ(Player(), fireTruck) << "the camera moves first";

  ASSERT_TRUE(RunUntil([&] { return Player() == tow; }, 5.0));
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle(), Controller(tow));
  EXPECT_FALSE(tow->GetComponent<rc::Rigidbody>()->isKinematic);
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(ToolInputs::Player(), tow->GetComponent<ToolInputs>()) << "the keys work the rig";
  EXPECT_EQ(CameraTarget(), tow) << "the driving camera follows the truck now driven";
  EXPECT_TRUE(DriveCamera()->activeSelf());
  EXPECT_FALSE(nozzleCamera->activeSelf());
  MissionContext* context = GameManager::Instance()->level->GetComponent<MissionContext>();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->player.Get(), tow);
  EXPECT_TRUE(context->driveCanvas->activeSelf());
  EXPECT_TRUE(InLevel("Mission/PickArea")->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 200.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
  EXPECT_EQ(EventCount("FireTruckWaterTrigger.OnFireExtinguished"), 1);
  EXPECT_TRUE(Parked(fireTruck)) << "the fire truck stays where it put the fire out";
  const std::vector<TrafficCarCollider*> cars = rc::FindObjectsOfType<TrafficCarCollider>();
  EXPECT_EQ(cars.size(), 4u) << "the cross street has its traffic";
  for (const TrafficCarCollider* car : cars) {
    EXPECT_FALSE(car->StoppedForGood()) << car->gameObject().name() << " was run into";
  }
}

}  // namespace
}  // namespace roadcrew

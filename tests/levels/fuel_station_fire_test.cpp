// The fuel-station fire played by its autopilot from the boot scene, watched once the fires are
// out: the water stops a second later and the view comes back to the driving camera a second
// after that, then the fire truck glides in half a second off the forecourt onto its marker on
// the road, and the player drives it on to the workshop. The truck is the player's throughout,
// its controller never off.

#include <gtest/gtest.h>

#include "core/reference_manager.h"
#include "levels/world_fixture.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/fire_truck_controller.h"

namespace roadcrew {
namespace {

class FuelStationFire : public test::WorldTest {};

TEST_F(FuelStationFire, TheFireTruckGlidesOntoItsMarkerAndDrivesOnToTheWorkshop) {
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/FuelStationFire"));
  ASSERT_TRUE(RunUntilEvent("LevelControl.onPlayerInstantiated", 20.0));
  Step();
  rc::GameObject* truck = Player();
  ASSERT_NE(truck, nullptr);
  auto* controller = truck->GetComponent<rc::VehicleController>();
  auto* nozzle = truck->GetComponentInChildren<FireTruckController>(true);
  ASSERT_NE(nozzle, nullptr);
  rc::GameObject* marker = InLevel("FireTruckPos");
  rc::GameObject* workshop = InLevel("Mission/Workshop");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(workshop, nullptr);
  rc::GameObject* driveCamera = ReferenceManager::Instance()->driveCamera.Get();

  ASSERT_TRUE(RunUntilEvent("FireTruckWaterTrigger.OnFireExtinguished", 90.0));
  bool alwaysDriven = true;
  auto watch = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      alwaysDriven = alwaysDriven && controller->enabled() && Player() == truck;
    }
  };
  watch(0.5);
  EXPECT_TRUE(nozzle->water->activeSelf()) << "the water runs on for a second";
  watch(1.0);
  EXPECT_FALSE(nozzle->water->activeSelf());
  EXPECT_FALSE(driveCamera->activeSelf()) << "the view comes back a second later";
  EXPECT_FALSE(workshop->activeSelf());
  const glm::vec3 from = truck->transform().Position();
  watch(1.0);
  EXPECT_TRUE(driveCamera->activeSelf());
  EXPECT_FALSE(InLevel("NozzleCamera")->activeSelf());
  EXPECT_FALSE(nozzle->joystick->gameObject().activeSelf());
  EXPECT_EQ(driveCamera->GetComponent<rc::DrivingCamera>()->target.Get(), truck);
  const glm::vec3 at = truck->transform().Position();
  const glm::vec3 goal = marker->transform().Position();
  // The glide's last frame is the one before half a second is up, at a factor of 29/30 at
  // 60 frames a second, and no snap follows: it stands a thirtieth of the way short.
  const float glide = glm::distance(glm::vec2(from.x, from.z), glm::vec2(goal.x, goal.z));
  EXPECT_GT(glide, 5.0f) << "off the forecourt onto the road";
  EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)), glide / 30.0f, 0.1f);
  const glm::vec3 heading = truck->transform().Forward();
  EXPECT_GT(glm::dot(glm::normalize(glm::vec2(heading.x, heading.z)), glm::vec2(0.0f, 1.0f)), 0.98f)
      << "facing up the road";
  EXPECT_TRUE(workshop->activeSelf());

  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 120.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
  EXPECT_TRUE(alwaysDriven) << "the fire truck keeps its controller and stays the player's";
  EXPECT_EQ(EventCount("MissionCollider.OnMissionCompleted"), 1);
}

}  // namespace
}  // namespace roadcrew

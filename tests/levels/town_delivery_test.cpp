// The tow-truck delivery level played by its autopilot from the boot scene, watched along the
// way: the tow truck waits parked with its rig off (its controls made, hidden, on the HUD's
// tool canvas), is handed over at the first checkpoint with the camera and the keys on it,
// clears the wreck to the kerb, is parked again where it dropped it, and the spawned truck is
// handed back to finish in the green area.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/level_control.h"
#include "core/mission_context.h"
#include "core/reference_manager.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "levels/truck_tow_drop_truck_level.h"
#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {
namespace {

// Drives a single playthrough in which the autopilot does the driving while the test only advances
// the clock and looks at the state in between. The objects found at the start (spawned truck, tow
// truck, rig, key record, mission context) are kept as pointers, and each hand-over is judged by
// comparing who is player, camera target and key owner against them. The waits run on one
// continuous timeline, so each picks up where the last stopped and the blocks cannot be reordered.
// The helpers in the fixture only read state.
class TownDelivery : public test::WorldTest {
 protected:
  rc::GameObject* TowTruck() const { return InLevel("TowTruck"); }
  rc::VehicleController* Controller(rc::GameObject* vehicle) const {
    return vehicle->GetComponent<rc::VehicleController>();
  }
  // Both halves must hold: a disabled controller on a body that still moves is not parked. A false
  // result therefore doesn't tell which half changed, so the hand-over below checks the two
  // separately.
  bool Parked(rc::GameObject* vehicle) const {
    return !Controller(vehicle)->enabled() && vehicle->GetComponent<rc::Rigidbody>()->isKinematic;
  }
  // Dereferences the reference manager and its drive camera unchecked, so call it only once the
  // level is running.
  rc::GameObject* CameraTarget() const {
    auto* camera = ReferenceManager::Instance()->driveCamera->GetComponent<rc::DrivingCamera>();
    return camera->target.Get();
  }
};

TEST_F(TownDelivery, TheTowTruckIsHandedOverClearsTheWreckAndIsParkedWhereItDroppedIt) {
  // A fatal assertion inside a helper returns only from that helper; the wrapper stops the test
  // here as well.
  ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/TownDelivery"));
  ASSERT_TRUE(RunUntilEvent("LevelControl.onPlayerInstantiated", 20.0));
  Step();
  // Taken before any hand-over, because Player() answers with the tow truck later on.
  rc::GameObject* spawned = Player();
  ASSERT_NE(spawned, nullptr);
  rc::GameObject* tow = TowTruck();
  ASSERT_NE(tow, nullptr);
  TowTruckController* rig = tow->GetComponentInChildren<TowTruckController>(true);
  ASSERT_NE(rig, nullptr);
  const glm::vec3 waiting = tow->transform().Position();
  EXPECT_TRUE(Parked(tow));
  EXPECT_FALSE(rig->enabled());
  MissionContext* context = GameManager::Instance()->level->GetComponent<MissionContext>();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->player.Get(), spawned);
  EXPECT_EQ(context->driveCamera.Get(), ReferenceManager::Instance()->driveCamera.Get());
  EXPECT_NE(context->hud(), nullptr);
  ASSERT_NE(rig->Controls(), nullptr) << "the waiting rig has its controls already";
  EXPECT_EQ(rig->Controls()->transform().Parent(), &context->toolLayer->transform());
  EXPECT_FALSE(rig->Controls()->joystick->gameObject().activeSelf());
  EXPECT_FALSE(rig->Controls()->pickDropButton->activeSelf());
  ToolInputs* towKeys = tow->GetComponent<ToolInputs>();
  EXPECT_EQ(ToolInputs::Player(), nullptr) << "the spawned truck carries no tool";

  // The level script reads its references from the context 4 s after the level starts.
  auto* script = GameManager::Instance()->level->GetComponent<Truck_Tow_Drop_Truck_Level>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->player.Get(), nullptr);
  // Read one step after the player appears, a delay the 0.05 s tolerance below has to cover.
  const double opened = engine().Clock().UnscaledTime();
  ASSERT_TRUE(RunUntil([&] { return script->player.Get() != nullptr; }, 6.0));
  EXPECT_NEAR(engine().Clock().UnscaledTime() - opened, 4.0, 0.05);
  EXPECT_EQ(script->player.Get(), spawned);
  EXPECT_EQ(script->driveCamera.Get(), context->driveCamera.Get());
  EXPECT_EQ(script->driveCanvas.Get(), context->driveCanvas.Get());

  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredFirstCheckpoint", 120.0));
  Run(2.0);  // gliding: nothing is handed over yet
  EXPECT_EQ(Player(), spawned);
  EXPECT_LT(glm::distance(tow->transform().Position(), waiting), 0.01f) << "held where it waits";
  // Together with the 2 s already run, this accepts a hand-over up to 7 s after the checkpoint.
  ASSERT_TRUE(RunUntil([&] { return Player() == tow; }, 5.0));
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle(), Controller(tow));
  EXPECT_TRUE(Controller(tow)->enabled());
  EXPECT_FALSE(tow->GetComponent<rc::Rigidbody>()->isKinematic);
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(CameraTarget(), tow);
  EXPECT_EQ(context->player.Get(), tow);
  EXPECT_EQ(ToolInputs::Player(), towKeys) << "the keys work the rig of the truck now driven";
  EXPECT_EQ(context->Joystick(), rig->Controls()->joystick.Get());
  // The level's next objective shows on its banner, which stays on the spawned truck.
  auto* spawnedRecord = spawned->GetComponent<CarComponents>();
  const auto* objective = spawnedRecord->objectiveText->GetComponent<rc::Text>();
  ASSERT_TRUE(RunUntil([&] { return objective->text == "Clear the road!"; }, 3.0));
  EXPECT_EQ(context->ObjectiveBanner(), spawnedRecord->objectivePopup.Get());
  // Checked through the hierarchy, since a banner active in itself stays unseen under an inactive
  // parent.
  ASSERT_TRUE(RunUntil([&] { return context->ObjectiveBanner()->activeInHierarchy(); }, 1.5));
  // An enabled controller alone doesn't mark the driven vehicle: here both trucks have one, and
  // ActivePlayerVehicle() tells them apart.
  EXPECT_TRUE(Controller(spawned)->enabled()) << "the spawned truck keeps its controller";

  ASSERT_TRUE(RunUntilEvent("TowTruckController.OnAccidentedCarDropped", 200.0));
  rc::GameObject* wreck =
      GameManager::Instance()->level->GetComponent<AccidentCar>()->accidentCar.Get();
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->transform().Parent(), nullptr) << "let go of";
  EXPECT_LT(wreck->transform().Position().x, -3.0f) << "set down toward the kerb, off the lane "
                                                       "the spawned truck drives to the green area";
  ASSERT_TRUE(RunUntil([&] { return Player() == spawned; }, 5.0));
  EXPECT_TRUE(Parked(tow));
  EXPECT_FALSE(rig->enabled());
  EXPECT_EQ(CameraTarget(), spawned);
  EXPECT_EQ(ToolInputs::Player(), nullptr) << "parked, the tow truck hears no keys";
  // Counts only the tool layer's children that carry ToolControls; a rig that built a new set each
  // time it was enabled would leave 2.
  int madeControls = 0;
  for (rc::Transform* child : context->toolLayer->transform().Children()) {
    madeControls += child->gameObject().GetComponent<ToolControls>() ? 1 : 0;
  }
  EXPECT_EQ(madeControls, 1) << "handed over and back, the rig made its controls once";
  EXPECT_EQ(LevelControl::checkpointCounter, 3) << "the first checkpoint and the pick volume";
  // Measured after the hand-back, so any movement between the drop and the parking is not counted.
  const glm::vec3 dropped = tow->transform().Position();

  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 200.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
  EXPECT_LT(glm::distance(tow->transform().Position(), dropped), 0.01f)
      << "the tow truck stays where it dropped the car";
  // Comparing the whole list fixes order and number: a second pick, or any other event with this
  // prefix, fails it.
  EXPECT_EQ(EventsStartingWith("TowTruckController."),
            (std::vector<std::string>{"TowTruckController.OnAccidentedCarPicked",
                                      "TowTruckController.OnAccidentedCarDropped"}));
}

}  // namespace
}  // namespace roadcrew

// The loading dock played by its autopilot from the boot scene, watched at each step of the
// load: in the green area the forklift is set at the lorry's side with its forks over the deck;
// lowered, the box rests on the parked lorry's deck and belongs to it; a second later the
// forklift backs 3 m along -x in a second, and the drivable lorry takes the parked one's place
// with the box on it, handed to the player with the camera and its mission volumes. Only then
// does the green area by the gate open, and only that completes the level.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/reference_manager.h"
#include "levels/forklifter_truck_trailer_level.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/forklifter_controller.h"

namespace roadcrew {
namespace {

constexpr float kDeckTop = 1.12f;  // m over the yard: the parked lorry's deck

class LoadingDock : public test::WorldTest {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartAutopilot("levels/LoadingDock"));
    ASSERT_TRUE(RunUntilEvent("LevelControl.onPlayerInstantiated", 20.0));
    Step();
    forklift_ = Player();
    ASSERT_NE(forklift_, nullptr);
    mast_ = forklift_->GetComponentInChildren<ForklifterController>(true);
    ASSERT_NE(mast_, nullptr);
    script_ = GameManager::Instance()->level->GetComponent<ForklifterTruckTrailerLevel>();
    ASSERT_NE(script_, nullptr);
    ASSERT_TRUE(script_->box && script_->driveTruckTrailer && script_->staticTruckTrailer);
  }

  bool Completed() const { return EventCount("GameplayUIController.OnMissionComplete") > 0; }

  rc::GameObject* forklift_ = nullptr;
  ForklifterController* mast_ = nullptr;
  ForklifterTruckTrailerLevel* script_ = nullptr;
};

TEST_F(LoadingDock, TheBoxIsLoadedOntoTheParkedLorryAndTheDrivableOneIsHandedOver) {
  ASSERT_NO_FATAL_FAILURE(Start());
  rc::GameObject& box = *script_->box;
  rc::GameObject& parked = *script_->staticTruckTrailer;
  rc::GameObject& lorry = *script_->driveTruckTrailer;
  rc::GameObject* place = InLevel("Mission/LoadingPlace");
  rc::GameObject* finish = InLevel("Mission/Finish");
  ASSERT_NE(place, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_FALSE(lorry.activeSelf()) << "the drivable lorry waits unseen";
  EXPECT_FALSE(finish->activeSelf());

  // In the green area: set at the lorry's side, the forks' lowest setting the deck.
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredFirstCheckpoint", 60.0));
  Run(0.6);
  const glm::vec3 at = forklift_->transform().Position();
  EXPECT_LT(glm::distance(at, place->transform().Position()), 0.01f);
  EXPECT_GT(glm::dot(forklift_->transform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.999f)
      << "facing the lorry's side";
  EXPECT_TRUE(forklift_->GetComponent<rc::Rigidbody>()->isKinematic) << "held where it was set";
  EXPECT_TRUE(ForklifterLevel::boxDrop);
  EXPECT_EQ(script_->forklifterController.Get(), mast_);
  EXPECT_FLOAT_EQ(mast_->minYLim, script_->newMinYLim);
  EXPECT_FLOAT_EQ(mast_->sprite->transform().LocalPosition().y, script_->spriteHeight);
  EXPECT_GT(box.transform().Position().y, kDeckTop + 0.1f)
      << "forks carried lower than the deck come up over it";

  ASSERT_TRUE(RunUntilEvent("ForklifterController.onPropDropped", 20.0));
  Step();
  EXPECT_EQ(box.transform().Parent(), &parked.transform()) << "the box belongs to the lorry";
  EXPECT_NEAR(box.transform().Position().y, kDeckTop, 0.05f) << "the pallet rests on the deck";
  for (auto* collider : box.GetComponentsInChildren<rc::BoxCollider>(true)) {
    EXPECT_FALSE(collider->enabled()) << collider->gameObject().name();
  }
  for (auto* renderer : box.GetComponentsInChildren<rc::MeshRenderer>(true)) {
    EXPECT_FALSE(renderer->outline().enabled) << renderer->gameObject().name();
  }
  EXPECT_FALSE(mast_->sprite->activeSelf());
  const glm::vec3 loaded = box.transform().Position();

  // A second's pause, then 3 m back along -x in a second.
  Run(0.9);
  EXPECT_LT(glm::distance(forklift_->transform().Position(), at), 0.01f) << "not yet moving";
  Run(0.6);
  const float halfway = at.x - forklift_->transform().Position().x;
  EXPECT_GT(halfway, 0.5f);
  EXPECT_LT(halfway, 2.5f);
  EXPECT_EQ(EventCount("Forklifter_TruckTrailer_Level.onTruckTrailerHandedOver"), 0);
  ASSERT_TRUE(RunUntilEvent("Forklifter_TruckTrailer_Level.onTruckTrailerHandedOver", 1.0));
  const glm::vec3 backed = forklift_->transform().Position();
  EXPECT_NEAR(backed.x, at.x - 3.0f, 0.01f);
  EXPECT_NEAR(backed.z, at.z, 0.01f);
  EXPECT_NEAR(backed.y, at.y, 0.01f);

  // The hand-over.
  EXPECT_FALSE(parked.activeSelf());
  EXPECT_TRUE(lorry.activeSelf());
  EXPECT_EQ(Player(), &lorry);
  EXPECT_EQ(script_->player.Get(), &lorry);
  EXPECT_EQ(rc::VehicleController::ActivePlayerVehicle(),
            lorry.GetComponent<rc::VehicleController>());
  EXPECT_TRUE(lorry.GetComponent<rc::VehicleController>()->enabled());
  EXPECT_EQ(lorry.GetComponent<MissionCollider>()->player.Get(), &lorry);
  rc::GameObject* camera = ReferenceManager::Instance()->driveCamera.Get();
  EXPECT_EQ(camera->GetComponent<rc::DrivingCamera>()->target.Get(), &lorry);
  EXPECT_EQ(box.transform().Parent(), &lorry.transform()) << "the box drives away on the lorry";
  EXPECT_LT(glm::distance(box.transform().Position(), loaded), 0.01f);
  EXPECT_FALSE(mast_->LiftButtons()->activeSelf());
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_FALSE(Completed()) << "the level does not complete itself";

  ASSERT_TRUE(RunUntil([&] { return autopilot_->Result().finished; }, 90.0));
  EXPECT_TRUE(autopilot_->Result().passed) << autopilot_->Result().message;
  EXPECT_EQ(EventCount("MissionCollider.OnMissionCompleted"), 1) << "by the gate's green area";
  EXPECT_TRUE(Completed());
  EXPECT_LT(glm::distance(box.transform().Position(), lorry.transform().Position()), 4.0f)
      << "still on the deck at the gate";
}

}  // namespace
}  // namespace roadcrew

// What fails a mission in the street and what only falls over: a group crossing at red that the
// player runs into (knocked sideways, mission failed once), a pedestrian struck by the player's
// vehicle (the ragdoll falls, the mission fails), the ragdoll's upkeep operations, and poles
// and cones knocked over by a body that drives into them.

#include <gtest/gtest.h>

#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "traffic/crossing_road_controller.h"
#include "traffic/pole_fall.h"
#include "traffic/ragdoll.h"
#include "traffic/ragdoll_remover.h"
#include "traffic/signal_controller.h"
#include "traffic_fixture.h"

namespace roadcrew {
namespace {

class Hazards : public test::TrafficTest {
 protected:
  /// A crossing group walking to and fro across a 12 m road at z = 10, obeying a new signal.
  rc::GameObject* CrossingGroup() {
    rc::GameObject* head = Spawn("props/TrafficSignal", {8.0f, 0.0f, 4.0f});
    signal_ = head->GetComponent<SignalController>();
    rc::GameObject* group = Spawn("props/CrossingGroup", {-6.0f, 0.0f, 10.0f}, 90.0f);
    auto* crossing = group->GetComponent<CrossingRoadController>();
    crossing->signalController = signal_;
    auto* follower = group->GetComponent<rc::PathFollower>();
    follower->SetPath(Path(
        {{-6.0f, 0.0f, 10.0f}, {6.0f, 0.0f, 10.0f}, {6.0f, 0.0f, 11.5f}, {-6.0f, 0.0f, 11.5f}}));
    follower->StartFollowing();
    return group;
  }

  /// Drives the player's vehicle at `speed` m/s along +z from `from` (gas held) until `done`.
  bool DriveInto(glm::vec3 from, float speed, const std::function<bool()>& done) {
    PlacePlayer(from, 0.0f, speed);
    Press(rc::Key::W);
    const bool reached = RunUntil(done, 5.0);
    Release(rc::Key::W);
    return reached;
  }

  SignalController* signal_ = nullptr;
};

TEST_F(Hazards, TheCrossingGroupCrossesAtRedAndStandsAtGreen) {
  rc::GameObject* group = CrossingGroup();
  auto* follower = group->GetComponent<rc::PathFollower>();
  auto* walker = group->transform().Find("Walker1")->gameObject().GetComponent<rc::Animator>();
  Step(2);
  ASSERT_TRUE(signal_->isRed);
  EXPECT_TRUE(follower->IsMoving());
  EXPECT_TRUE(walker->IsPlaying("Walking"));
  ASSERT_TRUE(RunUntil([&] { return signal_->isGreen; }, 20.0));
  Step(2);
  const glm::vec3 halted = Where(*group);
  Run(14.0);  // green and the yellow after it
  EXPECT_LT(glm::distance(Where(*group), halted), 0.01f) << "it waits from green to red";
  EXPECT_TRUE(walker->IsPlaying("Standing Idle")) << "standing, not walking on the spot";
  ASSERT_TRUE(RunUntil([&] { return signal_->isRed; }, 2.0));
  Run(1.0);
  EXPECT_GT(glm::distance(Where(*group), halted), 1.0f) << "on its way again at red";
  EXPECT_TRUE(walker->IsPlaying("Walking"));
}

TEST_F(Hazards, RunningIntoTheCrossingGroupKnocksTheVehicleAsideAndFailsTheMissionOnce) {
  rc::GameObject* group = CrossingGroup();
  ASSERT_TRUE(RunUntil([&] { return signal_->isGreen; }, 20.0));  // halted in the road
  Step(2);
  auto* crossing = group->GetComponent<CrossingRoadController>();
  const glm::vec3 at = Where(*group);
  ASSERT_TRUE(DriveInto({at.x, 0.0f, at.z - 10.0f}, 6.0f, [&] { return crossing->once; }))
      << "the vehicle never reached the group";
  Step(1);
  EXPECT_GT(PlayerBody()->velocity().x, 3.0f) << "knocked towards its right";
  EXPECT_FALSE(group->GetComponent<rc::PathFollower>()->IsMoving());
  Run(2.5);
  EXPECT_TRUE(GameplayUIController::Instance()->missionFailPanel->activeSelf());
  EXPECT_EQ(Failures(), 1);

  DriveInto({at.x, 0.0f, at.z - 8.0f}, 6.0f, [] { return false; });  // and again
  Run(1.0);
  EXPECT_EQ(Failures(), 1) << "a second hit does nothing more";
}

TEST_F(Hazards, AStruckPedestrianFallsAsARagdollAndFailsTheMission) {
  rc::GameObject* walker = Spawn("people/PedestrianB", {0.0f, 0.0f, 12.0f});
  walker->GetComponent<rc::PathFollower>()->SetPath(
      Path({{0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 40.0f}}));
  walker->GetComponent<rc::PathFollower>()->StartFollowing();
  rc::Transform* head = walker->transform().Find("Hips/Torso/Head");
  auto* ragdoll = walker->GetComponent<Ragdoll>();
  Run(0.5);
  ASSERT_FALSE(ragdoll->IsLimp());
  for (rc::Rigidbody* part : walker->GetComponentsInChildren<rc::Rigidbody>()) {
    if (&part->gameObject() == walker) continue;
    EXPECT_TRUE(part->isKinematic) << "the animation carries " << part->name();
    EXPECT_FALSE(part->gameObject().GetComponent<rc::Collider>()->enabled());
  }
  EXPECT_GT(head->Position().y, 1.6f);

  ASSERT_TRUE(DriveInto({0.0f, 0.0f, 0.0f}, 8.0f, [&] { return ragdoll->IsLimp(); }))
      << "the vehicle never struck the pedestrian";
  EXPECT_FALSE(walker->GetComponent<rc::Animator>()->enabled());
  EXPECT_EQ(walker->GetComponent<rc::PathFollower>(), nullptr) << "its walk is over";
  const auto parts = walker->GetComponentsInChildren<rc::Rigidbody>();
  int free = 0;
  for (rc::Rigidbody* part : parts) {
    if (&part->gameObject() == walker) continue;
    ++free;
    EXPECT_FALSE(part->isKinematic) << part->name();
    EXPECT_EQ(part->transform().Parent(), &walker->transform()) << "each part moves by itself";
  }
  EXPECT_EQ(free, 9);
  Run(3.0);
  EXPECT_LT(head->Position().y, 0.8f) << "it lies on the ground";
  EXPECT_EQ(Failures(), 1);
  // Its limbs stay joined: the head is no further from the hips than a body allows.
  rc::Transform* hips = walker->transform().Find("Hips");
  EXPECT_LT(glm::distance(head->Position(), hips->Position()), 1.0f);
}

// Two pedestrians side by side, both struck by the vehicle's front: each falls and plays the
// failure, but the level is reported failed once.
TEST_F(Hazards, ASecondStruckPedestrianIsNotASecondFailedLevel) {
  std::vector<Ragdoll*> ragdolls;
  for (float x : {-0.6f, 0.6f}) {
    rc::GameObject* walker = Spawn("people/PedestrianB", {x, 0.0f, 12.0f});
    ASSERT_NE(walker, nullptr);
    ragdolls.push_back(walker->GetComponent<Ragdoll>());
  }
  Run(0.5);
  ASSERT_TRUE(DriveInto({0.0f, 0.0f, 0.0f}, 8.0f, [&] {
    return ragdolls[0]->IsLimp() && ragdolls[1]->IsLimp();
  })) << "the vehicle never struck both pedestrians";
  Run(2.5);
  EXPECT_TRUE(GameplayUIController::Instance()->missionFailPanel->activeSelf());
  EXPECT_EQ(Failures(), 1);
}

TEST_F(Hazards, TheRagdollRemoverStripsOrRetunesThePartsBelowTheRoot) {
  rc::GameObject* walker = Spawn("people/PedestrianC", {0.0f, 0.0f, 30.0f});
  rc::GameObject* passenger = Spawn("people/BusPassengerA", {3.0f, 0.0f, 30.0f});
  auto* remover = walker->GetComponent<RagdollRemover>();
  remover->rbDrag = 3;
  remover->ChangeRBDrag();
  remover->ChangeToInterpolate();
  for (rc::Rigidbody* part : walker->GetComponentsInChildren<rc::Rigidbody>()) {
    const bool root = &part->gameObject() == walker;
    EXPECT_EQ(part->drag, root ? 0.0f : 3.0f) << part->name();
    EXPECT_EQ(part->interpolation == rc::RigidbodyInterpolation::Interpolate, !root);
  }
  EXPECT_EQ(LogLines("Rigidbody Drag updated to 3"), 1);
  EXPECT_EQ(LogLines("Interpolation Done"), 1);

  remover->RemoveMyRagdoll();
  EXPECT_EQ(walker->GetComponentsInChildren<rc::Rigidbody>().size(), 1u) << "the root's stays";
  EXPECT_EQ(walker->GetComponentsInChildren<rc::Collider>().size(), 1u);
  EXPECT_TRUE(walker->GetComponentsInChildren<rc::CharacterJoint>().empty());
  Run(1.0);
  EXPECT_GT(walker->transform().Find("Hips/Torso/Head")->Position().y, 1.6f) << "still whole";

  passenger->AddComponent<RagdollRemover>()->RemoveMyRagdoll();
  EXPECT_EQ(LogLines("Removed"), 2) << "a figure with no ragdoll parts only logs";
}

TEST_F(Hazards, APoleTheVehicleStrikesTopplesAndIsRemovedFiveSecondsLater) {
  rc::GameObject* pole = Spawn("props/SignPole", {0.0f, 0.0f, 8.0f});
  rc::GameObject* cone = Spawn("props/TrafficCone", {2.5f, 0.0f, 0.0f});
  auto* fall = Player()->GetComponent<PoleFall>();
  ASSERT_NE(fall, nullptr) << "player vehicles knock poles over";
  auto* poleBody = pole->GetComponent<rc::Rigidbody>();
  ASSERT_NE(poleBody, nullptr);

  // A cone touched at a standstill only falls: it gets a body and turns solid, unpushed.
  PlacePlayer({2.5f, 0.0f, -2.0f});
  fall->OnTriggerEnter(*cone->GetComponent<rc::Collider>());
  Step(2);
  ASSERT_NE(cone->GetComponent<rc::Rigidbody>(), nullptr);
  EXPECT_FALSE(cone->GetComponent<rc::Collider>()->isTrigger);
  const glm::vec3 v = cone->GetComponent<rc::Rigidbody>()->velocity();
  EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.05f) << "power 0: no push";

  ASSERT_TRUE(DriveInto({0.0f, 0.0f, 0.0f}, 8.0f, [&] {
    return !pole->GetComponent<rc::Collider>()->isTrigger;
  })) << "the vehicle never reached the pole";
  EXPECT_EQ(pole->GetComponent<rc::Rigidbody>(), poleBody) << "it keeps its own body";
  EXPECT_EQ(poleBody->constraints, rc::RigidbodyConstraints::None);
  EXPECT_TRUE(poleBody->useGravity);
  Run(1.5);
  const glm::vec3 up = pole->transform().Up();
  EXPECT_LT(up.y, 0.7f) << "it toppled";
  rc::Ref<rc::GameObject> gone(pole);
  Run(3.6);
  EXPECT_FALSE(gone) << "removed five seconds after the hit";
}

}  // namespace
}  // namespace roadcrew

/*
 * Steps small physics worlds and checks the trigger and contact events they queue. The fixture's
 * tests share a static volume at the origin and a car body that starts outside it; a test adds
 * parts, moves the car, then steps once and drains, so a batch covers one step. Overlaps are
 * reported per volume and body, not per collider, and a change made between steps shows up at the
 * next step. The remaining tests build their own worlds with default gravity to cover static
 * pairs, triggers on bodies and solid contacts.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::AddBox;
using test::AddGround;
using test::AddStaticTrigger;
using test::At;
using test::Drain;
using test::DrainContacts;
using test::kDt;
using test::StepFor;

constexpr uint64_t kVolumeUser = 77;
constexpr uint64_t kCarUser = 5;

int Count(const std::vector<TriggerEvent>& events, TouchPhase phase) {
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [phase](const TriggerEvent& e) { return e.phase == phase; }));
}

// A trigger volume at the origin and a body that is teleported in and out of it, with no
// gravity so that nothing moves unless the test moves it.
class TriggerTest : public ::testing::Test {
 protected:
  // The volume spans -2 to 2 on each axis. The car has no collider yet, so nothing can overlap
  // until AddPart is called.
  TriggerTest() : world_(WorldDef{glm::vec3(0.0f)}) {
    volume_ = AddStaticTrigger(world_, {0, 0, 0}, glm::vec3(2.0f), 0, kVolumeUser);
    BodyDef def;
    def.pose = At(kOutside);
    def.userId = kCarUser;
    car_ = world_.CreateBody(def);
  }

  // Attaches a 0.6 m cube at an offset from the car's origin. User ids count up from 100 in order
  // of creation.
  ColliderId AddPart(glm::vec3 offset, int layer = 0) {
    ColliderDef def;
    def.body = car_;
    def.shape = BoxShape{glm::vec3(0.3f)};
    def.pose = At(offset);
    def.layer = layer;
    def.userId = 100 + parts_++;
    return world_.CreateCollider(def);
  }

  // Drains right after the step; an event left in the queue would be counted again in the next
  // batch.
  std::vector<TriggerEvent> StepAndDrain() {
    world_.Step(kDt);
    return Drain(world_);
  }

  // Teleports the car; the queue does not change until the next step compares overlaps.
  void MoveCar(glm::vec3 position) { world_.Body(car_).SetPose(At(position)); }

  static constexpr glm::vec3 kOutside{20.0f, 0.0f, 0.0f};
  PhysicsWorld world_;
  ColliderId volume_;
  BodyId car_;
  int parts_ = 0;
};

TEST_F(TriggerTest, EnterStayExitWithTheIdsOfBothSides) {
  const ColliderId part = AddPart({0, 0, 0});
  EXPECT_TRUE(StepAndDrain().empty());

  MoveCar({0, 0, 0});
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kEnter);
  EXPECT_EQ(events[0].trigger, volume_);
  EXPECT_EQ(events[0].other, part);
  EXPECT_EQ(events[0].otherBody, car_);
  EXPECT_EQ(events[0].triggerUserId, kVolumeUser);
  EXPECT_EQ(events[0].otherUserId, 100u);
  EXPECT_EQ(events[0].otherBodyUserId, kCarUser);

  events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kStay);

  MoveCar(kOutside);
  events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
  EXPECT_FALSE(events[0].otherGone);
  EXPECT_FALSE(events[0].triggerGone);
  EXPECT_TRUE(StepAndDrain().empty());
}

TEST_F(TriggerTest, FourCollidersOnOneBodyGiveOneEnterAndOneExit) {
  const ColliderId first = AddPart({-0.8f, 0, -1.0f});
  AddPart({0.8f, 0, -1.0f});
  AddPart({-0.8f, 0, 1.0f});
  AddPart({0.8f, 0, 1.0f});

  // Front half in: two colliders overlap, one enter naming the lowest-id overlapping collider.
  MoveCar({0, 0, -2.9f});
  // At z = -2.9 the front parts sit at z = -1.9 and span -2.2 to -1.6, across the volume's face at
  // -2, while the rear parts at -3.9 stay outside. The front pair was added third and fourth,
  // hence the index two above the first.
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kEnter);
  EXPECT_EQ(events[0].otherBody, car_);
  EXPECT_EQ(events[0].other.index, first.index + 2) << "the front pair's lower id";

  // All four parts are now inside, so the event names the first one instead, yet the pair goes on
  // as a stay: the named collider may change during one overlap.
  MoveCar({0, 0, 0});
  events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kStay);
  EXPECT_EQ(events[0].other, first);

  MoveCar({0, 0, 2.9f});  // only the rear pair still inside
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kExit), 0);
  MoveCar(kOutside);
  events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
}

TEST_F(TriggerTest, DisablingAColliderInsideReportsExitAndEnablingReportsEnter) {
  const ColliderId part = AddPart({0, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();

  world_.Collider(part).SetEnabled(false);
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
  EXPECT_FALSE(events[0].otherGone);
  EXPECT_TRUE(StepAndDrain().empty());

  world_.Collider(part).SetEnabled(true);
  events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kEnter);
}

TEST_F(TriggerTest, DisablingTheVolumeReportsExitAndItFiresAgainOnlyWhenEnabled) {
  AddPart({0, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();
  world_.Collider(volume_).SetEnabled(false);
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kExit), 1);
  // The car stays well within the volume, so the later enter comes from enabling it and not from
  // crossing a face.
  MoveCar({0.5f, 0, 0});
  EXPECT_TRUE(StepAndDrain().empty());
  world_.Collider(volume_).SetEnabled(true);
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kEnter), 1);
}

TEST_F(TriggerTest, DisableAndEnableBetweenTwoStepsReportsNothing) {
  const ColliderId part = AddPart({0, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();
  // Overlaps are compared from step to step, not at each call, so switching off and on in between
  // leaves the pair as it was.
  world_.Collider(part).SetEnabled(false);
  world_.Collider(part).SetEnabled(true);
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kStay);
}

TEST_F(TriggerTest, DestroyingTheBodyInsideReportsExitWithTheOtherSideGone) {
  const ColliderId part = AddPart({0, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();
  // The colliders die at once, but the exit waits for the next step. By then the ids are dead
  // handles, fit only for comparing with saved ones.
  ASSERT_TRUE(world_.DestroyBody(car_));
  EXPECT_FALSE(world_.IsAlive(part)) << "a body's colliders go with it";
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
  EXPECT_TRUE(events[0].otherGone);
  EXPECT_FALSE(events[0].triggerGone);
  EXPECT_EQ(events[0].otherBody, car_);
  EXPECT_EQ(events[0].otherBodyUserId, kCarUser) << "user ids survive for the caller's lookup";
}

TEST_F(TriggerTest, DestroyingOneOfSeveralCollidersInsideKeepsThePairAlive) {
  const ColliderId a = AddPart({-0.5f, 0, 0});
  const ColliderId b = AddPart({0.5f, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();
  world_.DestroyCollider(a);
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kStay);
  EXPECT_EQ(events[0].other, b);
}

TEST_F(TriggerTest, DestroyingTheVolumeReportsExitWithTheTriggerGone) {
  AddPart({0, 0, 0});
  MoveCar({0, 0, 0});
  StepAndDrain();
  world_.DestroyCollider(volume_);
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
  EXPECT_TRUE(events[0].triggerGone);
  EXPECT_EQ(events[0].triggerUserId, kVolumeUser);
}

TEST_F(TriggerTest, LayersThatDoNotCollideNeitherEnterNorStay) {
  AddPart({0, 0, 0}, 3);
  world_.Collider(volume_).SetLayer(5);
  world_.SetLayerCollision(3, 5, false);
  MoveCar({0, 0, 0});
  EXPECT_TRUE(StepAndDrain().empty());

  // Blocked as (3, 5) and allowed again as (5, 3): the order of the two layers must not matter.
  world_.SetLayerCollision(5, 3, true);
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kEnter), 1);
  world_.SetLayerCollision(3, 5, false);
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kExit), 1) << "a matrix change inside is an exit";
}

TEST_F(TriggerTest, MovingAColliderToAnotherLayerInsideReportsExit) {
  const ColliderId part = AddPart({0, 0, 0}, 3);
  world_.SetLayerCollision(4, 0, false);
  MoveCar({0, 0, 0});
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kEnter), 1);
  world_.Collider(part).SetLayer(4);
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kExit), 1);
}

TEST_F(TriggerTest, PerColliderLayersOnOneBodyAreFilteredOneByOne) {
  world_.SetLayerCollision(6, 0, false);
  AddPart({0, 0, 0}, 6);                             // inside, but on a layer the volume ignores
  const ColliderId seen = AddPart({0, 0, 5.0f}, 0);  // outside for now
  MoveCar({0, 0, 0});
  EXPECT_TRUE(StepAndDrain().empty());
  // This brings the part with offset 5 to the origin and carries the layer 6 part out to z = -5,
  // so only the layer 0 part can cause the enter.
  MoveCar({0, 0, -5.0f});
  auto events = StepAndDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, seen);
}

TEST_F(TriggerTest, TurningTheTriggerSolidEndsTheOverlapAndStartsAContact) {
  AddPart({0, 0, 0});
  // The part spans z = 1.6 to 2.2, so it crosses the face at 2 and still touches the volume once
  // that turns solid.
  MoveCar({0, 0, 1.9f});
  StepAndDrain();
  DrainContacts(world_);
  world_.Collider(volume_).SetTrigger(false);
  world_.Step(kDt);
  EXPECT_EQ(Count(Drain(world_), TouchPhase::kExit), 1);
  const auto contacts = DrainContacts(world_);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].phase, TouchPhase::kEnter);

  world_.Collider(volume_).SetTrigger(true);
  // The contact may have set the car moving, and without gravity or friction to rest on it could
  // drift, so its speed is cleared first.
  world_.Body(car_).SetVelocity(glm::vec3(0.0f));
  MoveCar({0, 0, 0});
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kEnter), 1);
}

TEST_F(TriggerTest, KinematicBodiesTriggerStaticVolumes) {
  AddPart({0, 0, 0});
  world_.Body(car_).SetKinematic(true);
  world_.Body(car_).MoveKinematic(At({0, 0, 0}));
  EXPECT_EQ(Count(StepAndDrain(), TouchPhase::kEnter), 1);
}

TEST(TriggerPairs, StaticCollidersNeverPairWithStaticTriggers) {
  PhysicsWorld world;
  AddGround(world);
  // This volume spans y = -1 to 1 and the ground's top is at 0, so the shapes do overlap; they
  // make no pair because neither has a body.
  AddStaticTrigger(world, {0, 0, 0}, glm::vec3(1.0f));
  StepFor(world, 0.1f);
  EXPECT_TRUE(Drain(world).empty());
}

TEST(TriggerPairs, ATriggerOnABodyReportsWhatItOverlapsAndNeverPushes) {
  PhysicsWorld world;
  const ColliderId ground = AddGround(world);
  BodyDef def;
  def.pose = At({0.0f, 0.3f, 0.0f});
  const BodyId body = world.CreateBody(def);
  ColliderDef sensor;
  sensor.body = body;
  sensor.trigger = true;
  sensor.shape = SphereShape{0.5f};
  const ColliderId sensorId = world.CreateCollider(sensor);
  world.Step(kDt);
  auto events = Drain(world);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].trigger, sensorId);
  EXPECT_EQ(events[0].other, ground);
  EXPECT_TRUE(events[0].otherBody.IsNull());
  // Free fall for 1 s covers about 4.9 m, from y = 0.3 to about -4.6; a solid sphere would have
  // come to rest near 0.5.
  StepFor(world, 1.0f);
  EXPECT_LT(world.Body(body).GetPose().position.y, -3.0f) << "a trigger holds nothing up";
  EXPECT_TRUE(DrainContacts(world).empty());
}

TEST(Contacts, ABoxLandingOnTheGroundEntersStaysAndExits) {
  PhysicsWorld world;
  const ColliderId ground = AddGround(world);
  const BodyId boxBody = AddBox(world, {0.0f, 1.0f, 0.0f}, glm::vec3(0.5f), 1.0f, 9);
  std::vector<ContactEvent> events;
  for (int i = 0; i < 100 && events.empty(); ++i) {
    world.Step(kDt);
    world.DrainContactEvents(events);
  }
  ASSERT_FALSE(events.empty());
  // Refers into the vector, so it must not be used after the next drain.
  const ContactEvent& hit = events[0];
  EXPECT_EQ(hit.phase, TouchPhase::kEnter);
  EXPECT_EQ(hit.a, ground) << "a is the lower id";
  EXPECT_TRUE(hit.bodyA.IsNull());
  EXPECT_EQ(hit.bodyB, boxBody);
  EXPECT_EQ(hit.userIdB, 9u);
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f) << "from b (the box) toward a (the ground)";
  // The box's underside starts 0.5 m up, so it lands at about sqrt(2 * 9.81 * 0.5) = 3.1 m/s. The
  // velocity is a minus b, which makes it positive for a falling b.
  EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "ground minus a box falling at about 4 m/s";
  EXPECT_GT(hit.impulse, 0.0f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);

  world.Step(kDt);
  // Draining has to replace the vector's contents, or the old enter would fail the check that
  // every event is a stay.
  world.DrainContactEvents(events);
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(std::all_of(events.begin(), events.end(),
                          [](const ContactEvent& e) { return e.phase == TouchPhase::kStay; }));

  world.Body(boxBody).SetPose(At({0.0f, 5.0f, 0.0f}));
  world.Step(kDt);
  world.DrainContactEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TouchPhase::kExit);
}

TEST(Contacts, EventsPileUpUntilDrained) {
  PhysicsWorld world;
  AddGround(world);
  AddBox(world, {0.0f, 0.5f, 0.0f});
  // 0.1 s is five steps of 0.02 s. The box starts with its underside exactly on the ground, so the
  // very first step already gives the enter.
  StepFor(world, 0.1f);
  const auto events = DrainContacts(world);
  EXPECT_EQ(events.size(), 5u) << "one enter and four stays";
  EXPECT_TRUE(DrainContacts(world).empty());
}

}  // namespace
}  // namespace rc

#include <cstring>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::At;
using test::kDt;

uint64_t Mix(uint64_t hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (hash ^ bits) * 1099511628211ull;  // FNV-1a step over the exact bits
}

uint64_t Mix(uint64_t hash, glm::vec3 v) {
  return Mix(Mix(Mix(hash, v.x), v.y), v.z);
}

// Boxes tumbling onto the ground, a car driving with changing inputs, a kinematic mover pushing
// through them and a trigger counting what passes; returns a hash of the final state and of
// every event.
uint64_t RunScene() {
  PhysicsWorld world;
  test::AddGround(world);
  test::AddStaticTrigger(world, {0, 1, 10}, glm::vec3(3.0f));
  std::vector<BodyId> boxes;
  for (int i = 0; i < 12; ++i) {
    boxes.push_back(test::AddBox(world, {(i % 4) * 1.1f - 1.5f, 1.0f + i * 0.6f, 10.0f}));
  }
  BodyDef mover;
  mover.kinematic = true;
  mover.pose = At({-6, 0.5f, 10});
  const BodyId moverId = world.CreateBody(mover);
  ColliderDef moverBox;
  moverBox.body = moverId;
  world.CreateCollider(moverBox);
  const VehicleId car = test::AddCar(world, {0, 1, 0});

  uint64_t hash = 14695981039346656037ull;
  std::vector<TriggerEvent> triggers;
  std::vector<ContactEvent> contacts;
  for (int step = 0; step < 300; ++step) {
    const float t = step * kDt;
    world.Body(moverId).MoveKinematic(At({-6.0f + t * 2.0f, 0.5f, 10.0f}));
    world.Vehicle(car).SetInput(VehicleInput{3000.0f, 0.0f, 0.2f * std::sin(t), step > 250});
    world.Step(kDt);
    world.DrainTriggerEvents(triggers);
    world.DrainContactEvents(contacts);
    for (const TriggerEvent& e : triggers) hash = Mix(hash, static_cast<float>(e.other.Packed()));
    for (const ContactEvent& e : contacts) hash = Mix(Mix(hash, e.point), e.impulse);
  }
  for (BodyId id : boxes) {
    PhysicsBody body = world.Body(id);
    hash = Mix(Mix(Mix(hash, body.GetPose().position), body.Velocity()), body.AngularVelocity());
  }
  const PhysicsBody chassis = world.Body(world.Vehicle(car).Chassis());
  return Mix(Mix(hash, chassis.GetPose().position), chassis.Velocity());
}

TEST(Determinism, SameInputsGiveTheSameFinalState) {
  const uint64_t first = RunScene();
  const uint64_t second = RunScene();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace rc

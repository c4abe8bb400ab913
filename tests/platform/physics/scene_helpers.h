#pragma once
// Small builders shared by the physics server tests.

#include <vector>

#include "platform/physics/physics_world.h"

namespace rc::test {

inline constexpr float kDt = 0.02f;

inline void StepFor(PhysicsWorld& world, float seconds) {
  const int steps = static_cast<int>(seconds / kDt + 0.5f);
  for (int i = 0; i < steps; ++i) world.Step(kDt);
}

inline Pose At(glm::vec3 position) {
  return Pose{position, glm::quat(1, 0, 0, 0)};
}

/// A static box whose top face is the plane y = 0.
inline ColliderId AddGround(PhysicsWorld& world, int layer = 0) {
  ColliderDef def;
  def.shape = BoxShape{{100.0f, 0.5f, 100.0f}};
  def.pose = At({0.0f, -0.5f, 0.0f});
  def.layer = layer;
  def.userId = 1000;
  return world.CreateCollider(def);
}

/// A dynamic body with one box collider.
inline BodyId AddBox(PhysicsWorld& world, glm::vec3 position,
                     glm::vec3 halfExtents = glm::vec3(0.5f), float mass = 1.0f,
                     uint64_t userId = 0) {
  BodyDef body;
  body.pose = At(position);
  body.mass = mass;
  body.userId = userId;
  const BodyId id = world.CreateBody(body);
  ColliderDef collider;
  collider.body = id;
  collider.shape = BoxShape{halfExtents};
  collider.userId = userId;
  world.CreateCollider(collider);
  return id;
}

inline ColliderId AddStaticTrigger(PhysicsWorld& world, glm::vec3 position, glm::vec3 halfExtents,
                                   int layer = 0, uint64_t userId = 0) {
  ColliderDef def;
  def.shape = BoxShape{halfExtents};
  def.pose = At(position);
  def.trigger = true;
  def.layer = layer;
  def.userId = userId;
  return world.CreateCollider(def);
}

inline std::vector<TriggerEvent> Drain(PhysicsWorld& world) {
  std::vector<TriggerEvent> events;
  world.DrainTriggerEvents(events);
  return events;
}

inline std::vector<ContactEvent> DrainContacts(PhysicsWorld& world) {
  std::vector<ContactEvent> events;
  world.DrainContactEvents(events);
  return events;
}

}  // namespace rc::test

namespace rc::test {

/// A 1,200 kg car: a 1.8 x 0.6 x 4 m chassis box with the centre of mass lowered, four wheels of
/// 0.35 m, front steering, rear drive and handbrake.
inline VehicleId AddCar(PhysicsWorld& world, glm::vec3 position) {
  BodyDef def;
  def.pose = At(position);
  def.mass = 1200.0f;
  def.centerOfMass = {0.0f, -0.3f, 0.0f};
  def.userId = 42;
  const BodyId chassis = world.CreateBody(def);
  ColliderDef box;
  box.body = chassis;
  box.shape = BoxShape{{0.9f, 0.3f, 2.0f}};
  box.userId = 42;
  world.CreateCollider(box);
  VehicleDef vehicle;
  vehicle.chassis = chassis;
  for (float z : {1.4f, -1.4f}) {
    for (float x : {-0.8f, 0.8f}) {
      WheelDef w;
      w.position = {x, -0.1f, z};
      w.radius = 0.35f;
      w.steerable = z > 0.0f;
      w.powered = z < 0.0f;
      w.handbrake = z < 0.0f;
      vehicle.wheels.push_back(w);
    }
  }
  return world.CreateVehicle(vehicle);
}

}  // namespace rc::test

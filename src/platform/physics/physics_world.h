#pragma once
// platform/physics: the 3D physics server, on Bullet. A PhysicsWorld holds rigid bodies
// (rigidbody.h), colliders on them or static (collider.h), raycast vehicles (vehicle_body.h),
// joints with angular limits between bodies (joint.h) and a 32-layer collision matrix
// (layer_matrix.h). The caller owns the clock: each Step(dt) is one simulation step of dt
// seconds (the game uses 0.02 s). Trigger and contact notifications
// (trigger.h) are collected during the step and drained by the caller after it. Ray casts
// (raycast.h) filter by a layer mask. Owners are named by the caller's opaque user ids, so a
// component layer can map everything back; nothing here knows about scene objects.
// Units are SI throughout; axes: y up, z forward, x right.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/raycast.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger.h"
#include "platform/physics/vehicle_body.h"

namespace rc {

struct WorldDef {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances the simulation by one step of dt seconds (> 0 and finite, else
  /// std::invalid_argument), then gathers the step's trigger and contact events.
  void Step(float dt);

  glm::vec3 Gravity() const;  ///< m/s²
  void SetGravity(glm::vec3 gravity);

  /// Symmetric; takes effect at once for every existing pair. Throws std::out_of_range.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  const LayerMatrix& Layers() const;

  /// Throws std::invalid_argument on a bad definition (non-positive mass, negative drag, ...).
  BodyId CreateBody(const BodyDef& def);
  /// Destroys the body, its colliders and its vehicle. False when the id is already stale.
  bool DestroyBody(BodyId id);
  bool IsAlive(BodyId id) const;
  /// Throws std::logic_error on a stale id.
  PhysicsBody Body(BodyId id);

  /// Throws std::invalid_argument on a bad definition (bad size, stale body, mesh on a body).
  ColliderId CreateCollider(const ColliderDef& def);
  bool DestroyCollider(ColliderId id);
  bool IsAlive(ColliderId id) const;
  PhysicsCollider Collider(ColliderId id);

  /// Throws std::invalid_argument on a bad definition (no wheels, a chassis that is not a live
  /// body or already has a vehicle, a bad wheel value). While the chassis is kinematic it is
  /// held where it is put: its wheels ride along, and engine, brake and steering act on nothing.
  VehicleId CreateVehicle(const VehicleDef& def);
  bool DestroyVehicle(VehicleId id);
  bool IsAlive(VehicleId id) const;
  VehicleBody Vehicle(VehicleId id);

  /// Throws std::invalid_argument on a bad definition (a stale body, the same body twice, limits
  /// that do not hold the starting pose). Destroying either body destroys the joint.
  JointId CreateJoint(const JointDef& def);
  bool DestroyJoint(JointId id);
  bool IsAlive(JointId id) const;
  /// The joint's definition; throws std::logic_error on a stale id.
  JointDef Joint(JointId id) const;
  /// Whether the joint holds now (one of its bodies is dynamic).
  bool JointHolds(JointId id) const;

  /// Closest hit, or none. A zero direction or a non-positive distance hits nothing.
  std::optional<RayHit> RayCast(const RayCastInput& ray) const;
  /// Every collider the ray crosses, its nearest hit each, sorted by distance. Clears `hits`
  /// first, so a reused vector costs no allocation.
  void RayCastAll(const RayCastInput& ray, std::vector<RayHit>& hits) const;

  /// Moves the events gathered since the last drain into `out` (cleared first). Events pile up
  /// until drained; swapping buffers keeps a steady drain free of allocations.
  void DrainTriggerEvents(std::vector<TriggerEvent>& out);
  void DrainContactEvents(std::vector<ContactEvent>& out);

  int BodyCount() const;
  int ColliderCount() const;
  int JointCount() const;
  int AwakeBodyCount() const;  ///< dynamic bodies not asleep

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace rc

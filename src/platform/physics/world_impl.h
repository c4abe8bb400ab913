#pragma once
// Private to platform/physics: the records behind the ids and the Bullet objects they own. Only
// the library's .cpp files include this header; the public headers keep Bullet out of sight.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger.h"
#include "platform/physics/vehicle_body.h"

namespace rc::detail {

struct WorldImpl;

inline constexpr uint32_t kNoSlot = UINT32_MAX;
/// Points closer than this count as touching for contact events (m).
inline constexpr float kContactOffset = 0.01f;

inline btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
  return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

/// What the pair filter and the event gathering read from every Bullet object of the world (its
/// user pointer).
struct ObjectTag {
  uint32_t body = kNoSlot;      ///< the body this object moves with, if any
  uint32_t collider = kNoSlot;  ///< the collider of a single-collider object; kNoSlot on a body
  bool trigger = false;
  bool dynamic = false;       ///< moves with a dynamic (not kinematic) body
  uint32_t layers = 0;        ///< layer bits of the solid colliders it carries
  uint32_t collidesWith = 0;  ///< layers that collide with any of `layers`
};

/// What the narrow phase reads from every collider's Bullet shape (its user pointer), so that the
/// children of a compound body can be told apart.
struct ShapeTag {
  uint32_t collider = kNoSlot;
  int layer = 0;
  float friction = 0.6f;
  float restitution = 0.0f;
  const LayerMatrix* layers = nullptr;
};

struct ColliderRecord {
  uint32_t generation = 1;
  bool alive = false;
  uint64_t userId = 0;
  uint32_t body = kNoSlot;
  ColliderShape shape;
  Pose localPose;
  int layer = 0;
  bool enabled = true;
  bool trigger = false;
  float friction = 0.6f;
  float restitution = 0.0f;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> btShape;
  ShapeTag shapeTag;
  /// Set while the collider sits in the world as an object of its own: static colliders and
  /// triggers on bodies. A solid collider on a body is a child of the body's compound instead.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag objectTag;
  bool inCompound = false;
};

struct BodyRecord {
  uint32_t generation = 1;
  bool alive = false;
  uint64_t userId = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  ObjectTag tag;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  glm::vec3 centerOfMass{0.0f};
  BodyConstraints constraints;
  bool kinematic = false;
  bool useGravity = true;
  bool interpolate = false;
  bool allowSleep = true;
  std::vector<uint32_t> colliders;
  Pose previousPose;
  Pose currentPose;
  std::optional<Pose> kinematicTarget;
  // Continuous pushes waiting for the next step.
  glm::vec3 pendingForce{0.0f};                // N
  glm::vec3 pendingAcceleration{0.0f};         // m/s²
  glm::vec3 pendingTorque{0.0f};               // N·m
  glm::vec3 pendingAngularAcceleration{0.0f};  // rad/s²
  // Velocities as they entered the last step's solver, for contact relative velocities.
  btVector3 solveVelocity{0, 0, 0};
  btVector3 solveAngularVelocity{0, 0, 0};
  uint32_t vehicle = kNoSlot;
  std::vector<uint32_t> joints;  ///< slots of the joints on or to this body
};

/// Which colliders a ray may hit.
struct RayFilter {
  uint32_t layerMask = ~uint32_t{0};
  bool hitTriggers = true;
  uint32_t excludeBody = kNoSlot;  ///< colliders of this body are never hit
};

struct RawRayHit {
  ColliderId collider;
  float fraction = 0.0f;  ///< of the way from `from` to `to`
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  const btCollisionObject* object = nullptr;
};

/// Bullet ray callback that applies a RayFilter collider by collider (children of a compound
/// included) and keeps either the closest hit or, with `all`, every hit.
class FilteredRay : public btCollisionWorld::RayResultCallback {
 public:
  FilteredRay(const WorldImpl& world, const RayFilter& filter, const btVector3& from,
              const btVector3& to, std::vector<RawRayHit>* all);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override;

  std::optional<RawRayHit> closest;

 private:
  const WorldImpl& world_;
  RayFilter filter_;
  btVector3 from_;
  btVector3 to_;
  std::vector<RawRayHit>* all_;
};

/// Casts the wheel rays of one vehicle: solid colliders only, never the chassis' own, and only
/// layers that the chassis collides with.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(const WorldImpl& world, uint32_t body) : world_(world), body_(body) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  const WorldImpl& world_;
  uint32_t body_;
};

struct VehicleRecord {
  uint32_t generation = 1;
  bool alive = false;
  uint32_t body = kNoSlot;
  std::vector<WheelDef> wheels;
  float handbrakeForce = 0.0f;
  VehicleInput input;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

struct JointRecord {
  uint32_t generation = 1;
  bool alive = false;
  JointDef def;
  uint32_t body = kNoSlot;
  uint32_t connected = kNoSlot;  ///< kNoSlot when held to the world
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

/// Records in slots with a free list; addresses stay put (Bullet objects point at the tags).
template <class Record, class Id>
class SlotPool {
 public:
  uint32_t Allocate() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(records_.size());
      records_.emplace_back();
    }
    records_[index].alive = true;
    ++live_;
    return index;
  }

  /// Resets the slot and moves its generation on, so old ids go stale.
  void Release(uint32_t index) {
    const uint32_t next = records_[index].generation + 1;
    // Moving the record out first destroys its members in reverse order (a shape before the
    // mesh data it reads, a vehicle before its ray caster), which plain assignment would not.
    { Record discarded = std::exchange(records_[index], Record{}); }
    records_[index].generation = next == 0 ? 1 : next;
    free_.push_back(index);
    --live_;
  }

  Record* Find(Id id) {
    if (id.index >= records_.size()) return nullptr;
    Record& r = records_[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
  }
  const Record* Find(Id id) const { return const_cast<SlotPool*>(this)->Find(id); }

  Record& Get(Id id, const char* what) {
    Record* r = Find(id);
    if (r == nullptr) {
      throw std::logic_error(std::string("physics: the ") + what +
                             " id is stale or null (destroyed, or never created)");
    }
    return *r;
  }

  Record& At(uint32_t index) { return records_[index]; }
  const Record& At(uint32_t index) const { return records_[index]; }
  Id IdOf(uint32_t index) const { return Id{index, records_[index].generation}; }
  uint32_t Size() const { return static_cast<uint32_t>(records_.size()); }
  int Live() const { return live_; }

 private:
  std::deque<Record> records_;
  std::vector<uint32_t> free_;
  int live_ = 0;
};

/// Decides which pairs of world objects the broad phase may pair at all: the layer matrix, the
/// "one side must be on a body" rules and never two objects of the same body.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// One raw overlap found by the narrow phase this step, before per-body counting.
struct RawOverlap {
  ColliderId trigger;
  uint64_t otherKey = 0;  ///< the other body's packed id, or the other collider's when static
  ColliderId other;
  bool otherIsBody = false;
};

/// One raw touching point between two solid colliders, already ordered so that a < b.
struct RawContact {
  ColliderId a;
  ColliderId b;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
  float impulse = 0.0f;
  float separation = 0.0f;
};

struct WorldImpl {
  explicit WorldImpl(glm::vec3 gravity);
  ~WorldImpl();

  // rigidbody.cpp
  BodyId CreateBody(const BodyDef& def);
  bool DestroyBody(BodyId id);
  void RebuildBody(uint32_t slot);
  void ReaddBody(BodyRecord& body);
  void ApplyMass(BodyRecord& body);
  void ApplyConstraints(BodyRecord& body);
  btTransform BulletTransformOf(const BodyRecord& body, const Pose& pose) const;
  Pose PoseOf(const BodyRecord& body) const;
  void IntegrateForces(float dt);
  void ApplyKinematicTargets();
  void RecordPoses();

  // collider.cpp
  ColliderId CreateCollider(const ColliderDef& def);
  bool DestroyCollider(ColliderId id, bool rebuildBody = true);
  void Unplace(ColliderRecord& c);
  void ReplaceShape(ColliderRecord& c, const ColliderShape& shape);
  btTransform ColliderWorldTransform(const ColliderRecord& c) const;
  btTransform ChildTransform(const ColliderRecord& c, const BodyRecord& body) const;
  void SyncAttachedTriggers();
  void SyncBodyTriggers(const BodyRecord& body);
  void RefreshAttachedTriggers(const BodyRecord& body);
  void Refresh(uint32_t slot);
  void Insert(uint32_t slot);
  void RefreshLayers();
  ColliderId ColliderAt(const btCollisionObject* object, int childIndex) const;

  // trigger.cpp
  void GatherEvents();
  void DiffTriggers();
  void DiffContacts();

  // joint.cpp
  JointId CreateJoint(const JointDef& def);
  bool DestroyJoint(JointId id);
  void DestroyJointsOf(BodyRecord& body);
  /// Places the constraint's frames on the bodies' Bullet frames (after a centre-of-mass change).
  void ApplyJointFrames(JointRecord& joint);
  /// A joint holds while one of its bodies is dynamic.
  void RefreshJoints(const BodyRecord& body);

  // vehicle_body.cpp
  VehicleId CreateVehicle(const VehicleDef& def);
  bool DestroyVehicle(VehicleId id);
  void PrepareVehicles(float dt);
  void UpdateVehicles(float dt);
  void ReadVehicles();

  void Step(float dt);

  // Declared before the Bullet world, so that the world is torn down first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter pairFilter;
  LayerMatrix layers;
  SlotPool<BodyRecord, BodyId> bodies;
  SlotPool<ColliderRecord, ColliderId> colliders;
  SlotPool<VehicleRecord, VehicleId> vehicles;
  SlotPool<JointRecord, JointId> joints;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  glm::vec3 gravity;
  float stepDt = 0.02f;
  std::vector<uint32_t> attachedTriggers;  ///< collider slots of triggers riding on bodies

  std::vector<RawOverlap> rawOverlaps;
  std::vector<RawContact> rawContacts;
  std::vector<TriggerEvent> currentTriggers;   ///< pairs of this step, one per (trigger, body)
  std::vector<TriggerEvent> previousTriggers;  ///< pairs of the last step
  std::vector<ContactEvent> currentContacts;
  std::vector<ContactEvent> previousContacts;
  std::vector<TriggerEvent> pendingTriggerEvents;
  std::vector<ContactEvent> pendingContactEvents;
};

/// Points Bullet's global narrow-phase hooks (per-child layer filter, per-collider materials) at
/// this library's functions. They only act on objects that carry this library's tags.
void InstallNarrowPhaseHooks();

/// Wakes every body resting against `object` (before it moves or leaves the world).
void WakeObjectsTouching(WorldImpl& w, const btCollisionObject* object);

/// Throws std::invalid_argument with `what` unless `value` is finite and >= `min` (or > `min`
/// when `strict`).
void CheckNumber(float value, float min, bool strict, const char* what);
void CheckFinite(glm::vec3 v, const char* what);
void CheckPose(const Pose& pose, const char* what);

}  // namespace rc::detail

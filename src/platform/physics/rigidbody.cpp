/*
 * Builds and drives the Bullet rigid bodies behind the world's body records, and implements the
 * handle through which callers read and change them. Setters write to the record first and pass on
 * to Bullet what it must know; continuous forces and kinematic targets wait in the record. A step
 * needs ApplyKinematicTargets and IntegrateForces before Bullet's solver and RecordPoses after it.
 * Gravity and drag are applied here, with Bullet's own switched off. Poses given to callers are at
 * the body's origin while Bullet's are at the centre of mass, so BulletTransformOf and PoseOf
 * convert between them.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <vector>

#include "platform/physics/world_impl.h"

namespace rc {
namespace detail {
namespace {

// Bullet counts a body as resting while it is below both thresholds, and lets it sleep after it
// has rested for a while.
constexpr float kSleepLinearSpeed = 0.05f;   // m/s
constexpr float kSleepAngularSpeed = 0.05f;  // rad/s

// Turns freeze flags into a factor per world axis: 0 for frozen, 1 for free. Freezing y alone
// gives (1, 0, 1).
btVector3 Mask(bool x, bool y, bool z) {
  return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
}

btVector3 LinearFactor(const BodyConstraints& c) {
  return Mask(c.freezePositionX, c.freezePositionY, c.freezePositionZ);
}

btVector3 AngularFactor(const BodyConstraints& c) {
  return Mask(c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ);
}

// Runs before CreateBody takes a slot, so a bad definition leaves nothing half built. Mass must be
// above zero because forces and impulses are divided by it; both drags may be zero.
void CheckBodyDef(const BodyDef& def) {
  CheckPose(def.pose, "body pose");
  CheckFinite(def.velocity, "body velocity");
  CheckFinite(def.angularVelocity, "body angular velocity");
  CheckFinite(def.centerOfMass, "body centre of mass");
  CheckNumber(def.mass, 0.0f, true, "body mass (kg)");
  CheckNumber(def.drag, 0.0f, false, "body drag (1/s)");
  CheckNumber(def.angularDrag, 0.0f, false, "body angular drag (1/s)");
}

// Wakes every body resting against `object`, so that nothing keeps sleeping on a collider that is
// about to move or vanish.
void WakeTouching(btCollisionDispatcher& dispatcher, const btCollisionObject* object) {
  // Manifolds name their two objects in either order, so both sides are tested. Bullet keeps them
  // for pairs whose bounds overlap, so a near neighbour may be woken as well.
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == object) other = m->getBody1();
    if (m->getBody1() == object) other = m->getBody0();
    if (other != nullptr) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

}  // namespace

void WakeObjectsTouching(WorldImpl& w, const btCollisionObject* object) {
  WakeTouching(w.dispatcher, object);
}

// The body's axes are kept and the origin shifts to the centre of mass. An unrotated pose at (10,
// 0, 0) with centre (0, 1, 0) gives a Bullet origin of (10, 1, 0). PoseOf is the exact inverse.
btTransform WorldImpl::BulletTransformOf(const BodyRecord& body, const Pose& pose) const {
  return ToBt(pose) * btTransform(btQuaternion::getIdentity(), ToBt(body.centerOfMass));
}

Pose WorldImpl::PoseOf(const BodyRecord& body) const {
  const btTransform toOrigin(btQuaternion::getIdentity(), ToBt(-body.centerOfMass));
  return ToPose(body.rb->getWorldTransform() * toOrigin);
}

BodyId WorldImpl::CreateBody(const BodyDef& def) {
  CheckBodyDef(def);
  const uint32_t slot = bodies.Allocate();
  BodyRecord& b = bodies.At(slot);
  b.userId = def.userId;
  b.mass = def.mass;
  b.drag = def.drag;
  b.angularDrag = def.angularDrag;
  b.centerOfMass = def.centerOfMass;
  b.constraints = def.constraints;
  b.kinematic = def.kinematic;
  b.useGravity = def.useGravity;
  b.interpolate = def.interpolate;
  b.allowSleep = def.allowSleep;
  // Equal poses keep InterpolatedPose from blending in from the world origin before the first
  // step.
  b.previousPose = b.currentPose = def.pose;

  b.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(def.mass, nullptr, b.compound.get());
  b.rb = std::make_unique<btRigidBody>(info);
  // Placed before ApplyMass sets the kinematic flag: for a kinematic body Bullet would keep the
  // old transform as the previous one and read the jump as velocity.
  b.rb->setCenterOfMassTransform(BulletTransformOf(b, def.pose));
  // IntegrateForces adds gravity and drag itself. Without this flag addRigidBody would hand the
  // body the world's gravity on top, and Bullet damping would slow it a second time.
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.rb->setGravity(btVector3(0, 0, 0));
  b.rb->setDamping(0, 0);
  b.rb->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  b.rb->setCollisionFlags(b.rb->getCollisionFlags() |
                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // Bullet stores the bare pointer, so the tag has to stay at this address for as long as the
  // btRigidBody is in use.
  b.tag.body = slot;
  b.rb->setUserPointer(&b.tag);
  // ApplyConstraints sets the factors that mask the starting velocities below. A kinematic body
  // ignores those velocities, since its motion comes from its targets.
  ApplyMass(b);
  ApplyConstraints(b);
  if (!b.kinematic) {
    b.rb->setLinearVelocity(ToBt(def.velocity) * b.rb->getLinearFactor());
    b.rb->setAngularVelocity(ToBt(def.angularVelocity) * b.rb->getAngularFactor());
  }
  // Added last because Bullet picks the collision filter group from the static and kinematic
  // flags, which ApplyMass has just set.
  world.addRigidBody(b.rb.get());
  return bodies.IdOf(slot);
}

bool WorldImpl::DestroyBody(BodyId id) {
  BodyRecord* b = bodies.Find(id);
  if (b == nullptr) return false;
  // The vehicle and the joints refer to this body, so they go while it still exists.
  if (b->vehicle != kNoSlot) DestroyVehicle(vehicles.IdOf(b->vehicle));
  DestroyJointsOf(*b);
  // A copy, so that destroying colliders cannot disturb the list being walked.
  const std::vector<uint32_t> owned = b->colliders;
  for (uint32_t slot : owned) DestroyCollider(colliders.IdOf(slot), false);
  // Must come before the removal, which drops the manifolds that tell who rests on this body.
  WakeTouching(dispatcher, b->rb.get());
  world.removeRigidBody(b->rb.get());
  bodies.Release(id.index);
  return true;
}

// Brings Bullet's mass, inertia, flags and activation in line with the record. It reads the
// current collision shape, so a new shape must be set first. A dynamic body comes out awake.
void WorldImpl::ApplyMass(BodyRecord& b) {
  btRigidBody& rb = *b.rb;
  if (b.kinematic) {
    // Zero mass makes Bullet mark the body static, so that flag is replaced by the kinematic one
    // right after.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) {
      rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    } else {
      // No solid collider yet: the inertia of a 1 m cube of the same mass.
      inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);
    }
    rb.setMassProps(b.mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    // A vehicle's chassis is kept from sleeping whatever allowSleep says. The state is forced
    // because setActivationState cannot leave DISABLE_DEACTIVATION, which a formerly kinematic
    // body still has.
    const bool sleeps = b.allowSleep && b.vehicle == kNoSlot;
    rb.forceActivationState(sleeps ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    rb.setDeactivationTime(0);
  }
  // Refreshes the world-space inverse inertia that IntegrateForces and AddTorque multiply by.
  rb.updateInertiaTensor();
  b.tag.dynamic = !b.kinematic;
  RefreshJoints(b);
}

void WorldImpl::ApplyConstraints(BodyRecord& b) {
  btRigidBody& rb = *b.rb;
  rb.setLinearFactor(LinearFactor(b.constraints));
  rb.setAngularFactor(AngularFactor(b.constraints));
  // Removes motion already under way on a newly frozen axis: (3, 2, 0) with y frozen becomes (3,
  // 0, 0). A freed axis starts again from zero.
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

// Bullet fixes the filter group and starts the overlap pairs when a body is added, so a changed
// shape or flag needs a fresh add. Neighbours are woken first, while the manifolds still exist.
void WorldImpl::ReaddBody(BodyRecord& b) {
  WakeTouching(dispatcher, b.rb.get());
  world.removeRigidBody(b.rb.get());
  world.addRigidBody(b.rb.get());
}

// Call after the compound's children or their layers change. The order matters: the shape is
// chosen first, ApplyMass takes the inertia from it, and ReaddBody then enters the body with its
// final shape and flags.
void WorldImpl::RebuildBody(uint32_t slot) {
  BodyRecord& b = bodies.At(slot);
  b.compound->recalculateLocalAabb();
  // A lone collider at the body's centre of mass is the body's shape itself: Bullet's direct
  // shape pairs cost less than a one-child compound. Everything else goes through the compound.
  btCollisionShape* shape = b.compound.get();
  if (b.compound->getNumChildShapes() == 1) {
    const btTransform& child = b.compound->getChildTransform(0);
    // The dot product is the cosine of half the turn, so the limit accepts a rotation of up to
    // about 0.05 degrees.
    const bool centred = child.getOrigin().fuzzyZero() &&
                         child.getRotation().dot(btQuaternion::getIdentity()) > 1.0f - 1e-7f;
    if (centred) shape = b.compound->getChildShape(0);
  }
  b.rb->setCollisionShape(shape);
  // One bit per layer in use by the compound's colliders: layers 0 and 8 give 0x101. Colliders
  // outside the compound add no bit.
  uint32_t solidLayers = 0;
  for (uint32_t c : b.colliders) {
    const ColliderRecord& collider = colliders.At(c);
    if (collider.inCompound) solidLayers |= uint32_t{1} << collider.layer;
  }
  b.tag.layers = solidLayers;
  b.tag.collidesWith = layers.RowsOf(solidLayers);
  ApplyMass(b);
  ReaddBody(b);
}

void WorldImpl::ApplyKinematicTargets() {
  for (uint32_t i = 0; i < bodies.Size(); ++i) {
    BodyRecord& b = bodies.At(i);
    if (!b.alive || !b.kinematicTarget) continue;
    // Only the current transform moves: Bullet derives the step's velocity from the distance
    // to the previous one.
    b.rb->setWorldTransform(BulletTransformOf(b, *b.kinematicTarget));
    // Each target serves one step. Moving 0.1 m in a 0.02 s step gives 5 m/s; with no new target
    // the next step finds no distance, and the velocity falls to zero.
    b.kinematicTarget.reset();
  }
}

// Turns the gathered forces, gravity and drag into velocities before the solver runs, and keeps
// those velocities in solveVelocity and solveAngularVelocity as the state from before contacts
// act.
void WorldImpl::IntegrateForces(float dt) {
  for (uint32_t i = 0; i < bodies.Size(); ++i) {
    BodyRecord& b = bodies.At(i);
    if (!b.alive) continue;
    btRigidBody& rb = *b.rb;
    if (b.kinematic || !rb.isActive()) {
      b.solveVelocity = b.kinematic ? rb.getLinearVelocity() : btVector3(0, 0, 0);
      b.solveAngularVelocity = b.kinematic ? rb.getAngularVelocity() : btVector3(0, 0, 0);
      continue;
    }
    // Force is divided by mass while acceleration and gravity are not: 10 N on 2 kg gives 5 m/s²,
    // or 0.1 m/s over 0.02 s.
    glm::vec3 acceleration = b.pendingForce / b.mass + b.pendingAcceleration;
    if (b.useGravity) acceleration += gravity;
    btVector3 v = rb.getLinearVelocity() + ToBt(acceleration) * rb.getLinearFactor() * dt;
    // Dividing, rather than subtracting drag * dt, means that even a huge drag cannot reverse the
    // motion. With drag 1 and dt 0.02, 10 m/s becomes about 9.8.
    v *= 1.0f / (1.0f + b.drag * dt);
    const btVector3 angularAcceleration =
        rb.getInvInertiaTensorWorld() * ToBt(b.pendingTorque) + ToBt(b.pendingAngularAcceleration);
    btVector3 w = rb.getAngularVelocity() + angularAcceleration * rb.getAngularFactor() * dt;
    w *= 1.0f / (1.0f + b.angularDrag * dt);
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    // A continuous force lasts one step; callers add it again before each step to keep pushing.
    b.pendingForce = b.pendingAcceleration = glm::vec3(0.0f);
    b.pendingTorque = b.pendingAngularAcceleration = glm::vec3(0.0f);
    b.solveVelocity = v;
    b.solveAngularVelocity = w;
  }
}

// Run once per step, after the solver. Sleeping bodies are included, so their previous pose
// catches up and the blend comes to rest.
void WorldImpl::RecordPoses() {
  for (uint32_t i = 0; i < bodies.Size(); ++i) {
    BodyRecord& b = bodies.At(i);
    if (!b.alive) continue;
    b.previousPose = b.currentPose;
    b.currentPose = PoseOf(b);
  }
}

}  // namespace detail

using detail::ToBt;
using detail::ToGlm;

detail::BodyRecord& PhysicsBody::Record() const {
  return world_->bodies.Get(id_, "body");
}

uint64_t PhysicsBody::UserId() const {
  return Record().userId;
}

// The pose of the last step or SetPose; a target given to MoveKinematic does not show until a step
// has run.
Pose PhysicsBody::GetPose() const {
  return Record().currentPose;
}

// Teleports the body. A waiting kinematic target is dropped, as it would undo the move in the next
// step, and both recorded poses are set so that interpolation does not sweep across the gap.
// Bounds and triggers are updated now rather than at the next step.
void PhysicsBody::SetPose(const Pose& pose) {
  detail::CheckPose(pose, "body pose");
  detail::BodyRecord& b = Record();
  b.rb->setCenterOfMassTransform(world_->BulletTransformOf(b, pose));
  b.kinematicTarget.reset();
  b.previousPose = b.currentPose = pose;
  world_->world.updateSingleAabb(b.rb.get());
  world_->SyncBodyTriggers(b);
  b.rb->activate(true);
}

// Stores the target for the next step; of several calls before it, the last wins.
void PhysicsBody::MoveKinematic(const Pose& pose) {
  detail::CheckPose(pose, "kinematic target pose");
  detail::BodyRecord& b = Record();
  if (!b.kinematic) {
    throw std::logic_error("physics: MoveKinematic needs a kinematic body; use SetPose or forces");
  }
  b.kinematicTarget = pose;
}

Pose PhysicsBody::InterpolatedPose(float alpha) const {
  const detail::BodyRecord& b = Record();
  if (!b.interpolate) return b.currentPose;
  const float t = std::clamp(alpha, 0.0f, 1.0f);
  // 0 gives the previous pose and 1 the current one: x going from 1.0 to 1.2 at t = 0.25 shows
  // 1.05.
  return {glm::mix(b.previousPose.position, b.currentPose.position, t),
          glm::slerp(b.previousPose.rotation, b.currentPose.rotation, t)};
}

glm::vec3 PhysicsBody::Velocity() const {
  return ToGlm(Record().rb->getLinearVelocity());
}

// Frozen axes stay at zero, and a kinematic body ignores the call without an error.
void PhysicsBody::SetVelocity(glm::vec3 velocity) {
  detail::CheckFinite(velocity, "body velocity");
  detail::BodyRecord& b = Record();
  if (b.kinematic) return;
  b.rb->setLinearVelocity(ToBt(velocity) * b.rb->getLinearFactor());
  b.rb->activate(true);
}

glm::vec3 PhysicsBody::AngularVelocity() const {
  return ToGlm(Record().rb->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(glm::vec3 angularVelocity) {
  detail::CheckFinite(angularVelocity, "body angular velocity");
  detail::BodyRecord& b = Record();
  if (b.kinematic) return;
  b.rb->setAngularVelocity(ToBt(angularVelocity) * b.rb->getAngularFactor());
  b.rb->activate(true);
}

// Linear velocity plus spin times the arm from the centre of mass: at rest but turning at (0, 2,
// 0) rad/s, a point 3 m along x moves at (0, 0, -6) m/s.
glm::vec3 PhysicsBody::PointVelocity(glm::vec3 worldPoint) const {
  const btRigidBody& rb = *Record().rb;
  return ToGlm(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

// Continuous modes add up in the record until IntegrateForces; the other two change the velocity
// at once, so Velocity() shows them right away. An impulse of 10 N·s on 2 kg adds 5 m/s.
void PhysicsBody::AddForce(glm::vec3 force, ForceMode mode) {
  detail::CheckFinite(force, "force");
  detail::BodyRecord& b = Record();
  if (b.kinematic) return;
  btRigidBody& rb = *b.rb;
  switch (mode) {
    case ForceMode::kForce:
      b.pendingForce += force;
      break;
    case ForceMode::kAcceleration:
      b.pendingAcceleration += force;
      break;
    case ForceMode::kImpulse:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force / b.mass) * rb.getLinearFactor());
      break;
    case ForceMode::kVelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
      break;
  }
  // IntegrateForces skips sleeping bodies, so without this a gathered force would have no effect
  // until something else woke the body.
  rb.activate(true);
}

void PhysicsBody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) {
  AddForce(Record().currentPose.rotation * localForce, mode);
}

void PhysicsBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  detail::CheckFinite(force, "force");
  detail::CheckFinite(worldPoint, "force position");
  detail::BodyRecord& b = Record();
  // Mass-independent modes become the force or impulse that gives the same linear change, so
  // the torque about the centre of mass follows from the lever arm as usual.
  const bool continuous = mode == ForceMode::kForce || mode == ForceMode::kAcceleration;
  // A velocity change of 1 m/s on 3 kg becomes an impulse of 3 N·s, which AddForce divides by the
  // mass again.
  const bool scaleByMass = mode == ForceMode::kAcceleration || mode == ForceMode::kVelocityChange;
  const glm::vec3 f = scaleByMass ? force * b.mass : force;
  const ForceMode applied = continuous ? ForceMode::kForce : ForceMode::kImpulse;
  // A push through the centre of mass has a zero lever and gives no turn. A lever of (1, 0, 0)
  // with f = (0, 2, 0) gives a torque of (0, 0, 2).
  const glm::vec3 lever = worldPoint - ToGlm(b.rb->getCenterOfMassPosition());
  AddForce(f, applied);
  AddTorque(glm::cross(lever, f), applied);
}

void PhysicsBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  detail::CheckFinite(torque, "torque");
  detail::BodyRecord& b = Record();
  if (b.kinematic) return;
  btRigidBody& rb = *b.rb;
  switch (mode) {
    case ForceMode::kForce:
      b.pendingTorque += torque;
      break;
    case ForceMode::kAcceleration:
      b.pendingAngularAcceleration += torque;
      break;
    // The world inverse inertia makes the same impulse turn a heavy or wide body less;
    // kVelocityChange below leaves it out.
    case ForceMode::kImpulse:
      rb.setAngularVelocity(rb.getAngularVelocity() +
                            rb.getInvInertiaTensorWorld() * ToBt(torque) * rb.getAngularFactor());
      break;
    case ForceMode::kVelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque) * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsBody::AddRelativeTorque(glm::vec3 localTorque, ForceMode mode) {
  AddTorque(Record().currentPose.rotation * localTorque, mode);
}

float PhysicsBody::Mass() const {
  return Record().mass;
}

void PhysicsBody::SetMass(float mass) {
  detail::CheckNumber(mass, 0.0f, true, "body mass (kg)");
  detail::BodyRecord& b = Record();
  b.mass = mass;
  // A kinematic body must keep zero mass in Bullet, so the new value waits in the record until
  // SetKinematic(false) applies it.
  if (!b.kinematic) world_->ApplyMass(b);
}

float PhysicsBody::Drag() const {
  return Record().drag;
}

void PhysicsBody::SetDrag(float drag) {
  detail::CheckNumber(drag, 0.0f, false, "body drag (1/s)");
  Record().drag = drag;
}

float PhysicsBody::AngularDrag() const {
  return Record().angularDrag;
}

void PhysicsBody::SetAngularDrag(float angularDrag) {
  detail::CheckNumber(angularDrag, 0.0f, false, "body angular drag (1/s)");
  Record().angularDrag = angularDrag;
}

bool PhysicsBody::IsKinematic() const {
  return Record().kinematic;
}

// Pending forces and targets belong to the old mode and are dropped. The record's flag changes
// first because ApplyMass reads it, and ReaddBody follows because the filter group depends on the
// flags ApplyMass sets.
void PhysicsBody::SetKinematic(bool kinematic) {
  detail::BodyRecord& b = Record();
  if (b.kinematic == kinematic) return;
  b.kinematic = kinematic;
  b.kinematicTarget.reset();
  b.pendingForce = b.pendingAcceleration = glm::vec3(0.0f);
  b.pendingTorque = b.pendingAngularAcceleration = glm::vec3(0.0f);
  if (kinematic) {
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet measures a kinematic body's velocity from this transform, so the first step after the
    // switch starts without a false speed.
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  }
  world_->ApplyMass(b);
  world_->ReaddBody(b);
  world_->RefreshAttachedTriggers(b);
}

bool PhysicsBody::UsesGravity() const {
  return Record().useGravity;
}

void PhysicsBody::SetUseGravity(bool useGravity) {
  detail::BodyRecord& b = Record();
  b.useGravity = useGravity;
  // A sleeping body gets no gravity from IntegrateForces, so it would hang in place after gravity
  // is turned on.
  b.rb->activate(true);
}

BodyConstraints PhysicsBody::Constraints() const {
  return Record().constraints;
}

void PhysicsBody::SetConstraints(const BodyConstraints& constraints) {
  detail::BodyRecord& b = Record();
  b.constraints = constraints;
  world_->ApplyConstraints(b);
  b.rb->activate(true);
}

bool PhysicsBody::Interpolates() const {
  return Record().interpolate;
}

void PhysicsBody::SetInterpolate(bool interpolate) {
  detail::BodyRecord& b = Record();
  b.interpolate = interpolate;
  // Starts the blend afresh: the current pose is shown until the next step records a new one.
  b.previousPose = b.currentPose;
}

glm::vec3 PhysicsBody::CenterOfMass() const {
  return Record().centerOfMass;
}

void PhysicsBody::SetCenterOfMass(glm::vec3 localCenter) {
  detail::CheckFinite(localCenter, "centre of mass");
  detail::BodyRecord& b = Record();
  // Read before centerOfMass changes, since PoseOf depends on it. The origin then stays put while
  // Bullet's transform moves: with the origin at y = 1, a new centre of (0, -0.5, 0) puts Bullet's
  // at y = 0.5 when unrotated.
  const Pose pose = world_->PoseOf(b);
  b.centerOfMass = localCenter;
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
    auto* tag =
        static_cast<const detail::ShapeTag*>(b.compound->getChildShape(i)->getUserPointer());
    // Child transforms are relative to the centre of mass, so each one shifts. The false puts off
    // the bounds, which RebuildBody recalculates once for all children.
    b.compound->updateChildTransform(
        i, world_->ChildTransform(world_->colliders.At(tag->collider), b), false);
  }
  b.rb->setCenterOfMassTransform(world_->BulletTransformOf(b, pose));
  for (uint32_t joint : b.joints) world_->ApplyJointFrames(world_->joints.At(joint));
  world_->RebuildBody(id_.index);
}

bool PhysicsBody::IsAwake() const {
  return Record().rb->isActive();
}

void PhysicsBody::WakeUp() {
  Record().rb->activate(true);
}

void PhysicsBody::Sleep() {
  detail::BodyRecord& b = Record();
  // These are the bodies ApplyMass sets to DISABLE_DEACTIVATION, a state setActivationState would
  // not leave anyway; returning early keeps their velocities from being cleared.
  if (b.kinematic || !b.allowSleep || b.vehicle != detail::kNoSlot) return;
  b.rb->setLinearVelocity(btVector3(0, 0, 0));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  b.rb->setActivationState(ISLAND_SLEEPING);
}

}  // namespace rc

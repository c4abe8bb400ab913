/*
 * Turns a JointDef into a Bullet six-degree-of-freedom constraint whose linear axes are locked, so
 * that only turning within the angular limits remains. Each joint lives in a slot, and that slot
 * number is also kept in the record of every body it links. Through those lists a body can drop
 * its joints or switch them on and off, so creating and destroying must keep both sides in step.
 * The PhysicsWorld methods at the end forward to this state.
 */
#include "platform/physics/joint.h"

#include <algorithm>
#include <stdexcept>

#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace rc {
namespace detail {
namespace {

// Zero must lie inside each range: 0.1 to 0.5 throws, while 0 to 0 passes and locks the axis. This
// also guarantees lower <= upper, which matters because Bullet treats an axis with lower > upper
// as free.
void CheckLimits(const JointDef& def) {
  CheckFinite(def.angularLower, "joint lower limits");
  CheckFinite(def.angularUpper, "joint upper limits");
  for (int i = 0; i < 3; ++i) {
    if (def.angularLower[i] > 0.0f || def.angularUpper[i] < 0.0f) {
      throw std::invalid_argument(
          "physics: joint limits must hold the starting pose (lower <= 0 <= upper on each axis)");
    }
  }
}

// `frame` is given from the body's origin; Bullet's body frame sits at the centre of mass.
btTransform FromCentreOfMass(const BodyRecord& body, const Pose& frame) {
  // Shifts the origin only and keeps the rotation: with the centre of mass at (0, 1, 0), a frame
  // at (0, 1.5, 0) becomes (0, 0.5, 0).
  return btTransform(btQuaternion::getIdentity(), ToBt(-body.centerOfMass)) * ToBt(frame);
}

void Unlink(BodyRecord& body, uint32_t slot) {
  std::erase(body.joints, slot);
}

}  // namespace

JointId WorldImpl::CreateJoint(const JointDef& def) {
  BodyRecord* body = bodies.Find(def.body);
  if (body == nullptr) throw std::invalid_argument("physics: the joint's body id is stale");
  BodyRecord* connected = nullptr;
  if (!def.connected.IsNull()) {
    connected = bodies.Find(def.connected);
    if (connected == nullptr) {
      throw std::invalid_argument("physics: the joint's connected body id is stale");
    }
    if (connected == body) throw std::invalid_argument("physics: a joint needs two bodies");
  }
  CheckPose(def.frame, "joint frame");
  CheckPose(def.connectedFrame, "joint connected frame");
  CheckLimits(def);

  // The checks come before the slot is taken, so a rejected definition leaves no half-made joint
  // behind.
  const uint32_t slot = joints.Allocate();
  JointRecord& j = joints.At(slot);
  j.def = def;
  j.body = def.body.index;
  j.connected = connected ? def.connected.index : kNoSlot;
  const btTransform inBody = FromCentreOfMass(*body, def.frame);
  if (connected) {
    // Bullet's first body is the one the joint holds to, so the limits read as the turn of
    // `body` relative to it.
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *connected->rb, *body->rb, FromCentreOfMass(*connected, def.connectedFrame), inBody);
  } else {
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*body->rb, inBody);
  }
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  c.setLinearLowerLimit(btVector3(0, 0, 0));
  c.setLinearUpperLimit(btVector3(0, 0, 0));
  c.setAngularLowerLimit(ToBt(def.angularLower));
  c.setAngularUpperLimit(ToBt(def.angularUpper));
  // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
  // negation.
  world.addConstraint(&c, !def.collideConnected);
  body->joints.push_back(slot);
  if (connected) connected->joints.push_back(slot);
  // Must follow the push_back above, since it walks the body's list; a joint between two kinematic
  // bodies thus starts disabled.
  RefreshJoints(*body);
  return joints.IdOf(slot);
}

bool WorldImpl::DestroyJoint(JointId id) {
  JointRecord* j = joints.Find(id);
  if (j == nullptr) return false;
  // Bullet holds a raw pointer to the constraint, so it leaves the world before the slot is
  // released. Both bodies are woken because a sleeping one would otherwise stay hanging where the
  // joint held it.
  world.removeConstraint(j->constraint.get());
  BodyRecord& body = bodies.At(j->body);
  body.rb->activate(true);
  Unlink(body, id.index);
  if (j->connected != kNoSlot) {
    BodyRecord& connected = bodies.At(j->connected);
    connected.rb->activate(true);
    Unlink(connected, id.index);
  }
  joints.Release(id.index);
  return true;
}

void WorldImpl::DestroyJointsOf(BodyRecord& body) {
  // Iterates over a copy because DestroyJoint erases from body.joints.
  const std::vector<uint32_t> held = body.joints;
  for (uint32_t slot : held) DestroyJoint(joints.IdOf(slot));
}

void WorldImpl::ApplyJointFrames(JointRecord& j) {
  const btTransform inBody = FromCentreOfMass(bodies.At(j.body), j.def.frame);
  if (j.connected == kNoSlot) {
    j.constraint->setFrames(inBody, inBody);
    return;
  }
  j.constraint->setFrames(FromCentreOfMass(bodies.At(j.connected), j.def.connectedFrame), inBody);
}

// Recomputes from the current kinematic flags, so it has to run after one changes. One dynamic
// side is enough; a joint without a connected body depends on its own body alone.
void WorldImpl::RefreshJoints(const BodyRecord& body) {
  for (uint32_t slot : body.joints) {
    JointRecord& j = joints.At(slot);
    const bool dynamic = !bodies.At(j.body).kinematic ||
                         (j.connected != kNoSlot && !bodies.At(j.connected).kinematic);
    j.constraint->setEnabled(dynamic);
  }
}

}  // namespace detail

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
  return impl_->CreateJoint(def);
}

bool PhysicsWorld::DestroyJoint(JointId id) {
  return impl_->DestroyJoint(id);
}

bool PhysicsWorld::IsAlive(JointId id) const {
  return impl_->joints.Find(id) != nullptr;
}

JointDef PhysicsWorld::Joint(JointId id) const {
  return impl_->joints.Get(id, "joint").def;
}

bool PhysicsWorld::JointHolds(JointId id) const {
  return impl_->joints.Get(id, "joint").constraint->isEnabled();
}

int PhysicsWorld::JointCount() const {
  return impl_->joints.Live();
}

}  // namespace rc

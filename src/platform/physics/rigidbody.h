#pragma once
// Rigid bodies of the physics server: the creation record (BodyDef) and PhysicsBody, a light
// handle for reading and driving one body. Colliders give a body its shape (collider.h).
//
// Drag works as in common game engines, not as Bullet's damping: every step the velocity is
// multiplied by 1 / (1 + drag * dt) after this step's forces are added, and the angular velocity
// likewise with the angular drag. Freeze constraints act along world axes.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

namespace detail {
struct WorldImpl;
struct BodyRecord;
}  // namespace detail

/// Per-axis locks along world axes: a frozen position axis keeps its coordinate, a frozen
/// rotation axis does not turn.
struct BodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static BodyConstraints None() { return {}; }
  static BodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
  static BodyConstraints FreezeAll() { return {true, true, true, true, true, true}; }
  friend bool operator==(const BodyConstraints&, const BodyConstraints&) = default;
};

/// Everything needed to create a body. Fields keep their defaults unless set.
struct BodyDef {
  Pose pose;                        ///< world pose of the body's origin
  glm::vec3 velocity{0.0f};         ///< m/s, world space
  glm::vec3 angularVelocity{0.0f};  ///< rad/s, world space
  float mass = 1.0f;                ///< kg, > 0 (kept while kinematic)
  float drag = 0.0f;                ///< 1/s, >= 0
  float angularDrag = 0.05f;        ///< 1/s, >= 0
  glm::vec3 centerOfMass{0.0f};     ///< m, in the body's local frame
  BodyConstraints constraints;
  bool kinematic = false;  ///< moved only by SetPose and MoveKinematic; pushes, is not pushed
  bool useGravity = true;
  bool interpolate = false;  ///< InterpolatedPose blends the last two step poses
  bool allowSleep = true;
  uint64_t userId = 0;  ///< the caller's id of the owner, handed back in events
};

/// A handle to one body. Cheap to copy; it does not own the body. Every call on a handle whose
/// body was destroyed throws std::logic_error (check PhysicsWorld::IsAlive first when unsure).
class PhysicsBody {
 public:
  PhysicsBody(detail::WorldImpl* world, BodyId id) : world_(world), id_(id) {}

  BodyId Id() const { return id_; }
  uint64_t UserId() const;

  /// Pose after the last step (or the last SetPose).
  Pose GetPose() const;
  /// Teleports the body: no velocity is derived, interpolation restarts at the new pose.
  void SetPose(const Pose& pose);
  /// Kinematic bodies only: reaches `pose` at the end of the next step, moving with the velocity
  /// that takes, so dynamic bodies in the way are pushed. Throws std::logic_error on a dynamic
  /// body.
  void MoveKinematic(const Pose& pose);
  /// Blend of the previous and current step poses; alpha 0 is the previous, 1 the current.
  /// Without the interpolate flag this is the current pose.
  Pose InterpolatedPose(float alpha) const;

  glm::vec3 Velocity() const;  ///< m/s
  /// m/s; ignored on kinematic bodies (their velocity follows their moves). Frozen axes stay 0.
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 AngularVelocity() const;  ///< rad/s, world axes
  void SetAngularVelocity(glm::vec3 angularVelocity);
  /// m/s, velocity of the body's material at a world point.
  glm::vec3 PointVelocity(glm::vec3 worldPoint) const;

  /// World-space force at the centre of mass. Ignored on kinematic bodies. Wakes the body.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::kForce);
  /// Force given in the body's local axes.
  void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::kForce);
  /// World-space force at a world point: adds the torque about the centre of mass too.
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint,
                          ForceMode mode = ForceMode::kForce);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::kForce);
  void AddRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::kForce);

  float Mass() const;  ///< kg
  void SetMass(float mass);
  float Drag() const;  ///< 1/s
  void SetDrag(float drag);
  float AngularDrag() const;  ///< 1/s
  void SetAngularDrag(float angularDrag);
  bool IsKinematic() const;
  void SetKinematic(bool kinematic);
  bool UsesGravity() const;
  void SetUseGravity(bool useGravity);
  BodyConstraints Constraints() const;
  void SetConstraints(const BodyConstraints& constraints);
  bool Interpolates() const;
  void SetInterpolate(bool interpolate);
  glm::vec3 CenterOfMass() const;  ///< m, local frame
  void SetCenterOfMass(glm::vec3 localCenter);

  bool IsAwake() const;
  void WakeUp();
  /// Puts the body to sleep at once with zero velocity; it wakes when touched or pushed. Ignored
  /// on kinematic bodies, bodies that do not allow sleep and vehicle chassis.
  void Sleep();

 private:
  detail::BodyRecord& Record() const;

  detail::WorldImpl* world_;
  BodyId id_;
};

}  // namespace rc

#pragma once
// A raycast vehicle on a chassis body: each wheel is a ray from its suspension mount straight
// down the chassis' -y axis, with a spring, a damper and tyre friction (Bullet's raycast vehicle).
// Axes of the chassis: y up, z forward, x right. A positive steering angle turns the wheels'
// heading from +z toward +x (to the right); a positive engine force drives toward +z.
// The chassis is an ordinary body of the same world with its own colliders; the wheels have no
// colliders. Wheel rays ignore triggers, the chassis' own colliders and layers the chassis does
// not collide with.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

namespace detail {
struct WorldImpl;
struct VehicleRecord;
}  // namespace detail

struct WheelDef {
  glm::vec3 position{0.0f};  ///< m, chassis-local mount point: where the suspension ray starts
  float radius = 0.4f;       ///< m, > 0
  float suspensionRestLength = 0.3f;     ///< m, > 0: mount to wheel centre with the spring at rest
  float suspensionTravel = 0.3f;         ///< m, > 0: how far the length may move from rest each way
  float suspensionStiffness = 35000.0f;  ///< N/m of compression, > 0
  float suspensionDamping = 4500.0f;     ///< N·s/m of suspension speed, >= 0
  float maxSuspensionForce = 1.0e6f;     ///< N, > 0
  float frictionSlip = 2.0f;             ///< tyre grip, as a friction coefficient (> 0)
  float rollInfluence = 0.1f;  ///< 0..1: how much side forces roll the chassis (1 = fully)
  bool steerable = false;
  bool powered = false;
  bool handbrake = false;  ///< the handbrake acts on this wheel (set it on the rear wheels)
};

struct VehicleDef {
  BodyId chassis;                   ///< a body of the same world (dynamic, to be driven)
  std::vector<WheelDef> wheels;     ///< at least one
  float handbrakeForce = 20000.0f;  ///< N shared by the handbrake wheels while it is on
};

/// The driver's inputs, kept until changed and applied at every step.
struct VehicleInput {
  float engineForce = 0.0f;  ///< N, shared evenly by the powered wheels; negative drives back
  float brakeForce = 0.0f;   ///< N, >= 0, shared evenly by all wheels (not on a driven wheel)
  float steering = 0.0f;     ///< rad, applied to every steerable wheel
  bool handbrake = false;
};

struct WheelState {
  bool inContact = false;
  float suspensionLength = 0.0f;  ///< m, mount to wheel centre
  float compression = 0.0f;       ///< m, rest length minus the current length (> 0 compressed)
  float suspensionForce = 0.0f;   ///< N pushing the chassis up
  float skid = 0.0f;              ///< 0 gripping .. 1 sliding fully
  float rotation = 0.0f;          ///< rad the wheel has rolled, for drawing
  float steering = 0.0f;          ///< rad
  glm::vec3 contactPoint{0.0f};   ///< m, world space, valid while in contact
  glm::vec3 contactNormal{0.0f};  ///< world space, valid while in contact
  Pose pose;  ///< wheel centre and orientation (with steering and roll), for drawing
};

/// A handle to one vehicle. Cheap to copy; it does not own the vehicle. Calls on a stale handle
/// throw std::logic_error. Destroying the chassis body destroys its vehicle.
class VehicleBody {
 public:
  VehicleBody(detail::WorldImpl* world, VehicleId id) : world_(world), id_(id) {}

  VehicleId Id() const { return id_; }
  BodyId Chassis() const;

  const VehicleInput& Input() const;
  /// Throws std::invalid_argument on a non-finite value or a negative brake force.
  void SetInput(const VehicleInput& input);

  /// m/s along the chassis' forward (+z) axis; negative when reversing.
  float Speed() const;

  int WheelCount() const;
  const WheelDef& Wheel(int index) const;                   ///< throws std::out_of_range
  WheelState State(int index) const;                        ///< as of the last step
  void SetSuspensionStiffness(int index, float stiffness);  ///< N/m
  void SetSuspensionDamping(int index, float damping);      ///< N·s/m
  void SetFrictionSlip(int index, float frictionSlip);

 private:
  detail::VehicleRecord& Record() const;

  detail::WorldImpl* world_;
  VehicleId id_;
};

}  // namespace rc

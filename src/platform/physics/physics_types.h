#pragma once
// Small value types shared by the physics server's headers: ids, poses, bounds and force modes.
// Units: metres, seconds, kilograms, radians. Axes: y is up, z is forward, x is right.

#include <compare>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rc {

/// A generation-counted id of a server object. A default id names nothing; an id of a destroyed
/// object stays stale forever, because its slot's generation moves on when it is reused.
template <class Tag>
struct PhysicsId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 never names a live object

  bool IsNull() const { return generation == 0; }
  uint64_t Packed() const { return (uint64_t{generation} << 32) | index; }
  friend bool operator==(PhysicsId, PhysicsId) = default;
  friend auto operator<=>(PhysicsId a, PhysicsId b) { return a.Packed() <=> b.Packed(); }
};

using BodyId = PhysicsId<struct BodyIdTag>;
using ColliderId = PhysicsId<struct ColliderIdTag>;
using VehicleId = PhysicsId<struct VehicleIdTag>;

/// A rigid placement: position in metres, rotation as a unit quaternion.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// An axis-aligned box in world space, metres.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  kForce,           ///< N (N·m): continuous, integrated over the next step, scaled by its dt
  kImpulse,         ///< N·s (N·m·s): changes velocity at once by vector / mass
  kVelocityChange,  ///< m/s (rad/s): changes velocity at once, whatever the mass
  kAcceleration,    ///< m/s² (rad/s²): continuous like kForce, whatever the mass
  // The names game code uses for the same modes.
  Force = kForce,
  Impulse = kImpulse,
  VelocityChange = kVelocityChange,
  Acceleration = kAcceleration,
};

inline constexpr int kLayerCount = 32;

}  // namespace rc

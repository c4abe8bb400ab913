#pragma once
// Blends and target rotations shared by the work-vehicle rigs (tow boom, crane,
// dumper bed): normalised linear quaternion blends with a clamped factor, the
// look rotation for this engine's axes (z forward, y up), and the "level-out"
// rotation that keeps a part's yaw target while its other two Euler angles are
// taken from the raw x and z components of its current local rotation, and the
// "tilt" rotation that does the same for a pitch target.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/transform.h"

namespace roadcrew {

/// Normalised linear blend from `a` to `b` at `t` (clamped to 0..1), along the shorter arc.
inline glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                  a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

/// Linear blend of positions at `t` clamped to 0..1.
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f));
}

/// The rotation whose forward (+z) is `forward` and whose up leans toward `up`.
inline glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  forward = glm::normalize(forward);
  if (glm::length(up) < 1e-6f || std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) {
    up = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  }
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 realUp = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, realUp, forward));
}

/// Euler angles (qx, yaw, qz) in degrees, qx and qz being the x and z components of the
/// part's local rotation as a unit quaternion: within a degree of pure yaw.
inline glm::quat LevelOutRotation(const rc::Transform& part, float yawDegrees) {
  const glm::quat q = glm::normalize(part.LocalRotation());
  return rc::EulerToQuat(glm::vec3(q.x, yawDegrees, q.z));
}

/// Euler angles (pitch, qy, qz) in degrees, qy and qz being the y and z components of the
/// part's local rotation as a unit quaternion: within a degree of pure pitch.
inline glm::quat TiltRotation(const rc::Transform& part, float pitchDegrees) {
  const glm::quat q = glm::normalize(part.LocalRotation());
  return rc::EulerToQuat(glm::vec3(pitchDegrees, q.y, q.z));
}

}  // namespace roadcrew

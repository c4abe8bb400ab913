#pragma once
// Ray casts against the colliders of a PhysicsWorld, filtered by a layer mask.

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

/// Rays longer than this are cut here: single-precision geometry loses centimetres beyond it.
inline constexpr float kMaxRayDistance = 10000.0f;  // m

struct RayCastInput {
  glm::vec3 origin{0.0f};                 ///< m, world space
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< any length but zero; normalised by the cast
  float maxDistance = std::numeric_limits<float>::infinity();  ///< m, > 0
  uint32_t layerMask = ~uint32_t{0};  ///< bit i set: colliders on layer i can be hit
  bool hitTriggers = true;            ///< trigger colliders are hit unless this is false
};

struct RayHit {
  glm::vec3 point{0.0f};   ///< m, world space
  glm::vec3 normal{0.0f};  ///< unit, world space, facing the ray's origin side
  float distance = 0.0f;   ///< m from the origin
  ColliderId collider;
  BodyId body;  ///< null for a static collider
  uint64_t colliderUserId = 0;
};

}  // namespace rc

#pragma once
// A work rig's aiming ray (the tow truck's shaft, the crane's arm): cast each frame from the
// rig's ray object along its forward, and drawn from there as a line while the player aims.

#include <cstdint>

#include "platform/object/game_object.h"
#include "platform/physics/physics_service.h"

namespace roadcrew {

struct RigRay {
  bool found = false;  // it touches a collider within its reach
  rc::RaycastHit hit;
  glm::vec3 end{0.0f};  // the point it touches, or its far end
};

/// The ray from `origin` along its forward, `reach` metres long, over the `layers` given.
RigRay CastRigRay(const rc::Transform& origin, float reach, std::uint32_t layers);

/// Shows the ray's line (`origin`'s LineRenderer) from `origin` to `end`, or hides it.
void DrawRigRay(rc::GameObject& origin, bool shown, const glm::vec3& end);

}  // namespace roadcrew

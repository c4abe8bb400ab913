#pragma once
// Joints of the physics server: a joint holds a body to another body (or to the world) at one
// point, turning about that point only within angular limits, as a shoulder, hip or knee does.
// The joint frame's x axis is the twist axis; y and z are the two swing axes. A joint between two
// kinematic bodies waits: it starts holding as soon as one of them turns dynamic.

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

using JointId = PhysicsId<struct JointIdTag>;

/// Everything needed to create a joint. Angles in radians.
struct JointDef {
  BodyId body;       ///< the body the joint is on
  BodyId connected;  ///< the body it holds to; null holds to the world
  Pose frame;        ///< the joint frame in `body`'s local frame (origin at the anchor)
  /// The same frame in `connected`'s local frame, or in the world when `connected` is null.
  Pose connectedFrame;
  /// Turning allowed about the frame's x (twist), y and z (swings): lower <= 0 <= upper each.
  glm::vec3 angularLower{0.0f};
  glm::vec3 angularUpper{0.0f};
  bool collideConnected = false;  ///< whether the two bodies still collide with each other
};

}  // namespace rc

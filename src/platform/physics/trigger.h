#pragma once
// Trigger and contact notifications. The server collects them while it steps and the caller
// drains them after the step (PhysicsWorld::DrainTriggerEvents / DrainContactEvents); nothing is
// called back from inside the simulation. Events of one step come sorted by their ids, so the
// same inputs give the same order.
//
// Triggers are counted per (trigger collider, other body): a body whose four colliders enter a
// volume gives one enter, and one exit when the last of them leaves. A static collider counts as
// its own "body". A pair needs at least one side on a dynamic or kinematic body, and the two
// colliders' layers must collide.
//
// An enter or exit can also come from a change made between steps: disabling a collider, turning
// its trigger flag, changing its layer or shape, or destroying it or its body. The change shows at
// the next step; a change undone before that step reports nothing.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

enum class TouchPhase { kEnter, kStay, kExit };

struct TriggerEvent {
  TouchPhase phase = TouchPhase::kEnter;
  ColliderId trigger;  ///< the trigger collider
  /// The other side's collider: of the other body's colliders overlapping the trigger this step,
  /// the one with the lowest id (for an exit, as of the last step they overlapped).
  ColliderId other;
  BodyId otherBody;  ///< null when the other side is a static collider
  uint64_t triggerUserId = 0;
  uint64_t otherUserId = 0;      ///< user id of `other`
  uint64_t otherBodyUserId = 0;  ///< user id of `otherBody`, 0 when static
  bool triggerGone = false;      ///< exit only: the trigger collider was destroyed
  bool otherGone = false;        ///< exit only: `other` was destroyed (with its body or alone)
};

/// A touch between two solid colliders, at least one on a dynamic body. Reported per collider
/// pair, with `a` the lower id.
struct ContactEvent {
  TouchPhase phase = TouchPhase::kEnter;
  ColliderId a;
  ColliderId b;
  BodyId bodyA;  ///< null when static
  BodyId bodyB;
  uint64_t userIdA = 0;
  uint64_t userIdB = 0;
  glm::vec3 point{0.0f};   ///< m, world space: the deepest contact point
  glm::vec3 normal{0.0f};  ///< unit, world space, pointing from b toward a
  /// m/s: velocity of a's material minus b's at the point, as both entered the step's solver.
  glm::vec3 relativeVelocity{0.0f};
  float impulse = 0.0f;     ///< N·s along the normal over the step, summed over the points
  float separation = 0.0f;  ///< m, negative while penetrating
  bool aGone = false;       ///< exit only: a was destroyed
  bool bGone = false;       ///< exit only: b was destroyed
};

}  // namespace rc

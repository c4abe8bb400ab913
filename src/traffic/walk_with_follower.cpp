/*
 * Compares the follower's state with the last one played and calls the animators only on a change,
 * so a clip is not started afresh every frame.
 */
#include "traffic/walk_with_follower.h"

#include "platform/animation/animator.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew {

void WalkWithFollower::Update() {
  auto* follower = GetComponent<rc::PathFollower>();
  // A follower held at speed nought counts as standing, as does a missing one.
  const bool moving = follower && follower->IsMoving() && follower->speed > 0.0f;
  if (moving == walking_) return;
  walking_ = moving;
  for (rc::Animator* animator : gameObject().GetComponentsInChildren<rc::Animator>()) {
    animator->Play(moving ? "Walking" : "Standing Idle");
  }
}

void WalkWithFollower::Describe(rc::TypeBuilder<WalkWithFollower>&) {}
RC_REGISTER_COMPONENT(WalkWithFollower)

}  // namespace roadcrew

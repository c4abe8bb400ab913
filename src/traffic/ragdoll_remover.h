#pragma once
// RagdollRemover: upkeep of a character's ragdoll parts, kept on its root. Each operation acts
// on everything below the root and leaves the root's own parts alone: RemoveMyRagdoll strips
// the box, sphere and capsule colliders, the joints and the rigid bodies (in that order);
// ChangeRBDrag sets every body's drag to `rbDrag`; ChangeToInterpolate makes every body
// interpolate its motion. Nothing in a level calls them; they are there for whoever dresses a
// character.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class RagdollRemover : public rc::Behaviour {
  RC_COMPONENT(RagdollRemover, rc::Behaviour)
 public:
  int rbDrag = 0;  ///< 1/s

  void RemoveMyRagdoll();
  void ChangeRBDrag();
  void ChangeToInterpolate();
};

}  // namespace roadcrew

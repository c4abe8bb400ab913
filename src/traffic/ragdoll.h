#pragma once
// Ragdoll: on the root of a character that carries ragdoll parts (a Rigidbody, collider and
// CharacterJoint on each limb below the root). While the character's animator plays, the parts
// are kinematic and their colliders off, so the animation moves them and nothing bumps into
// them. Once the animator is switched off (a vehicle struck the pedestrian) the character goes
// limp: every part becomes a free body, held to its neighbours by its joint, and falls. The
// parts are set under the root first, so each body moves on its own rather than with the limb
// above it.

#include <vector>

#include "platform/animation/animator.h"
#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class Ragdoll : public rc::Behaviour {
  RC_COMPONENT(Ragdoll, rc::Behaviour)
 public:
  rc::Ref<rc::Animator> animator;  ///< the character's animator (on the root when empty)

  void Awake() override;
  void Update() override;

  /// Lets the character fall now.
  void GoLimp();
  bool IsLimp() const { return limp_; }

 private:
  std::vector<rc::Rigidbody*> Parts() const;

  bool limp_ = false;
};

}  // namespace roadcrew

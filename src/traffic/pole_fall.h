#pragma once
// PoleFall: on a body with its own Rigidbody and a trigger volume (a vehicle's bumper, say). A
// street prop tagged "MovableProp" that enters the volume is knocked over: it becomes a free
// solid body (one is added when it has none), is pushed away from the body in proportion to
// the body's speed, and is removed five seconds later. Hit at a standstill, it only falls.

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class PoleFall : public rc::Behaviour {
  RC_COMPONENT(PoleFall, rc::Behaviour)
 public:
  rc::Ref<rc::Rigidbody> Rb;  ///< this object's body, whose speed sets the push
  rc::Ref<rc::Collider> col;  ///< the collider of the last prop hit

  static constexpr float kPushPerSpeed = 500.0f;  ///< N per m/s of the body's speed
  static constexpr double kRemoveAfter = 5.0;     ///< s

  void Awake() override;
  void OnTriggerEnter(rc::Collider& other) override;

  /// Frees `rb` (gravity on, no constraints) and pushes it in its own axes by
  /// (direction.x, 0, direction.z) × power × the frame time, as a continuous force.
  void Adforce(rc::Rigidbody& rb, glm::vec3 direction, float power);
};

}  // namespace roadcrew

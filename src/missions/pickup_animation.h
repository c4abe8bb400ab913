#pragma once
// PickupAnimation: the idle motion of a pickup waiting to be collected — a
// continuous spin about the vertical axis, a vertical bob and a scale pulse,
// each with its own speed, height or period, around the pose the object had
// when it woke. Put it on a child of whatever the pickup itself moves away.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class PickupAnimation : public rc::Behaviour {
  RC_COMPONENT(PickupAnimation, rc::Behaviour)
 public:
  float spinSpeed = 180.0f;  ///< degrees per second about the local vertical axis
  float bobHeight = 0.15f;   ///< m above and below the resting height
  float bobPeriod = 1.6f;    ///< s per bob; 0 or less: no bob
  float pulseScale = 0.08f;  ///< fraction the scale grows and shrinks by
  float pulsePeriod = 0.9f;  ///< s per pulse; 0 or less: no pulse

  void Awake() override;
  void Update() override;

 private:
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restScale_{1.0f};
  float elapsed_ = 0.0f;  // s of scaled time since waking
};

}  // namespace roadcrew

/*
 * Update rebuilds the local pose each frame from the rest pose taken in Awake and the time
 * elapsed, rather than nudging the previous frame's pose, so Awake has to run first.
 */
#include "missions/pickup_animation.h"

#include <cmath>

namespace roadcrew {

namespace {

/// sin of the phase `elapsed` has reached in a cycle of `period` seconds; 0 without a cycle.
float Wave(float elapsed, float period) {
  // The negated test also catches a NaN period.
  if (!(period > 0.0f)) return 0.0f;
  return std::sin(glm::two_pi<float>() * elapsed / period);
}

}  // namespace

void PickupAnimation::Awake() {
  const rc::Transform& t = transform();
  restPosition_ = t.LocalPosition();
  restRotation_ = t.LocalRotation();
  restScale_ = t.LocalScale();
}

void PickupAnimation::Update() {
  elapsed_ += rc::Time::deltaTime();
  rc::Transform& t = transform();
  // Kept within one turn: at 180 degrees per second, 3 s gives 540, which wraps to 180.
  const float spin = glm::radians(std::fmod(spinSpeed * elapsed_, 360.0f));
  t.SetLocalRotation(glm::angleAxis(spin, glm::vec3(0.0f, 1.0f, 0.0f)) * restRotation_);
  t.SetLocalPosition(restPosition_ + glm::vec3(0.0f, bobHeight * Wave(elapsed_, bobPeriod), 0.0f));
  // With pulseScale 0.08 the factor runs from 0.92 to 1.08.
  t.SetLocalScale(restScale_ * (1.0f + pulseScale * Wave(elapsed_, pulsePeriod)));
}

void PickupAnimation::Describe(rc::TypeBuilder<PickupAnimation>& t) {
  t.Field("spinSpeed", &PickupAnimation::spinSpeed)
      .Field("bobHeight", &PickupAnimation::bobHeight)
      .Field("bobPeriod", &PickupAnimation::bobPeriod)
      .Field("pulseScale", &PickupAnimation::pulseScale)
      .Field("pulsePeriod", &PickupAnimation::pulsePeriod);
}
RC_REGISTER_COMPONENT(PickupAnimation)

}  // namespace roadcrew

/*
 * Lists the joint's fields for content and registers the component with the running PhysicsService
 * while it is enabled; the server joint itself is not made here.
 */
#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"

namespace rc {

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
  t.Field("connectedBody", &CharacterJoint::connectedBody)
      .Field("anchor", &CharacterJoint::anchor)
      .Field("axis", &CharacterJoint::axis)
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit)
      .Field("enableCollision", &CharacterJoint::enableCollision);
}
RC_REGISTER_COMPONENT(CharacterJoint)

void CharacterJoint::OnEnable() {
  if (PhysicsService* s = PhysicsService::Current()) s->Add(*this);
}

void CharacterJoint::OnDisable() {
  if (service_) service_->Remove(*this);
}

void CharacterJoint::OnDestroy() {
  // When OnDisable has already unregistered the joint, service_ is null and this does nothing.
  if (service_) service_->Remove(*this);
}

}  // namespace rc

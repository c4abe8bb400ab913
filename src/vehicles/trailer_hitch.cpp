/*
 * Runs a trailer as a body of its own behind its truck. The first physics step records its pose
 * relative to the truck and detaches it; each step then copies the truck's drag and brakes and
 * checks how far the hitch has parted. That recorded pose is what Gap measures against and
 * SetBehindTruck restores.
 */
#include "vehicles/trailer_hitch.h"

#include <algorithm>

#include "platform/object/world.h"
#include "platform/physics/components.h"
#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {
rc::ChaseView* ChaseOf(rc::GameObject* truck) {
  return truck ? truck->GetComponent<rc::ChaseView>() : nullptr;
}
}  // namespace

void TrailerHitch::OnEnable() {
  if (!truckObject_ && truck) {
    truckObject_ = &truck->gameObject();
    truckController_ = truckObject_->GetComponent<rc::VehicleController>();
  }
  if (rc::ChaseView* chase = ChaseOf(truckObject_.Get())) {
    chase->towed.push_back(rc::Ref<rc::GameObject>(&gameObject()));
  }
  // Shown again after it was put away: it rides behind the truck wherever that is now.
  if (coupled_) SetBehindTruck();
}

void TrailerHitch::OnDisable() {
  rc::ChaseView* chase = ChaseOf(truckObject_.Get());
  if (!chase) return;
  std::erase_if(chase->towed,
                [this](const rc::Ref<rc::GameObject>& o) { return o.Get() == &gameObject(); });
}

// The trailer leaves the truck at the first step after it is shown rather than in OnEnable,
// so that whatever sets the coupled pair in place that frame moves the trailer with the truck.
void TrailerHitch::Couple() {
  rc::GameObject* truckObject = truckObject_.Get();
  if (!truckObject) return;
  const rc::Transform& frame = truckObject->transform();
  restPosition_ = frame.InverseTransformPoint(transform().Position());
  // The turn relative to the truck: with the truck at yaw 90 and the trailer at 100 it is 10, and
  // multiplying by the truck's rotation gives 100 again.
  restRotation_ = glm::inverse(frame.Rotation()) * transform().Rotation();
  transform().SetParent(nullptr, true);
  coupled_ = true;
}

void TrailerHitch::FixedUpdate() {
  // Once detached the trailer is no longer the truck's child, so it has to remove itself when the
  // truck goes.
  if (!truckObject_ || truckObject_->IsDestroying()) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  if (!coupled_) Couple();
  FollowTruck();
}

void TrailerHitch::FollowTruck() {
  auto* body = GetComponent<rc::Rigidbody>();
  if (body && truck) body->drag = truck->drag;
  if (auto* own = GetComponent<rc::VehicleController>(); own && truckController_) {
    // While the truck reverses its brake value is held back from the trailer, but the handbrake
    // still passes.
    own->brake = truckController_->IsReversing() ? 0.0f : truckController_->brake;
    own->handbrake = truckController_->handbrake;
  }
  if (Gap() > kTornApart) SetBehindTruck();
}

float TrailerHitch::Gap() const {
  const rc::GameObject* truckObject = truckObject_.Get();
  if (!truckObject || !coupled_) return 0.0f;
  // Carries the kingpin through the rest pose into the truck's space. Both points meet while
  // hitched, so turning about the kingpin adds no gap.
  const glm::vec3 fifthWheel =
      truckObject->transform().TransformPoint(restPosition_ + restRotation_ * kingpin);
  return glm::length(transform().TransformPoint(kingpin) - fifthWheel);
}

void TrailerHitch::SetBehindTruck() {
  rc::GameObject* truckObject = truckObject_.Get();
  if (!truckObject) return;
  const rc::Transform& frame = truckObject->transform();
  transform().SetPositionAndRotation(frame.TransformPoint(restPosition_),
                                     frame.Rotation() * restRotation_);
  auto* body = GetComponent<rc::Rigidbody>();
  if (!body || !truck) return;
  // The truck's motion is copied too, or the moved trailer would keep its old speed and part from
  // the truck again.
  body->SetVelocity(truck->velocity());
  body->SetAngularVelocity(truck->angularVelocity());
}

void TrailerHitch::Describe(rc::TypeBuilder<TrailerHitch>& t) {
  t.Field("truck", &TrailerHitch::truck)
      .Field("kingpin", &TrailerHitch::kingpin)
      .Field("towingTorque", &TrailerHitch::towingTorque);
}
RC_REGISTER_COMPONENT(TrailerHitch)

}  // namespace roadcrew

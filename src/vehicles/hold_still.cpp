/*
 * Stops a vehicle's body by clearing both velocities and making it kinematic; letting it go
 * restores only the latter, not the earlier speed.
 */
#include "vehicles/hold_still.h"

#include "platform/physics/components.h"

namespace roadcrew {

void HoldStill(rc::GameObject& vehicle) {
  auto* body = vehicle.GetComponent<rc::Rigidbody>();
  if (!body) return;
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  body->isKinematic = true;
}

void LetDriveOn(rc::GameObject& vehicle) {
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) body->isKinematic = false;
}

}  // namespace roadcrew

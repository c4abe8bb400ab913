#include "vehicles/hold_still.h"

#include "platform/physics/components.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

void HoldStill(rc::GameObject& vehicle) {
  if (auto* controller = vehicle.GetComponent<rc::VehicleController>()) {
    controller->SetEnabled(false);
  }
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->isKinematic = true;
  }
}

void LetDriveOn(rc::GameObject& vehicle) {
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) body->isKinematic = false;
  if (auto* controller = vehicle.GetComponent<rc::VehicleController>()) {
    controller->SetEnabled(true);
  }
}

}  // namespace roadcrew

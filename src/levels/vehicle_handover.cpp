/*
 * Moves control between vehicles through state shared by the whole game: the active controller,
 * the player's tool record, the mission context and the driving camera. Handing over and parking
 * are separate steps, and neither calls the other. Parking clears the shared pointers just when
 * they still name the parked vehicle, so it can come before or after the hand-over.
 */
#include "levels/vehicle_handover.h"

#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "core/mission_context.h"
#include "core/tool_inputs.h"
#include "platform/physics/components.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

// The controller is checked before anything changes, so a false return leaves the old player in
// place. A missing body, collider record or camera is merely skipped.
bool HandPlayerVehicle(MissionContext& context, rc::GameObject& vehicle) {
  auto* controller = vehicle.GetComponent<rc::VehicleController>();
  if (!controller) {
    spdlog::error("Cannot hand the player '{}': it has no VehicleController", vehicle.name());
    return false;
  }
  // A parked vehicle gets its wheels back on a body that moves again.
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) body->isKinematic = false;
  controller->SetEnabled(true);
  rc::VehicleController::SetActivePlayerVehicle(controller);
  context.SetPlayer(vehicle);
  auto* record = vehicle.GetComponent<CarComponents>();
  // Comes after SetPlayer, so the context already names the new vehicle when the collider re-reads
  // it.
  if (record && record->missionCollider) record->missionCollider->GettingPlayerRefs();
  if (context.driveCamera) {
    if (auto* camera = context.driveCamera->GetComponent<rc::DrivingCamera>()) {
      camera->SetTarget(&vehicle);
    }
  }
  return true;
}

void ParkVehicle(rc::GameObject& vehicle) {
  auto* controller = vehicle.GetComponent<rc::VehicleController>();
  if (controller) {
    controller->SetEnabled(false);
    if (rc::VehicleController::ActivePlayerVehicle() == controller) {
      rc::VehicleController::SetActivePlayerVehicle(nullptr);
    }
  }
  if (ToolInputs* record = vehicle.GetComponent<ToolInputs>();
      record && ToolInputs::Player() == record) {
    ToolInputs::SetPlayer(nullptr);
  }
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) {
    // HandPlayerVehicle lifts the kinematic hold without touching the speed, so it is cleared
    // here.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->isKinematic = true;
  }
}

}  // namespace roadcrew

/*
 * Moves control between vehicles by keeping several records in step: the controller's enabled
 * state, the active player vehicle, GameManager's player, the MissionCollider's references and the
 * camera's target. Parking undoes the controller and body part of a hand-over, and a later
 * hand-over frees the body again.
 */
#include "levels/vehicle_handover.h"

#include <spdlog/spdlog.h>

#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

bool HandPlayerVehicle(rc::GameObject& vehicle) {
  // Tested before anything is changed, so a failed hand-over leaves the current vehicle in
  // control.
  auto* controller = vehicle.GetComponent<rc::VehicleController>();
  if (!controller) {
    spdlog::error("Cannot hand the player '{}': it has no VehicleController", vehicle.name());
    return false;
  }
  // A parked vehicle gets its wheels back on a body that moves again.
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) body->isKinematic = false;
  controller->SetEnabled(true);
  rc::VehicleController::SetActivePlayerVehicle(controller);
  if (auto* manager = GameManager::Instance()) manager->player = &vehicle;
  // Has to follow the GameManager assignment, because GettingPlayerRefs reads the player from
  // there.
  if (auto* collider = vehicle.GetComponent<MissionCollider>()) collider->GettingPlayerRefs();
  ReferenceManager* refs = ReferenceManager::Instance();
  if (refs && refs->driveCamera) {
    if (auto* camera = refs->driveCamera->GetComponent<rc::DrivingCamera>()) {
      camera->SetTarget(&vehicle);
    }
  }
  return true;
}

void ParkVehicle(rc::GameObject& vehicle) {
  auto* controller = vehicle.GetComponent<rc::VehicleController>();
  if (controller) {
    controller->SetEnabled(false);
    // Only the active vehicle gives up the role; parking one that merely waits in the level leaves
    // the player's control alone.
    if (rc::VehicleController::ActivePlayerVehicle() == controller) {
      rc::VehicleController::SetActivePlayerVehicle(nullptr);
    }
  }
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) {
    // The motion is cleared before the body is held, so that it does not carry its old speed when
    // it is freed again.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->isKinematic = true;
  }
}

}  // namespace roadcrew

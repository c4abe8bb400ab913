#include "hud/drive_input_gate.h"

#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

void DriveInputGate::Describe(rc::TypeBuilder<DriveInputGate>& t) {
  t.Field("driveCanvas", &DriveInputGate::driveCanvas);
}
RC_REGISTER_COMPONENT(DriveInputGate)

void DriveInputGate::OnEnable() {
  Follow();
}

// Once the interface is gone (the scene unloads), nothing holds the inputs back.
void DriveInputGate::OnDisable() {
  rc::VehicleController::SetPlayerInputsEnabled(true);
}

void DriveInputGate::Update() {
  Follow();
}

void DriveInputGate::Follow() {
  rc::VehicleController::SetPlayerInputsEnabled(driveCanvas && driveCanvas->activeInHierarchy());
}

}  // namespace roadcrew

/*
 * Turns and tilts the water nozzle from the tool's aim input once a frame, then reads the aim
 * against the nearest burning fire. LateUpdate keeps that order, so the guide takes its base point
 * after the mount has turned. A missing input record counts as a centred stick, and clearing
 * giveInput stops both movements but not the guide.
 */
#include "vehicles/fire_truck_controller.h"

#include <algorithm>

#include "core/tool_controls.h"
#include "platform/time/clock.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/water_jet.h"

namespace roadcrew {

void FireTruckController::OnToolReady() {
  // Without controls the joystick keeps its earlier value; the nozzle still moves, as it reads
  // Inputs() instead.
  if (ToolControls* shown = Controls()) joystick = shown->joystick;
}

void FireTruckController::LateUpdate() {
  RotateNozzle();
  MoveNozzle();
  GuideTheAim();
}

// While the water runs and the nozzle's joystick shows, the aim is read against the fire
// nearest where the water lands.
void FireTruckController::GuideTheAim() {
  const bool aiming = water && water->activeInHierarchy() && Controls() && Controls()->OffersAim();
  const auto* jet = aiming ? water->GetComponent<WaterJet>() : nullptr;
  const FireSpot* fire = jet ? FireSpot::NearestBurning(jet->LandingPoint()) : nullptr;
  // EndAim runs on every frame without a target, not just on the one where the aim stops.
  if (!fire) {
    EndAim();
    return;
  }
  const glm::vec3 base = rotatingObj ? rotatingObj->transform().Position() : transform().Position();
  ShowAim({base, jet->LandingPoint(), fire->transform().Position(), fire->Doused()});
}

glm::vec2 FireTruckController::Aim() const {
  const ToolInputs* inputs = Inputs();
  return inputs ? inputs->aim : glm::vec2(0.0f);
}

void FireTruckController::RotateNozzle() {
  if (!giveInput || !rotatingObj) return;
  rotationInput = Aim().x;
  // At 30 degrees per second, a full push held for half a second turns the mount 15 degrees.
  rotatingObj->transform().Rotate(
      glm::vec3(0.0f, rotationInput * rotationSpeed * rc::Time::deltaTime(), 0.0f));
}

// The tilt steps per frame, not per second, as the nozzle has always answered the stick.
void FireTruckController::MoveNozzle() {
  if (!giveInput || !movingObj) return;
  movementInput = Aim().y;
  rc::Transform& nozzle = movingObj->transform();
  glm::vec3 angles = nozzle.LocalEulerAngles();
  // A raised nozzle at -5 may be read back as 355; unfolded, the clamp would take that for a steep
  // downward tilt and snap it to maxRotation.
  if (angles.x > 180.0f) angles.x -= 360.0f;
  angles.x = std::clamp(angles.x - movementInput * movementSpeed, minRotation, maxRotation);
  nozzle.SetLocalEulerAngles(angles);
  currentRotation = angles;
}

FireTruckWaterTrigger* FireTruckController::WaterTrigger() const {
  return firetruckWaterTrigger ? firetruckWaterTrigger->GetComponent<FireTruckWaterTrigger>()
                               : nullptr;
}

void FireTruckController::Describe(rc::TypeBuilder<FireTruckController>& t) {
  using F = FireTruckController;
  t.Field("rotatingObj", &F::rotatingObj)
      .Field("movingObj", &F::movingObj)
      .Field("water", &F::water)
      .Field("nozzleCamTarget", &F::nozzleCamTarget)
      .Field("firetruckWaterTrigger", &F::firetruckWaterTrigger)
      .Field("rotationSpeed", &F::rotationSpeed)
      .Field("movementSpeed", &F::movementSpeed)
      .Field("giveInput", &F::giveInput)
      .Field("minRotation", &F::minRotation)
      .Field("maxRotation", &F::maxRotation);
}
RC_REGISTER_COMPONENT(FireTruckController)

}  // namespace roadcrew

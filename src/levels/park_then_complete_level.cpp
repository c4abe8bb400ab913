/*
 * Sets the player's engine torque once on a timer and, on the first-checkpoint event, swaps the
 * arrows, opens the end point and shows the next objective. The two strands don't depend on each
 * other. The timer's one needs the mission context, with its player, to have come before the delay
 * ends.
 */
#include "levels/park_then_complete_level.h"

#include "core/level_control.h"
#include "missions/mission_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {
constexpr double kTorqueDelay = 3.0;
constexpr float kObjectiveDelay = 1.0f;
}  // namespace

void ParkThenCompleteLevel::OnEnable() {
  MissionCollider::OnEnteredFirstCheckpoint.Add(this, &ParkThenCompleteLevel::OnFirstCheckpoint);
}

void ParkThenCompleteLevel::OnDisable() {
  MissionCollider::OnEnteredFirstCheckpoint.Remove(this, &ParkThenCompleteLevel::OnFirstCheckpoint);
}

void ParkThenCompleteLevel::Start() {
  // Invoked by name, so the string must match the operation registered in Describe.
  Invoke("ChangePlayerTorque", kTorqueDelay);
}

void ParkThenCompleteLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void ParkThenCompleteLevel::ChangePlayerTorque() {
  MissionContext* context = context_.Get();
  // There is no second try: without a player by now, the vehicle keeps its own torque.
  if (!context || !context->player) return;
  if (auto* vehicle = context->player->GetComponent<rc::VehicleController>()) {
    vehicle->engineTorque = kParkingTorque;
  }
}

void ParkThenCompleteLevel::OnFirstCheckpoint() {
  if (arrow1) arrow1->SetActive(false);
  if (arrow2) arrow2->SetActive(true);
  if (endpoint) endpoint->SetActive(true);
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective("Now go straight to the green area!", kObjectiveDelay);
  }
}

void ParkThenCompleteLevel::Describe(rc::TypeBuilder<ParkThenCompleteLevel>& t) {
  t.Field("arrow1", &ParkThenCompleteLevel::arrow1)
      .Field("arrow2", &ParkThenCompleteLevel::arrow2)
      .Field("endpoint", &ParkThenCompleteLevel::endpoint)
      .Operation("ChangePlayerTorque", &ParkThenCompleteLevel::ChangePlayerTorque);
}
RC_REGISTER_COMPONENT(ParkThenCompleteLevel)

}  // namespace roadcrew

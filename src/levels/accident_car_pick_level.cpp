/*
 * Leads the player through picking up the damaged car by reacting to two events, which it listens
 * to while enabled. Entering the pick-up trigger shows the first objective; the truck's report
 * that the car is picked turns on the completion trigger, swaps the controls and shows the next
 * objective. The screen changes need the context handed over in OnMissionContext and are skipped
 * without it.
 */
#include "levels/accident_car_pick_level.h"

#include "core/tool_controls.h"
#include "missions/mission_collider.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {

namespace {
constexpr float kObjectiveDelay = 0.5f;
}

void AccidentCarPickLevel::OnEnable() {
  MissionCollider::OnEnteredAccidentCarPickTrigger.Add(
      this, &AccidentCarPickLevel::OnEnteredAccidentCarPickTrigger_);
  TowTruckController::OnAccidentedCarPicked.Add(this, &AccidentCarPickLevel::OnCarPicked);
}

void AccidentCarPickLevel::OnDisable() {
  // The object and handlers must match those given in OnEnable, so that a disabled level no longer
  // reacts and enabling it again does not add them twice.
  MissionCollider::OnEnteredAccidentCarPickTrigger.Remove(
      this, &AccidentCarPickLevel::OnEnteredAccidentCarPickTrigger_);
  TowTruckController::OnAccidentedCarPicked.Remove(this, &AccidentCarPickLevel::OnCarPicked);
}

void AccidentCarPickLevel::Start() {
  LevelInitialization();
}

void AccidentCarPickLevel::LevelInitialization() {
  // Kept off until OnCarPicked, so the mission cannot be completed through it before the car is on
  // the truck.
  if (missionCompleteTrigger) missionCompleteTrigger->SetActive(false);
}

void AccidentCarPickLevel::OnEnteredAccidentCarPickTrigger_() {
  if (MissionContext* context = context_.Get()) {
    context->ShowObjective("Pick up the damaged car!", kObjectiveDelay);
  }
}

void AccidentCarPickLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

// The tow rig's aiming controls go and the driving controls come back.
void AccidentCarPickLevel::OnCarPicked() {
  // Done before the context check, so the way to completion opens even when there is no context to
  // show it.
  if (missionCompleteTrigger) missionCompleteTrigger->SetActive(true);
  MissionContext* context = context_.Get();
  if (!context) return;
  if (rc::Joystick* stick = context->Joystick()) stick->gameObject().SetActive(false);
  if (ToolControls* controls = context->PlayerToolControls();
      controls && controls->pickDropButton) {
    controls->pickDropButton->SetActive(false);
  }
  if (context->driveCanvas) context->driveCanvas->SetActive(true);
  context->ShowObjective("Drive to the workshop!", kObjectiveDelay);
}

void AccidentCarPickLevel::Describe(rc::TypeBuilder<AccidentCarPickLevel>& t) {
  t.Field("missionCompleteTrigger", &AccidentCarPickLevel::missionCompleteTrigger)
      .Operation("LevelInitialization", &AccidentCarPickLevel::LevelInitialization);
}
RC_REGISTER_COMPONENT(AccidentCarPickLevel)

}  // namespace roadcrew

/*
 * Sequences the tow-truck level from two static events it listens to while enabled. The finish
 * volume is switched off at the start, entering the pick volume shows the next objective, and the
 * tow truck's report of a picked car switches the finish volume on and returns the player to the
 * driving controls.
 */
#include "levels/accident_car_pick_level.h"

#include "core/level_control.h"
#include "core/reference_manager.h"
#include "hud/gameplay_ui_controller.h"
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

// The events belong to the classes, not to this level, so each Add in OnEnable needs its Remove
// here with the same method; otherwise the handler stays registered after the level is disabled.
void AccidentCarPickLevel::OnDisable() {
  MissionCollider::OnEnteredAccidentCarPickTrigger.Remove(
      this, &AccidentCarPickLevel::OnEnteredAccidentCarPickTrigger_);
  TowTruckController::OnAccidentedCarPicked.Remove(this, &AccidentCarPickLevel::OnCarPicked);
}

void AccidentCarPickLevel::Start() {
  LevelInitialization();
}

// Kept apart from Start because Describe also registers it as an operation, which makes it
// callable by name.
void AccidentCarPickLevel::LevelInitialization() {
  if (missionCompleteTrigger) missionCompleteTrigger->SetActive(false);
}

void AccidentCarPickLevel::OnEnteredAccidentCarPickTrigger_() {
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective("Pick up the damaged car!", kObjectiveDelay);
  }
}

// Each HUD part is tested on its own, so a missing joystick or button does not keep the finish
// volume from opening.
void AccidentCarPickLevel::OnCarPicked() {
  if (missionCompleteTrigger) missionCompleteTrigger->SetActive(true);
  GameplayUIController* ui = GameplayUIController::Instance();
  if (ui && ui->joystick) ui->joystick->gameObject().SetActive(false);
  if (auto* refs = ReferenceManager::Instance(); refs && refs->pickDropBttn) {
    refs->pickDropBttn->SetActive(false);
  }
  if (ui && ui->driveCanvas) ui->driveCanvas->SetActive(true);
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective("Drive to the workshop!", kObjectiveDelay);
  }
}

void AccidentCarPickLevel::Describe(rc::TypeBuilder<AccidentCarPickLevel>& t) {
  t.Field("missionCompleteTrigger", &AccidentCarPickLevel::missionCompleteTrigger)
      .Operation("LevelInitialization", &AccidentCarPickLevel::LevelInitialization);
}
RC_REGISTER_COMPONENT(AccidentCarPickLevel)

}  // namespace roadcrew

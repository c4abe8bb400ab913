/*
 * Gathers the mission's shared references and passes itself to the components that use them. Open
 * fills in the level, cameras and HUD, hands the context to the level, then calls SetPlayer, which
 * does the same for the vehicle. The lookups return null when a link in their chain is absent.
 */
#include "core/mission_context.h"

#include <algorithm>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "core/level_control.h"
#include "core/reference_manager.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "platform/ui/slider.h"

namespace roadcrew {

Hud* MissionContext::hud() const {
  return hud_ ? rc::ComponentCast<Hud>(hud_.Get()) : nullptr;
}

// The HUD is stored as a component reference and cast back in hud(); a null pointer, or a Hud that
// is not a component, leaves it empty.
void MissionContext::SetHud(Hud* hud) {
  hud_ = dynamic_cast<rc::Component*>(hud);
}

// The level shows its objectives on the banner of the vehicle it spawned, whichever the player
// drives now.
rc::GameObject* MissionContext::ObjectiveBanner() const {
  rc::GameObject* spawned = levelControl ? levelControl->player.Get() : nullptr;
  auto* record = spawned ? spawned->GetComponent<CarComponents>() : nullptr;
  return record ? record->objectivePopup.Get() : nullptr;
}

ToolControls* MissionContext::PlayerToolControls() const {
  auto* inputs = player ? player->GetComponent<ToolInputs>() : nullptr;
  return inputs ? inputs->Controls() : nullptr;
}

rc::Joystick* MissionContext::Joystick() const {
  ToolControls* controls = PlayerToolControls();
  return controls ? controls->joystick.Get() : nullptr;
}

void MissionContext::ShowObjective(const std::string& text, float delay) const {
  if (levelControl) levelControl->ShowSecondObjective(text, delay);
}

void MissionContext::Open(LevelControl& control, rc::GameObject& vehicle) {
  levelControl = &control;
  if (ReferenceManager* refs = ReferenceManager::Instance()) {
    driveCamera = refs->driveCamera;
    cutsceneCamera = refs->cutsceneCamera;
  }
  // The scene's HUD is found once, here, for every part of the mission.
  SetHud(FindHud());
  if (Hud* found = hud()) {
    driveCanvas = found->DriveCanvas();
    toolLayer = found->ToolLayer();
  }
  // The cameras and the HUD are filled in before this because users may read them as soon as they
  // are called. `player` is set only by the next call.
  Hand(level());
  SetPlayer(vehicle);
}

// The vehicle is recorded here, in the game manager and in ToolInputs before its parts are called,
// so they already find it as the player's.
void MissionContext::SetPlayer(rc::GameObject& vehicle) {
  player = &vehicle;
  if (levelControl && levelControl->gameManager) levelControl->gameManager->player = &vehicle;
  ToolInputs::SetPlayer(vehicle.GetComponent<ToolInputs>());
  Hand(vehicle);
}

void MissionContext::Hand(rc::GameObject& root) {
  for (MissionContextUser* user : root.GetComponentsInChildren<MissionContextUser>(true)) {
    auto* component = dynamic_cast<rc::Component*>(user);
    const bool had = std::any_of(handed_.begin(), handed_.end(),
                                 [component](const auto& ref) { return ref.Get() == component; });
    if (had) continue;
    // Noted before the callback, so a nested Hand can't reach the same user twice. Returning to an
    // earlier vehicle does not call its parts again.
    handed_.emplace_back(component);
    user->OnMissionContext(*this);
  }
}

void MissionContext::Describe(rc::TypeBuilder<MissionContext>&) {}
RC_REGISTER_COMPONENT(MissionContext)

}  // namespace roadcrew

/*
 * Polls Esc and Enter each frame and turns them into an action on whatever panel is showing,
 * unless KeyboardFocus reports the keyboard as taken. Back walks a fixed list of panels and stops
 * at the first one that applies, so the order of its checks is the panels' priority. PressDefault
 * leaves the choice of button to the UI service.
 */
#include "hud/hud_keyboard.h"

#include "core/keyboard_focus.h"
#include "hud/closable_panel.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/input/input.h"
#include "platform/ui/ui_service.h"

namespace roadcrew {

namespace {

bool Shown(const rc::Ref<rc::GameObject>& go) {
  return go && go->activeInHierarchy();
}

bool CloseIfOpen(const rc::Ref<rc::GameObject>& go) {
  if (!Shown(go)) return false;
  // A panel with a ClosablePanel is closed through it, so that its own Close runs; other objects
  // are just deactivated.
  if (auto* panel = go->GetComponent<ClosablePanel>()) {
    panel->Close();
  } else {
    go->SetActive(false);
  }
  return true;
}

}  // namespace

void HudKeyboard::Update() {
  if (KeyboardFocus::Taken()) return;
  if (rc::Input::GetKeyDown(rc::Key::Escape)) Back();
  if (rc::Input::GetKeyDown(rc::Key::Enter)) PressDefault();
}

void HudKeyboard::Back() {
  GameplayUIController* ui = GameplayUIController::Instance();
  if (!ui) return;
  // Leaving the scene, covered by an overlay, or on an outcome panel: the
  // player chooses with the panel's own buttons.
  if (Shown(ui->loading) || Shown(ui->gameplayInitLoading) ||
      Shown(ui->gameplayInitLoadingSecond) || Shown(ui->fade)) {
    return;
  }
  // The || stops at the first success, so one press closes one panel: with both up, the exit panel
  // goes and the privacy panel waits for the next Esc.
  if (CloseIfOpen(exitPanel) || CloseIfOpen(privacyPolicyPanel)) return;
  if (Shown(ui->pauseSettingsPanel)) {
    ui->OnSettingsSaveResumeClicked();
    return;
  }
  if (Shown(ui->missionCompletePanel) || Shown(ui->missionFailPanel)) return;
  if (Shown(ui->mainMenuPanel)) {
    if (exitPanel) {
      if (auto* panel = exitPanel->GetComponent<ClosablePanel>()) panel->Open();
    }
    return;
  }
  if (Shown(ui->driveCanvas)) ui->OnPauseClicked();
}

bool HudKeyboard::PressDefault() {
  rc::UiService* service = rc::UiService::Current();
  return service && service->PressDefaultButton();
}

void HudKeyboard::Describe(rc::TypeBuilder<HudKeyboard>& t) {
  t.Field("exitPanel", &HudKeyboard::exitPanel)
      .Field("privacyPolicyPanel", &HudKeyboard::privacyPolicyPanel)
      .Operation("Back", &HudKeyboard::Back);
}
RC_REGISTER_COMPONENT(HudKeyboard)

}  // namespace roadcrew

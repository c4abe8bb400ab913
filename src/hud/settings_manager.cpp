/*
 * Keeps the stored preferences, the running game and the settings page in step. On Start the
 * stored values are applied, the page is drawn from them and the buttons are wired; after that a
 * click handler writes its preference, applies it and redraws its part of the page. The page's
 * drawing methods read Prefs and not a passed value, so a preference must be stored before its
 * redraw.
 */
#include "hud/settings_manager.h"

#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "hud/quality_choice.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/mobile_controls.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

using rc::SetActive;

using S = StaticVariables;
using rc::Prefs;

namespace {
constexpr int kEngineSoundDelayMs = 2000;

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

}  // namespace

void SettingsManager::Start() {
  InitAllSettings();
  InitSettingsUI();
  AddListenersOnAllButtons();
}

void SettingsManager::InitAllSettings() {
  // Runs as a sequence because its last step waits for the vehicle; Start goes on to the page and
  // the buttons without waiting for it to finish.
  RunAsync(InitAllSettingsRoutine());
}

rc::Sequence SettingsManager::InitAllSettingsRoutine() {
  if (applyQuality) applyQuality(Prefs::GetInt(S::graphicsSettings));
  const int mode = Prefs::GetInt(S::driveSettings);
  // SetControlMode uses the number as an array position, so a stored value outside 1 to 3 is
  // skipped here and the control mode stays as it was.
  if (mode >= 1 && mode <= 3) SetControlMode(mode);
  SoundManager* sound = SoundManager::Instance();
  // The argument means "mute", the reverse of the stored state: a stored 1 passes false, any other
  // value passes true.
  if (sound) sound->MuteUnMuteMusic(Prefs::GetInt(S::musicState) != 1);
  const bool effectsOn = Prefs::GetInt(S::sfxState) == 1;
  if (sound) sound->MuteUnMuteVolume(!effectsOn);
  // The engine sound is switched once the level has spawned the vehicle.
  co_await rc::Delay(kEngineSoundDelayMs);
  // Looked up after the wait, so that a vehicle spawned in the meantime is found; with none there,
  // nothing is switched.
  if (DriveCustomizations_H* drive = DriveCustomizations_H::Instance()) {
    if (effectsOn) {
      drive->TurnOnDriveAudio();
    } else {
      drive->TurnOffDriveAudio();
    }
  }
}

void SettingsManager::InitSettingsUI() {
  QualityUI();
  ControllerUI();
  SoundUI();
}

void SettingsManager::AddListenersOnAllButtons() {
  auto wire = [this](const rc::Ref<rc::Button>& button, void (SettingsManager::*handler)()) {
    // A button left unset is skipped. The handler is captured by value because wire's parameters
    // are gone by the time a click arrives.
    if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  wire(lowBttn, &SettingsManager::OnQualityLowClicked);
  wire(medBttn, &SettingsManager::OnQualityMediumClicked);
  wire(hiBttn, &SettingsManager::OnQualityHighClicked);
  wire(musicBttn, &SettingsManager::OnMusicClicked);
  wire(sfxBttn, &SettingsManager::OnSfxClicked);
  wire(arrowBttn, &SettingsManager::OnArrowsClicked);
  wire(wheelBttn, &SettingsManager::OnWheelClicked);
  wire(gyroBttn, &SettingsManager::OnGyroClicked);
}

void SettingsManager::Highlight(int chosen,
                                std::initializer_list<std::pair<int, rc::Button*>> buttons) {
  // A value that belongs to none of the buttons leaves their sprites untouched. For example, a
  // stored control mode of 0 matches none of 1, 2 and 3, so no button is marked and none is
  // unmarked.
  const bool known = std::any_of(buttons.begin(), buttons.end(),
                                 [chosen](const auto& b) { return b.first == chosen; });
  if (!known) return;
  for (const auto& [value, button] : buttons) {
    if (!button) continue;
    if (auto* image = button->GetComponent<rc::UiImage>()) {
      // The whole group is redrawn, so the button chosen before loses its mark in the same pass.
      image->SetSprite(value == chosen ? controllerButtonSelectedBG : controllerButtonUnSelectedBG);
    }
  }
}

void SettingsManager::QualityUI() {
  // The numbers are the stored quality levels and must match those the click handlers pass to
  // SetQuality: 0 low, 1 medium, 2 high.
  Highlight(Prefs::GetInt(S::graphicsSettings),
            {{0, lowBttn.Get()}, {1, medBttn.Get()}, {2, hiBttn.Get()}});
}

void SettingsManager::ControllerUI() {
  // These numbers must agree with the click handlers below and with the order of kModes in
  // SetControlMode.
  Highlight(Prefs::GetInt(S::driveSettings),
            {{1, arrowBttn.Get()}, {2, wheelBttn.Get()}, {3, gyroBttn.Get()}});
}

void SettingsManager::SoundUI() {
  // Just a stored 1 counts as on, the same test that InitAllSettingsRoutine and the click handlers
  // use.
  SetActive(sfxCheckboxTick, Prefs::GetInt(S::sfxState) == 1);
  SetActive(musicCheckboxTick, Prefs::GetInt(S::musicState) == 1);
}

void SettingsManager::SetQuality(int level) {
  Click();
  Prefs::SetInt(S::graphicsSettings, level);
  // Marks the quality as chosen by the player: a running QualityChoice trial drops itself at its
  // next Update, and later starts do not measure again. Without it the trial could overwrite this
  // level.
  Prefs::SetInt(QualityChoice::kChosenKey, 1);
  if (applyQuality) applyQuality(Prefs::GetInt(S::graphicsSettings));
  QualityUI();
}

void SettingsManager::OnQualityLowClicked() {
  SetQuality(0);
}
void SettingsManager::OnQualityMediumClicked() {
  SetQuality(1);
}
void SettingsManager::OnQualityHighClicked() {
  SetQuality(2);
}

void SettingsManager::OnMusicClicked() {
  Click();
  // The old state is kept because the preference is overwritten before the sound manager is told.
  // With music on, `was` is 1, so 0 is stored and the music is muted.
  const int was = Prefs::GetInt(S::musicState);
  Prefs::SetInt(S::musicState, was == 1 ? 0 : 1);
  if (SoundManager* sound = SoundManager::Instance()) sound->MuteUnMuteMusic(was == 1);
  SetActive(musicCheckboxTick, Prefs::GetInt(S::musicState) == 1);
}

void SettingsManager::OnSfxClicked() {
  Click();
  SoundManager* sound = SoundManager::Instance();
  DriveCustomizations_H* drive = DriveCustomizations_H::Instance();
  // Effects come from two places, the sound manager and the vehicle's drive audio, and both must
  // follow the switch. Either may be absent; the preference is stored all the same.
  if (Prefs::GetInt(S::sfxState) == 1) {
    Prefs::SetInt(S::sfxState, 0);
    if (sound) sound->MuteUnMuteVolume(true);
    if (drive) drive->TurnOffDriveAudio();
  } else {
    Prefs::SetInt(S::sfxState, 1);
    if (sound) sound->MuteUnMuteVolume(false);
    if (drive) drive->TurnOnDriveAudio();
  }
  SetActive(sfxCheckboxTick, Prefs::GetInt(S::sfxState) == 1);
}

void SettingsManager::SetControlMode(int mode) {
  static constexpr rc::MobileControlMode kModes[] = {rc::MobileControlMode::TouchButtons,
                                                     rc::MobileControlMode::SteeringWheel,
                                                     rc::MobileControlMode::Tilt};
  // `mode` must be 1 to 3: 1 picks the touch buttons at position 0, 2 the steering wheel, 3 tilt.
  rc::MobileControls::SetMode(kModes[mode - 1]);
}

void SettingsManager::OnArrowsClicked() {
  Click();
  Prefs::SetInt(S::driveSettings, 1);
  SetControlMode(1);
  ControllerUI();
}

void SettingsManager::OnWheelClicked() {
  Click();
  Prefs::SetInt(S::driveSettings, 2);
  SetControlMode(2);
  ControllerUI();
}

void SettingsManager::OnGyroClicked() {
  Click();
  Prefs::SetInt(S::driveSettings, 3);
  SetControlMode(3);
  ControllerUI();
}

void SettingsManager::Describe(rc::TypeBuilder<SettingsManager>& t) {
  using M = SettingsManager;
  t.Field("pauseRelatedBttns", &M::pauseRelatedBttns)
      .Field("settingsRelatedBttns", &M::settingsRelatedBttns)
      .Field("controllerButtonSelectedBG", &M::controllerButtonSelectedBG)
      .Field("controllerButtonUnSelectedBG", &M::controllerButtonUnSelectedBG)
      .Field("musicCheckboxTick", &M::musicCheckboxTick)
      .Field("sfxCheckboxTick", &M::sfxCheckboxTick)
      .Field("lowBttn", &M::lowBttn)
      .Field("medBttn", &M::medBttn)
      .Field("hiBttn", &M::hiBttn)
      .Field("musicBttn", &M::musicBttn)
      .Field("sfxBttn", &M::sfxBttn)
      .Field("wheelBttn", &M::wheelBttn)
      .Field("arrowBttn", &M::arrowBttn)
      .Field("gyroBttn", &M::gyroBttn)
      .Operation("OnQualityLowClicked", &M::OnQualityLowClicked)
      .Operation("OnQualityMediumClicked", &M::OnQualityMediumClicked)
      .Operation("OnQualityHighClicked", &M::OnQualityHighClicked)
      .Operation("OnMusicClicked", &M::OnMusicClicked)
      .Operation("OnSfxClicked", &M::OnSfxClicked)
      .Operation("OnArrowsClicked", &M::OnArrowsClicked)
      .Operation("OnWheelClicked", &M::OnWheelClicked)
      .Operation("OnGyroClicked", &M::OnGyroClicked);
}
RC_REGISTER_COMPONENT(SettingsManager)

}  // namespace roadcrew

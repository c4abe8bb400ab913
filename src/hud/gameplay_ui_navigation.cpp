// GameplayUIController: its start, pause and settings, Play, Next, Replay,
// Home, exit, the links and the testing buttons.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <string>

#include "analytics/ab_test_controller.h"
#include "core/game_manager.h"
#include "core/level_control.h"
#include "core/level_progress.h"
#include "core/reference_manager.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "economy/fuel_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/settings_manager.h"
#include "missions/mission_collider.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

using rc::SetActive;

using S = StaticVariables;

namespace {

constexpr double kCarComponentsDelay = 3.0;
constexpr double kReloadDelaySeconds = 1.0;
constexpr float kPlayObjectiveDelay = 0.5f;

/// Percent-encodes everything but unreserved characters, so an identifier
/// can only ever be one query value of the address.
std::string PercentEncode(const std::string& text) {
  std::string out;
  // Read as unsigned, so a byte above 127 stays in the range 128 to 255 and prints as two hex
  // digits.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the closing null: a space becomes %20.
      char buffer[4];
      std::snprintf(buffer, sizeof(buffer), "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

/// The fuel feature is switched on and the tank is empty: no mission may start.
bool TankEmpty() {
  // With the feature off the stored quantity is not even read, so an empty tank holds nobody back.
  return ABTestController::useFuel != 0 && rc::Prefs::GetInt(S::fuelQuantity) <= 0;
}

// Null when there is no manager, no level or no LevelControl on the level, so callers have to
// check.
LevelControl* CurrentLevelControl() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->level ? manager->level->GetComponent<LevelControl>() : nullptr;
}

}  // namespace

// Paired with OnDisable: mission results reach this controller only while it is enabled, and each
// Add needs its matching Remove.
void GameplayUIController::OnEnable() {
  MissionCollider::OnMissionCompleted.Add(this, &GameplayUIController::MissionCompleted);
  MissionCollider::OnMissionFailed.Add(this, &GameplayUIController::MissionFailed);
}

void GameplayUIController::OnDisable() {
  MissionCollider::OnMissionCompleted.Remove(this, &GameplayUIController::MissionCompleted);
  MissionCollider::OnMissionFailed.Remove(this, &GameplayUIController::MissionFailed);
}

void GameplayUIController::Start() {
  AddListenersOnPauseNSettingButton();
  // Called through its name as text, so a rename of the method has to be carried over into this
  // string.
  Invoke("GetCarComponents", kCarComponentsDelay);
  UpdateCoins();
  ShowPrivacyPolicy();
}

void GameplayUIController::Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

void GameplayUIController::PlayGameplayTrack() {
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayMusic(sound->RandomGameplayTrack());
}

// Start calls this. A second call would add a second pair of listeners, and one click would then
// run its handler twice.
void GameplayUIController::AddListenersOnPauseNSettingButton() {
  if (pauseButton) pauseButton->onClick.AddListener([this] { OnPauseClicked(); });
  if (settingsButton) settingsButton->onClick.AddListener([this] { OnSettingsClicked(); });
}

void GameplayUIController::ShowPrivacyPolicy() {
  if (rc::Prefs::GetInt(S::privacyPolicyShown) != 0) return;
  SetActive(privacyPolicyPanel, true);
  // Stored as soon as the panel is shown, not when the player closes it, so the next start skips
  // it either way.
  rc::Prefs::SetInt(S::privacyPolicyShown, 1);
}

void GameplayUIController::OnPauseClicked() {
  rc::AudioListener::SetPause(true);
  Click();
  if (auto* drive = DriveCustomizations_H::Instance()) drive->AllDriveInputsZero();
  SetActive(pauseSettingsPanel, true);
  // Pause and settings share one panel; OnPauseClicked and OnSettingsClicked show opposite groups
  // of its buttons, and each sets both groups because the other may have been used last.
  if (SettingsManager* settings = SettingsManager::Instance()) {
    SetActive(settings->pauseRelatedBttns, true);
    SetActive(settings->settingsRelatedBttns, false);
  }
  rc::Time::SetTimeScale(0.0f);
}

// Stops time as the pause does, but leaves the audio listener and the driving inputs alone.
void GameplayUIController::OnSettingsClicked() {
  Click();
  SetActive(pauseSettingsPanel, true);
  if (SettingsManager* settings = SettingsManager::Instance()) {
    SetActive(settings->pauseRelatedBttns, false);
    SetActive(settings->settingsRelatedBttns, true);
  }
  rc::Time::SetTimeScale(0.0f);
}

// Closes the panel for both ways of opening it. Lifting the audio pause is needed after
// OnPauseClicked and changes nothing after OnSettingsClicked. The music does not carry on where it
// was: a gameplay track is picked anew.
void GameplayUIController::OnSettingsSaveResumeClicked() {
  rc::AudioListener::SetPause(false);
  Click();
  PlayGameplayTrack();
  rc::Time::SetTimeScale(1.0f);
  SetActive(pauseSettingsPanel, false);
}

void GameplayUIController::OnMenuPlayClicked() {
  // Checked before anything changes, so a refused Play leaves the menu up and time as it was, and
  // only offers the fuel panel.
  if (TankEmpty()) {
    FuelController* fuel = FuelController::Instance();
    if (fuel && fuel->fillFuelPanel) fuel->fillFuelPanel->SetActive(true);
    return;
  }
  Click();
  PlayGameplayTrack();
  rc::Time::SetTimeScale(1.0f);
  SetActive(mainMenuPanel, false);
  SetActive(driveCanvas, true);
  LevelControl* level = CurrentLevelControl();
  if (level) {
    level->ShowInitObjective(kPlayObjectiveDelay);
    SetActive(level->menuCamera, false);
  }
  if (ReferenceManager* refs = ReferenceManager::Instance()) SetActive(refs->driveCamera, true);
  LerpDriveCamera();
  LevelRun::Current().StartDriving();
  // Raised last, so listeners find the driving canvas shown, time running and the run already
  // started.
  OnPlayClicked.Raise();
}

void GameplayUIController::OnNextClicked() {
  // With no fuel there is no next mission to load, so the player is sent Home instead.
  if (TankEmpty()) {
    OnNextClicked_.Raise();
    OnHomeClicked();
    return;
  }
  Click();
  StartCoroutine(LoadAsynchronously("Gameplay"));
}

void GameplayUIController::OnReplayClicked() {
  rc::AudioListener::SetPause(false);
  Click();
  // The run is restarted before the load begins, and no fuel check is made here, unlike Next and
  // the replay after a completed level.
  LevelRun::Current().Restart();
  StartCoroutine(LoadAsynchronously("Gameplay"));
}

void GameplayUIController::OnLevelCompleteReplayClicked() {
  if (TankEmpty()) {
    OnNextClicked_.Raise();
    OnHomeClicked();
    return;
  }
  rc::AudioListener::SetPause(false);
  Click();
  GameManager* manager = GameManager::Instance();
  const int last = manager ? manager->PlayableLevels() : 1;
  // Steps the stored count back by one so the reload works from the lower number: 5 becomes 4. A
  // count of 1 gives 0, which wraps round to the last playable level, for example 10 of 10;
  // without a manager that is 1.
  int unlocked = rc::Prefs::GetInt(S::numOfUnlockedLevels) - 1;
  if (unlocked == 0) unlocked = last;
  rc::Prefs::SetInt(S::numOfUnlockedLevels, unlocked);
  StartCoroutine(LoadAsynchronously("Gameplay"));
}

// In the level-selection flow Home goes back to the level selection: the gameplay scene has
// no menu of its own there, and reloading it would only start the next level.
void GameplayUIController::OnHomeClicked() {
  rc::AudioListener::SetPause(false);
  rc::Prefs::SetInt(S::comingFromSpash, 1);
  const bool levelSelection = rc::Prefs::GetInt(S::directGameplay) == 0;
  StartCoroutine(LoadAsynchronously(levelSelection ? "MainMenu" : "Gameplay"));
}

void GameplayUIController::OnExitYesClicked() {
  Click();
  rc::Device::Current().Quit();
}

void GameplayUIController::OnPrivacyPolicyClicked() {
  Click();
  rc::Device::Current().OpenUrl(privacyPolicyUrl);
}

void GameplayUIController::OnRateUsClicked() {
  Click();
  // Only the identifier is encoded; the page address goes in as written, since encoding it would
  // break its own slashes and question mark.
  rc::Device::Current().OpenUrl(storePageUrl +
                                PercentEncode(rc::Device::Current().ApplicationId()));
}

// Takes the name by value because the coroutine goes on after the caller's temporary string is
// gone; a reference would dangle at the load after the wait.
rc::Sequence GameplayUIController::LoadAsynchronously(std::string sceneName) {
  // Home and Replay can be clicked while the pause holds time at zero, so time is set running
  // again before the wait and the load.
  rc::Time::SetTimeScale(1.0f);
  SetActive(loading, true);
  co_await rc::Seconds(kReloadDelaySeconds);
  rc::LoadSceneAsync(sceneName);
}

// Counts from this object's own levelNum and overwrites the stored count with it: from 1, a click
// shows "2 +" and stores 2.
void GameplayUIController::OnClickedIncementLevel_Testing() {
  ++levelNum;
  if (levelNumText) levelNumText->SetText(std::to_string(levelNum) + " +");
  rc::Prefs::SetInt(S::numOfUnlockedLevels, levelNum);
}

void GameplayUIController::OnClickReload_Testing() {
  // Loads by index at once, without the overlay and the one-second wait of LoadAsynchronously.
  rc::LoadScene(0);
}

}  // namespace roadcrew

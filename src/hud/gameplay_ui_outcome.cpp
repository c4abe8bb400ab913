// GameplayUIController: mission completion and failure.

#include <spdlog/spdlog.h>

#include <string>

#include "ads/ads_manager.h"
#include "analytics/firebasecall.h"
#include "analytics/game_analytics.h"
#include "core/game_manager.h"
#include "core/level_control.h"
#include "core/level_progress.h"
#include "core/reference_manager.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

using rc::SetActive;

using S = StaticVariables;

namespace {

// Turns the end of a mission into stored progress, analytics events and a timed run of screens.
// MissionCompleted does the bookkeeping in one go, then hands over to a chain of sequences, each
// starting the next: celebration, complete panel, coin count. MissionFailed starts a shorter chain
// that ends at the fail panel. Both chains silence the vehicle and clear the driving canvas and
// objective banners before their first wait. The level number sent to analytics comes from the
// stored unlock count, so on completion it has to be read before UnlockLevel moves that count on.
void ReportProgression(GAProgressionStatus status, const char* firebasePrefix, int n) {
  GameAnalytics::NewProgressionEvent(status, "Level" + std::to_string(n));
  if (firebasecall* firebase = firebasecall::Instance()) {
    firebase->Event(firebasePrefix + std::to_string(n));
  }
}

void FreezePlayerVehicle() {
  if (auto* drive = DriveCustomizations_H::Instance()) {
    drive->TurnOffDriveAudio();
    drive->AllDriveInputsZero();
  }
}

// The outcome panels take the screen: no objective banner stays up behind their titles.
void HideObjectives(const rc::Ref<rc::GameObject>& generic) {
  rc::SetActive(generic, false);
  GameManager* manager = GameManager::Instance();
  rc::GameObject* player = manager ? manager->player.Get() : nullptr;
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  // The player's vehicle carries a banner of its own, apart from the generic panel, so both have
  // to be hidden.
  if (record) rc::SetActive(record->objectivePopup, false);
}

}  // namespace

// Caches the player's record for MissionCompleted and MissionFailed, which silence its audio
// source through it. Without a manager or a player the cache becomes null and they skip that step,
// so this has to run once the player is set, and again if the player changes.
void GameplayUIController::GetCarComponents() {
  GameManager* manager = GameManager::Instance();
  rc::GameObject* player = manager ? manager->player.Get() : nullptr;
  playeCarComponents = player ? player->GetComponent<CarComponents>() : nullptr;
}

// The progress is written and synced before analytics hears of the completion, so an event
// that says a level was completed never outlives a store that has forgotten it.
void GameplayUIController::MissionCompleted() {
  // Taken before UnlockLevel: finishing with 5 stored reports CompleteLevel_5, although the store
  // already holds 6 by then.
  const int completed = rc::Prefs::GetInt(S::numOfUnlockedLevels);
  UnlockLevel();
  RecordLevelResult();
  rc::Prefs::SyncSoon();
  ReportProgression(GAProgressionStatus::Complete, "CompleteLevel_", completed);
  if (playeCarComponents && playeCarComponents->specificAudioSource) {
    playeCarComponents->specificAudioSource->SetActive(false);
  }
  StartCoroutine(MissionCompletionSequence());
  OnMissionComplete.Raise();
}

void GameplayUIController::UnlockLevel() {
  rc::PrefsBatch together;  // the two level keys reach the disk together or not at all
  GameManager* manager = GameManager::Instance();
  const int last = manager ? manager->PlayableLevels() : 1;
  const int unlocked = rc::Prefs::GetInt(S::numOfUnlockedLevels);
  // Past the last playable level the count wraps to 1. With 10 levels, 9 becomes 10 and 10 becomes
  // 1; the current level below follows the same rule. Without a manager, last is 1.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, unlocked < last ? unlocked + 1 : 1);
  const int current = rc::Prefs::GetInt(S::currentLevelPrefs);
  rc::Prefs::SetInt(S::currentLevelPrefs, current >= last ? 1 : current + 1);
}

// The stars of this run, the best kept per level, and the furthest level the campaign has
// reached, which the level grid unlocks by even after the level keys wrap to 1.
void GameplayUIController::RecordLevelResult() {
  LevelRun& run = LevelRun::Current();
  GameManager* manager = GameManager::Instance();
  const int last = manager ? manager->PlayableLevels() : 1;
  const rc::GameObject* level = manager ? manager->level.Get() : nullptr;
  const LevelControl* control = level ? level->GetComponent<LevelControl>() : nullptr;
  // A level without a LevelControl is rated against a par of 0.
  const float par = control ? control->parTime : 0.0f;
  const double seconds = rc::Time::time() - run.startTime;
  run.lastStars = LevelProgress::StarsFor(seconds, par, run.Clean());
  spdlog::info(
      "Level {} ({}) completed in {:.1f} s (par {:.0f} s), {} knock-overs, {} set-backs{}: "
      "{} stars",
      run.level, run.name, seconds, par, run.knocks, run.setBacks,
      run.restarted ? ", restarted" : "", run.lastStars);
  rc::PrefsBatch together;
  // A run without a name has no key to keep its best stars under. Its stars still stay in the run,
  // and its completion is still noted below.
  if (!run.name.empty()) LevelProgress::RecordStars(run.name, run.lastStars);
  run.campaignJustCompleted = LevelProgress::NoteCompletion(run.level, last);
}

// The waits add up: 1 s of quiet, 1 s of celebration, then 1.5 s of menu music, so the complete
// panel is started about 3.5 s after the mission ends.
rc::Sequence GameplayUIController::MissionCompletionSequence() {
  FreezePlayerVehicle();
  SetActive(driveCanvas, false);
  HideObjectives(objectivePanelGeneric);
  co_await rc::RealSeconds(1.0);

  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->PlayEffectSound(sound->levelCompleteAudio);
  SetActive(particlesCanvas, true);
  if (confettiParticles) {
    // Taken out of its parent first, so that hiding the former parent no longer hides the
    // confetti.
    confettiParticles->transform().SetParent(nullptr, true);
    confettiParticles->SetActive(true);
  }
  if (textImage && !textSprites.empty()) {
    if (auto* image = textImage->GetComponent<rc::UiImage>()) {
      // The upper bound is exclusive: three sprites give a pick of 0, 1 or 2. The emptiness test
      // above keeps the range from being empty.
      const int pick = rc::Random::Range(0, static_cast<int>(textSprites.size()));
      image->SetSprite(textSprites[static_cast<size_t>(pick)]);
      image->SetNativeSize();
    }
  }
  SetActive(missionCompleteTextSticker, true);
  co_await rc::RealSeconds(1.0);

  if (sound) sound->PlayMusic(sound->menuMusic);
  co_await rc::RealSeconds(1.5);
  StartCoroutine(ShowMissionCompletePanel());
}

rc::Sequence GameplayUIController::ShowMissionCompletePanel() {
  SetActive(missionCompletePanel, true);
  co_await rc::RealSeconds(0.5);
  // ScoreIncrease draws and credits the level's reward, so the coins depend on this chain getting
  // here.
  StartCoroutine(ScoreIncrease());
}

void GameplayUIController::MissionFailed() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->HideBanner();
  if (playeCarComponents && playeCarComponents->specificAudioSource) {
    playeCarComponents->specificAudioSource->SetActive(false);
  }
  StartCoroutine(MissionFailedSequence());
  // Only the analytics event is held to one per controller; the sequence, the sync and
  // OnMissionFailed run on every call. The unlock count does not move on a failure, so it can be
  // read here directly.
  if (!failureReported) {
    ReportProgression(GAProgressionStatus::Fail, "FailLevel_",
                      rc::Prefs::GetInt(S::numOfUnlockedLevels));
    failureReported = true;
  }
  rc::Prefs::SyncSoon();
  OnMissionFailed.Raise();
}

rc::Sequence GameplayUIController::MissionFailedSequence() {
  if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->driveCamera) {
    if (auto* camera = refs->driveCamera->GetComponent<rc::DrivingCamera>()) {
      // Without a target the camera no longer has the vehicle to follow while the failure plays
      // out.
      camera->SetTarget(nullptr);
    }
  }
  FreezePlayerVehicle();
  SetActive(driveCanvas, false);
  HideObjectives(objectivePanelGeneric);
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->PlayEffectSound(sound->levelFailedAudio);
  co_await rc::Seconds(2.0);

  if (sound) sound->PlayMusic(sound->menuMusic);
  StartCoroutine(ShowMissionFailedPanel());
  co_await rc::NextFrame();
}

rc::Sequence GameplayUIController::ShowMissionFailedPanel() {
  SetActive(particlesCanvas, true);
  SetActive(missionFailPanel, true);
  co_await rc::NextFrame();
}

}  // namespace roadcrew

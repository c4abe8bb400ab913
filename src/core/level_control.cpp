/*
 * Spawns the level's vehicle and runs the start-up that depends on it. Start calls
 * SpawnPlayerVehicle, which sets `player`, then gives the vehicle the controls and the camera,
 * raises onPlayerInstantiated, opens the mission context and schedules the reverse start and the
 * menu camera. The objective methods work later through the CarComponents record on that same
 * vehicle, and do nothing when the vehicle or its record is absent.
 */
#include "core/level_control.h"

#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/mission_context.h"
#include "core/reference_manager.h"
#include "core/static_variables.h"
#include "platform/scene/template.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/look_at_constraint.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {
constexpr double kReverseViewDelay = 1.0;
constexpr double kLookAtDelay = 2.0;
constexpr float kMenuOrbitAngle = -35.0f;  ///< degrees
constexpr int kMenuCameraDelayMs = 500;
}  // namespace

void LevelControl::Awake() {
  gameManager = GameManager::Instance();
}

void LevelControl::Start() {
  SpawnPlayerVehicle();
  // The counter is static and outlives this object, so without the reset a new level would go on
  // from the count the last one left.
  checkpointCounter = 1;
}

// Also registered as an operation, so it looks the game manager up again instead of relying on
// Awake. Without a manager or a spawn point it returns and `player` stays as it was.
void LevelControl::SpawnPlayerVehicle() {
  if (!gameManager) gameManager = GameManager::Instance();
  if (!gameManager || !playerSpawnPoint) return;
  const rc::TemplateRef& vehicle = gameManager->VehicleTemplate(levelStartingVehicle);
  const rc::Transform& spawn = playerSpawnPoint->transform();
  player = rc::Instantiate(vehicle, spawn.Position(), spawn.Rotation());
  // Leaving here matters: TakeTheWheel and OpenMission below use `player` without checking it.
  if (!player) {
    spdlog::error("Level '{}' could not spawn its starting vehicle (kind {})", name(),
                  static_cast<int>(levelStartingVehicle));
    return;
  }
  // The vehicle takes the controls before the event is raised, and the mission context opens after
  // it, so a listener can't count on the context yet.
  TakeTheWheel();
  onPlayerInstantiated.Raise();
  OpenMission();
  // Both calls go by name, and the strings match the operations registered in Describe; rename
  // them together.
  Invoke("ReverseCameraView", kReverseViewDelay);
  Invoke("LookAtFunction", kLookAtDelay);
}

// The spawned vehicle is the one the player's keys and on-screen controls drive,
// and the one the driving camera follows.
void LevelControl::TakeTheWheel() {
  rc::VehicleController::SetActivePlayerVehicle(player->GetComponent<rc::VehicleController>());
  ReferenceManager* refs = ReferenceManager::Instance();
  if (!refs || !refs->driveCamera) return;
  if (auto* camera = refs->driveCamera->GetComponent<rc::DrivingCamera>()) {
    camera->SetTarget(player.Get());
  }
}

// The level's scripts, the tools standing in it and the spawned vehicle's parts
// get the mission context now that the vehicle exists.
void LevelControl::OpenMission() {
  // A context already on the level root is reused, so opening again does not add a second one.
  auto* context = GetComponent<MissionContext>();
  if (!context) context = gameObject().AddComponent<MissionContext>();
  context->Open(*this, *player);
}

// Both outcomes write reverseLevel because it is static: a level with a normal start has to clear
// the true that a reverse level left behind.
void LevelControl::ReverseCameraView() {
  if (startInReverse == StartInReverse::No) {
    reverseLevel = false;
    return;
  }
  reverseLevel = true;
  if (player) {
    if (auto* vehicle = player->GetComponent<rc::VehicleController>()) vehicle->direction = 0;
  }
}

void LevelControl::LookAtFunction() {
  RunAsync(LookAtRoutine());
}

// Shows the menu camera only while comingFromSpash is 1, then clears it. PrefsManager writes 1 at
// boot, so the first level to get here shows the menu camera and stores 0; the next one reads 0
// and keeps the driving camera. A level set to GiveLookAtTarget::No leaves before the clearing,
// and the key keeps its value.
rc::Sequence LevelControl::LookAtRoutine() {
  if (giveLookAtTarget == GiveLookAtTarget::No) co_return;
  if (rc::Prefs::GetInt(StaticVariables::comingFromSpash) == 1) {
    ReferenceManager* refs = ReferenceManager::Instance();
    rc::Ref<rc::GameObject> driveCamera = refs ? refs->driveCamera : nullptr;
    if (driveCamera) {
      if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) {
        camera->orbitAngle = kMenuOrbitAngle;
      }
    }
    co_await rc::Delay(kMenuCameraDelayMs);
    // The driving camera stays on for the 500 ms after its angle was set, and goes off just before
    // the menu camera comes on.
    if (driveCamera) driveCamera->SetActive(false);
    if (menuCamera) {
      menuCamera->SetActive(true);
      auto* lookAt = menuCamera->GetComponent<rc::LookAtConstraint>();
      if (lookAt && player) lookAt->AddSource(player->transform(), 1.0f);
    }
  }
  rc::Prefs::SetInt(StaticVariables::comingFromSpash, 0);
}

void LevelControl::SetObjectiveText(const std::string& text) {
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  if (!record || !record->objectiveText) return;
  if (auto* widget = record->objectiveText->GetComponent<rc::Text>()) widget->SetText(text);
}

void LevelControl::ShowInitObjective(float delay) {
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  if (!record) return;
  SetObjectiveText(objectiveText);
  StartCoroutine(TurnOnOffObjAfterTime(record->objectivePopup, true, delay));
}

// Hides the banner, changes the text, then shows the banner again after `delayTime` seconds. Both
// switches run through the same coroutine, the first with a delay of 0.
void LevelControl::ShowSecondObjective(const std::string& text, float delayTime) {
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  if (!record) return;
  StartCoroutine(TurnOnOffObjAfterTime(record->objectivePopup, false, 0.0f));
  SetObjectiveText(text);
  StartCoroutine(TurnOnOffObjAfterTime(record->objectivePopup, true, delayTime));
}

// `go` is passed by value so that the coroutine keeps its own copy across the wait; a reference to
// the caller's argument could dangle by then.
rc::Sequence LevelControl::TurnOnOffObjAfterTime(rc::Ref<rc::GameObject> go, bool state,
                                                 float delayTime) {
  co_await rc::Seconds(delayTime);
  if (go) go->SetActive(state);
}

void LevelControl::Describe(rc::TypeBuilder<LevelControl>& t) {
  using L = LevelControl;
  // `player` and `gameManager` are left out because the code fills them at run time.
  t.Field("levelStartingVehicle", &L::levelStartingVehicle)
      .Field("startInReverse", &L::startInReverse)
      .Field("giveLookAtTarget", &L::giveLookAtTarget)
      .Field("playerSpawnPoint", &L::playerSpawnPoint)
      .Field("objectiveText", &L::objectiveText)
      .Field("parTime", &L::parTime)
      .Field("menuCamera", &L::menuCamera)
      .Operation("SpawnPlayerVehicle", &L::SpawnPlayerVehicle)
      .Operation("ReverseCameraView", &L::ReverseCameraView)
      .Operation("LookAtFunction", &L::LookAtFunction);
}
RC_REGISTER_COMPONENT(LevelControl)

}  // namespace roadcrew

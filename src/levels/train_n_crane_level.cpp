/*
 * Runs the level as a chain of coroutines started by static events: the play click shows the
 * train's view, the train stop starts TrainStopped, and the crane spot starts CraneWork. Each
 * stage switches off the previous camera, controls and vehicle, passes the player's input on, and
 * moves the pause button to the new controls. The mission context has to arrive first, as
 * StartLevel waits for it and takes the player and the drive canvas from it. MoveCamera runs
 * beside the stages and blends the cut-scene camera toward a marker.
 */
#include "levels/train_n_crane_level.h"

#include "core/car_components.h"
#include "core/hud.h"
#include "core/static_variables.h"
#include "levels/train_components.h"
#include "levels/train_manager.h"
#include "levels/train_stop_trigger.h"
#include "missions/mission_collider.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/ui/selectable.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/rig_math.h"

namespace roadcrew {

namespace {
// The waits add up within a stage: TrainStopped takes 1000 + 1000 + 500 ms, about 2.5 s, until the
// driving camera is on, and CraneWork takes 500 + 1000 + 3000 ms, about 4.5 s, until the crane
// starts work.
constexpr int kTakePlayerMs = 2000;
constexpr int kHandOverMs = 1000;
constexpr int kDriveCanvasMs = 1000;
constexpr int kDriveCameraMs = 500;
constexpr int kFadeMs = 500;
constexpr int kSetPlatformMs = 1000;
constexpr int kPlatformSetMs = 3000;
constexpr double kCraneViewWait = 1.0;  // scaled s before the move to the crane's view
constexpr int kObjectiveShowMs = 500;
constexpr int kObjectiveHideMs = 5000;

void ShowBanner(const rc::Ref<rc::GameObject>& vehicle, bool shown) {
  auto* record = vehicle ? vehicle->GetComponent<CarComponents>() : nullptr;
  if (record && record->objectivePopup) record->objectivePopup->SetActive(shown);
}
}  // namespace

void TrainNCraneLevel::OnEnable() {
  HudEvents::OnPlayClicked.Add(this, &TrainNCraneLevel::LevelStarted);
  TrainStopTrigger::OnEnteredTrainStop.Add(this, &TrainNCraneLevel::OnTrainStopped);
  MissionCollider::OnEnteredCraneCarPickTrigger.Add(this, &TrainNCraneLevel::StartCraneWork);
  MobileCraneController::OnCargoCarPicked.Add(this, &TrainNCraneLevel::OnCargoCarPicked);
}

// Mirrors OnEnable entry by entry; the events are static and can outlive this object, so a handler
// added there needs its removal here.
void TrainNCraneLevel::OnDisable() {
  HudEvents::OnPlayClicked.Remove(this, &TrainNCraneLevel::LevelStarted);
  TrainStopTrigger::OnEnteredTrainStop.Remove(this, &TrainNCraneLevel::OnTrainStopped);
  MissionCollider::OnEnteredCraneCarPickTrigger.Remove(this, &TrainNCraneLevel::StartCraneWork);
  MobileCraneController::OnCargoCarPicked.Remove(this, &TrainNCraneLevel::OnCargoCarPicked);
}

// An empty text shows nothing, which is how the crane and drop objectives behave until they are
// given a text.
void TrainNCraneLevel::ShowObjective(const std::string& text) {
  Hud* hud = context_ ? context_->hud() : nullptr;
  if (hud && !text.empty()) hud->ShowGenericObjective(text, kObjectiveShowMs, kObjectiveHideMs);
}

void TrainNCraneLevel::OnCargoCarPicked() {
  ShowObjective(dropObjective);
}

void TrainNCraneLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
  // The scene's cut-scene camera, unless the level brings its own.
  if (!cutsceneCamera) cutsceneCamera = context.cutsceneCamera;
  driveCamera = context.driveCamera;
}

void TrainNCraneLevel::Start() {
  StartCoroutine(StartLevel());
}

TrainManager* TrainNCraneLevel::Train() const {
  return train ? train->GetComponent<TrainManager>() : nullptr;
}

MobileCraneController* TrainNCraneLevel::Crane() const {
  return mobileCraneStatic ? mobileCraneStatic->GetComponent<MobileCraneController>() : nullptr;
}

// Writes Speed alone and leaves the slider's target as it is, so the manager's next LateUpdate
// already eases the new value toward that target, which the stop trigger has set to 0.
void TrainNCraneLevel::SetTrainSpeed(float speed) {
  if (TrainManager* manager = Train()) manager->Speed = speed;
}

// There is one pause button for the whole level: it sits under the train's controls first, then
// under the drive canvas, then under the crane's controls. A missing HUD, button or new parent
// leaves it where it is.
void TrainNCraneLevel::MovePauseButton(rc::GameObject* under) {
  Hud* hud = context_ ? context_->hud() : nullptr;
  rc::Button* pause = hud ? hud->PauseButton() : nullptr;
  if (!pause || !under) return;
  pause->transform().SetParent(&under->transform(), false);
  pause->transform().SetLocalScale(glm::vec3(1.0f));
}

rc::Sequence TrainNCraneLevel::StartLevel() {
  // The context comes with the spawned vehicle, and the train's controls with it.
  while (!context_) co_await rc::NextFrame();
  if (TrainManager* manager = Train(); manager && manager->Controls()) {
    trainControlCanvas = &manager->Controls()->gameObject();
  }
  MovePauseButton(trainControlCanvas.Get());
  rc::SetActive(trainCamera, false);
  rc::SetActive(driveCamera, false);
  co_await rc::Delay(kTakePlayerMs);
  // The context is held by reference and may have gone during the two-second wait, so it is
  // checked again before the player is taken from it.
  if (!context_) co_return;
  player = context_->player;
  rc::SetActive(player, false);
  driveCanvas = context_->driveCanvas;
  // Despite its name, playerAnimator holds the loading crane's animator, not one of the player's
  // vehicle; CraneWork plays the platform animation on it.
  if (mobileCraneStatic) playerAnimator = mobileCraneStatic->GetComponent<rc::Animator>();
  // A non-zero preference ends the sequence here, and the train's view then opens through
  // LevelStarted when Play is clicked.
  if (rc::Prefs::GetInt(StaticVariables::comingFromSpash) != 0) co_return;
  // Played straight in (after Next or Replay) no Play comes to show the objective.
  ShowTrainView();
  ShowObjective(trainObjective);
}

void TrainNCraneLevel::ShowTrainView() {
  rc::SetActive(trainControlCanvas, true);
  rc::SetActive(driveCanvas, false);
  rc::SetActive(menuCam, false);
  rc::SetActive(trainCamera, true);
  // The keys and pads drive the train now.
  if (train) ToolInputs::SetPlayer(train->GetComponentInParent<ToolInputs>());
}

void TrainNCraneLevel::LevelStarted() {
  if (driveCamera) {
    if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) {
      camera->orbitAngle = kTrainViewOrbit;
    }
  }
  rc::SetActive(driveCamera, false);
  // Play can be clicked before StartLevel's two-second wait is over, when driveCanvas is still
  // empty, so it is fetched here to be hidden in time.
  if (!driveCanvas && context_) driveCanvas = context_->driveCanvas;
  rc::SetActive(driveCanvas, false);
  ShowTrainView();
  ShowObjective(trainObjective);
}

void TrainNCraneLevel::OnTrainStopped() {
  StartCoroutine(TrainStopped());
}

void TrainNCraneLevel::StartCraneWork() {
  StartCoroutine(CraneWork());
}

// Hands control from the train to the crane truck. The player's vehicle is activated before it is
// given the input, and the camera move of about one second runs while this sequence waits for the
// drive canvas.
rc::Sequence TrainNCraneLevel::TrainStopped() {
  rc::SetActive(carsPickPoint, true);
  co_await rc::Delay(kHandOverMs);
  rc::SetActive(player, true);
  ShowBanner(player, false);
  rc::SetActive(trainCamera, false);
  // The crane truck takes the keys and pads back from the train.
  if (player && context_) context_->SetPlayer(*player);
  // The cut-scene camera starts from the train camera's pose, so the picture does not jump when
  // one replaces the other.
  if (cutsceneCamera && trainCamera) {
    const rc::Transform& from = trainCamera->transform();
    cutsceneCamera->transform().SetPositionAndRotation(from.Position(), from.Rotation());
    cutsceneCamera->SetActive(true);
    StartCoroutine(MoveCamera(craneCamPos, 0.0));
  }
  co_await rc::Delay(kDriveCanvasMs);
  rc::SetActive(driveCanvas, true);
  co_await rc::Delay(kDriveCameraMs);
  rc::SetActive(cutsceneCamera, false);
  if (driveCamera) {
    if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) camera->Snap();
  }
  rc::SetActive(driveCamera, true);
  ShowBanner(player, true);
  // This looks up the active player vehicle rather than using `player`, so it has to come after
  // the handover above; both axles get the same spring force.
  if (rc::VehicleController* vehicle = rc::VehicleController::ActivePlayerVehicle()) {
    vehicle->SetSuspensionSpringForce(rc::Axle::Front, kCraneTruckSpring);
    vehicle->SetSuspensionSpringForce(rc::Axle::Rear, kCraneTruckSpring);
  }
  // The brake clip was started on this same audio source just before the stop event, so stopping
  // the source only now gives the clip about 2.5 s to sound.
  if (train) {
    if (auto* sound = train->GetComponent<TrainComponents>(); sound && sound->audioSource) {
      sound->audioSource->Stop();
    }
  }
  MovePauseButton(driveCanvas.Get());
}

// Swaps the driven truck for the loading crane half a second into the fade. The driving camera's
// pose is copied to the cut-scene camera before the switch, so the view carries on from the same
// place.
rc::Sequence TrainNCraneLevel::CraneWork() {
  Hud* hud = context_ ? context_->hud() : nullptr;
  if (hud) hud->FadeInFadeOut();
  co_await rc::Delay(kFadeMs);
  rc::SetActive(player, false);
  rc::SetActive(driveCanvas, false);
  rc::SetActive(craneSpot, false);
  if (cutsceneCamera && driveCamera) {
    const rc::Transform& from = driveCamera->transform();
    cutsceneCamera->transform().SetPositionAndRotation(from.Position(), from.Rotation());
  }
  rc::SetActive(driveCamera, false);
  rc::SetActive(cutsceneCamera, true);
  if (mobileCraneStatic && mobileCraneStaticPos) {
    const rc::Transform& spot = mobileCraneStaticPos->transform();
    rc::Transform& crane = mobileCraneStatic->transform();
    crane.SetPositionAndRotation(spot.Position(), spot.Rotation());
    // The marker gives the position on the ground plane and the rotation, but its height is
    // replaced by kCraneHeight, so moving the marker up or down has no effect.
    glm::vec3 placed = crane.Position();
    placed.y = kCraneHeight;
    crane.SetPosition(placed);
    mobileCraneStatic->SetActive(true);
  }
  // The crane's controls take the keys and pads, and the pause button goes with them, as
  // the driving controls it sat on are hidden now.
  if (mobileCraneStatic) ToolInputs::SetPlayer(mobileCraneStatic->GetComponent<ToolInputs>());
  if (MobileCraneController* crane = Crane(); crane && crane->Controls()) {
    MovePauseButton(&crane->Controls()->gameObject());
  }
  // Runs alongside the waits below: the camera holds for one second and then moves for another, so
  // it sets off at about the time the platform animation starts.
  StartCoroutine(MoveCamera(cutsceneCamPos, kCraneViewWait));
  co_await rc::Delay(kSetPlatformMs);
  if (playerAnimator) playerAnimator->Play("CraneSetPlatform");
  co_await rc::Delay(kPlatformSetMs);
  if (MobileCraneController* crane = Crane()) crane->StartWork();
  ShowObjective(craneObjective);
}

// The start pose is read before the wait, so the blend begins from where the camera stood at the
// call. The move lasts one second, which lets `elapsed` serve as the blend fraction too: at 0.25 s
// the camera is a quarter of the way. Camera and marker are checked again every frame, because
// either may be destroyed between frames, and the marker's pose is read afresh, so a moving marker
// is followed.
rc::Sequence TrainNCraneLevel::MoveCamera(rc::Ref<rc::GameObject> marker, double wait) {
  if (!cutsceneCamera || !marker) co_return;
  rc::Ref<rc::GameObject> camera = cutsceneCamera;
  const glm::vec3 fromPosition = camera->transform().Position();
  const glm::quat fromRotation = camera->transform().Rotation();
  if (wait > 0.0) co_await rc::Seconds(wait);
  for (float elapsed = 0.0f; elapsed < 1.0f; elapsed += rc::Time::deltaTime()) {
    if (!camera || !marker) co_return;
    const rc::Transform& to = marker->transform();
    camera->transform().SetPositionAndRotation(Lerp(fromPosition, to.Position(), elapsed),
                                               Nlerp(fromRotation, to.Rotation(), elapsed));
    co_await rc::EndOfFrame();
  }
}

// trainControlCanvas, player, driveCamera, driveCanvas and playerAnimator are left out, as the
// level fills them itself while running.
void TrainNCraneLevel::Describe(rc::TypeBuilder<TrainNCraneLevel>& t) {
  using L = TrainNCraneLevel;
  t.Field("trainCamera", &L::trainCamera)
      .Field("mobileCraneStatic", &L::mobileCraneStatic)
      .Field("cutsceneCamera", &L::cutsceneCamera)
      .Field("carsPickPoint", &L::carsPickPoint)
      .Field("trainTrailer", &L::trainTrailer)
      .Field("train", &L::train)
      .Field("menuCam", &L::menuCam)
      .Field("carDropTrigger", &L::carDropTrigger)
      .Field("cutsceneCamPos", &L::cutsceneCamPos)
      .Field("craneCamPos", &L::craneCamPos)
      .Field("mobileCraneStaticPos", &L::mobileCraneStaticPos)
      .Field("cutsceneCamPosCarDrop", &L::cutsceneCamPosCarDrop)
      .Field("finalCutsceneCamPos", &L::finalCutsceneCamPos)
      .Field("craneSpot", &L::craneSpot)
      .Field("trainObjective", &L::trainObjective)
      .Field("craneObjective", &L::craneObjective)
      .Field("dropObjective", &L::dropObjective)
      .Operation("LevelStarted", &L::LevelStarted)
      .Operation("OnTrainStopped", &L::OnTrainStopped)
      .Operation("StartCraneWork", &L::StartCraneWork);
}
RC_REGISTER_COMPONENT(TrainNCraneLevel)

}  // namespace roadcrew

/*
 * Leads the player from the first vehicle to a tow truck and back again, driven by checkpoint and
 * tow truck events. The first checkpoint starts a camera glide and hands over the tow truck;
 * picking the car up calls DropCar_ on its rig, and the dropped event starts the way back to the
 * first vehicle and the parking checkpoint. The camera, canvas and player references are copied
 * from the mission context, which must have arrived before GettingInitRefs can do anything.
 */
#include "levels/truck_tow_drop_truck_level.h"

#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "core/level_control.h"
#include "levels/camera_glide.h"
#include "levels/vehicle_handover.h"
#include "missions/mission_collider.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {

namespace {
constexpr double kInitRefsDelay = 4.0;
constexpr float kObjectiveDelay = 1.0f;
// These are positions in `checkpoints` counted from 0, so the parking checkpoint is the fourth
// entry, and reordering the list in the level's data changes which object is activated.
constexpr size_t kTowCheckpoint = 1;
constexpr size_t kParkingCheckpoint = 3;

TowTruckController* RigOf(const rc::Ref<rc::GameObject>& truck) {
  return truck ? truck->GetComponentInChildren<TowTruckController>(true) : nullptr;
}
}  // namespace

void Truck_Tow_Drop_Truck_Level::OnEnable() {
  MissionCollider::OnEnteredFirstCheckpoint.Add(this,
                                                &Truck_Tow_Drop_Truck_Level::OnFirstCheckpoint);
  MissionCollider::OnEnteredAccidentCarPickTrigger.Add(
      this, &Truck_Tow_Drop_Truck_Level::OnSecondCheckpoint);
  TowTruckController::OnAccidentedCarPicked.Add(this, &Truck_Tow_Drop_Truck_Level::OnCarPicked);
  TowTruckController::OnAccidentedCarDropped.Add(this, &Truck_Tow_Drop_Truck_Level::OnCarDroppped);
}

// Has to match OnEnable pair by pair, since the static events would otherwise keep calling a level
// that is disabled.
void Truck_Tow_Drop_Truck_Level::OnDisable() {
  MissionCollider::OnEnteredFirstCheckpoint.Remove(this,
                                                   &Truck_Tow_Drop_Truck_Level::OnFirstCheckpoint);
  MissionCollider::OnEnteredAccidentCarPickTrigger.Remove(
      this, &Truck_Tow_Drop_Truck_Level::OnSecondCheckpoint);
  TowTruckController::OnAccidentedCarPicked.Remove(this, &Truck_Tow_Drop_Truck_Level::OnCarPicked);
  TowTruckController::OnAccidentedCarDropped.Remove(this,
                                                    &Truck_Tow_Drop_Truck_Level::OnCarDroppped);
}

void Truck_Tow_Drop_Truck_Level::Start() {
  // The method is named by a string, so renaming it means changing this text and the Operation
  // entry in Describe as well.
  Invoke("GettingInitRefs", kInitRefsDelay);
}

void Truck_Tow_Drop_Truck_Level::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

// Without a context this leaves every reference as it was. OnFirstCheckpoint takes an empty
// `player` as the sign that the references have not been read yet.
void Truck_Tow_Drop_Truck_Level::GettingInitRefs() {
  MissionContext* context = context_.Get();
  if (!context) return;
  driveCanvas = context->driveCanvas;
  driveCamera = context->driveCamera;
  // The scene's cut-scene camera, unless the level brings its own.
  if (!cutsceneCam) cutsceneCam = context->cutsceneCamera;
  player = context->player;
}

void Truck_Tow_Drop_Truck_Level::OnFirstCheckpoint() {
  // Reached within the first seconds, the references are read now rather than
  // leaving the sequence without cameras or the vehicle to hand back.
  if (!player) GettingInitRefs();
  StartCoroutine(FirstCheckpoint());
}

// Only the shared counter moves on here; the tow itself continues when the rig reports the car as
// picked.
void Truck_Tow_Drop_Truck_Level::OnSecondCheckpoint() {
  ++LevelControl::checkpointCounter;
}

void Truck_Tow_Drop_Truck_Level::OnCarPicked() {
  StartTowTruckDrop();
}

void Truck_Tow_Drop_Truck_Level::OnCarDroppped() {
  StartCoroutine(AfterCarDropped());
}

// Offered as an operation and not subscribed to an event in OnEnable. It ends in the same drop as
// OnCarPicked but hides the driving controls first.
void Truck_Tow_Drop_Truck_Level::OnThirdCheckpoint() {
  if (driveCanvas) driveCanvas->SetActive(false);
  StartTowTruckDrop();
}

void Truck_Tow_Drop_Truck_Level::StartTowTruckDrop() {
  if (TowTruckController* rig = RigOf(towtruck)) rig->DropCar_();
}

// An index past the end or an empty slot is skipped without a message, so a list of three entries
// would never show the parking checkpoint.
void Truck_Tow_Drop_Truck_Level::ActivateCheckpoint(size_t index) {
  if (index < checkpoints.size() && checkpoints[index]) checkpoints[index]->SetActive(true);
}

// The fixed waits make 2.5 s of real time, with the camera glide on top. The driving controls are
// hidden for the whole stretch, so they come back only once the tow truck has been handed over.
rc::Sequence Truck_Tow_Drop_Truck_Level::FirstCheckpoint() {
  if (player) {
    auto* record = player->GetComponent<CarComponents>();
    if (record && record->pathCurve) record->pathCurve->SetActive(false);
  }
  if (driveCanvas) driveCanvas->SetActive(false);
  co_await rc::RealSeconds(1.0);
  co_await GlideCamera(driveCamera, cutsceneCam, cutsceneCamPos1);
  co_await rc::RealSeconds(0.5);
  if (towtruck && context_) {
    // The rig is switched on before the handover, so the tow truck's own controller is already
    // enabled when the player receives it.
    if (TowTruckController* rig = RigOf(towtruck)) rig->SetEnabled(true);
    HandPlayerVehicle(*context_, *towtruck);
  }
  co_await rc::RealSeconds(1.0);
  if (driveCamera) driveCamera->SetActive(true);
  if (cutsceneCam) cutsceneCam->SetActive(false);
  if (driveCanvas) driveCanvas->SetActive(true);
  if (context_) context_->ShowObjective("Clear the road!", kObjectiveDelay);
  ActivateCheckpoint(kTowCheckpoint);
}

// Undoes the handover in reverse: the rig goes off, the tow truck is parked, and only then does
// the first vehicle return to the player. `player` still means that vehicle, because
// FirstCheckpoint hands over the tow truck without storing it there.
rc::Sequence Truck_Tow_Drop_Truck_Level::AfterCarDropped() {
  co_await rc::RealSeconds(1.0);
  co_await GlideCamera(driveCamera, cutsceneCam, cutsceneCamPos2);
  co_await rc::RealSeconds(0.5);
  if (towtruck) {
    if (TowTruckController* rig = RigOf(towtruck)) rig->SetEnabled(false);
    ParkVehicle(*towtruck);
  }
  if (player && context_) HandPlayerVehicle(*context_, *player);
  // No wait separates switching this camera off from switching the driving camera on, so both
  // changes fall in the same step of the sequence.
  if (cutsceneCam) cutsceneCam->SetActive(false);
  if (driveCamera) {
    if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) camera->Snap();
    driveCamera->SetActive(true);
  }
  if (driveCanvas) driveCanvas->SetActive(true);
  if (context_) context_->ShowObjective("Park truck in the green area!", kObjectiveDelay);
  ActivateCheckpoint(kParkingCheckpoint);
  if (finalArrows) finalArrows->SetActive(true);
}

// driveCanvas, driveCamera and player are not listed, since GettingInitRefs fills them from the
// context; cutsceneCam is listed because a level may bring its own.
void Truck_Tow_Drop_Truck_Level::Describe(rc::TypeBuilder<Truck_Tow_Drop_Truck_Level>& t) {
  using L = Truck_Tow_Drop_Truck_Level;
  t.Field("towtruck", &L::towtruck)
      .Field("cutsceneCam", &L::cutsceneCam)
      .Field("finalArrows", &L::finalArrows)
      .Field("cutsceneCamPos1", &L::cutsceneCamPos1)
      .Field("cutsceneCamPos2", &L::cutsceneCamPos2)
      .Field("checkpoints", &L::checkpoints)
      .Operation("GettingInitRefs", &L::GettingInitRefs)
      .Operation("OnThirdCheckpoint", &L::OnThirdCheckpoint);
}
RC_REGISTER_COMPONENT(Truck_Tow_Drop_Truck_Level)

}  // namespace roadcrew

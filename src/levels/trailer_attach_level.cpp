/*
 * Runs the coupling of a truck to its trailer as a chain of timed steps. The trigger event
 * switches cameras and holds the truck, a delayed call starts the slide coroutine, the end of the
 * slide swaps the trailers and sets up the truck, and a last delayed call restores the driving
 * view. The steps share the player and the mission context, which may arrive after Start and are
 * therefore fetched again when needed.
 */
#include "levels/trailer_attach_level.h"

#include <algorithm>

#include "core/car_components.h"
#include "core/level_control.h"
#include "core/reference_manager.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/hold_still.h"
#include "vehicles/trailer_hitch.h"

namespace roadcrew {

namespace {
// Null both for an unset vehicle and for one without the component, so callers need a single
// check.
CarComponents* RecordOf(const rc::Ref<rc::GameObject>& vehicle) {
  return vehicle ? vehicle->GetComponent<CarComponents>() : nullptr;
}

// An unset marker leaves the object where it stands.
void PlaceAt(rc::GameObject& object, const rc::Ref<rc::GameObject>& marker) {
  if (!marker) return;
  object.transform().SetPositionAndRotation(marker->transform().Position(),
                                            marker->transform().Rotation());
}
}  // namespace

void TrailerAttachLevel::OnEnable() {
  // The event is static and outlives this component, so OnDisable has to remove the same handler
  // that is added here.
  MissionCollider::OnEnteredAttachTrailerTrigger.Add(
      this, &TrailerAttachLevel::OnEnteredAttachTrailerTrigger_);
}

void TrailerAttachLevel::OnDisable() {
  MissionCollider::OnEnteredAttachTrailerTrigger.Remove(
      this, &TrailerAttachLevel::OnEnteredAttachTrailerTrigger_);
}

void TrailerAttachLevel::Start() {
  LevelInitialization();
}

void TrailerAttachLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
  player = context.player;
  // Without a CarComponents record, driveContainer keeps whatever it held before.
  if (CarComponents* record = RecordOf(player)) driveContainer = record->container;
}

void TrailerAttachLevel::LevelInitialization() {
  // The context may have been handed over before it had a player; reading it again picks up one
  // set since then.
  if (!player && context_) OnMissionContext(*context_);
  rc::SetActive(missionCompleteTrigger, false);
  if (containerNonDrive) containerNonDrive->transform().SetParent(nullptr, true);
}

// The tanker is read from the truck's record on each call, the container from the reference cached
// in OnMissionContext. Without a record the result is null for either type.
rc::GameObject* TrailerAttachLevel::DriveTrailer() const {
  CarComponents* record = RecordOf(player);
  if (!record) return nullptr;
  return trailerType == TrailerType::oilTanker ? record->oiltanker.Get() : driveContainer.Get();
}

rc::GameObject* TrailerAttachLevel::PathCurve() const {
  CarComponents* record = RecordOf(player);
  return record ? record->pathCurve.Get() : nullptr;
}

rc::GameObject* TrailerAttachLevel::StarsExplosion() const {
  ReferenceManager* refs = ReferenceManager::Instance();
  return refs ? refs->starsExplosion.Get() : nullptr;
}

void TrailerAttachLevel::OnEnteredAttachTrailerTrigger_() {
  if (!player && context_) OnMissionContext(*context_);
  if (!player) return;
  // The path curve stays hidden through the whole cut-scene; AfterTrailerAttached shows it again.
  if (rc::GameObject* curve = PathCurve()) curve->SetActive(false);
  MissionContext* context = context_.Get();
  if (context) rc::SetActive(context->driveCamera, false);
  if (context && context->cutsceneCamera) {
    PlaceAt(*context->cutsceneCamera, cutsceneCamPos);
    context->cutsceneCamera->SetActive(true);
  }
  // Held where the cut-scene puts it, whatever keys the player still holds, until coupled.
  HoldStill(*player);
  PlaceAt(*player, truckPosForTrailerAttachment);
  Invoke("AttachTrailer", kAttachDelay);
}

void TrailerAttachLevel::AttachTrailer() {
  // Switched on as the slide begins, ahead of the check below, so a missing slide marker does not
  // keep the finish hidden.
  rc::SetActive(missionCompleteTrigger, true);
  if (!player || !trailerLerpPos) return;
  StartCoroutine(
      LerpTrailerToAttachmentPoint(player, trailerLerpPos->transform().Position(), kSlideSeconds));
}

// Moves the object in a straight line by elapsed time, one step per frame, and leaves its rotation
// alone. With seconds at 1, an elapsed time of 0.25 puts it a quarter of the way. A duration of 0
// skips the loop and goes straight to the end point.
rc::Sequence TrailerAttachLevel::LerpTrailerToAttachmentPoint(rc::Ref<rc::GameObject> objectToMove,
                                                              glm::vec3 end, float seconds) {
  if (!objectToMove) co_return;
  const glm::vec3 start = objectToMove->transform().Position();
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    // Checked again after every wait, because the object may be destroyed between frames; the
    // slide then ends without coupling.
    if (!objectToMove) co_return;
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    objectToMove->transform().SetPosition(start + (end - start) * t);
    elapsed += rc::Time::deltaTime();
    co_await rc::EndOfFrame();
  }
  if (!objectToMove) co_return;
  // The last step in the loop has t below 1, so the exact end point is set here before Coupled
  // builds on it.
  objectToMove->transform().SetPosition(end);
  Coupled();
}

void TrailerAttachLevel::Coupled() {
  // Standing where the slide ended, not rolling on at the speed it was slid with.
  LetDriveOn(*player);
  if (auto* body = player->GetComponent<rc::Rigidbody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  // The parked trailer goes before the truck's own appears in the same call, so the two are not
  // left standing in one place.
  rc::SetActive(containerNonDrive, false);
  rc::GameObject* trailer = DriveTrailer();
  if (trailer) trailer->SetActive(true);
  ChangeDriveCamConfig();
  // The truck's own engine is sized for driving alone; coupled, it takes the torque its
  // trailer asks for (a fixed small figure would leave it unable to pull the load away).
  auto* vehicle = player->GetComponent<rc::VehicleController>();
  auto* hitch = trailer ? trailer->GetComponent<TrailerHitch>() : nullptr;
  // Torque changes only when the truck has a controller and the shown trailer has a hitch;
  // otherwise the engine keeps its own value.
  if (vehicle && hitch) vehicle->engineTorque = hitch->towingTorque;
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective(afterAttachObjective, kObjectiveDelay);
  }
  if (rc::GameObject* stars = StarsExplosion()) stars->SetActive(true);
  rc::Transform& truck = player->transform();
  // The offset goes through the truck's transform, so on a slope it lifts along the truck's own up
  // axis. A level, unscaled truck at height 2.0 ends at 2.1.
  truck.SetPosition(truck.TransformPoint(glm::vec3(0.0f, kRaiseAfterCoupling, 0.0f)));
  Invoke("AfterTrailerAttached", kAfterAttachDelay);
}

// The chase camera framed for a truck with a trailer, looking from behind again: the truck
// was backed up to the trailer in a level that starts in reverse, and drives forward now.
void TrailerAttachLevel::ChangeDriveCamConfig() {
  if (!player) return;
  if (auto* chase = player->GetComponent<rc::ChaseView>()) {
    chase->distance = kCameraDistance;
    chase->height = kCameraHeight;
    chase->angle = kCameraAngle;
  }
  if (auto* vehicle = player->GetComponent<rc::VehicleController>()) {
    vehicle->direction = LevelControl::reverseLevel ? 0 : 1;
  }
  MissionContext* context = context_.Get();
  if (!context || !context->driveCamera) return;
  if (auto* camera = context->driveCamera->GetComponent<rc::DrivingCamera>()) {
    // The drive camera is still switched off at this point in the coupling, so it already has its
    // target when AfterTrailerAttached turns it on.
    camera->SetTarget(player.Get());
  }
}

// Undoes what the trigger handler and Coupled switched for the cut-scene. Without a context only
// the cameras are skipped; the stars, curve and arrows still change.
void TrailerAttachLevel::AfterTrailerAttached() {
  MissionContext* context = context_.Get();
  if (context) {
    rc::SetActive(context->driveCamera, true);
    rc::SetActive(context->cutsceneCamera, false);
  }
  if (rc::GameObject* stars = StarsExplosion()) stars->SetActive(false);
  if (rc::GameObject* curve = PathCurve()) curve->SetActive(true);
  rc::SetActive(arrow1, false);
  rc::SetActive(arrow2, true);
}

// The two operation names are the strings passed to Invoke above, so renaming a step means
// changing both places.
void TrailerAttachLevel::Describe(rc::TypeBuilder<TrailerAttachLevel>& t) {
  using L = TrailerAttachLevel;
  t.Field("trailerType", &L::trailerType)
      .Field("missionCompleteTrigger", &L::missionCompleteTrigger)
      .Field("attachTrailerTrigger", &L::attachTrailerTrigger)
      .Field("truckPosForTrailerAttachment", &L::truckPosForTrailerAttachment)
      .Field("trailerLerpPos", &L::trailerLerpPos)
      .Field("cutsceneCamPos", &L::cutsceneCamPos)
      .Field("containerNonDrive", &L::containerNonDrive)
      .Field("arrow1", &L::arrow1)
      .Field("arrow2", &L::arrow2)
      .Field("afterAttachObjective", &L::afterAttachObjective)
      .Field("player", &L::player)
      .Field("driveContainer", &L::driveContainer)
      .Operation("AttachTrailer", &L::AttachTrailer)
      .Operation("AfterTrailerAttached", &L::AfterTrailerAttached);
}
RC_REGISTER_COMPONENT(TrailerAttachLevel)

}  // namespace roadcrew

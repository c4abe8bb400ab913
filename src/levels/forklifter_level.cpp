/*
 * Drives the forklift level from static events: the pick opens the drop area, entering it brakes
 * and then holds the forklift and arms the drop, and the drop completes the mission through the
 * HUD. The tool and the level share the static boxDrop flag, which turns true only in ArmDrop and
 * is cleared by the start sequence. MarkDropReached, ArmDrop and Forklift are separate so that a
 * derived level can reuse them in its own order.
 */
#include "levels/forklifter_level.h"

#include "core/car_components.h"
#include "core/hud.h"
#include "core/level_control.h"
#include "core/static_variables.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/forklifter_buttons.h"
#include "vehicles/forklifter_controller.h"
#include "vehicles/hold_still.h"
#include "vehicles/lifter_arm.h"

namespace roadcrew {

namespace {
constexpr int kStartMs = 3000;
constexpr int kHoldStillMs = 500;
constexpr float kObjectiveDelay = 1.0f;
const glm::vec4 kDropGreen{0.2f, 0.85f, 0.3f, 1.0f};

rc::Rigidbody* BodyOf(const rc::Ref<rc::GameObject>& vehicle) {
  return vehicle ? vehicle->GetComponent<rc::Rigidbody>() : nullptr;
}
}  // namespace

void ForklifterLevel::OnEnable() {
  ForklifterController::onPropPicked.Add(this, &ForklifterLevel::OnBoxPicked);
  HudEvents::OnPlayClicked.Add(this, &ForklifterLevel::CameraOrbit);
  // This handler and OnBoxDropped are virtual, and a call through a member pointer still reaches
  // the override, so a derived level changes them without subscribing again.
  MissionCollider::OnEnteredFirstCheckpoint.Add(this, &ForklifterLevel::OnEnteredCheckpoint_);
  ForklifterController::onPropDropped.Add(this, &ForklifterLevel::OnBoxDropped);
  HudEvents::OnMissionComplete.Add(this, &ForklifterLevel::OnLevelComplete);
}

void ForklifterLevel::OnDisable() {
  ForklifterController::onPropPicked.Remove(this, &ForklifterLevel::OnBoxPicked);
  HudEvents::OnPlayClicked.Remove(this, &ForklifterLevel::CameraOrbit);
  MissionCollider::OnEnteredFirstCheckpoint.Remove(this, &ForklifterLevel::OnEnteredCheckpoint_);
  ForklifterController::onPropDropped.Remove(this, &ForklifterLevel::OnBoxDropped);
  HudEvents::OnMissionComplete.Remove(this, &ForklifterLevel::OnLevelComplete);
}

void ForklifterLevel::Start() {
  StartCoroutine(StartSequence());
}

void ForklifterLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

rc::Sequence ForklifterLevel::StartSequence() {
  co_await rc::Delay(kStartMs);
  SetOrbit();
  if (context_) player = context_->player;
  boxDrop = false;
}

// Does nothing without a context or driving camera, so it can be called both from the start
// sequence and from Play.
void ForklifterLevel::SetOrbit() {
  MissionContext* context = context_.Get();
  if (!context || !context->driveCamera) return;
  if (auto* camera = context->driveCamera->GetComponent<rc::DrivingCamera>()) {
    camera->orbitAngle = kOrbitAngle;
  }
}

// The HUD swings the camera back behind the vehicle after Play; the forklift is watched from
// its side, where the box on the forks shows.
void ForklifterLevel::CameraOrbit() {
  MissionContext* context = context_.Get();
  // Stopped before the angle is set; a sequence still running would swing the camera away again.
  if (Hud* hud = context ? context->hud() : nullptr) hud->StopTimedSequences();
  SetOrbit();
}

// Searches anew on each call. Until the start sequence has set `player`, the context's vehicle is
// used; once `player` names a vehicle without a forklift controller the result is null, so callers
// have to test it.
ForklifterController* ForklifterLevel::Forklift() const {
  MissionContext* context = context_.Get();
  rc::GameObject* vehicle = player ? player.Get() : (context ? context->player.Get() : nullptr);
  return vehicle ? vehicle->GetComponentInChildren<ForklifterController>(true) : nullptr;
}

void ForklifterLevel::OnBoxPicked() {
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective("Now drop the box in green area!", kObjectiveDelay);
  }
  MissionContext* context = context_.Get();
  if (context && context->player) LetDriveOn(*context->player);
  if (!checkpoints.empty()) rc::SetActive(checkpoints[0], true);
}

void ForklifterLevel::OnEnteredCheckpoint_() {
  StartCoroutine(DropAreaReached());
}

// The marker to colour is the first child of the controller's sprite object, and without one the
// colour step is skipped. The raised drag slows the forklift during the pause before ArmDrop holds
// it.
void ForklifterLevel::MarkDropReached() {
  ForklifterController* forklift = Forklift();
  if (forklift && forklift->sprite && forklift->sprite->transform().ChildCount() > 0) {
    rc::GameObject& marker = forklift->sprite->transform().GetChild(0)->gameObject();
    if (auto* renderer = marker.GetComponent<rc::MeshRenderer>()) renderer->SetColor(kDropGreen);
  }
  MissionContext* context = context_.Get();
  if (!context || !context->player) return;
  auto* record = context->player->GetComponent<CarComponents>();
  if (rc::Rigidbody* body = BodyOf(context->player); body && record) {
    body->drag = record->stoppingDrag;
  }
}

void ForklifterLevel::ArmDrop() {
  MissionContext* context = context_.Get();
  if (context && context->player) HoldStill(*context->player);
  ForklifterController* forklift = Forklift();
  // An unset preference reads as 0, meaning the hint was not shown yet; the 1 written below keeps
  // it from showing in later levels.
  if (rc::Prefs::GetInt(StaticVariables::lifterDownHandShown) == 0) {
    if (forklift && forklift->forklifterButtons) {
      rc::SetActive(forklift->forklifterButtons->downHand, true);
    }
    rc::Prefs::SetInt(StaticVariables::lifterDownHandShown, 1);
  }
  // Set last, after the forklift has been told to hold still, so lowering the forks does not count
  // as a drop while it is still braking.
  boxDrop = true;
}

rc::Sequence ForklifterLevel::DropAreaReached() {
  MarkDropReached();
  co_await rc::Delay(kHoldStillMs);
  ArmDrop();
}

// The box stays where the forks set it down.
void ForklifterLevel::OnBoxDropped() {
  if (ForklifterController* forklift = Forklift()) {
    auto* arm = forklift->gameObject().GetComponentInChildren<LifterArm>(true);
    // Left as a child, the box would keep moving with the forks. The `true` keeps its world pose
    // while the parent is removed.
    if (rc::GameObject* load = arm ? arm->Load() : nullptr)
      load->transform().SetParent(nullptr, true);
  }
  MissionContext* context = context_.Get();
  if (Hud* hud = context ? context->hud() : nullptr) hud->MissionCompleted();
}

// The truck-trailer level hides the buttons itself at its handover, because from then on `player`
// names the truck and Forklift() searches there.
void ForklifterLevel::OnLevelComplete() {
  if (ForklifterController* forklift = Forklift()) forklift->HideLiftButtons();
}

void ForklifterLevel::Describe(rc::TypeBuilder<ForklifterLevel>& t) {
  // A `player` set in the template lasts only until the start sequence replaces it with the
  // context's vehicle.
  t.Field("checkpoints", &ForklifterLevel::checkpoints)
      .Field("player", &ForklifterLevel::player)
      .Operation("CameraOrbit", &ForklifterLevel::CameraOrbit);
}
RC_REGISTER_COMPONENT(ForklifterLevel)

}  // namespace roadcrew

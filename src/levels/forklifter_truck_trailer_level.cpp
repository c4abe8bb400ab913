/*
 * Extends the forklift level with a second vehicle. Reaching the drop area moves the forklift to
 * the trailer under a fade, and setting the box down starts a coroutine that slides the forklift
 * away and hands the player the truck with the box on it. SetAtTrailer stores the forklift and its
 * controller, and the later steps rely on those. The base's mission completion is not called on
 * the drop, since the level goes on to the next checkpoint.
 */
#include "levels/forklifter_truck_trailer_level.h"

#include <algorithm>

#include "core/hud.h"
#include "core/level_control.h"
#include "core/mission_context.h"
#include "levels/vehicle_handover.h"
#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/clock.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/forklifter_controller.h"

namespace roadcrew {

namespace {
// In milliseconds for rc::Delay, unlike the constants below, which are in seconds.
constexpr int kHoldStillMs = 500;
constexpr double kPauseBeforeMove = 1.0;  // s of scaled time
constexpr float kMoveSeconds = 1.0f;
constexpr float kObjectiveDelay = 1.0f;
}  // namespace

void ForklifterTruckTrailerLevel::OnEnteredCheckpoint_() {
  StartCoroutine(LoadingPlace());
}

// The fade hides the forklift being set at the trailer.
rc::Sequence ForklifterTruckTrailerLevel::LoadingPlace() {
  MarkDropReached();
  if (Hud* hud = Context() ? Context()->hud() : nullptr) hud->FadeInFadeOut();
  co_await rc::Delay(kHoldStillMs);
  ArmDrop();
  ForklifterController* forklift = Forklift();
  if (!forklift) co_return;
  SetAtTrailer(*forklift);
}

// The controller may sit on a child, so the root is what gets moved and remembered. Both are kept
// in members because Forklift() searches under `player`, which the handover changes to the truck.
void ForklifterTruckTrailerLevel::SetAtTrailer(ForklifterController& forklift) {
  rc::GameObject& vehicle = forklift.gameObject().transform().Root().gameObject();
  forklift_ = &vehicle;
  if (playerBoxDropPos) {
    const rc::Transform& place = playerBoxDropPos->transform();
    vehicle.transform().SetPositionAndRotation(place.Position(), place.Rotation());
  }
  forklifterController = &forklift;
  // Raises the lowest fork height to the trailer's bed, so lowering the forks to the bottom sets
  // the box down there.
  forklift.minYLim = newMinYLim;
  // Forks carried lower than the bed would leave the box in it, and lowering them would do
  // nothing: they come up to just over the bed.
  if (forklift.lifterLeg && forklift.CarriageHeight() < newMinYLim + kBedClearance) {
    rc::Transform& leg = forklift.lifterLeg->transform();
    glm::vec3 local = leg.LocalPosition();
    // Only the height changes, and never above the upper limit. With newMinYLim 1.0 and a
    // clearance of 0.1 the leg goes to 1.1, or to 1.05 if maxYLim is 1.05.
    local.y = std::min(newMinYLim + kBedClearance, forklift.maxYLim);
    leg.SetLocalPosition(local);
  }
  if (forklift.sprite) {
    rc::Transform& marker = forklift.sprite->transform();
    glm::vec3 local = marker.LocalPosition();
    local.y = spriteHeight;
    marker.SetLocalPosition(local);
  }
}

void ForklifterTruckTrailerLevel::OnBoxDropped() {
  if (box) {
    // The box keeps its world pose and becomes a child of the parked trailer, which
    // HandOverTruckTrailer later checks for; with no trailer set it is left without a parent.
    box->transform().SetParent(staticTruckTrailer ? &staticTruckTrailer->transform() : nullptr,
                               true);
    for (auto* renderer : box->GetComponentsInChildren<rc::MeshRenderer>(true)) {
      renderer->SetOutlineEnabled(false);
    }
    // Without colliders the box cannot push against the bed or the forks as the vehicles move.
    for (auto* collider : box->GetComponentsInChildren<rc::BoxCollider>(true)) {
      collider->SetEnabled(false);
    }
  }
  if (forklifterController) rc::SetActive(forklifterController->sprite, false);
  StartCoroutine(MoveLifterAway());
}

rc::Sequence ForklifterTruckTrailerLevel::MoveLifterAway() {
  rc::Ref<rc::GameObject> forklift = forklift_;
  if (!forklift) co_return;
  const glm::vec3 start = forklift->transform().Position();
  // The offset is along the world x axis, whichever way the forklift faces.
  const glm::vec3 target = start - glm::vec3(kMoveAway, 0.0f, 0.0f);
  co_await rc::Seconds(kPauseBeforeMove);
  for (float elapsed = 0.0f; elapsed < kMoveSeconds; elapsed += rc::Time::deltaTime()) {
    if (!forklift) co_return;
    const float f = std::clamp(elapsed / kMoveSeconds, 0.0f, 1.0f);
    forklift->transform().SetPosition(start + (target - start) * f);
    co_await rc::EndOfFrame();
  }
  // The loop ends with f still below 1, so this last write puts the forklift exactly on the
  // target.
  if (forklift) forklift->transform().SetPosition(target);
  HandOverTruckTrailer();
}

void ForklifterTruckTrailerLevel::HandOverTruckTrailer() {
  MissionContext* context = Context();
  if (!context || !driveTruckTrailer) return;
  // The box goes over to the truck that drives it away, where it stood on the parked one.
  if (box && staticTruckTrailer && box->transform().Parent() == &staticTruckTrailer->transform()) {
    // The local pose is copied unchanged, so a box at (0, 1, -2) on the parked trailer sits at (0,
    // 1, -2) on the driven one, wherever the two stand. This has to come before the parked trailer
    // is switched off, which would take a child box with it.
    const glm::vec3 position = box->transform().LocalPosition();
    const glm::quat rotation = box->transform().LocalRotation();
    box->transform().SetParent(&driveTruckTrailer->transform(), false);
    box->transform().SetLocalPosition(position);
    box->transform().SetLocalRotation(rotation);
  }
  rc::SetActive(staticTruckTrailer, false);
  driveTruckTrailer->SetActive(true);
  if (forklifterController) forklifterController->HideLiftButtons();
  if (forklift_) ParkVehicle(*forklift_);
  // The steps below rely on the player having the truck, so a failed handover opens no checkpoint
  // and raises no event.
  if (!HandPlayerVehicle(*context, *driveTruckTrailer)) return;
  player = driveTruckTrailer;
  if (context->driveCamera) {
    if (auto* camera = context->driveCamera->GetComponent<rc::DrivingCamera>()) camera->Snap();
  }
  if (checkpoints.size() > 1) rc::SetActive(checkpoints[1], true);
  if (auto* level = GetComponent<LevelControl>()) {
    level->ShowSecondObjective("Go to the green area!", kObjectiveDelay);
  }
  // Raised last, so listeners find `player` and the second checkpoint already updated.
  onTruckTrailerHandedOver.Raise();
}

void ForklifterTruckTrailerLevel::Describe(rc::TypeBuilder<ForklifterTruckTrailerLevel>& t) {
  using L = ForklifterTruckTrailerLevel;
  t.Field("playerBoxDropPos", &L::playerBoxDropPos)
      .Field("newMinYLim", &L::newMinYLim)
      .Field("spriteHeight", &L::spriteHeight)
      .Field("box", &L::box)
      .Field("driveTruckTrailer", &L::driveTruckTrailer)
      .Field("staticTruckTrailer", &L::staticTruckTrailer);
}
// Registered under an explicit name that differs from the class name; templates have to use this
// string.
[[maybe_unused]] static const bool registered =
    rc::RegisterComponent<ForklifterTruckTrailerLevel>("Forklifter_TruckTrailer_Level");

}  // namespace roadcrew

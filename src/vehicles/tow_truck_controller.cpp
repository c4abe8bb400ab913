/*
 * Works the rig in two phases: a per-frame aiming loop, then coroutines that move the same
 * transforms for the pick and the drop. LateUpdate takes a waiting pick press first, then turns
 * the boom, slides the shaft and casts the ray from the pose just set. The first ray on the middle
 * of the wreck sets awaitingPick, which lets a press start PickCar. PickCar clears giveInput, so
 * the aiming code stops moving the parts the coroutine now moves. The rest pose recorded in Start
 * is what PickCar folds back to.
 */
#include "vehicles/tow_truck_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "core/car_components.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "missions/mission_collider.h"
#include "platform/animation/animator.h"
#include "platform/time/clock.h"
#include "vehicles/drive_customizations.h"
#include "vehicles/rig_aim.h"
#include "vehicles/rig_math.h"
#include "vehicles/rig_ray.h"

namespace roadcrew {

namespace {
constexpr const char* kAccidentCarTag = "AccidentedCar";
constexpr double kAlignWaitSeconds = 0.5;
constexpr double kLowerClawSeconds = 2.5;
constexpr double kHookSeconds = 0.5;
constexpr double kDropStartSeconds = 1.0;
constexpr double kDropLowerSeconds = 1.0;
constexpr double kDropReleaseSeconds = 2.0;
// The share of the wreck's length and width, about its middle, the claw can take it by.
constexpr float kBodyShare = 0.6f;

// Makes no null check of its own. Optional objects are tested before the call, while PickCar and
// DropCar need their rig parts to be set.
rc::Transform& T(const rc::Ref<rc::GameObject>& object) {
  return object->transform();
}
}  // namespace

void TowTruckController::OnEnable() {
  MissionCollider::OnEnteredAccidentCarPickTrigger.Add(
      this, &TowTruckController::OnEnteredCarPickupTrigger);
}

void TowTruckController::OnDisable() {
  Tool::OnDisable();
  MissionCollider::OnEnteredAccidentCarPickTrigger.Remove(
      this, &TowTruckController::OnEnteredCarPickupTrigger);
}

void TowTruckController::Start() {
  GetInitPosAndRot();
}

// The joystick and the pick button are the rig's own controls; the wreck is the level's.
void TowTruckController::OnToolReady() {
  if (ToolControls* shown = Controls()) {
    joystick = shown->joystick;
    pickDropButton = shown->pickDropButton;
  }
  if (auto* record = Context()->level().GetComponent<AccidentCar>()) {
    accidentedCar = record->accidentCar;
  }
  // With no wreck in the level accCarCenterPoint keeps its earlier value.
  if (!accidentedCar) return;
  if (auto* collider = accidentedCar->GetComponentInChildren<rc::Collider>(true)) {
    // The centre is taken once, where the wreck stands now, and PickCar later sends the claw to
    // its x and z. A box from x 2 to x 6 gives 4.
    const rc::Aabb box = collider->bounds();
    accCarCenterPoint = (box.min + box.max) * 0.5f;
  } else {
    accCarCenterPoint = T(accidentedCar).Position();
  }
}

// Keeps local values, so the rest pose holds wherever the truck drives. Call it while the rig is
// at rest, since PickCar folds the boom back to this rotation.
void TowTruckController::GetInitPosAndRot() {
  if (movingObj) movingObjInitPos = T(movingObj).LocalPosition();
  if (rotatingObj) rotatingObjInitRot = T(rotatingObj).LocalRotation();
}

// Puts the parts back at once, with no tween. Before GetInitPosAndRot has run, the stored pose is
// still zero and identity.
void TowTruckController::SetInitPosAndRot() {
  if (movingObj) T(movingObj).SetLocalPosition(movingObjInitPos);
  if (rotatingObj) T(rotatingObj).SetLocalRotation(rotatingObjInitRot);
}

void TowTruckController::LateUpdate() {
  TakePickPress();
  RotateBoom();
  SlideShaft();
  CastRay();
}

void TowTruckController::TakePickPress() {
  const ToolInputs* inputs = Inputs();
  // awaitingPick makes the press count only after the ray has found the wreck. OnPickButtonClicked
  // clears it, so an input held over several frames starts PickCar once.
  if (awaitingPick && inputs && inputs->pickDrop) OnPickButtonClicked();
}

void TowTruckController::RotateBoom() {
  if (!giveInput || !rotatingObj) return;
  rotationInput = TurnByAim(T(rotatingObj), Inputs(), rotationSpeed);
}

void TowTruckController::SlideShaft() {
  // Set ahead of the guard, so movementInput follows the stick even while the shaft may not move,
  // and is 0 when there is no input record.
  movementInput = Inputs() ? Inputs()->aim.y : 0.0f;
  if (!giveInput || !movingObj) return;
  rc::Transform& shaft = T(movingObj);
  glm::vec3 local = shaft.LocalPosition();
  // A move may overshoot a limit by one frame; the next frame puts it back and
  // takes no input.
  if (local.z > movObjZLimMin) {
    local.z = movObjZLimMin;
    shaft.SetLocalPosition(local);
    return;
  }
  if (local.z < movObjZLimMax) {
    local.z = movObjZLimMax;
    shaft.SetLocalPosition(local);
    return;
  }
  // Full input at 1.5 m/s over a 0.02 s frame moves the shaft 0.03 m: from z 3.99 it reaches 4.02,
  // and the next frame sets it to the 4.0 limit.
  shaft.Translate(shaft.Forward() * (movementInput * movementSpeed * rc::Time::deltaTime()), true);
}

void TowTruckController::CastRay() {
  if (!raycastObj) return;
  const rc::Transform& origin = T(raycastObj);
  const RigRay ray = CastRigRay(origin, raycastDistance, layerMask.value);
  const rc::RaycastHit& hit = ray.hit;
  // A visible marker is what counts as aiming: OnEnteredCarPickupTrigger shows it and PickCar
  // hides it.
  const bool aiming = circleInstance && circleInstance->activeSelf();
  DrawRigRay(*raycastObj, aiming, ray.end);
  if (aiming) {
    const glm::vec3 base = rotatingObj ? T(rotatingObj).Position() : origin.Position();
    ShowAim({base, ray.end, accCarCenterPoint, OnTheBody(ray) || isHitWithAccidentedCar});
  }
  // Once the wreck is found the marker stays where it is and HandleAccidentCarHit does not run
  // again. In the finding frame itself the marker still moves to the hit point below.
  if (!ray.found || isHitWithAccidentedCar) return;
  if (OnTheBody(ray)) {
    isHitWithAccidentedCar = true;
    HandleAccidentCarHit();
  }
  if (circleInstance) T(circleInstance).SetPosition(hit.point);
}

// The claw takes the car by its middle, so the ray is on the wreck only over the middle of its
// body: at the edge of the car's box the claw would hang in the air before its bonnet.
bool TowTruckController::OnTheBody(const RigRay& ray) const {
  const rc::Collider* collider = ray.hit.collider;
  if (!ray.found || !collider || !collider->CompareTag(kAccidentCarTag)) return false;
  const auto* box = dynamic_cast<const rc::BoxCollider*>(collider);
  // Only a box has a size to take a share of, so a tagged collider of another shape counts over
  // its whole surface.
  if (!box) return true;
  // Measured in the collider's own space from the box's centre, so the way the wreck is turned
  // does not matter. A box 2 wide and 4.5 long gives a reach of 0.6 and 1.35 to each side; height
  // is not tested.
  const glm::vec3 local = box->transform().InverseTransformPoint(ray.hit.point) - box->center;
  const glm::vec3 reach = box->size * (0.5f * kBodyShare);
  return std::abs(local.x) <= reach.x && std::abs(local.z) <= reach.z;
}

void TowTruckController::HandleAccidentCarHit() {
  spdlog::info("Raycast hit collider with tag AccidentedCar");
  // Hiding the joystick lets go of it, so it reads no input from here on.
  if (joystick) joystick->gameObject().SetActive(false);
  if (pickDropButton) pickDropButton->SetActive(true);
  awaitingPick = true;
  // The colour goes on the marker's first child; without a child or a renderer there the marker
  // keeps its look.
  if (circleInstance && T(circleInstance).ChildCount() > 0) {
    auto* renderer = T(circleInstance).GetChild(0)->gameObject().GetComponent<rc::MeshRenderer>();
    if (renderer) renderer->SetColor(greenSprite);
  }
}

void TowTruckController::OnEnteredCarPickupTrigger() {
  if (joystick && joystick->transform().ChildCount() > 0) {
    // Centres the joystick's first child before the joystick is shown, so it does not appear
    // deflected.
    joystick->transform().GetChild(0)->SetLocalPosition(glm::vec3(0.0f));
  }
  if (circleInstance) circleInstance->SetActive(true);
  if (joystick) joystick->gameObject().SetActive(true);
  // Zeroed as the driving canvas goes, so no held driving input stays applied while the player
  // aims.
  if (auto* drive = DriveCustomizations_H::Instance()) drive->AllDriveInputsZero();
  MissionContext* context = Context();
  if (context && context->driveCanvas) context->driveCanvas->SetActive(false);
}

void TowTruckController::OnPickButtonClicked() {
  awaitingPick = false;
  StartCoroutine(PickCar());
  if (pickDropButton) pickDropButton->SetActive(false);
}

// A plain call that starts the coroutine and returns at once, which lets Describe offer the drop
// as an operation. OnAccidentedCarDropped tells when it has finished.
void TowTruckController::DropCar_() {
  StartCoroutine(DropCar());
}

void TowTruckController::PlayRig(const char* state) {
  if (!towTruckObj) return;
  if (auto* animator = towTruckObj->GetComponent<rc::Animator>()) animator->Play(state);
}

void TowTruckController::SetJawAnimator(bool enabled) {
  if (!jawHandler) return;
  if (auto* animator = jawHandler->GetComponent<rc::Animator>()) animator->SetEnabled(enabled);
}

// Parts change parents on the way so that each can move without dragging the others. Starting it
// takes the rig from the player, and OnAccidentedCarPicked is raised last, when the car is hooked
// and the rig folded.
rc::Sequence TowTruckController::PickCar() {
  giveInput = false;
  if (circleInstance) circleInstance->SetActive(false);
  EndAim();
  rc::Transform& forks = T(forksParent);
  rc::Transform& boom = T(rotatingObj);
  rc::Transform& carrier = T(movingObjParentForLerp);
  // Read before the claw changes parent. The fold writes it back under jawHandler, so it fits when
  // jawHandler is the claw's parent here.
  const glm::vec3 clawHome = forks.LocalPosition();
  // Under the truck the claw is not swung along by the turning boom.
  forks.SetParent(&T(towTruckObj), true);
  const glm::vec3 start = forks.Position();
  // Keeps the claw's own height, so it slides level; the lowering is left to the rig's animation.
  const glm::vec3 end(accCarCenterPoint.x, start.y, accCarCenterPoint.z);
  carrier.SetParent(&boom, true);
  // With the shaft under the carrier, moving the carrier to rotRef brings the shaft along.
  T(movingObj).SetParent(&carrier, true);

  // Approach: the claw slides over the car while the boom turns away from the
  // reference point and the shaft is carried to it.
  glm::quat facing = boom.Rotation();
  // Doubling t maps the half second onto 0 to 1. At t 0.25 the claw is halfway along its line,
  // while the boom and carrier cover half of what is left from their current pose, so they close
  // in sooner.
  for (float t = 0.0f; t < 0.5f; t += rc::Time::deltaTime()) {
    forks.SetPosition(Lerp(start, end, 2.0f * t));
    facing = LookRotation(boom.Position() - T(rotRef).Position(), boom.Up());
    boom.SetRotation(Nlerp(boom.Rotation(), facing, 2.0f * t));
    carrier.SetPosition(Lerp(carrier.Position(), T(rotRef).Position(), 2.0f * t));
    co_await rc::EndOfFrame();
  }
  // The loop's last fraction is below 1, so the end poses are set outright before the parents
  // change back.
  forks.SetPosition(end);
  boom.SetRotation(facing);
  carrier.SetPosition(T(rotRef).Position());
  forks.SetParent(&T(jawHandler), true);
  T(movingObj).SetParent(&boom, true);

  // Align the claw with the car.
  const glm::quat clawStart = forks.Rotation();
  const glm::quat carRotation = T(accidentedCar).Rotation();
  for (float t = 0.0f; t < 0.5f; t += rc::Time::deltaTime()) {
    forks.SetRotation(Nlerp(clawStart, carRotation, 2.0f * t));
    co_await rc::EndOfFrame();
  }
  forks.SetRotation(carRotation);
  co_await rc::RealSeconds(kAlignWaitSeconds);

  PlayRig("TowTruckAnimation");
  co_await rc::RealSeconds(kLowerClawSeconds);
  // Attached after the lowering wait and before the pick animation, so the car stays put while the
  // claw comes down and then rises with the line.
  T(accidentedCar).SetParent(&T(accCarParent_Line), true);
  PlayRig("TowTruckAnimationPick");
  co_await rc::RealSeconds(kHookSeconds);

  // Fold back, with no final snap: the claw comes back under the shaft's end, and the shaft
  // stays out at its dropping reach, so the car hangs behind the truck, clear of its deck.
  rc::Transform& shaft = T(movingObj);
  const glm::vec3 shaftStart = shaft.LocalPosition();
  // Takes the farther of the two reaches: a rest z of 0.5 with movingObjZPos 2 gives 2, a rest z
  // of 3 stays 3.
  const glm::vec3 shaftTowing(movingObjInitPos.x, movingObjInitPos.y,
                              std::max(movingObjInitPos.z, movingObjZPos));
  const glm::vec3 clawFrom = forks.LocalPosition();
  const glm::quat boomStart = boom.LocalRotation();
  const glm::quat forksStart = forks.LocalRotation();
  const glm::quat forksTarget = LevelOutRotation(forks, 0.0f);
  for (float t = 0.0f; t < 1.0f; t += rc::Time::deltaTime()) {
    shaft.SetLocalPosition(Lerp(shaftStart, shaftTowing, t));
    forks.SetLocalPosition(Lerp(clawFrom, clawHome, t));
    boom.SetLocalRotation(Nlerp(boomStart, rotatingObjInitRot, t));
    forks.SetLocalRotation(Nlerp(forksStart, forksTarget, t));
    co_await rc::EndOfFrame();
  }
  SetJawAnimator(true);
  OnAccidentedCarPicked.Raise();
}

// The steps run one after another, each awaited, and the event is raised only once the car is free
// and the rig is folded.
rc::Sequence TowTruckController::DropCar() {
  co_await rc::RealSeconds(kDropStartSeconds);
  rc::Transform& boom = T(rotatingObj);
  rc::Transform& forks = T(forksParent);
  rc::Transform& shaft = T(movingObj);
  // Calls apply with a fraction that starts at 0 and stays below 1: a 0.5 s tween at 0.125 s
  // frames gives 0, 0.25, 0.5 and 0.75. The callers' lambdas capture DropCar's locals by
  // reference, which holds because DropCar waits for each tween.
  auto tween = [](float duration, auto apply) -> rc::Sequence {
    for (float t = 0.0f; t < duration; t += rc::Time::deltaTime()) {
      apply(t / duration);
      co_await rc::EndOfFrame();
    }
  };

  const glm::quat boomFrom = boom.LocalRotation();
  const glm::quat boomTo = LevelOutRotation(boom, mainYRotation);
  const glm::quat forksFrom = forks.LocalRotation();
  const glm::quat forksTo = LevelOutRotation(forks, forksParentYRotation);
  const glm::vec3 shaftFrom = shaft.LocalPosition();
  const glm::vec3 shaftTo(shaftFrom.x, shaftFrom.y, movingObjZPos);
  co_await tween(1.0f, [&](float f) { boom.SetLocalRotation(Nlerp(boomFrom, boomTo, f)); });
  co_await tween(1.0f, [&](float f) { shaft.SetLocalPosition(Lerp(shaftFrom, shaftTo, f)); });
  co_await tween(1.0f, [&](float f) { forks.SetLocalRotation(Nlerp(forksFrom, forksTo, f)); });

  SetJawAnimator(false);
  PlayRig("TowTruckAnimationDrop");
  co_await rc::RealSeconds(kDropLowerSeconds);
  // Let go only after the lowering second, in its current world pose, so the car stays where the
  // rig put it down.
  if (accidentedCar) T(accidentedCar).SetParent(nullptr, true);
  co_await rc::RealSeconds(kDropReleaseSeconds);

  // The start poses are read afresh, since the tweens and the drop animation may have left the
  // parts away from the earlier targets.
  const glm::quat boomBack = boom.LocalRotation();
  const glm::quat boomHome = LevelOutRotation(boom, 0.0f);
  const glm::quat forksBack = forks.LocalRotation();
  const glm::quat forksHome = LevelOutRotation(forks, 0.0f);
  const glm::vec3 shaftBack = shaft.LocalPosition();
  const glm::vec3 shaftHome(shaftBack.x, shaftBack.y, 0.0f);
  co_await tween(0.2f, [&](float f) { forks.SetLocalRotation(Nlerp(forksBack, forksHome, f)); });
  co_await tween(0.2f, [&](float f) { shaft.SetLocalPosition(Lerp(shaftBack, shaftHome, f)); });
  co_await tween(0.5f, [&](float f) { boom.SetLocalRotation(Nlerp(boomBack, boomHome, f)); });
  OnAccidentedCarDropped.Raise();
}

void TowTruckController::Describe(rc::TypeBuilder<TowTruckController>& t) {
  using C = TowTruckController;
  // joystick, pickDropButton and accidentedCar are not listed, because OnToolReady fills them at
  // run time.
  t.Field("towTruckObj", &C::towTruckObj)
      .Field("rotatingObj", &C::rotatingObj)
      .Field("movingObj", &C::movingObj)
      .Field("forksParent", &C::forksParent)
      .Field("jawHandler", &C::jawHandler)
      .Field("movingObjParentForLerp", &C::movingObjParentForLerp)
      .Field("rotRef", &C::rotRef)
      .Field("raycastObj", &C::raycastObj)
      .Field("accCarParent_Line", &C::accCarParent_Line)
      .Field("raycastDistance", &C::raycastDistance)
      .Field("rotationSpeed", &C::rotationSpeed)
      .Field("movementSpeed", &C::movementSpeed)
      .Field("movObjZLimMin", &C::movObjZLimMin)
      .Field("movObjZLimMax", &C::movObjZLimMax)
      .Field("circleInstance", &C::circleInstance)
      .Field("greenSprite", &C::greenSprite)
      .Field("layerMask", &C::layerMask)
      .Field("mainYRotation", &C::mainYRotation)
      .Field("forksParentYRotation", &C::forksParentYRotation)
      .Field("movingObjZPos", &C::movingObjZPos)
      .Operation("OnEnteredCarPickupTrigger", &C::OnEnteredCarPickupTrigger)
      .Operation("OnPickButtonClicked", &C::OnPickButtonClicked)
      .Operation("DropCar_", &C::DropCar_)
      .Operation("GetInitPosAndRot", &C::GetInitPosAndRot)
      .Operation("SetInitPosAndRot", &C::SetInitPosAndRot);
}
RC_REGISTER_COMPONENT(TowTruckController)

}  // namespace roadcrew

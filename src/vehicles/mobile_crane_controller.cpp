/*
 * Works the crane as a one-way run of steps: aim, pick, aim again, drop. LateUpdate takes a press,
 * turns and slides the rig, casts the ray and hangs the magnet, in that order, so ray and magnet
 * follow this frame's pose. The first ray hit on a tagged target sets a latch and arms the button;
 * a press then starts CraneOp or CarDropOp, coroutines that move the same transforms while
 * giveInput is false, which keeps the aim off them. CraneOp gives the input back at its end,
 * CarDropOp does not. Both reach the level through Site().
 */
#include "vehicles/mobile_crane_controller.h"

#include <spdlog/spdlog.h>

#include <functional>

#include "core/hud.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"
#include "platform/ui/graphic.h"
#include "vehicles/rig_aim.h"
#include "vehicles/rig_math.h"
#include "vehicles/rig_ray.h"

namespace roadcrew {

namespace {
constexpr const char* kCargoCarTag = "AccidentedCar";
constexpr const char* kLoadingTargetTag = "CarDropTrain";
constexpr float kPickTurn = 1.0f;       // s to turn to the car
constexpr float kPickReach = 0.5f;      // s to bring the arm to its pick reach
constexpr float kWireTravel = 1.0f;     // s to let the wire down, or up
constexpr float kSwing = 1.0f;          // s to swing back, or to the drop pose
constexpr float kDropWire = 0.5f;       // s to let the car down onto the wagon
constexpr double kSettleSeconds = 0.5;  // scaled s on the wagon before the crane lets go
// Equal to the second LerpCamToTrain takes, so the train leaves about when the camera arrives.
constexpr double kLastViewSeconds = 1.0;
constexpr float kTrainLeavingSpeed = 10.0f;
// Yaws, in degrees, that the upper body and the magnet swing back to after the pick and again
// after the drop.
constexpr float kHomeYaw = 0.0f;
constexpr float kMagnetHomeYaw = -135.0f;
const glm::vec3 kLoadingMarkerScale(5.0f);

// Dereferences without a null test, so the reference has to be set; callers test the optional ones
// first.
rc::Transform& T(const rc::Ref<rc::GameObject>& object) {
  return object->transform();
}

glm::vec3 WithY(glm::vec3 v, float y) {
  v.y = y;
  return v;
}
glm::vec3 WithZ(glm::vec3 v, float z) {
  v.z = z;
  return v;
}
}  // namespace

// CraneWorkSite is a plain interface, so the level is held as a component reference and cast back
// on each call. Null when no level was found.
CraneWorkSite* MobileCraneController::Site() const {
  return site_ ? rc::ComponentCast<CraneWorkSite>(site_.Get()) : nullptr;
}

void MobileCraneController::Start() {
  rc::SetActive(circleInstance, true);
}

void MobileCraneController::OnToolReady() {
  if (ToolControls* shown = Controls()) {
    joystick = shown->joystick;
    pickDropButton = shown->pickDropButton;
  }
  // The search starts at the parent. Without a level the crane still works, but the camera moves,
  // the wagon and the train's departure are skipped.
  rc::Transform* parent = transform().Parent();
  auto* site = parent ? parent->gameObject().GetComponentInParent<CraneWorkSite>() : nullptr;
  // A cross-cast from the interface to the component that implements it; a null site gives a null
  // reference.
  site_ = dynamic_cast<rc::Component*>(site);
  if (!site) spdlog::error("The crane '{}' stands in no crane level", gameObject().name());
}

void MobileCraneController::StartWork() {
  // Child 0 is the stick's knob: it is centred before the joystick is shown, so no old deflection
  // is seen.
  if (joystick && joystick->transform().ChildCount() > 0) {
    joystick->transform().GetChild(0)->SetLocalPosition(glm::vec3(0.0f));
  }
  if (joystick) joystick->gameObject().SetActive(true);
  rc::SetActive(carPickGreen, true);
}

void MobileCraneController::LateUpdate() {
  TakePress();
  TurnUpperBody();
  SlideArm();
  CastRay();
  HangMagnet();
}

// A press counts only while a step is armed. The click handlers clear armed_ first, so one press
// cannot run both the pick and the drop.
void MobileCraneController::TakePress() {
  const ToolInputs* inputs = Inputs();
  if (!inputs || !inputs->pickDrop) return;
  if (armed_ == Armed::Pick) OnPickButtonClicked();
  if (armed_ == Armed::Drop) OnPickButtonClickedCarDrop();
}

// While giveInput is false rotationInput keeps its last value, whereas movementInput goes on
// following the aim.
void MobileCraneController::TurnUpperBody() {
  if (!giveInput || !rotatingObj) return;
  rotationInput = TurnByAim(T(rotatingObj), Inputs(), rotationSpeed);
}

void MobileCraneController::SlideArm() {
  movementInput = Inputs() ? Inputs()->aim.y : 0.0f;
  if (!giveInput || !thirdArm) return;
  rc::Transform& arm = T(thirdArm);
  const float z = arm.LocalPosition().z;
  // A limit blocks only the input that pushes past it, so an arm standing at thirdArmMax can still
  // be drawn back in.
  const bool moves =
      (movementInput > 0.0f && z < thirdArmMax) || (movementInput < 0.0f && z > thirdArmMin);
  if (!moves) return;
  arm.Translate(arm.Forward() * (movementInput * movementSpeed * rc::Time::deltaTime()), true);
  // A move that overshoots a limit is taken back in the same frame.
  const glm::vec3 local = arm.LocalPosition();
  // With the default speed and limit, an arm at z 5.99 under full aim in a 0.02 s frame moves 0.03
  // m to 6.02 and is set back to 6.
  if (local.z > thirdArmMax) {
    arm.SetLocalPosition(WithZ(local, thirdArmMax));
  } else if (local.z < thirdArmMin) {
    arm.SetLocalPosition(WithZ(local, thirdArmMin));
  }
}

void MobileCraneController::CastRay() {
  if (!raycastObj) return;
  const rc::Transform& origin = T(raycastObj);
  // The ray is cast in every state, also while a sequence runs; only the line and the aim display
  // depend on aiming.
  const RigRay ray = CastRigRay(origin, raycastDistance, layerMask.value);
  const rc::RaycastHit& hit = ray.hit;
  const bool aiming = giveInput && circleInstance && circleInstance->activeSelf();
  DrawRigRay(*raycastObj, aiming, ray.end);
  if (aiming) {
    const glm::vec3 base = rotatingObj ? T(rotatingObj).Position() : origin.Position();
    // Armed means the ray has found what this step aims at (the car, then the wagon).
    ShowAim({base, ray.end, AimTarget(), armed_ != Armed::None});
  } else {
    EndAim();
  }
  // With nothing under the ray the marker stays at its last hit point.
  if (!ray.found) return;
  // The latch is set once and not cleared here, so the car arms the button a single time, however
  // often the ray crosses it. The loading target works the same way.
  if (hit.collider && hit.collider->CompareTag(kCargoCarTag) && !isHitWithAccidentedCar) {
    isHitWithAccidentedCar = true;
    HandleCarHit();
  }
  if (hit.collider && hit.collider->CompareTag(kLoadingTargetTag) && !isHitWithCarDropTrain) {
    isHitWithCarDropTrain = true;
    HandleTrainHit();
  }
  // The marker follows the hit even while hidden, so it is already in place when it is shown
  // again.
  if (circleInstance) T(circleInstance).SetPosition(hit.point);
}

// The magnet hangs at the end of the wire, whatever its length.
void MobileCraneController::HangMagnet() {
  if (!magnet || !wireParent) return;
  const rc::Transform& wire = T(wireParent);
  // The wire's local y scale serves as its length. With the wire at local y 0 and scale 4.926669,
  // the magnet sits at local y -4.926669. This holds as long as both share one parent.
  T(magnet).SetLocalPosition(wire.LocalPosition() - glm::vec3(0.0f, wire.LocalScale().y, 0.0f));
}

void MobileCraneController::ArmButton(Armed armed, const std::string& label) {
  // Hiding the joystick lets go of it, so it reads nothing until it is shown again.
  if (joystick) joystick->gameObject().SetActive(false);
  if (pickDropButton) {
    // One button serves both steps, so its label is changed before it is shown.
    if (auto* text = pickDropButton->GetComponentInChildren<rc::Text>(true)) text->SetText(label);
  }
  rc::SetActive(pickDropButton, true);
  // Stays armed until the press, even if the ray moves off the target meanwhile.
  armed_ = armed;
}

// Colours the marker's first child, not the marker object itself; without a child or a renderer
// nothing happens.
void MobileCraneController::SetMarkerColour(const rc::Color& colour) {
  if (!circleInstance || T(circleInstance).ChildCount() == 0) return;
  auto* renderer = T(circleInstance).GetChild(0)->gameObject().GetComponent<rc::MeshRenderer>();
  if (renderer) renderer->SetColor(colour);
}

void MobileCraneController::HandleCarHit() {
  spdlog::info("Raycast hit collider with tag AccidentedCar");
  ArmButton(Armed::Pick, pickText);
  SetMarkerColour(greenSprite);
  rc::SetActive(carPickGreen, false);
}

void MobileCraneController::HandleTrainHit() {
  spdlog::info("Raycast hit collider with tag CarDropTrain");
  ArmButton(Armed::Drop, dropText);
  SetMarkerColour(squareGreen);
  rc::SetActive(trainGreen, false);
}

// Disarms before the sequence starts, so a further press finds nothing armed until the ray reaches
// the loading target.
void MobileCraneController::OnPickButtonClicked() {
  armed_ = Armed::None;
  StartCoroutine(CraneOp());
  rc::SetActive(pickDropButton, false);
}

void MobileCraneController::OnPickButtonClickedCarDrop() {
  armed_ = Armed::None;
  StartCoroutine(CarDropOp());
  rc::SetActive(pickDropButton, false);
}

// The car counts as carried while it is below the magnet in the hierarchy, so the answer changes
// by itself when CraneOp attaches it. Without a car or centre object the result is the world
// origin.
glm::vec3 MobileCraneController::AimTarget() const {
  const bool carried = cargoCar && magnet && T(cargoCar).IsChildOf(T(magnet));
  if (carried && trainGreen) return T(trainGreen).Position();
  if (cargocarcenterCube) return T(cargocarcenterCube).Position();
  return cargoCar ? T(cargoCar).Position() : glm::vec3(0.0f);
}

// Takes about 4.5 s: turn 1, reach 0.5, wire down 1, wire up 1, swing home 1. The upper body, arm,
// wire, centre object, car and magnet must all be set. The blend functions capture locals by
// reference, which is sound because those live in the coroutine's frame across the waits.
rc::Sequence MobileCraneController::CraneOp() {
  giveInput = false;
  rc::SetActive(circleInstance, false);
  rc::Transform& upper = T(rotatingObj);
  rc::Transform& arm = T(thirdArm);
  rc::Transform& wire = T(wireParent);
  rc::Transform& centre = T(cargocarcenterCube);
  // Raised or lowered to the upper body's height, the centre gives a level look direction, so the
  // body turns without pitching.
  centre.SetPosition(WithY(centre.Position(), upper.Position().y));

  const glm::quat turnFrom = upper.Rotation();
  const glm::quat turnTo = LookRotation(centre.Position() - upper.Position(), glm::vec3(0, 1, 0));
  const std::function<void(float)> turn = [&](float f) {
    upper.SetRotation(Nlerp(turnFrom, turnTo, f));
  };
  co_await rc::Tween(kPickTurn, turn);
  const glm::vec3 reachFrom = arm.LocalPosition();
  // Only local z changes. From z 4 to the default 0.197, the arm is at about 2.1 when f is 0.5.
  const glm::vec3 reachTo = WithZ(reachFrom, pickArmZ);
  const std::function<void(float)> reach = [&](float f) {
    arm.SetLocalPosition(Lerp(reachFrom, reachTo, f));
  };
  co_await rc::Tween(kPickReach, reach);
  const glm::vec3 wireUp = wire.LocalScale();
  const glm::vec3 wireDown = WithY(wireUp, pickWireYScale);
  const std::function<void(float)> lower = [&](float f) {
    wire.SetLocalScale(Lerp(wireUp, wireDown, f));
  };
  co_await rc::Tween(kWireTravel, lower, rc::TweenPace::EndOfFrame);
  // The car's parent is what gets attached, so everything under it travels along. A car without a
  // parent is not picked up, though the sequence goes on.
  rc::Transform* holder = T(cargoCar).Parent();
  // The wire has just changed length, so the magnet is put at its present end before the load is
  // attached, not left where the last LateUpdate hung it.
  HangMagnet();
  if (holder) holder->SetParent(&T(magnet), true);
  const glm::vec3 wireLowered = wire.LocalScale();
  const std::function<void(float)> raise = [&](float f) {
    wire.SetLocalScale(Lerp(wireLowered, wireUp, f));
  };
  co_await rc::Tween(kWireTravel, raise, rc::TweenPace::EndOfFrame);
  rc::Transform& hook = T(magnet);
  const glm::quat upperFrom = upper.LocalRotation();
  const glm::quat upperHome = LevelOutRotation(upper, kHomeYaw);
  const glm::quat hookFrom = hook.LocalRotation();
  const glm::quat hookHome = LevelOutRotation(hook, kMagnetHomeYaw);
  const std::function<void(float)> swingHome = [&](float f) {
    upper.SetLocalRotation(Nlerp(upperFrom, upperHome, f));
    hook.SetLocalRotation(Nlerp(hookFrom, hookHome, f));
  };
  co_await rc::Tween(kSwing, swingHome);

  if (joystick && joystick->transform().ChildCount() > 0) {
    joystick->transform().GetChild(0)->SetLocalPosition(glm::vec3(0.0f));
  }
  CraneWorkSite* site = Site();
  if (site && site->CarDropTrigger()) site->CarDropTrigger()->SetActive(true);
  if (joystick) joystick->gameObject().SetActive(true);
  giveInput = true;
  // With this collider off, the hanging car no longer stops the ray, which now has to reach the
  // loading target.
  if (auto* collider = cargoCar->GetComponent<rc::Collider>()) collider->SetEnabled(false);
  SetMarkerColour(squareWhite);
  if (circleInstance) {
    T(circleInstance).SetLocalScale(kLoadingMarkerScale);
    circleInstance->SetActive(true);
  }
  rc::SetActive(trainGreen, true);
  OnCargoCarPicked.Raise();
  if (site && site->CarDropCameraPose()) {
    const rc::Transform& pose = site->CarDropCameraPose()->transform();
    // Runs alongside: the player can already aim while the camera moves.
    StartCoroutine(LerpCamToTrain(pose.Position(), pose.Rotation()));
  }
}

// From here on giveInput stays false. The drop event comes about 3 s after the press (swing 1, let
// down 0.5, settle 0.5, swing back 1) and the train leaves about a second later.
rc::Sequence MobileCraneController::CarDropOp() {
  giveInput = false;
  rc::SetActive(circleInstance, false);
  rc::Transform& upper = T(rotatingObj);
  rc::Transform& arm = T(thirdArm);
  rc::Transform& wire = T(wireParent);
  rc::Transform& hook = T(magnet);

  const glm::quat hookFrom = hook.LocalRotation();
  const glm::quat hookTo = LevelOutRotation(hook, magnetYRot);
  const glm::quat upperFrom = upper.LocalRotation();
  const glm::quat upperTo = LevelOutRotation(upper, rotatingObjYRot);
  const glm::vec3 armFrom = arm.LocalPosition();
  const glm::vec3 armTo = WithZ(armFrom, thirdArmZPos);
  const glm::vec3 wireUp = wire.LocalScale();
  const glm::vec3 wireDown = WithY(wireUp, wireParentYScale);
  const std::function<void(float)> swingOver = [&](float f) {
    upper.SetLocalRotation(Nlerp(upperFrom, upperTo, f));
    arm.SetLocalPosition(Lerp(armFrom, armTo, f));
    hook.SetLocalRotation(Nlerp(hookFrom, hookTo, f));
  };
  co_await rc::Tween(kSwing, swingOver);
  // Sets the exact drop pose, whatever factor the blend was last given.
  upper.SetLocalRotation(upperTo);
  arm.SetLocalPosition(armTo);
  hook.SetLocalRotation(hookTo);
  const std::function<void(float)> letDown = [&](float f) {
    wire.SetLocalScale(Lerp(wireUp, wireDown, f));
  };
  co_await rc::Tween(kDropWire, letDown);
  wire.SetLocalScale(wireDown);
  // Brings magnet and car to the wire's final length before the car changes parent.
  HangMagnet();

  CraneWorkSite* site = Site();
  // The same parent object that CraneOp hung on the magnet now moves to the wagon, and the car
  // rides with it.
  rc::Transform* holder = cargoCar ? T(cargoCar).Parent() : nullptr;
  if (holder && site && site->TrainTrailer()) {
    holder->SetParent(&site->TrainTrailer()->transform(), true);
  }
  co_await rc::Seconds(kSettleSeconds);

  const glm::quat upperBack = upper.LocalRotation();
  const glm::quat upperHome = LevelOutRotation(upper, kHomeYaw);
  const glm::quat hookBack = hook.LocalRotation();
  const glm::quat hookHome = LevelOutRotation(hook, kMagnetHomeYaw);
  // The wire is drawn up during the swing; the arm stays at its drop reach.
  const std::function<void(float)> swingBack = [&](float f) {
    upper.SetLocalRotation(Nlerp(upperBack, upperHome, f));
    hook.SetLocalRotation(Nlerp(hookBack, hookHome, f));
    wire.SetLocalScale(Lerp(wireDown, wireUp, f));
  };
  co_await rc::Tween(kSwing, swingBack);
  // Raised after the crane has swung back, about 1.5 s after the car was put on the wagon.
  OnCargoCarDropped.Raise();

  // Fetched again after the waits, during which the level could have gone; the same is done below.
  site = Site();
  if (site && site->FinalCameraPose()) {
    const rc::Transform& pose = site->FinalCameraPose()->transform();
    StartCoroutine(LerpCamToTrain(pose.Position(), pose.Rotation()));
  }
  co_await rc::Seconds(kLastViewSeconds);
  site = Site();
  if (site) site->SetTrainSpeed(kTrainLeavingSpeed);
  if (MissionContext* context = Context(); context && context->hud()) {
    context->hud()->MissionCompleted();
  }
}

// Blends over one second of scaled time. The pose is passed by value, so the coroutine keeps its
// own copy and a marker that moves later is not followed.
rc::Sequence MobileCraneController::LerpCamToTrain(glm::vec3 pos, glm::quat rot) {
  CraneWorkSite* site = Site();
  rc::GameObject* camera = site ? site->CutsceneCamera() : nullptr;
  if (!camera) co_return;
  rc::Ref<rc::GameObject> moved(camera);
  const glm::vec3 from = camera->transform().Position();
  const glm::quat turnFrom = camera->transform().Rotation();
  for (float t = 0.0f; t < 1.0f; t += rc::Time::deltaTime()) {
    // The camera may be destroyed between frames, so the reference is tested after each wait.
    if (!moved) co_return;
    moved->transform().SetRotation(Nlerp(turnFrom, rot, t));
    moved->transform().SetPosition(Lerp(from, pos, t));
    co_await rc::EndOfFrame();
  }
}

// The joystick and the button are not listed: OnToolReady takes them from the controls.
void MobileCraneController::Describe(rc::TypeBuilder<MobileCraneController>& t) {
  using C = MobileCraneController;
  t.Field("rotatingObj", &C::rotatingObj)
      .Field("thirdArm", &C::thirdArm)
      .Field("raycastObj", &C::raycastObj)
      .Field("circleInstance", &C::circleInstance)
      .Field("wireParent", &C::wireParent)
      .Field("cargoCar", &C::cargoCar)
      .Field("cargocarcenterCube", &C::cargocarcenterCube)
      .Field("carPickGreen", &C::carPickGreen)
      .Field("trainGreen", &C::trainGreen)
      .Field("magnet", &C::magnet)
      .Field("rotationSpeed", &C::rotationSpeed)
      .Field("movementSpeed", &C::movementSpeed)
      .Field("thirdArmMax", &C::thirdArmMax)
      .Field("thirdArmMin", &C::thirdArmMin)
      .Field("raycastDistance", &C::raycastDistance)
      .Field("layerMask", &C::layerMask)
      .Field("greenSprite", &C::greenSprite)
      .Field("squareWhite", &C::squareWhite)
      .Field("squareGreen", &C::squareGreen)
      .Field("magnetYRot", &C::magnetYRot)
      .Field("thirdArmZPos", &C::thirdArmZPos)
      .Field("rotatingObjYRot", &C::rotatingObjYRot)
      .Field("wireParentYScale", &C::wireParentYScale)
      .Field("pickArmZ", &C::pickArmZ)
      .Field("pickWireYScale", &C::pickWireYScale)
      .Field("pickText", &C::pickText)
      .Field("dropText", &C::dropText)
      .Operation("OnPickButtonClicked", &C::OnPickButtonClicked)
      .Operation("OnPickButtonClickedCarDrop", &C::OnPickButtonClickedCarDrop);
}
RC_REGISTER_COMPONENT(MobileCraneController)

}  // namespace roadcrew

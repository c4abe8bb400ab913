/*
 * Takes the dumper's bed through one dump: armed, opened, laying, closed. Entering the drop volume
 * sets `awaitingDump_`; a click or the polled tool input spends it and starts OpenDumper, which
 * tilts the bed and gate, then switches on the dropper. From then on the dropper's event drives
 * TruckAsphaltScale, which turns the count of laid segments into `t`, the load's height and the
 * end of the hint. The completed mission starts CloseDumper.
 */
#include "roadworks/dumper_truck_controller.h"

#include <algorithm>

#include "core/car_components.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/time/clock.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/asphalt_dropper.h"
#include "vehicles/front_view_swing.h"
#include "vehicles/rig_math.h"

namespace roadcrew {

// The events belong to their classes, not to this object, so each Add here needs its matching
// Remove in OnDisable.
void DumperTruckController::OnEnable() {
  MissionCollider::OnEnteredDropAsphaltTrigger.Add(
      this, &DumperTruckController::OnEnteredDropAsphaltTrigger_);
  AsphaltDropper::OnAsphaltRoadObjAdded.Add(this, &DumperTruckController::TruckAsphaltScale);
  MissionCollider::OnMissionCompleted.Add(this, &DumperTruckController::CloseDumper_);
}

void DumperTruckController::OnDisable() {
  MissionCollider::OnEnteredDropAsphaltTrigger.Remove(
      this, &DumperTruckController::OnEnteredDropAsphaltTrigger_);
  AsphaltDropper::OnAsphaltRoadObjAdded.Remove(this, &DumperTruckController::TruckAsphaltScale);
  MissionCollider::OnMissionCompleted.Remove(this, &DumperTruckController::CloseDumper_);
}

// The dump button is the bed's own control; the road is the level's.
void DumperTruckController::OnToolReady() {
  if (ToolControls* shown = Controls()) pickDropBttn = shown->pickDropButton;
  if (auto* record = Context()->level().GetComponent<DumpAsphaltLevel>()) {
    asphaltRoadParent = record->asphaltRoadParent;
  }
  // Counted once, as the divisor of the laid fraction: each direct child of the parent is taken
  // for one segment, whatever its tag.
  numOfRoadAsphaltObjects = asphaltRoadParent ? asphaltRoadParent->transform().ChildCount() : 0;
}

void DumperTruckController::LateUpdate() {
  const ToolInputs* inputs = Inputs();
  if (awaitingDump_ && inputs && inputs->pickDrop) OnDumperOpenClicked();
}

void DumperTruckController::OnEnteredDropAsphaltTrigger_() {
  if (pickDropBttn) pickDropBttn->SetActive(true);
  SetDriveCanvas(false);
  awaitingDump_ = true;
}

void DumperTruckController::OnDumperOpenClicked() {
  if (!awaitingDump_) return;
  // Cleared before the coroutine starts, so a click and a key press in the same frame open the bed
  // once.
  awaitingDump_ = false;
  StartCoroutine(OpenDumper());
}

void DumperTruckController::CloseDumper_() {
  StartCoroutine(CloseDumper());
}

AsphaltDropper* DumperTruckController::Dropper() const {
  return asphaltDropper ? asphaltDropper->GetComponent<AsphaltDropper>() : nullptr;
}

// Recomputes everything from the dropper's whole list, so a repeated event gives the same result.
// With 5 of 20 segments laid, `t` is 0.25 and the height scale is 6.56 - 3.56 x 0.25 = 5.67.
void DumperTruckController::TruckAsphaltScale() {
  const AsphaltDropper* dropper = Dropper();
  memberCount = dropper ? static_cast<float>(dropper->doneAsphaltObjects.size()) : 0.0f;
  // A level without segments has nothing to lay: the load stays full.
  t = numOfRoadAsphaltObjects > 0
          ? std::min(memberCount / static_cast<float>(numOfRoadAsphaltObjects), 1.0f)
          : 0.0f;
  if (dropParticles) dropParticles->SetActive(true);
  if (t >= 1.0f) ShowLayingHint(false);
  if (!asphaltTruck) return;
  rc::Transform& load = asphaltTruck->transform();
  glm::vec3 scale = load.LocalScale();
  scale.y = minScale + (maxScale - minScale) * t;
  load.SetLocalScale(scale);
}

void DumperTruckController::SetDriveCanvas(bool shown) const {
  MissionContext* context = Context();
  if (context && context->driveCanvas) context->driveCanvas->SetActive(shown);
}

void DumperTruckController::ShowLayingHint(bool shown) const {
  ToolControls* controls = Controls();
  rc::Transform* hint = controls ? controls->transform().Find(kLayingHint) : nullptr;
  if (hint) hint->gameObject().SetActive(shown);
}

// Turns `part` from its present rotation to `pitch`, blending by elapsed time so that the frame
// rate does not set the duration: half a second in, the blend is 0.25.
rc::Sequence DumperTruckController::Tilt(rc::Ref<rc::GameObject> part, float pitch) {
  if (!part) co_return;
  const glm::quat start = part->transform().LocalRotation();
  const glm::quat target = TiltRotation(part->transform(), pitch);
  for (float time = 0.0f; time < kOpenSeconds;) {
    time += rc::Time::deltaTime();
    // The part may be destroyed while the coroutine waits for a frame, so it is tested again after
    // each wait.
    if (!part) co_return;
    part->transform().SetLocalRotation(Nlerp(start, target, time / kOpenSeconds));
    co_await rc::NextFrame();
  }
  // The last step can overshoot, say to 2.01 / 2, so the exact target is set at the end.
  if (part) part->transform().SetLocalRotation(target);
}

rc::Sequence DumperTruckController::OpenDumper() {
  if (pickDropBttn) pickDropBttn->SetActive(false);
  co_await Tilt(backBody, kBedPitch);
  co_await Tilt(backGate, kGatePitch);
  if (dropParticles) dropParticles->SetActive(true);
  // Switched on after both tilts, about four seconds after the press; earlier, the road could
  // start rising behind a closed gate.
  if (asphaltDropper) asphaltDropper->SetActive(true);
  if (auto* body = gameObject().GetComponentInParent<rc::Rigidbody>()) body->mass = kLadenMass;
  if (auto* vehicle = gameObject().GetComponentInParent<rc::VehicleController>()) {
    // Taking the minimum leaves a vehicle that is already slower at its own limit.
    vehicle->maximumSpeed = std::min(vehicle->maximumSpeed, layingSpeed);
  }
  co_await rc::Seconds(kPourWaitSeconds);
  MissionContext* context = Context();
  co_await SwingToFrontView(context ? context->driveCamera : rc::Ref<rc::GameObject>());
  SetDriveCanvas(true);
  // The dropper has been at work during the wait and the camera swing, so the road may be finished
  // by now; testing `t` keeps a hint already hidden by TruckAsphaltScale from coming back.
  ShowLayingHint(t < 1.0f);
}

rc::Sequence DumperTruckController::CloseDumper() {
  ShowLayingHint(false);
  co_await Tilt(backBody, 0.0f);
  co_await Tilt(backGate, 0.0f);
  if (dropParticles) dropParticles->SetActive(false);
}

void DumperTruckController::Describe(rc::TypeBuilder<DumperTruckController>& t) {
  using D = DumperTruckController;
  t.Field("backBody", &D::backBody)
      .Field("backGate", &D::backGate)
      .Field("dropParticles", &D::dropParticles)
      .Field("asphaltTruck", &D::asphaltTruck)
      .Field("asphaltDropper", &D::asphaltDropper)
      .Field("pickDropBttn", &D::pickDropBttn)
      .Field("asphaltRoadParent", &D::asphaltRoadParent)
      .Field("numOfRoadAsphaltObjects", &D::numOfRoadAsphaltObjects)
      .Field("minScale", &D::minScale)
      .Field("maxScale", &D::maxScale)
      .Field("memberCount", &D::memberCount)
      .Field("t", &D::t)
      .Field("layingSpeed", &D::layingSpeed)
      .Operation("OnDumperOpenClicked", &D::OnDumperOpenClicked)
      .Operation("CloseDumper_", &D::CloseDumper_);
}
RC_REGISTER_COMPONENT(DumperTruckController)

}  // namespace roadcrew

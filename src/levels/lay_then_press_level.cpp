/*
 * Runs the whole change from dumper to roller in one coroutine, started by the first-checkpoint
 * event: controls off, camera glide, dumper parked, roller handed over, cameras and controls back.
 * The mission context must have arrived before the event. The dumper, the roller, the drive canvas
 * and the start volume are each tested, and a null one is skipped while the rest goes on.
 */
#include "levels/lay_then_press_level.h"

#include "levels/camera_glide.h"
#include "levels/road_press_level.h"
#include "levels/vehicle_handover.h"
#include "missions/mission_collider.h"
#include "platform/vehicle/driving_camera.h"
#include "roadworks/dumper_truck_controller.h"
#include "vehicles/road_roller_controller.h"

namespace roadcrew {

namespace {
constexpr float kObjectiveDelay = 1.0f;
}  // namespace

void LayThenPressLevel::OnEnable() {
  MissionCollider::OnEnteredFirstCheckpoint.Add(this, &LayThenPressLevel::OnRoadLaid);
}

void LayThenPressLevel::OnDisable() {
  MissionCollider::OnEnteredFirstCheckpoint.Remove(this, &LayThenPressLevel::OnRoadLaid);
}

void LayThenPressLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void LayThenPressLevel::OnRoadLaid() {
  // An event that comes before the context is dropped without setting `started_`, so a later one
  // can still start the hand-over; after that, repeats are ignored.
  if (started_ || !context_) return;
  started_ = true;
  StartCoroutine(HandOverTheRoller());
}

rc::Sequence LayThenPressLevel::HandOverTheRoller() {
  MissionContext& context = *context_;
  rc::Ref<rc::GameObject> dumper = context.player;
  if (context.driveCanvas) context.driveCanvas->SetActive(false);
  if (dumper) {
    if (auto* bed = dumper->GetComponentInChildren<DumperTruckController>(true))
      bed->CloseDumper_();
  }
  co_await rc::RealSeconds(1.0);
  co_await GlideCamera(context.driveCamera, context.cutsceneCamera, cutsceneCamPos);
  co_await rc::RealSeconds(0.5);
  if (dumper) ParkVehicle(*dumper);
  if (roller) {
    if (auto* drum = roller->GetComponentInChildren<RoadRollerController>(true)) {
      drum->SetEnabled(true);
    }
    HandPlayerVehicle(context, *roller);
  }
  if (context.cutsceneCamera) context.cutsceneCamera->SetActive(false);
  if (context.driveCamera) {
    // The dumper was watched from the front; the roller drives to its start from behind.
    if (auto* camera = context.driveCamera->GetComponent<rc::DrivingCamera>()) {
      // Both angles are cleared before Snap, so the view it jumps to is the one from behind.
      camera->orbitAngle = 0.0f;
      camera->verticalOrbit = 0.0f;
      camera->Snap();
    }
    context.driveCamera->SetActive(true);
  }
  if (context.driveCanvas) context.driveCanvas->SetActive(true);
  if (startRoller) startRoller->SetActive(true);
  if (auto* press = gameObject().GetComponent<RoadPressLevel>()) press->SetEnabled(true);
  context.ShowObjective(rollerObjective, kObjectiveDelay);
  // Set before the event goes out, so a listener that asks RollerHandedOver() gets true.
  handedOver_ = true;
  OnRollerHandedOver.Raise();
}

void LayThenPressLevel::Describe(rc::TypeBuilder<LayThenPressLevel>& t) {
  using L = LayThenPressLevel;
  t.Field("roller", &L::roller)
      .Field("cutsceneCamPos", &L::cutsceneCamPos)
      .Field("startRoller", &L::startRoller)
      .Field("rollerObjective", &L::rollerObjective)
      .Operation("OnRoadLaid", &L::OnRoadLaid);
}
RC_REGISTER_COMPONENT(LayThenPressLevel)

}  // namespace roadcrew

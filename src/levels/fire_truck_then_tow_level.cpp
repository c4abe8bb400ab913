/*
 * Runs the fire level as a chain of events and coroutines. Entering the fire volume starts the
 * spraying setup, the fires going out start the camera move and the handover to the tow truck, and
 * the pick-up of the car opens the endpoint. The steps share references that GettingInitReferences
 * fills from the mission context, either after a delay or when the fire volume is reached first.
 * Waits are in real time, while the camera glide runs on scaled time.
 */
#include "levels/fire_truck_then_tow_level.h"

#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "core/level_control.h"
#include "core/sound_manager.h"
#include "core/tool_controls.h"
#include "levels/vehicle_handover.h"
#include "missions/mission_collider.h"
#include "platform/audio/audio_source.h"
#include "platform/time/clock.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/smooth_follow.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/rig_math.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {

namespace {
constexpr double kInitRefsDelay = 3.0;
constexpr float kObjectiveDelay = 1.0f;
constexpr float kSprayDamping = 10.0f;  ///< 1/s, the nozzle camera once the water runs

void Show(const rc::Ref<rc::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Looks on the vehicle's own object, not its children; a missing vehicle gives null like a missing
// record, so callers need one test.
CarComponents* RecordOf(const rc::Ref<rc::GameObject>& vehicle) {
  return vehicle ? vehicle->GetComponent<CarComponents>() : nullptr;
}

rc::AudioSource* OwnSoundOf(const rc::Ref<rc::GameObject>& vehicle) {
  CarComponents* record = RecordOf(vehicle);
  if (!record || !record->specificAudioSource) return nullptr;
  return record->specificAudioSource->GetComponent<rc::AudioSource>();
}
}  // namespace

// The start pose is read once and f stays below 1, so the camera stops just short of the end pose.
// With `seconds` 1 and frames of 0.25 s, f takes 0, 0.25, 0.5 and 0.75. With `seconds` zero the
// loop is skipped and the camera stays put.
rc::Sequence GlideTo(rc::Ref<rc::GameObject> camera, glm::vec3 position, glm::quat rotation,
                     float seconds) {
  if (!camera) co_return;
  const glm::vec3 fromPosition = camera->transform().Position();
  const glm::quat fromRotation = camera->transform().Rotation();
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += rc::Time::deltaTime()) {
    // Tested again on each step because the camera can be destroyed while the coroutine is
    // suspended.
    if (!camera) co_return;
    const float f = elapsed / seconds;
    camera->transform().SetPositionAndRotation(Lerp(fromPosition, position, f),
                                               Nlerp(fromRotation, rotation, f));
    co_await rc::EndOfFrame();
  }
}

void FireTruckThenTowLevel::OnEnable() {
  MissionCollider::OnEnteredStartFireTruckTrigger.Add(this,
                                                      &FireTruckThenTowLevel::StartFireTruckOp_);
  FireTruckWaterTrigger::OnFireExtinguished.Add(this,
                                                &FireTruckThenTowLevel::OnFireExtinguishedEvent);
  TowTruckController::OnAccidentedCarPicked.Add(this, &FireTruckThenTowLevel::AfterCarPicked);
}

// Each Remove must name the same object and method as its Add in OnEnable, so a new subscription
// needs a line in both.
void FireTruckThenTowLevel::OnDisable() {
  MissionCollider::OnEnteredStartFireTruckTrigger.Remove(this,
                                                         &FireTruckThenTowLevel::StartFireTruckOp_);
  FireTruckWaterTrigger::OnFireExtinguished.Remove(this,
                                                   &FireTruckThenTowLevel::OnFireExtinguishedEvent);
  TowTruckController::OnAccidentedCarPicked.Remove(this, &FireTruckThenTowLevel::AfterCarPicked);
}

void FireTruckThenTowLevel::Start() {
  // The string is the operation name registered in Describe; rename the two together.
  Invoke("GettingInitReferences", kInitRefsDelay);
}

void FireTruckThenTowLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

// May run twice, early from StartFireTruckOp_ and again when the delay ends; the second run
// assigns the references anew. It stops at the first thing missing: without a context nothing is
// set, and without a controller the cameras and canvas are set but the joystick and fire figures
// are not.
void FireTruckThenTowLevel::GettingInitReferences() {
  MissionContext* context = context_.Get();
  if (!context) return;
  fireTruck = context->player;
  driveCamera = context->driveCamera;
  driveCanvas = context->driveCanvas;
  if (waterNozzleCamera)
    nozzleCamSmoothFollow = waterNozzleCamera->GetComponent<rc::SmoothFollow>();
  fireTruckController =
      fireTruck ? fireTruck->GetComponentInChildren<FireTruckController>(true) : nullptr;
  if (!fireTruckController) {
    spdlog::error("The fire level's vehicle '{}' has no FireTruckController",
                  fireTruck ? fireTruck->name() : std::string("(none)"));
    return;
  }
  joystick = fireTruckController->joystick;
  CarComponents* record = RecordOf(fireTruck);
  FireTruckWaterTrigger* water =
      record && record->fireTruckWaterTrigger
          ? record->fireTruckWaterTrigger->GetComponent<FireTruckWaterTrigger>()
          : nullptr;
  if (!water) {
    spdlog::error("The fire truck '{}' names no FireTruckWaterTrigger in its CarComponents",
                  fireTruck->name());
    return;
  }
  // The fire figures belong to the level, but the trigger that uses them sits on the player's
  // truck, so they are copied over here.
  water->numOfTotalFireObjects = numOfFireObjects;
  water->fireDownValue = fireDownValue;
  water->fireDownSpeed = firedownSpeed;
}

void FireTruckThenTowLevel::StartFireTruckOp_() {
  // Reached before the references were due, they are read now.
  if (!fireTruckController) GettingInitReferences();
  // Started even when that reading failed, since each step of the coroutine tests its own
  // references and skips what is null.
  StartCoroutine(StartFireTruckOp());
}

rc::Sequence FireTruckThenTowLevel::StartFireTruckOp() {
  Show(driveCanvas, false);
  co_await rc::RealSeconds(1.0);
  if (joystick) joystick->gameObject().SetActive(true);
  ShowObjective("Extinguish the fire!");
  Show(driveCamera, false);
  if (waterNozzleCamera && fireTruckController && fireTruckController->nozzleCamTarget) {
    // Placed at the target before it is switched on, so the view opens at the nozzle instead of
    // travelling there from the camera's position in the level.
    waterNozzleCamera->transform().SetPosition(
        fireTruckController->nozzleCamTarget->transform().Position());
    if (nozzleCamSmoothFollow) nozzleCamSmoothFollow->target = fireTruckController->nozzleCamTarget;
    waterNozzleCamera->SetActive(true);
  }
  co_await rc::RealSeconds(3.0);
  // Until these 3 s are over the camera follows with the damping it came with; the spray values
  // apply once the water starts.
  if (nozzleCamSmoothFollow) {
    nozzleCamSmoothFollow->heightDamping = kSprayDamping;
    nozzleCamSmoothFollow->rotationDamping = kSprayDamping;
  }
  if (fireTruckController) Show(fireTruckController->water, true);
  if (rc::AudioSource* sound = OwnSoundOf(fireTruck)) {
    // StopSpraying silences the truck by deactivating this object, so it has to be active again
    // before Play.
    sound->gameObject().SetActive(true);
    if (SoundManager* sounds = SoundManager::Instance()) sound->clip = sounds->waterShower;
    sound->Play();
  }
}

// Not virtual, so OnEnable and OnDisable name one fixed method, while the virtual call below picks
// the ending of the actual level.
void FireTruckThenTowLevel::OnFireExtinguishedEvent() {
  OnFireExtinguished_();
}

// The two flags let a caller end water and sound at different moments: FireTruckLevel stops the
// sound a second after the water, this level stops both at once.
void FireTruckThenTowLevel::StopSpraying(bool water, bool sound) {
  if (sound) {
    if (CarComponents* record = RecordOf(fireTruck)) Show(record->specificAudioSource, false);
  }
  if (water && fireTruckController) Show(fireTruckController->water, false);
}

// A hidden joystick lets go of its finger and reads nothing.
void FireTruckThenTowLevel::PutAwayJoystick() {
  if (joystick) joystick->gameObject().SetActive(false);
}

void FireTruckThenTowLevel::ShowObjective(const char* text) {
  if (auto* level = GetComponent<LevelControl>()) level->ShowSecondObjective(text, kObjectiveDelay);
}

// Shuts down the fire truck at once and enables the tow truck's controller, but the player gets
// the tow truck only at the end of the coroutine, about 3 s later (1.5 s wait, 1 s glide, 0.5 s
// wait).
void FireTruckThenTowLevel::OnFireExtinguished_() {
  StopSpraying(true, true);
  PutAwayJoystick();
  if (fireTruck) ParkVehicle(*fireTruck);
  if (fireTruckController) fireTruckController->SetEnabled(false);
  if (towTruck) {
    if (auto* rig = towTruck->GetComponentInChildren<TowTruckController>(true)) {
      rig->SetEnabled(true);
    }
  }
  // The follow must be off before the glide, or both would write the camera's pose.
  if (nozzleCamSmoothFollow) nozzleCamSmoothFollow->SetEnabled(false);
  if (CarComponents* record = RecordOf(fireTruck)) Show(record->pathCurve, false);
  StartCoroutine(MoveCameraToTowTruck());
}

rc::Sequence FireTruckThenTowLevel::MoveCameraToTowTruck() {
  // Read before the waits, so the glide ends where the marker stood when the fire went out. The
  // fallback pose only gives the constants a value; without a marker the glide is skipped.
  const glm::vec3 position =
      camPosTowTruck ? camPosTowTruck->transform().Position() : glm::vec3(0.0f);
  const glm::quat rotation =
      camPosTowTruck ? camPosTowTruck->transform().Rotation() : glm::quat(1, 0, 0, 0);
  co_await rc::RealSeconds(1.5);
  if (camPosTowTruck) co_await GlideTo(waterNozzleCamera, position, rotation, 1.0f);
  co_await rc::RealSeconds(0.5);
  // From here to the end there is no wait, so vehicle, canvas, pick volume and view change over in
  // the same frame.
  if (towTruck && context_) HandPlayerVehicle(*context_, *towTruck);
  Show(driveCanvas, true);
  Show(burnedCarPickTrigger, true);
  if (driveCamera) {
    if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) camera->Snap();
    driveCamera->SetActive(true);
  }
  Show(waterNozzleCamera, false);
  ShowObjective("Pick up the burnt car!");
}

// FireTruckLevel inherits this subscription too, though there the endpoint is opened by the end of
// the truck's glide.
void FireTruckThenTowLevel::AfterCarPicked() {
  Show(endpoint, true);
  ShowObjective("Drive to the workshop!");
  Show(driveCanvas, true);
}

// Lists what a level template sets; the references read from the mission context are left out
// because GettingInitReferences fills them.
void FireTruckThenTowLevel::Describe(rc::TypeBuilder<FireTruckThenTowLevel>& t) {
  using L = FireTruckThenTowLevel;
  t.Field("waterNozzleCamera", &L::waterNozzleCamera)
      .Field("towTruck", &L::towTruck)
      .Field("burnedCar", &L::burnedCar)
      .Field("burnedCarPickTrigger", &L::burnedCarPickTrigger)
      .Field("camPosTowTruck", &L::camPosTowTruck)
      .Field("endpoint", &L::endpoint)
      .Field("numOfFireObjects", &L::numOfFireObjects)
      .Field("fireDownValue", &L::fireDownValue)
      .Field("firedownSpeed", &L::firedownSpeed)
      .Operation("GettingInitReferences", &L::GettingInitReferences);
}
RC_REGISTER_COMPONENT(FireTruckThenTowLevel)

}  // namespace roadcrew

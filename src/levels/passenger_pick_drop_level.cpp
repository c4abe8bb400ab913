/*
 * Runs a passenger level stop by stop. MissionInit finds the player's vehicle and shows the first
 * trigger; after that, a passenger-trigger event plays the scene selected by the current stop's
 * kind and the vehicle type. The scenes are coroutines built on real-time waits: they take the
 * drive controls away, move people and vehicle, then give the controls back or complete the
 * mission, and end by activating the next trigger. `passengerPickDropTrigger` and
 * `previousTrigger` carry the progress from one scene to the next.
 */
#include "levels/passenger_pick_drop_level.h"

#include <algorithm>

#include "core/hud.h"
#include "core/level_control.h"
#include "levels/passenger.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/time/clock.h"
#include "vehicles/drive_customizations.h"
#include "vehicles/rig_math.h"

namespace roadcrew {

namespace {
// Real-time waits of the scenes, in milliseconds.
constexpr int kBoardingStart = 1500;
constexpr int kWalkUp = 1500;
constexpr int kPuff = 100;
constexpr int kOutOfSight = 1000;
constexpr int kObjectiveWait = 1000;
constexpr int kControlsBack = 1000;
constexpr int kAlightingStart = 100;
constexpr int kFade = 500;
constexpr int kWalkAway = 2000;
constexpr int kCopyWalk = 1500;
constexpr float kBoardingObjectiveDelay = 1.0f;  // s
constexpr float kDropObjectiveDelay = 2.0f;      // s
constexpr double kCopyGone = 5.0;                // s
constexpr float kTukTukScale = 0.8f;
constexpr float kTaxiScale = 0.5f;

rc::Transform* TransformOf(const rc::Ref<rc::GameObject>& object) {
  return object ? &object->transform() : nullptr;
}

rc::GameObject* At(const std::vector<rc::Ref<rc::GameObject>>& list, size_t index) {
  return index < list.size() ? list[index].Get() : nullptr;
}

void SetActive(rc::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void PassengerPickDropLevel::OnEnable() {
  MissionCollider::OnEnteredPassengerTrigger.Add(
      this, &PassengerPickDropLevel::OnEnteredPassengerTrigger_);
}

void PassengerPickDropLevel::OnDisable() {
  MissionCollider::OnEnteredPassengerTrigger.Remove(
      this, &PassengerPickDropLevel::OnEnteredPassengerTrigger_);
}

void PassengerPickDropLevel::Start() {
  // Runs MissionInit by the name registered in Describe. It reads the context a single time, so
  // the player must have arrived when the delay ends.
  Invoke("MissionInit", kMissionInitDelay);
}

void PassengerPickDropLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void PassengerPickDropLevel::MissionInit() {
  player = context_ ? context_->player.Get() : nullptr;
  carComponents = player ? player->GetComponent<CarComponents>() : nullptr;
  numOfCurrentTrigger = 0;
  currentTrigger = At(triggers, 0);
  SetActive(currentTrigger.Get(), true);
  if (currentTrigger) {
    if (auto* stop = currentTrigger->GetComponent<PassengerPickDropTrigger>()) {
      passengerPickDropTrigger = stop;
    }
  }
  // The first stop counts as its own predecessor until ActivateNextTrigger moves on;
  // AlightingAndContinue relies on this when it plays there.
  previousTrigger = passengerPickDropTrigger;
  // In a level that doesn't begin with a pick-up, the vehicle's own passenger stays as it is and
  // nobody is put in the standing pose.
  if (firstTask != FirstTask::pickPassenger) return;
  SetActive(BuiltInPassenger(), false);
  for (const auto& person : passengers) {
    if (person) passenger::Play(*person, "Standing Idle");
  }
}

void PassengerPickDropLevel::ActivateNextTrigger() {
  // With three triggers the index goes 0, 1, 2; a call at 2 finds 2 + 1 >= 3 and changes nothing,
  // so scenes may call this after the last stop too.
  if (numOfCurrentTrigger + 1 >= static_cast<int>(triggers.size())) return;
  previousTrigger = passengerPickDropTrigger;
  ++numOfCurrentTrigger;
  currentTrigger = At(triggers, static_cast<size_t>(numOfCurrentTrigger));
  SetActive(currentTrigger.Get(), true);
  if (!currentTrigger) return;
  if (auto* stop = currentTrigger->GetComponent<PassengerPickDropTrigger>()) {
    passengerPickDropTrigger = stop;
  }
}

rc::Sequence PassengerPickDropLevel::LerpVehicleToPos(rc::Ref<rc::GameObject> targetPos,
                                                      float timeRequired) {
  rc::Ref<rc::GameObject> vehicle = player;
  if (!vehicle || !targetPos) co_return;
  rc::Transform& t = vehicle->transform();
  const glm::vec3 fromPosition = t.Position();
  const glm::quat fromRotation = t.Rotation();
  // A vehicle's body stays dynamic (its wheels push it); held by every lock, it goes only
  // where the glide puts it, as a kinematic body would.
  rc::Ref<rc::Rigidbody> body = vehicle->GetComponent<rc::Rigidbody>();
  // Read before the freeze, so the body gets back the constraints it had.
  const rc::RigidbodyConstraints free = body ? body->constraints : rc::RigidbodyConstraints::None;
  if (body) {
    body->constraints = rc::RigidbodyConstraints::FreezeAll;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  // With a `timeRequired` of 0 the loop is skipped, so nothing is divided by zero and the vehicle
  // goes straight to the target. The target's pose is read anew each frame, so a moving marker is
  // followed.
  for (float elapsed = 0.0f; elapsed < timeRequired; elapsed += rc::Time::deltaTime()) {
    if (!vehicle || !targetPos) co_return;
    const float f = std::clamp(elapsed / timeRequired, 0.0f, 1.0f);
    const rc::Transform& to = targetPos->transform();
    t.SetPositionAndRotation(Lerp(fromPosition, to.Position(), f),
                             Nlerp(fromRotation, to.Rotation(), f));
    co_await rc::EndOfFrame();
  }
  if (!vehicle || !targetPos) co_return;
  // The loop ends short of the target: for 1 s at 0.3 s a frame its last f is 0.9. This puts the
  // vehicle exactly on the marker.
  t.SetPositionAndRotation(targetPos->transform().Position(), targetPos->transform().Rotation());
  if (body) body->constraints = free;
}

void PassengerPickDropLevel::OnEnteredPassengerTrigger_() {
  RunAsync(PlayStop());
}

// A kind that the vehicle type has no scene for gives None: `pickEnd` for a taxi or tuk-tuk,
// `dropOnly` for a taxi or bus. PlayStop then just moves on to the next trigger, as it does
// without a stop.
PassengerPickDropLevel::Scene PassengerPickDropLevel::SceneAt(
    const PassengerPickDropTrigger* stop) const {
  if (!stop) return Scene::None;
  switch (stop->pickOrDrop) {
    case PickOrDrop::pickOnly:
      return Scene::Boarding;
    case PickOrDrop::pickEnd:
      return vehicleType == VehicleType::bus ? Scene::FinalBoarding : Scene::None;
    case PickOrDrop::dropEnd:
      return Scene::FinalAlighting;
    case PickOrDrop::dropOnly:
      return vehicleType == VehicleType::tuktuk ? Scene::AlightingAndContinue : Scene::None;
  }
  return Scene::None;
}

rc::Sequence PassengerPickDropLevel::PlayStop() {
  rc::Ref<PassengerPickDropTrigger> stop = passengerPickDropTrigger;
  switch (SceneAt(stop.Get())) {
    case Scene::Boarding:
      co_await Boarding(*stop);
      break;
    case Scene::FinalBoarding:
      co_await FinalBoarding(*stop);
      break;
    case Scene::FinalAlighting:
      co_await FinalAlighting(*stop);
      break;
    case Scene::AlightingAndContinue:
      co_await AlightingAndContinue(*stop);
      break;
    case Scene::None:
      ActivateNextTrigger();
      break;
  }
}

rc::Sequence PassengerPickDropLevel::StartBoarding(PassengerPickDropTrigger& stop) {
  ZeroDriveInputs();
  if (rc::GameObject* spot = stop.ParkingSpot(vehicleType)) {
    // The glide is started and not awaited, so it runs alongside the wait below.
    StartCoroutine(LerpVehicleToPos(spot, kParkingGlide));
  }
  ShowDriveControls(false);
  co_await rc::Delay(kBoardingStart);
}

// No parking glide here, unlike StartBoarding: the alighting scenes set the vehicle in place with
// PlaceVehicleAt once the fade has begun.
rc::Sequence PassengerPickDropLevel::StartAlighting() {
  ZeroDriveInputs();
  ShowDriveControls(false);
  co_await rc::Delay(kAlightingStart);
}

// The controls come back after 1.5 + 1.5 + 0.1 + 1.0 + 1.0 = 5.1 s of waits, and the seated
// passengers are shown 1 s later.
rc::Sequence PassengerPickDropLevel::Boarding(PassengerPickDropTrigger& stop) {
  // `stop` is a plain reference held across waits; the Ref is what gets tested before the stop is
  // read again.
  rc::Ref<PassengerPickDropTrigger> keep = &stop;
  co_await StartBoarding(stop);
  std::vector<rc::Ref<rc::GameObject>> boarders;
  for (rc::GameObject* person : Boarders()) boarders.emplace_back(person);
  // The passengers walk up to the vehicle's door (or its seat, for a bus), and stand there.
  rc::Transform* door = nullptr;
  if (carComponents) {
    door =
        vehicleType == VehicleType::tuktuk ? TransformOf(carComponents->tuktukPassengerStandingPos1)
        : vehicleType == VehicleType::taxi ? TransformOf(carComponents->taxiPassengerStandingPos1)
                                           : TransformOf(carComponents->busPassengerSittingPos1);
  }
  for (const auto& person : boarders) {
    if (!person) continue;
    passenger::Play(*person, "Walking");
    if (door) passenger::WalkTo(*person, *door);
  }
  co_await rc::Delay(kWalkUp);
  std::vector<rc::Ref<rc::GameObject>> puffs;
  for (const auto& person : boarders) {
    if (!person) continue;
    passenger::StopWalking(*person);
    passenger::Play(*person, "Standing Idle");
    // The smoke appears while the person is still shown; 0.1 s later the person is hidden and the
    // detached smoke stays.
    puffs.emplace_back(passenger::PuffSmoke(*person));
  }
  co_await rc::Delay(kPuff);
  for (const auto& person : boarders) SetActive(person.Get(), false);
  co_await rc::Delay(kOutOfSight);
  for (const auto& smoke : puffs) SetActive(smoke.Get(), false);
  // Seated while hidden, so the jump from door to seat isn't seen; Seat also parents them to the
  // vehicle, so they ride along until they are shown.
  for (const auto& person : boarders) {
    if (person) Seat(*person);
  }
  if (keep) ShowObjective(keep->nextObjectiveText, kBoardingObjectiveDelay);
  co_await rc::Delay(kObjectiveWait);
  ShowDriveControls(true);
  co_await rc::Delay(kControlsBack);
  for (const auto& person : boarders) {
    if (!person) continue;
    person->SetActive(true);
    // Shown again, the animator starts over in its default state: the passenger sits on.
    passenger::Play(*person, "SittingIdle");
  }
  ActivateNextTrigger();
}

// Unlike Boarding, the whole `passengers` list takes part, each person with a seat of their own,
// and the controls aren't shown again, since the mission completes here.
rc::Sequence PassengerPickDropLevel::FinalBoarding(PassengerPickDropTrigger& stop) {
  co_await StartBoarding(stop);
  std::vector<rc::Ref<rc::GameObject>> everyone(passengers.begin(), passengers.end());
  for (const auto& person : everyone) {
    if (person) passenger::Play(*person, "Walking");
  }
  co_await rc::Delay(kWalkUp);
  rc::Ref<rc::GameObject> first = everyone.empty() ? nullptr : everyone.front();
  rc::Ref<rc::GameObject> smoke;
  if (first) {
    passenger::Play(*first, "Standing Idle");
    smoke = passenger::PuffSmoke(*first);
    first->SetActive(false);
  }
  co_await rc::Delay(kOutOfSight);
  SetActive(smoke.Get(), false);
  for (size_t i = 0; i < everyone.size(); ++i) {
    // Passenger i takes seat i; with three passengers and two seats, the third is left where it
    // stands.
    rc::GameObject* seat =
        carComponents ? At(carComponents->busPassengerSittingPositions, i) : nullptr;
    if (!everyone[i] || !seat) continue;
    passenger::StopWalking(*everyone[i]);
    passenger::SitAt(*everyone[i], seat->transform());
    if (player) everyone[i]->transform().SetParent(&player->transform(), true);
  }
  CompleteMission();
  ActivateNextTrigger();
}

rc::Sequence PassengerPickDropLevel::FinalAlighting(PassengerPickDropTrigger& stop) {
  rc::Ref<PassengerPickDropTrigger> keep = &stop;
  co_await StartAlighting();
  // The fade gets 0.5 s to run before the built-in figure is hidden and the vehicle and people are
  // moved, so these jumps don't happen in plain view.
  FadeInFadeOut();
  co_await rc::Delay(kFade);
  if (!keep) co_return;
  if (vehicleType == VehicleType::tuktuk) OnDropEnd.Raise();
  SetActive(BuiltInPassenger(), false);
  PlaceVehicleAt(keep->vehiclePos.Get());
  rc::GameObject* first = At(passengers, 0);
  if (first) LetOff(*first, At(keep->passengersPositions, 0), At(keep->paths, 0));
  if (vehicleType == VehicleType::bus) {
    if (rc::GameObject* second = At(passengers, 1)) {
      LetOff(*second, At(keep->passengersPositions, 1), At(keep->paths, 1));
    }
  }
  // Both delays are longer than the 2 s walk below, so the first passenger is still there when the
  // mission completes.
  if (first) rc::Destroy(first, vehicleType == VehicleType::bus ? 7.0 : 5.0);
  co_await rc::Delay(kWalkAway);
  CompleteMission();
  ActivateNextTrigger();
}

// A copy walks off while the original stays untouched in `passengers` for later stops. The
// controls return after 0.1 + 0.5 + 1.5 + 1.0 = 3.1 s of waits and the level goes on.
rc::Sequence PassengerPickDropLevel::AlightingAndContinue(PassengerPickDropTrigger& stop) {
  rc::Ref<PassengerPickDropTrigger> keep = &stop;
  co_await StartAlighting();
  FadeInFadeOut();
  co_await rc::Delay(kFade);
  if (!keep) co_return;
  SetActive(carComponents ? carComponents->tuktukPassenger.Get() : nullptr, false);
  PlaceVehicleAt(keep->vehiclePos.Get());
  rc::Ref<rc::GameObject> copy;
  if (rc::GameObject* first = At(passengers, 0)) copy = passenger::CopyOf(*first);
  // The passenger gets out where the previous stop says (this stop, when it is the first).
  rc::Ref<PassengerPickDropTrigger> from = previousTrigger ? previousTrigger : keep;
  // At the third stop, index 2, `from` is the stop at index 1, which ActivateNextTrigger saved on
  // moving on.
  if (copy) {
    if (rc::GameObject* place = At(from->passengersPositions, 0)) {
      copy->transform().SetPositionAndRotation(place->transform().Position(),
                                               place->transform().Rotation());
    }
    passenger::Play(*copy, "Walking");
    if (rc::GameObject* path = At(from->paths, 0)) passenger::WalkAlong(*copy, *path);
  }
  co_await rc::Delay(kCopyWalk);
  if (keep) ShowObjective(keep->nextObjectiveText, kDropObjectiveDelay);
  co_await rc::Delay(kObjectiveWait);
  ShowDriveControls(true);
  if (copy) rc::Destroy(copy.Get(), kCopyGone);
  ActivateNextTrigger();
}

// A bus takes up to two, other vehicles one; empty or absent entries are left out, so the result
// may be empty.
std::vector<rc::GameObject*> PassengerPickDropLevel::Boarders() const {
  std::vector<rc::GameObject*> out;
  const size_t count = vehicleType == VehicleType::bus ? 2 : 1;
  for (size_t i = 0; i < count; ++i) {
    if (rc::GameObject* person = At(passengers, i)) out.push_back(person);
  }
  return out;
}

// The order of parenting and scaling differs by vehicle and matters. With a vehicle scaled 2 and a
// seat of local scale 0.5, the tuk-tuk's passenger is parented first and ends at world scale 1. A
// taxi's passenger, if it had no parent, gets 0.5 first and keeps that in the world, so its local
// scale becomes 0.25. A bus passenger keeps its own scale. Without the seat marker nothing is
// changed.
void PassengerPickDropLevel::Seat(rc::GameObject& person) {
  if (!carComponents || !player) return;
  rc::Transform& vehicle = player->transform();
  rc::Transform& t = person.transform();
  switch (vehicleType) {
    case VehicleType::tuktuk: {
      rc::Transform* seat = TransformOf(carComponents->tuktukPassengerSittingPos1);
      if (!seat) return;
      t.SetParent(&vehicle, true);
      t.SetPositionAndRotation(seat->Position(), seat->Rotation());
      t.SetLocalScale(seat->LocalScale());
      passenger::Play(person, "SittingIdle");
      return;
    }
    case VehicleType::taxi: {
      rc::Transform* seat = TransformOf(carComponents->taxiPassengerSittingPos1);
      if (!seat) return;
      t.SetPositionAndRotation(seat->Position(), seat->Rotation());
      t.SetLocalScale(seat->LocalScale());
      passenger::Play(person, "SittingIdle");
      t.SetParent(&vehicle, true);
      return;
    }
    case VehicleType::bus: {
      rc::Transform* seat = TransformOf(carComponents->busPassengerSittingPos1);
      if (!seat) return;
      passenger::SitAt(person, *seat);
      t.SetParent(&vehicle, true);
      return;
    }
  }
}

void PassengerPickDropLevel::LetOff(rc::GameObject& person, rc::GameObject* position,
                                    rc::GameObject* path) {
  // Shown before "Walking" is played, because an animator starts over in its default state when
  // its object is shown again.
  person.SetActive(true);
  if (position) {
    person.transform().SetPositionAndRotation(position->transform().Position(),
                                              position->transform().Rotation());
  }
  if (vehicleType == VehicleType::tuktuk) person.transform().SetLocalScale(glm::vec3(kTukTukScale));
  if (vehicleType == VehicleType::taxi) person.transform().SetLocalScale(glm::vec3(kTaxiScale));
  passenger::Play(person, "Walking");
  if (path) passenger::WalkAlong(person, *path);
}

// The figure that comes with the vehicle, not one from `passengers`. Null until MissionInit has
// found CarComponents, which the local SetActive accepts.
rc::GameObject* PassengerPickDropLevel::BuiltInPassenger() const {
  if (!carComponents) return nullptr;
  switch (vehicleType) {
    case VehicleType::tuktuk:
      return carComponents->tuktukPassenger.Get();
    case VehicleType::taxi:
      return carComponents->taxiPassenger.Get();
    case VehicleType::bus:
      return carComponents->busPassenger.Get();
  }
  return nullptr;
}

void PassengerPickDropLevel::PlaceVehicleAt(const rc::GameObject* marker) {
  if (!player || !marker) return;
  player->transform().SetPositionAndRotation(marker->transform().Position(),
                                             marker->transform().Rotation());
}

void PassengerPickDropLevel::ShowDriveControls(bool shown) {
  if (context_ && context_->driveCanvas) context_->driveCanvas->SetActive(shown);
}

void PassengerPickDropLevel::ZeroDriveInputs() {
  if (auto* drive = DriveCustomizations_H::Instance()) drive->AllDriveInputsZero();
}

void PassengerPickDropLevel::ShowObjective(const std::string& text, float delay) {
  if (auto* level = GetComponent<LevelControl>()) level->ShowSecondObjective(text, delay);
}

// Asked for on each call; with no context or HUD, the fade and the completion do nothing.
Hud* PassengerPickDropLevel::TheHud() const {
  return context_ ? context_->hud() : nullptr;
}

void PassengerPickDropLevel::FadeInFadeOut() {
  if (Hud* hud = TheHud()) hud->FadeInFadeOut();
}

void PassengerPickDropLevel::CompleteMission() {
  if (Hud* hud = TheHud()) hud->MissionCompleted();
}

void PassengerPickDropLevel::Describe(rc::TypeBuilder<PassengerPickDropLevel>& t) {
  using P = PassengerPickDropLevel;
  t.Field("vehicleType", &P::vehicleType)
      .Field("firstTask", &P::firstTask)
      .Field("triggers", &P::triggers)
      .Field("passengers", &P::passengers)
      .Operation("MissionInit", &P::MissionInit)
      .Operation("ActivateNextTrigger", &P::ActivateNextTrigger);
}
RC_REGISTER_COMPONENT(PassengerPickDropLevel)

}  // namespace roadcrew

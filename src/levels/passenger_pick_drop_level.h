#pragma once
// PassengerPickDropLevel: the passenger routes of the tuk-tuk, the taxi and the bus. Only the
// route's first stop is armed at the start; when the vehicle drives into the armed stop (the
// mission dispatcher stops it and raises OnEnteredPassengerTrigger) the script plays the
// stop's scene — the vehicle glides onto its parking spot and passengers walk up, vanish in a
// puff and appear in their seats, or the screen fades, the vehicle stands at the kerb and the
// passengers get out and walk away — and then arms the next stop. The last stop completes the
// level (directly: no mission-complete event, so no fuel is burnt).
//
// Which scene a stop plays depends on its PassengerPickDropTrigger and the vehicle kind:
//   pickOnly: a boarding (one passenger; the bus takes two), the route goes on;
//   pickEnd:  the bus's last boarding, which completes the level;
//   dropEnd:  the last alighting (the bus lets two off), which completes the level;
//   dropOnly: the tuk-tuk drops its passenger and the route goes on.
// Any other pairing, and a stop with no description, only arms the next stop.

#include <vector>

#include "core/car_components.h"
#include "core/mission_context.h"
#include "levels/passenger_pick_drop_trigger.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class PassengerPickDropLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(PassengerPickDropLevel, rc::Behaviour)
 public:
  VehicleType vehicleType = VehicleType::taxi;
  FirstTask firstTask = FirstTask::pickPassenger;
  std::vector<rc::Ref<rc::GameObject>> triggers;
  std::vector<rc::Ref<rc::GameObject>> passengers;
  rc::Ref<rc::GameObject> player;
  rc::Ref<CarComponents> carComponents;
  rc::Ref<rc::GameObject> currentTrigger;
  rc::Ref<PassengerPickDropTrigger> previousTrigger;
  int numOfCurrentTrigger = 0;
  rc::Ref<PassengerPickDropTrigger> passengerPickDropTrigger;

  /// A tuk-tuk's passenger was dropped at the route's end.
  static inline rc::StaticEvent OnDropEnd{"PassengerPickDropLevel.OnDropEnd"};

  static constexpr double kMissionInitDelay = 1.5;  ///< s after the level starts
  static constexpr float kParkingGlide = 1.5f;      ///< s onto the parking spot

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void MissionInit();
  /// Arms the next stop of the route; at the last stop nothing changes.
  void ActivateNextTrigger();
  /// Glides the player's vehicle onto `targetPos` in `timeRequired` seconds (at once for 0).
  rc::Sequence LerpVehicleToPos(rc::Ref<rc::GameObject> targetPos, float timeRequired);
  void OnEnteredPassengerTrigger_();

 private:
  enum class Scene { None, Boarding, FinalBoarding, FinalAlighting, AlightingAndContinue };

  Scene SceneAt(const PassengerPickDropTrigger* stop) const;
  rc::Sequence PlayStop();
  rc::Sequence StartBoarding(PassengerPickDropTrigger& stop);
  rc::Sequence StartAlighting();
  rc::Sequence Boarding(PassengerPickDropTrigger& stop);
  rc::Sequence FinalBoarding(PassengerPickDropTrigger& stop);
  rc::Sequence FinalAlighting(PassengerPickDropTrigger& stop);
  rc::Sequence AlightingAndContinue(PassengerPickDropTrigger& stop);

  /// The passengers a boarding or alighting takes: the first, and for the bus the second too.
  std::vector<rc::GameObject*> Boarders() const;
  void Seat(rc::GameObject& person);
  void LetOff(rc::GameObject& person, rc::GameObject* position, rc::GameObject* path);
  rc::GameObject* BuiltInPassenger() const;
  void PlaceVehicleAt(const rc::GameObject* marker);

  // The HUD and the vehicle's controls, as the scenes use them.
  void ShowDriveControls(bool shown);
  void ZeroDriveInputs();
  void ShowObjective(const std::string& text, float delay);
  void FadeInFadeOut();
  void CompleteMission();
  Hud* TheHud() const;

  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew

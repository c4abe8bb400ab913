#pragma once
// CarComponents: the record on the root of every player vehicle template —
// its objective banner, passenger seats and figures, loads, the drag that
// halts it at mission points, its own sound source, guide curve and mission trigger dispatcher.
//
// The small per-object records beside it: AccidentCar (the wreck of a tow
// level), DumpAsphaltLevel (the road pieces of the asphalt level),
// PassengerComponents (a passenger's puff effect) and PrizeComponents (the
// coins of a spin-wheel segment).

#include <vector>

#include "platform/scene/component_registry.h"

namespace roadcrew {

/// The vehicle's mission trigger dispatcher (MissionCollider, missions/) as a vehicle
/// hand-over sees it: told to read the player's vehicle and its parts again.
class MissionDispatcher : public rc::Behaviour {
  RC_COMPONENT(MissionDispatcher, rc::Behaviour)
 public:
  virtual void GettingPlayerRefs() = 0;
};

class CarComponents : public rc::Behaviour {
  RC_COMPONENT(CarComponents, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> objectivePopup;
  rc::Ref<rc::GameObject> objectiveText;
  rc::Ref<rc::GameObject> container;
  rc::Ref<rc::GameObject> oiltanker;
  rc::Ref<rc::GameObject> tuktukDriver;
  rc::Ref<rc::GameObject> tuktukPassenger;
  rc::Ref<rc::GameObject> tuktukPassengerStandingPos1;
  rc::Ref<rc::GameObject> tuktukPassengerSittingPos1;
  rc::Ref<rc::GameObject> tuktukSmoke;
  rc::Ref<rc::GameObject> taxiDriver;
  rc::Ref<rc::GameObject> taxiPassenger;
  rc::Ref<rc::GameObject> taxiPassengerStandingPos1;
  rc::Ref<rc::GameObject> taxiPassengerSittingPos1;
  rc::Ref<rc::GameObject> busDriver;
  rc::Ref<rc::GameObject> busPassenger;
  rc::Ref<rc::GameObject> busPassengerSittingPos1;
  std::vector<rc::Ref<rc::GameObject>> busPassengerSittingPositions;
  /// A fire truck's water volume (the object carrying its FireTruckWaterTrigger).
  rc::Ref<rc::GameObject> fireTruckWaterTrigger;
  /// Rigid-body drag used to halt this vehicle at mission points.
  float stoppingDrag = 5.0f;
  rc::Ref<rc::GameObject> specificAudioSource;
  rc::Ref<rc::GameObject> pathCurve;
  /// The vehicle's mission trigger dispatcher, on its own root.
  rc::Ref<MissionDispatcher> missionCollider;
};

class AccidentCar : public rc::Behaviour {
  RC_COMPONENT(AccidentCar, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> accidentCar;
};

class DumpAsphaltLevel : public rc::Behaviour {
  RC_COMPONENT(DumpAsphaltLevel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> asphaltRoadParent;
};

class PassengerComponents : public rc::Behaviour {
  RC_COMPONENT(PassengerComponents, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> passengeSmoke;
};

class PrizeComponents : public rc::Behaviour {
  RC_COMPONENT(PrizeComponents, rc::Behaviour)
 public:
  int prizeMoney = 0;
};

}  // namespace roadcrew

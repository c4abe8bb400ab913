#pragma once
// TrafficController: the record of a junction's scripted traffic — its two waypoint paths and
// the cars that drive them. It does nothing by itself; TrafficSpacing beside it keeps the cars
// from driving into one another.

#include <vector>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class TrafficController : public rc::Behaviour {
  RC_COMPONENT(TrafficController, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> trafficPath1;
  rc::Ref<rc::GameObject> trafficPath2;
  std::vector<rc::Ref<rc::GameObject>> trafficCars;
};

}  // namespace roadcrew

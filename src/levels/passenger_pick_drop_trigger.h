#pragma once
// PassengerPickDropTrigger: on each stop of a passenger route, what happens there — a boarding
// (pickOnly), the route's last boarding (pickEnd), an alighting after which the route goes on
// (dropOnly) or the last alighting (dropEnd) — with the markers and paths the scene uses:
// where the vehicle parks for a boarding (one spot per vehicle kind), where it stands for an
// alighting, where the alighting passengers appear and the paths they walk away along.

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component_registry.h"

namespace roadcrew {

enum class VehicleType { tuktuk = 0, bus = 1, taxi = 2 };
enum class FirstTask { pickPassenger = 0, dropPassenger = 1 };
enum class PickOrDrop { pickEnd = 0, dropEnd = 1, pickOnly = 2, dropOnly = 3 };

class PassengerPickDropTrigger : public rc::Behaviour {
  RC_COMPONENT(PassengerPickDropTrigger, rc::Behaviour)
 public:
  /// Shown after a pickOnly or dropOnly stop.
  std::string nextObjectiveText;
  PickOrDrop pickOrDrop = PickOrDrop::pickOnly;
  std::vector<rc::Ref<rc::GameObject>> passengersPositions;
  std::vector<rc::Ref<rc::GameObject>> paths;
  rc::Ref<rc::GameObject> vehiclePos;
  VehicleType vehicleType = VehicleType::taxi;
  rc::Ref<rc::GameObject> tuktukPos;
  rc::Ref<rc::GameObject> taxiPos;
  rc::Ref<rc::GameObject> busPos;

  /// The boarding spot of `kind`, or null when the stop has none.
  rc::GameObject* ParkingSpot(VehicleType kind) const;
};

}  // namespace roadcrew

template <>
struct rc::EnumNames<roadcrew::VehicleType> {
  using V = roadcrew::VehicleType;
  static constexpr std::pair<const char*, V> values[] = {
      {"tuktuk", V::tuktuk}, {"bus", V::bus}, {"taxi", V::taxi}};
};

template <>
struct rc::EnumNames<roadcrew::FirstTask> {
  using V = roadcrew::FirstTask;
  static constexpr std::pair<const char*, V> values[] = {{"pickPassenger", V::pickPassenger},
                                                         {"dropPassenger", V::dropPassenger}};
};

template <>
struct rc::EnumNames<roadcrew::PickOrDrop> {
  using V = roadcrew::PickOrDrop;
  static constexpr std::pair<const char*, V> values[] = {{"pickEnd", V::pickEnd},
                                                         {"dropEnd", V::dropEnd},
                                                         {"pickOnly", V::pickOnly},
                                                         {"dropOnly", V::dropOnly}};
};

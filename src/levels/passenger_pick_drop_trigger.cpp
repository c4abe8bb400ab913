/*
 * Looks up where a vehicle parks at a passenger stop by its kind, and names the stop's fields for
 * the component registry. An unset marker comes back as null, so callers check the result.
 */
#include "levels/passenger_pick_drop_trigger.h"

namespace roadcrew {

rc::GameObject* PassengerPickDropTrigger::ParkingSpot(VehicleType kind) const {
  switch (kind) {
    case VehicleType::tuktuk:
      return tuktukPos.Get();
    case VehicleType::taxi:
      return taxiPos.Get();
    case VehicleType::bus:
      return busPos.Get();
  }
  // Reached only by a value outside the three enumerators, since each case returns.
  return nullptr;
}

void PassengerPickDropTrigger::Describe(rc::TypeBuilder<PassengerPickDropTrigger>& t) {
  using P = PassengerPickDropTrigger;
  t.Field("nextObjectiveText", &P::nextObjectiveText)
      .Field("pickOrDrop", &P::pickOrDrop)
      .Field("passengersPositions", &P::passengersPositions)
      .Field("paths", &P::paths)
      .Field("vehiclePos", &P::vehiclePos)
      .Field("vehicleType", &P::vehicleType)
      .Field("tuktukPos", &P::tuktukPos)
      .Field("taxiPos", &P::taxiPos)
      .Field("busPos", &P::busPos);
}
RC_REGISTER_COMPONENT(PassengerPickDropTrigger)

}  // namespace roadcrew

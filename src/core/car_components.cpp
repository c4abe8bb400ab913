/*
 * Names the fields of the vehicle and level records for the component registry. Each Describe
 * pairs a text name with a pointer to the member, and the registration line after it enters the
 * type. No game logic runs here; the records are plain data that other code reads.
 */
#include "core/car_components.h"

namespace roadcrew {

// Nothing to describe: the type is an interface with a pure virtual method and no data of its own.
void MissionDispatcher::Describe(rc::TypeBuilder<MissionDispatcher>&) {}
RC_REGISTER_COMPONENT(MissionDispatcher)

void CarComponents::Describe(rc::TypeBuilder<CarComponents>& t) {
  using C = CarComponents;
  // Each name repeats its member's spelling, but the text is separate from the identifier, so
  // renaming a member does not change it. One call serves object references, the vector of seats,
  // the float drag and the dispatcher reference.
  t.Field("objectivePopup", &C::objectivePopup)
      .Field("objectiveText", &C::objectiveText)
      .Field("container", &C::container)
      .Field("oiltanker", &C::oiltanker)
      .Field("tuktukDriver", &C::tuktukDriver)
      .Field("tuktukPassenger", &C::tuktukPassenger)
      .Field("tuktukPassengerStandingPos1", &C::tuktukPassengerStandingPos1)
      .Field("tuktukPassengerSittingPos1", &C::tuktukPassengerSittingPos1)
      .Field("tuktukSmoke", &C::tuktukSmoke)
      .Field("taxiDriver", &C::taxiDriver)
      .Field("taxiPassenger", &C::taxiPassenger)
      .Field("taxiPassengerStandingPos1", &C::taxiPassengerStandingPos1)
      .Field("taxiPassengerSittingPos1", &C::taxiPassengerSittingPos1)
      .Field("busDriver", &C::busDriver)
      .Field("busPassenger", &C::busPassenger)
      .Field("busPassengerSittingPos1", &C::busPassengerSittingPos1)
      .Field("busPassengerSittingPositions", &C::busPassengerSittingPositions)
      .Field("fireTruckWaterTrigger", &C::fireTruckWaterTrigger)
      .Field("stoppingDrag", &C::stoppingDrag)
      .Field("specificAudioSource", &C::specificAudioSource)
      .Field("pathCurve", &C::pathCurve)
      .Field("missionCollider", &C::missionCollider);
}
RC_REGISTER_COMPONENT(CarComponents)

void AccidentCar::Describe(rc::TypeBuilder<AccidentCar>& t) {
  t.Field("accidentCar", &AccidentCar::accidentCar);
}
RC_REGISTER_COMPONENT(AccidentCar)

void DumpAsphaltLevel::Describe(rc::TypeBuilder<DumpAsphaltLevel>& t) {
  t.Field("asphaltRoadParent", &DumpAsphaltLevel::asphaltRoadParent);
}
RC_REGISTER_COMPONENT(DumpAsphaltLevel)

void PassengerComponents::Describe(rc::TypeBuilder<PassengerComponents>& t) {
  // The spelling is the same in the text and the member.
  t.Field("passengeSmoke", &PassengerComponents::passengeSmoke);
}
RC_REGISTER_COMPONENT(PassengerComponents)

void PrizeComponents::Describe(rc::TypeBuilder<PrizeComponents>& t) {
  // A plain number, 0 until set, unlike the object references above.
  t.Field("prizeMoney", &PrizeComponents::prizeMoney);
}
RC_REGISTER_COMPONENT(PrizeComponents)

}  // namespace roadcrew

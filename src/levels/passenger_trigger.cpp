// "PassengerTrigger", a stop of the passenger levels: the vehicle stops for the
// passenger, and the stop fires once.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterPassengerStop(TriggerEntry& entry) {
  entry.StopVehicle();
  MissionCollider::OnEnteredPassengerTrigger.Raise();
  entry.DisableVolume();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"PassengerTrigger", 50, &EnterPassengerStop, 2});

}  // namespace
}  // namespace roadcrew

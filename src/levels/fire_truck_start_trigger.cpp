// "FireTruckStart", the fire levels' spot at the fire: the fire truck stops and
// the fire work starts; the volume fires once.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterFireSpot(TriggerEntry& entry) {
  entry.StopVehicle();
  entry.DisableVolume();
  MissionCollider::OnEnteredStartFireTruckTrigger.Raise();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"FireTruckStart", 90, &EnterFireSpot, 2});

}  // namespace
}  // namespace roadcrew

// "StartRollerTrigger", where the road roller starts pressing the asphalt: the
// roller slows to a crawl (drag 5, top speed 5 km/h, which lasts until another
// part changes it) with its inputs untouched, and the volume's object goes off.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {
namespace {

constexpr float kRollerDrag = 5.0f;
constexpr float kRollerMaximumSpeed = 5.0f;  ///< km/h

void EnterStartRoller(TriggerEntry& entry) {
  MissionCollider::OnEnteredStartRollerTrigger.Raise();
  if (auto* drive = DriveCustomizations_H::Instance()) drive->TurnOffSkidSound();
  MissionCollider& vehicle = entry.dispatcher;
  vehicle.SetDrag(kRollerDrag);
  if (vehicle.player) {
    if (auto* controller = vehicle.player->GetComponent<rc::VehicleController>()) {
      controller->maximumSpeed = kRollerMaximumSpeed;
    }
  }
  entry.DeactivateVolume();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"StartRollerTrigger", 70, &EnterStartRoller, 2});

}  // namespace
}  // namespace roadcrew

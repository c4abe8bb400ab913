// The mission's own outcome volumes: "MissionComplete" ends the level well and
// "MissionFail" ends it badly; each fires once, since its collider goes off.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {
namespace {

// The vehicle rolls to a halt on its drag alone; the driver's inputs stay as they are.
void EnterMissionComplete(TriggerEntry& entry) {
  MissionCollider::OnMissionCompleted.Raise();
  entry.ApplyStoppingDrag();
  if (auto* drive = DriveCustomizations_H::Instance()) drive->CameraEndingDirection();
  entry.DisableVolume();
}

void EnterMissionFail(TriggerEntry& entry) {
  entry.DisableVolume();
  MissionCollider::OnMissionFailed.Raise();
}

[[maybe_unused]] const bool completeRegistered =
    TriggerTags::Register({"MissionComplete", 10, &EnterMissionComplete, 3});
[[maybe_unused]] const bool failRegistered =
    TriggerTags::Register({"MissionFail", 20, &EnterMissionFail});

}  // namespace
}  // namespace roadcrew

#pragma once
// LayThenPressLevel: the level script of a road that is laid and then pressed. The player
// starts in the dumper and lays the new road (roadworks/dumper_truck_controller.h); when the
// dumper pulls into its lay-by (the first checkpoint) its bed comes down, the camera glides
// over to the road roller waiting at the start of the road, and the roller is handed to the
// player, with its start volume shown and the level's RoadPressLevel switched on, so the
// finish shows once every laid segment is pressed. The dumper is parked where it stopped.

#include <string>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class LayThenPressLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(LayThenPressLevel, rc::Behaviour)
 public:
  /// The road roller, parked in the level until it is handed over.
  rc::Ref<rc::GameObject> roller;
  /// Where the cut-scene camera glides to show the roller.
  rc::Ref<rc::GameObject> cutsceneCamPos;
  /// The roller's start volume ("StartRollerTrigger"), hidden until the roller is the player's.
  rc::Ref<rc::GameObject> startRoller;
  /// Shown on the objective banner once the roller is the player's.
  std::string rollerObjective;

  static inline rc::StaticEvent OnRollerHandedOver{"LayThenPressLevel.OnRollerHandedOver"};

  void OnEnable() override;
  void OnDisable() override;
  void OnMissionContext(MissionContext& context) override;

  void OnRoadLaid();
  bool RollerHandedOver() const { return handedOver_; }

 private:
  rc::Sequence HandOverTheRoller();

  rc::Ref<MissionContext> context_;
  bool started_ = false;
  bool handedOver_ = false;
};

}  // namespace roadcrew

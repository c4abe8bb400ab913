#pragma once
// RoadPressLevel: the level script of a road to be pressed. The level's road
// parent holds its laid segments; once every one of them is pressed flat (by
// the road roller, roadworks/road_segment.h) the finish volume shows and the
// objective banner says where to go, once.

#include <string>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class RoadPressLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(RoadPressLevel, rc::Behaviour)
 public:
  /// The road parent: its children tagged "AsphaltRoad" are the segments to press.
  rc::Ref<rc::GameObject> road;
  /// The mission-complete volume, hidden until the road is pressed.
  rc::Ref<rc::GameObject> finish;
  /// Shown on the objective banner when the last segment is pressed.
  std::string pressedObjective;

  void Update() override;
  void OnMissionContext(MissionContext& context) override;

  /// Segments of the road pressed flat so far, and in all.
  int PressedSegments() const;
  int Segments() const;
  bool RoadPressed() const { return pressed_; }

 private:
  rc::Ref<MissionContext> context_;
  bool pressed_ = false;
};

}  // namespace roadcrew

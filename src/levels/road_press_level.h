#pragma once
// RoadPressLevel: the level script of a road to be pressed. The level's road
// parent holds its segments, laid at the start or laid during the level by the
// dumper (roadworks/road_segment.h); once every one of them has been laid and
// then pressed flat by the road roller, the finish volume shows, the
// objective banner says where to go, once, and the camera swings from the
// front view back behind the roller. A segment still waiting below the
// ground for its asphalt is lower than a pressed one, so it counts only once
// it has been seen laid.

#include <string>
#include <vector>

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

  /// Segments of the road laid and pressed flat since, and in all.
  int PressedSegments() const;
  int Segments() const;
  bool RoadPressed() const { return pressed_; }

 private:
  void NoteLaidSegments();
  bool SeenLaid(const rc::GameObject& segment) const;

  rc::Ref<MissionContext> context_;
  std::vector<rc::Ref<rc::GameObject>> laid_;
  bool pressed_ = false;
};

}  // namespace roadcrew

#pragma once
// LayRoadLevel: the level script of a road the dumper lays. Its goal, the volume the dumper
// is to drive into once the work is done (the turning head, the lay-by), stays hidden until
// every segment of the road has risen into place, so the road cannot be left half laid; then
// the goal shows, the objective banner says where to go, and the camera swings from the front
// view back behind the dumper so the player sees the way there. A segment the dumper left
// behind unlaid (it veered off the line, or drove on before the segment had risen) while it
// laid the ones beyond is a gap: the banner says so each time one opens, so the player knows
// to back up over it.

#include <string>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class LayRoadLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(LayRoadLevel, rc::Behaviour)
 public:
  /// The road parent: its children tagged "AsphaltRoad" are the segments to lay.
  rc::Ref<rc::GameObject> road;
  /// The volume to drive into once the road is laid, hidden until then.
  rc::Ref<rc::GameObject> goal;
  /// Shown on the objective banner when the last segment is laid.
  std::string laidObjective;
  /// Shown on the objective banner when a gap opens in the road behind the dumper.
  std::string gapObjective;

  static inline rc::StaticEvent OnRoadLaid{"LayRoadLevel.OnRoadLaid"};

  void Update() override;
  void OnMissionContext(MissionContext& context) override;

  bool RoadLaid() const { return laid_; }
  /// An unlaid segment lies before a laid one.
  bool HasGap() const { return gap_; }

 private:
  struct Survey {
    int segments = 0;
    int unlaid = 0;
    bool gap = false;
  };
  Survey SurveyRoad() const;
  void ShowObjective(const std::string& text) const;

  rc::Ref<MissionContext> context_;
  bool laid_ = false;
  bool gap_ = false;
};

}  // namespace roadcrew

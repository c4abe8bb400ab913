#include "levels/lay_road_level.h"

#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {

bool LayRoadLevel::EverySegmentLaid() const {
  const rc::Transform& parent = road->transform();
  int segments = 0;
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const rc::GameObject& child = parent.GetChild(i)->gameObject();
    if (!road_segment::Is(child)) continue;
    if (road_segment::Unlaid(child)) return false;
    ++segments;
  }
  return segments > 0;
}

void LayRoadLevel::Update() {
  if (laid_ || !road || !EverySegmentLaid()) return;
  laid_ = true;
  rc::SetActive(goal, true);
  if (MissionContext* context = context_.Get()) {
    context->ShowObjective(laidObjective, 0.0f);
    StartCoroutine(SwingToChaseView(context->driveCamera));
  }
  OnRoadLaid.Raise();
}

void LayRoadLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void LayRoadLevel::Describe(rc::TypeBuilder<LayRoadLevel>& t) {
  t.Field("road", &LayRoadLevel::road)
      .Field("goal", &LayRoadLevel::goal)
      .Field("laidObjective", &LayRoadLevel::laidObjective);
}
RC_REGISTER_COMPONENT(LayRoadLevel)

}  // namespace roadcrew

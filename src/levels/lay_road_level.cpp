/*
 * Surveys the road's direct children afresh each frame. The result shows a banner when a gap opens
 * and, once no segment is left unlaid, runs the finish. The finish latches in `laid_`, so it runs
 * once and later frames return at once.
 */
#include "levels/lay_road_level.h"

#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {

// The segments stand in the order the dumper lays them.
LayRoadLevel::Survey LayRoadLevel::SurveyRoad() const {
  Survey survey;
  const rc::Transform& parent = road->transform();
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const rc::GameObject& child = parent.GetChild(i)->gameObject();
    if (!road_segment::Is(child)) continue;
    ++survey.segments;
    if (road_segment::Unlaid(child)) {
      ++survey.unlaid;
    } else if (survey.unlaid > 0) {
      // Laid, unlaid, laid gives a gap; laid, unlaid, unlaid doesn't, since that is just road
      // still to come.
      survey.gap = true;
    }
  }
  return survey;
}

void LayRoadLevel::ShowObjective(const std::string& text) const {
  if (MissionContext* context = context_.Get()) context->ShowObjective(text, 0.0f);
}

void LayRoadLevel::Update() {
  if (laid_ || !road) return;
  const Survey survey = SurveyRoad();
  // Shown on the change from no gap to gap, so a gap that stays open doesn't resend the banner
  // every frame.
  if (survey.gap && !gap_) ShowObjective(gapObjective);
  gap_ = survey.gap;
  // A road without segments isn't taken as laid.
  if (survey.segments == 0 || survey.unlaid > 0) return;
  laid_ = true;
  rc::SetActive(goal, true);
  ShowObjective(laidObjective);
  if (MissionContext* context = context_.Get()) {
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
      .Field("laidObjective", &LayRoadLevel::laidObjective)
      .Field("gapObjective", &LayRoadLevel::gapObjective);
}
RC_REGISTER_COMPONENT(LayRoadLevel)

}  // namespace roadcrew

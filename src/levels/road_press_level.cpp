/*
 * Watches a road's segments each frame and opens the finish once all have been seen laid and are
 * pressed. Segments are recounted from the road's children every time, while laid_ remembers which
 * ones once stood unpressed.
 */
#include "levels/road_press_level.h"

#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {

namespace {

template <class F>
void ForEachSegment(const rc::GameObject* road, F&& f) {
  if (!road) return;
  const rc::Transform& parent = road->transform();
  for (int i = 0; i < parent.ChildCount(); ++i) {
    rc::GameObject& child = parent.GetChild(i)->gameObject();
    if (road_segment::Is(child)) f(child);
  }
}

}  // namespace

int RoadPressLevel::Segments() const {
  int count = 0;
  ForEachSegment(road.Get(), [&](const rc::GameObject&) { ++count; });
  return count;
}

bool RoadPressLevel::SeenLaid(const rc::GameObject& segment) const {
  for (const rc::Ref<rc::GameObject>& laid : laid_) {
    if (laid.Get() == &segment) return true;
  }
  return false;
}

// Must run before PressedSegments in a frame: a segment enters laid_ only while it is unpressed,
// and SeenLaid keeps it from being added twice.
void RoadPressLevel::NoteLaidSegments() {
  ForEachSegment(road.Get(), [&](rc::GameObject& s) {
    if (!road_segment::Pressed(s) && !SeenLaid(s)) laid_.emplace_back(&s);
  });
}

int RoadPressLevel::PressedSegments() const {
  int count = 0;
  ForEachSegment(road.Get(), [&](const rc::GameObject& s) {
    count += SeenLaid(s) && road_segment::Pressed(s);
  });
  return count;
}

void RoadPressLevel::Update() {
  if (pressed_ || !road) return;
  NoteLaidSegments();
  // With three segments, two of them rolled flat, 2 < 3 returns here and the check repeats next
  // frame.
  if (PressedSegments() < Segments()) return;
  // Latched first, so the banner and camera swing start at most once.
  pressed_ = true;
  rc::SetActive(finish, true);
  if (MissionContext* context = context_.Get()) {
    context->ShowObjective(pressedObjective, 0.0f);
    StartCoroutine(SwingToChaseView(context->driveCamera));
  }
}

void RoadPressLevel::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void RoadPressLevel::Describe(rc::TypeBuilder<RoadPressLevel>& t) {
  t.Field("road", &RoadPressLevel::road)
      .Field("finish", &RoadPressLevel::finish)
      .Field("pressedObjective", &RoadPressLevel::pressedObjective);
}
RC_REGISTER_COMPONENT(RoadPressLevel)

}  // namespace roadcrew

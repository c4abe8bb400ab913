/*
 * Reads and changes a road segment's state, which is kept nowhere but in its local height. Raise
 * and Press test that height, then move the segment one frame's step, so callers repeat them each
 * frame until they return false.
 */
#include "roadworks/road_segment.h"

namespace roadcrew::road_segment {

namespace {

float Height(const rc::GameObject& segment) {
  return segment.transform().LocalPosition().y;
}

void MoveUp(rc::GameObject& segment, float dy) {
  rc::Transform& t = segment.transform();
  glm::vec3 local = t.LocalPosition();
  local.y += dy;
  t.SetLocalPosition(local);
}

}  // namespace

bool Is(const rc::GameObject& object) {
  return object.CompareTag(kTag);
}

bool Unlaid(const rc::GameObject& segment) {
  return Height(segment) <= kLaidHeight;
}

bool Pressed(const rc::GameObject& segment) {
  return Height(segment) <= kPressedHeight;
}

bool Raise(rc::GameObject& segment, float dt) {
  if (!Unlaid(segment)) return false;
  // The test comes before the step, so the last step ends just past the limit: at 0.02 s a frame,
  // a segment at exactly -22.92 rises 0.012 to -22.908 and counts as laid.
  MoveUp(segment, kRiseSpeed * dt);
  return true;
}

bool Press(rc::GameObject& segment, float dt) {
  if (Pressed(segment)) return false;
  MoveUp(segment, -kPressSpeed * dt);
  return true;
}

}  // namespace roadcrew::road_segment

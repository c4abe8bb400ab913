/*
 * Works out a widget's rectangle and its mapping to the screen from anchors, pivot and offsets.
 * Layout needs the parent's rectangle and matrix, so parents must be laid out before their
 * children. SetLayout stores the result with its inverse, which the hit test and the conversions
 * then read.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace rc {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
RC_REGISTER_COMPONENT(RectTransform)

glm::mat3 Affine(glm::vec2 translation, float degrees, glm::vec2 scale) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  glm::mat3 m(1.0f);
  // The columns are the scaled and rotated axes, so scale applies first, then rotation, then
  // translation. With 90 degrees and scale (2, 1), the point (1, 0) lands at (0, 2) plus the
  // translation.
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  m[2] = glm::vec3(translation, 1.0f);
  return m;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  // In a parent 100 wide, left 10 and right 20 give a width of 70 and an offset of -5, so the
  // rectangle spans 10 to 80.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Layout(const UiRect& parentRect, const glm::mat3& parentToScreen) {
  const glm::vec2 parentSize = parentRect.Size();
  const glm::vec2 aMin = parentRect.min + anchorMin * parentSize;
  const glm::vec2 aMax = parentRect.min + anchorMax * parentSize;
  const glm::vec2 size = (aMax - aMin) + sizeDelta;
  const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  const glm::vec3 scale = transform().LocalScale();
  const float angle = transform().LocalEulerAngles().z;
  // The local origin is the pivot, so rotation and scale turn about it: size 50 with pivot 0.5
  // spans -25 to 25.
  SetLayout({-pivot * size, (glm::vec2(1.0f) - pivot) * size},
            parentToScreen * Affine(pivotPos, angle, {scale.x, scale.y}));
}

void RectTransform::SetLayout(const UiRect& rect, const glm::mat3& toScreen) {
  rect_ = rect;
  toScreen_ = toScreen;
  const float det = glm::determinant(toScreen_);
  // A zero scale has no inverse; the zero matrix marks that case.
  fromScreen_ = std::abs(det) > 1e-12f ? glm::inverse(toScreen_) : glm::mat3(0.0f);
  hasLayout_ = true;
}

glm::vec2 RectTransform::ToScreen(glm::vec2 local) const {
  return glm::vec2(toScreen_ * glm::vec3(local, 1.0f));
}

glm::vec2 RectTransform::ToLocal(glm::vec2 screen) const {
  return glm::vec2(fromScreen_ * glm::vec3(screen, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  // The zero matrix would send every point to (0, 0), which may lie inside the rectangle, so it
  // has to be ruled out first.
  if (!hasLayout_ || fromScreen_ == glm::mat3(0.0f)) return false;
  return rect_.Contains(ToLocal(screen));
}

UiRect RectTransform::ScreenBounds() const {
  // Rotation can make any corner the outermost, so all four are compared.
  const glm::vec2 corners[4] = {ToScreen(rect_.min), ToScreen({rect_.max.x, rect_.min.y}),
                                ToScreen(rect_.max), ToScreen({rect_.min.x, rect_.max.y})};
  UiRect r{corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    r.min = glm::min(r.min, c);
    r.max = glm::max(r.max, c);
  }
  return r;
}

}  // namespace rc

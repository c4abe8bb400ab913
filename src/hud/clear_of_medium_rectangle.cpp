/*
 * Works out a sideways shift and a scale that keep a window off an ad. Each LateUpdate rebuilds
 * the window's unshifted rectangle from the position saved in Awake, converts the ad's screen
 * bounds into the parent's units and passes both to PlaceClearOf. With no ad or no layout, a
 * default placement puts the window back.
 */
#include "hud/clear_of_medium_rectangle.h"

#include <algorithm>

#include "platform/ads/ad_overlay.h"
#include "platform/object/world.h"

namespace roadcrew {

namespace {

bool Overlap(const rc::UiRect& a, const rc::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// `screen` in the frame of `rect`'s own units.
rc::UiRect InFrameOf(const rc::RectTransform& rect, const rc::UiRect& screen) {
  const glm::vec2 a = rect.ToLocal(screen.min);
  const glm::vec2 b = rect.ToLocal(screen.max);
  // Sorts the corners on each axis, so the result stays a proper rectangle even if the conversion
  // flips one.
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

ClearPlacement PlaceClearOf(const rc::UiRect& window, const rc::UiRect& cover,
                            const rc::UiRect& area, float gap) {
  const rc::UiRect kept{cover.min - glm::vec2(gap), cover.max + glm::vec2(gap)};
  if (!Overlap(window, kept)) return {};
  // Take an area from -960 to 960, a gap of 24, an ad from -150 to 150 and a centred window 800
  // wide. Each side offers 762 units, and a tie goes right, from 174 to 936. The scale is 762 /
  // 800 = 0.9525, half the window is 381, and the shift is 555.
  const float rightFrom = kept.max.x, rightTo = area.max.x - gap;
  const float leftFrom = area.min.x + gap, leftTo = kept.min.x;
  const bool right = rightTo - rightFrom >= leftTo - leftFrom;
  const float from = right ? rightFrom : leftFrom;
  const float to = right ? rightTo : leftTo;
  const float room = std::max(to - from, 0.0f);
  ClearPlacement placement;
  placement.scale = std::min(1.0f, room / std::max(window.Width(), 1.0f));
  const float half = window.Width() * placement.scale * 0.5f;
  const float middle = window.Center().x;
  const float lowest = from + half;
  // std::clamp is undefined when its lower bound exceeds its upper, which rounding could cause
  // once the window fills the room exactly.
  const float highest = std::max(to - half, lowest);
  placement.shift = std::clamp(middle, lowest, highest) - middle;
  return placement;
}

void ClearOfMediumRectangle::Describe(rc::TypeBuilder<ClearOfMediumRectangle>& t) {
  t.Field("gap", &ClearOfMediumRectangle::gap);
}
RC_REGISTER_COMPONENT(ClearOfMediumRectangle)

void ClearOfMediumRectangle::Awake() {
  if (const auto* rect = GetComponent<rc::RectTransform>()) laidOut_ = rect->anchoredPosition;
}

void ClearOfMediumRectangle::OnDisable() {
  Apply({});
}

const rc::RectTransform* ClearOfMediumRectangle::ShownAd() {
  if (!overlay_) overlay_ = rc::FindObjectOfType<rc::AdOverlay>(true);
  if (!overlay_ || !overlay_->mrec || !overlay_->mrec->activeInHierarchy()) return nullptr;
  const auto* ad = overlay_->mrec->GetComponent<rc::RectTransform>();
  return ad && ad->HasLayout() ? ad : nullptr;
}

// The window's place is worked out afresh each frame from where its content lays it out, so
// a screen resized or an ad moved gets a new one.
void ClearOfMediumRectangle::LateUpdate() {
  const auto* window = GetComponent<rc::RectTransform>();
  const rc::Transform* parent = transform().Parent();
  const auto* frame = parent ? parent->gameObject().GetComponent<rc::RectTransform>() : nullptr;
  const rc::RectTransform* ad = ShownAd();
  if (!window || !frame || !frame->HasLayout() || !ad) return Apply({});
  const rc::UiRect area = frame->Rect();
  const glm::vec2 anchor = area.min + window->anchorMin * area.Size();
  const glm::vec2 size = window->Rect().Size();
  // Starts from the saved position, not the current one, which already holds the last shift and
  // would feed it into the next frame's result.
  const glm::vec2 pivot = anchor + laidOut_;
  const rc::UiRect laidOut{pivot - window->pivot * size,
                           pivot + (glm::vec2(1.0f) - window->pivot) * size};
  Apply(PlaceClearOf(laidOut, InFrameOf(*frame, ad->ScreenBounds()), area, gap));
}

void ClearOfMediumRectangle::Apply(const ClearPlacement& placement) {
  auto* window = GetComponent<rc::RectTransform>();
  if (!window) return;
  window->anchoredPosition = laidOut_ + glm::vec2(placement.shift, 0.0f);
  transform().SetLocalScale(glm::vec3(placement.scale, placement.scale, 1.0f));
}

}  // namespace roadcrew

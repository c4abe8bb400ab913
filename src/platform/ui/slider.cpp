/*
 * Keeps a slider's value within its range and turns pointer positions into values, and reads a
 * virtual stick. For the slider, a press or drag goes from screen to the track's local space, to a
 * fraction, to a cleaned value, which then moves the fill and handle anchors and notifies
 * listeners if it changed. The joystick captures one pointer id and measures its offset from the
 * base's centre in units of the base's half size. Both need a finished layout and ignore pointer
 * positions until there is one.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace rc {

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::pair<const char*, SliderDirection> values[] = {
      {"LeftToRight", SliderDirection::LeftToRight},
      {"RightToLeft", SliderDirection::RightToLeft},
      {"BottomToTop", SliderDirection::BottomToTop},
      {"TopToBottom", SliderDirection::TopToBottom}};
};
template <>
struct EnumNames<AxisOptions> {
  static constexpr std::pair<const char*, AxisOptions> values[] = {
      {"Both", AxisOptions::Both},
      {"Horizontal", AxisOptions::Horizontal},
      {"Vertical", AxisOptions::Vertical}};
};

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
}
RC_REGISTER_COMPONENT(Slider)

float Slider::Clean(float v) const {
  // std::clamp needs its bounds in order, so a range given backwards, such as 10 to 0, is sorted
  // first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Awake() {
  Selectable::Awake();
  // Content sets the fields in any order, so the value is clamped only now.
  value_ = Clean(value_);
  UpdateVisuals();
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compares cleaned values: with wholeNumbers and a value of 3, a request for 3.2 rounds to 3 and
  // stays silent.
  if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below. A backwards range works: 4 in 10 to 0 gives -6 / -10
  // = 0.6.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  // 0 picks x and 1 picks y in the vectors below; the anchors on the other axis keep their values.
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                             : 1;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.Get()) {
    // Reversed directions grow from the far end: at t = 0.3 the fill spans 0.7 to 1 and the handle
    // sits at 0.7.
    fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : t;
  }
  if (RectTransform* h = handleRect.Get()) {
    h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

std::uint32_t Slider::HandledPointerEvents() const {
  return Selectable::HandledPointerEvents() | kDrag;
}

void Slider::SetFromPointer(glm::vec2 screen) {
  // The track is the area the handle (or else the fill) moves in.
  const RectTransform* track = nullptr;
  // The handle's parent is tried first, then the fill's; if neither has a RectTransform, the
  // slider's own rectangle serves.
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
    if (const RectTransform* rt = part->Get(); rt && rt->transform().Parent()) {
      track = rt->transform().Parent()->gameObject().GetComponent<RectTransform>();
      if (track) break;
    }
  }
  if (!track) track = GetComponent<RectTransform>();
  if (!track || !track->HasLayout()) return;
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                             : 1;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const UiRect r = track->Rect();
  const float extent = r.Size()[axis];
  if (extent <= 0) return;
  // Local coordinates are measured from the pivot, so the rectangle's minimum is subtracted: on a
  // track from -100 to 100, x = 50 gives 150 / 200 = 0.75. Positions off the ends are clamped by
  // SetNormalizedValue.
  float t = (track->ToLocal(screen)[axis] - r.min[axis]) / extent;
  if (reversed) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  // Checked again on each drag, so a slider disabled while held stops following.
  if (IsInteractable()) SetFromPointer(e.position);
}

// --- Joystick ------------------------------------------------------------------

void Joystick::Describe(TypeBuilder<Joystick>& t) {
  t.Field("handle", &Joystick::handle)
      .Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("axisOptions", &Joystick::axisOptions);
}
RC_REGISTER_COMPONENT(Joystick)

void Joystick::OnDisable() {
  // Without this a stick disabled while held would keep its pointer id and ignore later presses.
  Release();
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (pointer_) return;
  pointer_ = e.pointerId;
  Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
  // An empty pointer_ equals no id, so drags do nothing while the stick is not held.
  if (pointer_ == e.pointerId) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (pointer_ == e.pointerId) Release();
}

void Joystick::Follow(glm::vec2 screen) {
  const RectTransform* base = GetComponent<RectTransform>();
  if (!base || !base->HasLayout()) return;
  const glm::vec2 radius = base->Rect().Size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  glm::vec2 v = (base->ToLocal(screen) - base->Rect().Center()) / radius;
  // The unused axis is dropped before the length is taken, so sideways drift does not shrink the
  // other: (0.6, 3) in Horizontal stays 0.6.
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  const float length = glm::length(v);
  if (length > 1.0f) v /= length;
  // The dead zone affects only the reading; the handle still follows. With deadZone 0.2 a
  // deflection of 0.1 reads 0, while 0.3 reads 0.3, without rescaling.
  input_ = length < deadZone ? glm::vec2(0.0f) : v;
  if (RectTransform* h = handle.Get()) h->anchoredPosition = v * radius * handleRange;
}

void Joystick::Release() {
  pointer_.reset();
  input_ = glm::vec2(0.0f);
  if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace rc

#pragma once
// Slider: a value between min and max set by dragging along its track. The
// fill rectangle stretches from the track's start to the value and the
// handle sits at the value (both through their anchors, inside their
// parents). `onValueChanged` runs with the new value whenever it changes.

#include <optional>

#include "platform/scene/component_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace rc {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  RC_COMPONENT(Slider, Selectable)

 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped to min..max (and rounded with wholeNumbers); notifies on change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Awake() override;
  std::uint32_t HandledPointerEvents() const override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  void SetFromPointer(glm::vec2 screen);
  float Clean(float v) const;
  void UpdateVisuals();

  float value_ = 0.0f;
};

enum class AxisOptions { Both, Horizontal, Vertical };

/// A virtual stick: the object's rectangle is the stick's base and `handle`
/// follows the pointer that holds it, within `handleRange` of the base's
/// radius. Horizontal() and Vertical() read -1..1 (right and up positive)
/// while held and 0 once released. Each stick follows one pointer at a time,
/// so other fingers can work other controls.
class Joystick : public Behaviour, public PointerHandler {
  RC_COMPONENT(Joystick, Behaviour)

 public:
  Ref<RectTransform> handle;
  float handleRange = 1.0f;  ///< fraction of the base's radius the handle travels
  float deadZone = 0.0f;     ///< fraction of full deflection read as 0
  AxisOptions axisOptions = AxisOptions::Both;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  glm::vec2 Direction() const { return input_; }
  bool IsHeld() const { return pointer_.has_value(); }

  void OnDisable() override;
  std::uint32_t HandledPointerEvents() const override { return kPointerDown | kDrag | kPointerUp; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void Follow(glm::vec2 screen);
  void Release();

  std::optional<std::int64_t> pointer_;
  glm::vec2 input_{0.0f};
};

}  // namespace rc

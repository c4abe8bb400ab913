/*
 * Turns pointer and widget events, which arrive at any moment, into state that can be read once a
 * frame. HeldButton tracks the fingers on it; ToolControls stores button presses and slider moves
 * through listeners until a Take method consumes them, while the joystick and held buttons are
 * read directly.
 */
#include "core/tool_controls.h"

namespace roadcrew {

// --- HeldButton ---------------------------------------------------------------------------------

void HeldButton::OnPointerDown(const rc::PointerEventData& e) {
  // Fingers are kept by id, so with two down, lifting one leaves the button held.
  fingers_.insert(e.pointerId);
  OnHeldChanged();
}

void HeldButton::OnPointerUp(const rc::PointerEventData& e) {
  fingers_.erase(e.pointerId);
  OnHeldChanged();
}

void HeldButton::OnDisable() {
  // A finger still down when the button is hidden may never report its release here, so all are
  // forgotten; otherwise the button could come back held.
  fingers_.clear();
  OnHeldChanged();
}

void HeldButton::Describe(rc::TypeBuilder<HeldButton>&) {}
RC_REGISTER_COMPONENT(HeldButton)

// --- ToolControls -------------------------------------------------------------------------------

// Listening starts when the controls are first enabled, so a press in the very frame a hidden
// root first shows counts; Start catches widgets bound after the component was enabled.
void ToolControls::OnEnable() {
  Listen();
}

void ToolControls::Start() {
  Listen();
}

// Can be called repeatedly: a stored listener id shows that the widget is already connected, so a
// press is not counted twice when both OnEnable and Start have run.
void ToolControls::Listen() {
  auto* button = pickDropButton ? pickDropButton->GetComponent<rc::Button>() : nullptr;
  if (button && !pickListener_) {
    // Pressed, the button goes at once, so it cannot be pressed twice; the tool shows it
    // again when there is something to pick or drop.
    pickListener_ = button->onClick.AddListener([this] {
      ++pickDropPresses_;
      if (pickDropButton) pickDropButton->SetActive(false);
    });
  }
  rc::Slider* slider = throttleSlider.Get();
  if (slider && !throttleListener_) {
    // Only the latest value is kept, so several moves between two reads give the last one.
    throttleListener_ = slider->onValueChanged.AddListener([this](float v) { movedThrottle_ = v; });
  }
}

// The listeners capture `this`, so they are removed in case the widgets outlive this component.
void ToolControls::OnDestroy() {
  auto* button = pickDropButton ? pickDropButton->GetComponent<rc::Button>() : nullptr;
  if (button && pickListener_) button->onClick.RemoveListener(*pickListener_);
  rc::Slider* slider = throttleSlider.Get();
  if (slider && throttleListener_) slider->onValueChanged.RemoveListener(*throttleListener_);
}

bool ToolControls::OffersAim() const {
  const rc::Joystick* stick = joystick.Get();
  // A joystick that is visible but disabled does not count as offered, and Aim then gives zero.
  return stick && stick->enabled() && Shown(stick);
}

glm::vec2 ToolControls::Aim() const {
  return OffersAim() ? joystick->Direction() : glm::vec2(0.0f);
}

bool ToolControls::Held(const rc::Ref<HeldButton>& button) {
  return button && button->IsHeld();
}

bool ToolControls::Shown(const rc::GameObject* widget) {
  return widget && widget->activeInHierarchy();
}

bool ToolControls::Shown(const rc::Component* widget) {
  return widget && Shown(&widget->gameObject());
}

// Consumes one press per call: after two presses, two calls return true and the third false.
bool ToolControls::TakePickDrop() {
  if (pickDropPresses_ == 0) return false;
  --pickDropPresses_;
  return true;
}

// Reading clears the stored move. An empty result means no move, which differs from a slider moved
// to 0.
std::optional<float> ToolControls::TakeThrottle() {
  std::optional<float> moved = movedThrottle_;
  movedThrottle_.reset();
  return moved;
}

void ToolControls::ShowThrottle(float value) {
  // A notifying call would reach the listener above and come back from TakeThrottle as if the
  // player had moved the slider.
  if (rc::Slider* slider = throttleSlider.Get()) slider->SetValueWithoutNotify(value);
}

void ToolControls::Describe(rc::TypeBuilder<ToolControls>& t) {
  using C = ToolControls;
  t.Field("joystick", &C::joystick)
      .Field("pickDropButton", &C::pickDropButton)
      .Field("liftUpButton", &C::liftUpButton)
      .Field("liftDownButton", &C::liftDownButton)
      .Field("handbrakeButton", &C::handbrakeButton)
      .Field("throttleSlider", &C::throttleSlider)
      .Field("aimHint", &C::aimHint)
      .Field("aimReading", &C::aimReading);
}
RC_REGISTER_COMPONENT(ToolControls)

}  // namespace roadcrew

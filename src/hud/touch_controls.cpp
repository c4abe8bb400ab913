/*
 * Turns pointer events into the plain values the vehicle controls hold, and shows the widgets that
 * fit the control mode. The steering wheel adds up the small angles swept between drag events
 * while one finger holds it; once that finger lifts, Update takes the angle back to zero. Show
 * copies the wheel's angle to the widget, so it follows the changes made here.
 */
#include "hud/touch_controls.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/time/time.h"

namespace roadcrew {

namespace {

/// `degrees` brought into -180 .. 180.
float Wrap(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

void ShowIfChanged(const rc::Ref<rc::GameObject>& go, bool active) {
  // Refresh runs every frame, so SetActive is called just when the object's own flag differs.
  if (go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace

// --- DriveButtonTouch ---------------------------------------------------------------------------

void DriveButtonTouch::OnHeldChanged() {
  if (auto* button = GetComponent<rc::DriveButton>()) button->pressing = IsHeld();
}

void DriveButtonTouch::Describe(rc::TypeBuilder<DriveButtonTouch>&) {}
RC_REGISTER_COMPONENT(DriveButtonTouch)

// --- SteeringWheelTouch -------------------------------------------------------------------------

float SteeringWheelTouch::PointerAngle(glm::vec2 screen) const {
  const auto* rect = GetComponent<rc::RectTransform>();
  // Without a rect the centre is the pointer itself, the offset is zero and the angle stays 0, so
  // a drag turns nothing.
  const glm::vec2 centre = rect ? rect->ScreenCenter() : screen;
  const glm::vec2 d = screen - centre;
  // Screen y points down, so atan2 grows clockwise as the eye sees it.
  return std::atan2(d.y, d.x) * 180.0f / glm::pi<float>();
}

void SteeringWheelTouch::OnPointerDown(const rc::PointerEventData& e) {
  // The first finger owns the wheel; a second one is ignored until the first lifts.
  if (held_) return;
  held_ = true;
  finger_ = e.pointerId;
  lastPointerAngle_ = PointerAngle(e.position);
}

void SteeringWheelTouch::OnDrag(const rc::PointerEventData& e) {
  auto* wheel = GetComponent<rc::SteeringWheel>();
  if (!held_ || e.pointerId != finger_ || !wheel) return;
  const float now = PointerAngle(e.position);
  // Wrap takes care of the jump at 180 degrees: going from 175 to -175 gives -350, which becomes a
  // turn of 10.
  wheel->angle = std::clamp(wheel->angle + Wrap(now - lastPointerAngle_), -wheel->maximumAngle,
                            wheel->maximumAngle);
  // Stored even when the clamp stops the wheel, so a finger that turns back moves it at once
  // instead of first undoing the overshoot.
  lastPointerAngle_ = now;
  Show();
}

void SteeringWheelTouch::OnPointerUp(const rc::PointerEventData& e) {
  if (e.pointerId == finger_) held_ = false;
}

void SteeringWheelTouch::OnDisable() {
  held_ = false;
  // Straightened in one go, so a wheel hidden in mid-turn leaves no steering behind.
  if (auto* wheel = GetComponent<rc::SteeringWheel>()) wheel->angle = 0.0f;
  Show();
}

void SteeringWheelTouch::Update() {
  auto* wheel = GetComponent<rc::SteeringWheel>();
  if (held_ || !wheel || wheel->angle == 0.0f) return;
  // At 540 degrees per second a frame of 1/60 s gives 9 degrees: a wheel at 20 goes to 11, to 2,
  // then to exactly 0. That last snap keeps it from swinging past straight.
  const float step = returnSpeed * rc::Time::unscaledDeltaTime();
  wheel->angle =
      std::abs(wheel->angle) <= step ? 0.0f : wheel->angle - std::copysign(step, wheel->angle);
  Show();
}

void SteeringWheelTouch::Show() {
  const auto* wheel = GetComponent<rc::SteeringWheel>();
  // The widget's z rotation turns counter-clockwise; the wheel's angle is clockwise.
  if (wheel) transform().SetLocalEulerAngles({0.0f, 0.0f, -wheel->angle});
}

void SteeringWheelTouch::Describe(rc::TypeBuilder<SteeringWheelTouch>& t) {
  t.Field("returnSpeed", &SteeringWheelTouch::returnSpeed);
}
RC_REGISTER_COMPONENT(SteeringWheelTouch)

// --- ControlModeView ----------------------------------------------------------------------------

void ControlModeView::Refresh() {
  const rc::MobileControlMode mode = rc::MobileControls::Mode();
  // Tilt matches neither test, so both widgets are hidden.
  ShowIfChanged(arrowButtons, mode == rc::MobileControlMode::TouchButtons);
  ShowIfChanged(steeringWheel, mode == rc::MobileControlMode::SteeringWheel);
}

void ControlModeView::Describe(rc::TypeBuilder<ControlModeView>& t) {
  t.Field("arrowButtons", &ControlModeView::arrowButtons)
      .Field("steeringWheel", &ControlModeView::steeringWheel);
}
RC_REGISTER_COMPONENT(ControlModeView)

}  // namespace roadcrew

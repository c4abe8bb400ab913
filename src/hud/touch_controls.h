#pragma once
// The driving controls' widgets as a finger works them. The vehicle reads
// plain values (DriveButton.pressing, SteeringWheel.angle); these components
// sit beside those on the HUD's widgets and write them from the pointer
// dispatch: a held button, a wheel turned around its centre that springs back
// when let go, and the view that shows the arrows or the wheel for the chosen
// control mode.

#include "core/tool_controls.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/mobile_controls.h"

namespace roadcrew {

/// Holds the DriveButton on its object pressed while any finger is down on
/// it; a finger that lifts, or the button being hidden, releases it.
class DriveButtonTouch : public HeldButton {
  RC_COMPONENT(DriveButtonTouch, HeldButton)

 protected:
  void OnHeldChanged() override;
};

/// Turns the SteeringWheel on its object by the angle a finger sweeps around
/// the widget's centre, shows it as the widget's rotation, and returns it to
/// straight at `returnSpeed` once released.
class SteeringWheelTouch : public rc::Behaviour, public rc::PointerHandler {
  RC_COMPONENT(SteeringWheelTouch, rc::Behaviour)
 public:
  float returnSpeed = 540.0f;  ///< degrees per second, real time

  void Update() override;
  void OnDisable() override;

  std::uint32_t HandledPointerEvents() const override {
    return rc::kPointerDown | rc::kPointerUp | rc::kDrag;
  }
  void OnPointerDown(const rc::PointerEventData& e) override;
  void OnDrag(const rc::PointerEventData& e) override;
  void OnPointerUp(const rc::PointerEventData& e) override;

 private:
  /// Degrees, clockwise on screen, of `screen` around the widget's centre.
  float PointerAngle(glm::vec2 screen) const;
  void Show();

  bool held_ = false;
  std::int64_t finger_ = 0;
  float lastPointerAngle_ = 0.0f;  ///< degrees
};

/// Shows the steering controls of the global control mode: the arrow buttons
/// for touch buttons, the wheel for the steering wheel, neither for tilt.
class ControlModeView : public rc::Behaviour {
  RC_COMPONENT(ControlModeView, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> arrowButtons;
  rc::Ref<rc::GameObject> steeringWheel;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();
};

}  // namespace roadcrew

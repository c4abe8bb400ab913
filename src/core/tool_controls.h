#pragma once
// ToolControls: the root of a tool's own on-screen controls, a UI template of
// the tool's (content/ui/tools/), which the tool shows on the HUD's tool layer.
// It names the template's widgets — any of a joystick, a pick/drop button,
// held lift-up, lift-down and handbrake buttons and a throttle slider — and
// hands what a finger does on them to the tool-input record it is bound to
// (ToolInputs), which the tool reads. The tool shows and hides the widgets
// (SetActive); a hidden widget asks for nothing, a hidden joystick lets go of
// its finger and comes back centred, and the pick/drop button hides itself
// when pressed. The keys and pads that stand for a widget work only while it
// shows. A tool that aims may also name the one-line hint of its controls and the
// label that reads its ray's end (AimGuide shows both).
//
// HeldButton: a button held while any finger is down on it.

#include <cstdint>
#include <optional>
#include <set>

#include <glm/vec2.hpp>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class HeldButton : public rc::Behaviour, public rc::PointerHandler {
  RC_COMPONENT(HeldButton, rc::Behaviour)
 public:
  bool IsHeld() const { return !fingers_.empty(); }

  void OnDisable() override;
  std::uint32_t HandledPointerEvents() const override { return rc::kPointerDown | rc::kPointerUp; }
  void OnPointerDown(const rc::PointerEventData& e) override;
  void OnPointerUp(const rc::PointerEventData& e) override;

 protected:
  /// Called whenever the button is pressed or let go.
  virtual void OnHeldChanged() {}

 private:
  std::set<std::int64_t> fingers_;
};

class ToolControls : public rc::Behaviour {
  RC_COMPONENT(ToolControls, rc::Behaviour)
 public:
  rc::Ref<rc::Joystick> joystick;
  /// A Button: pick or drop.
  rc::Ref<rc::GameObject> pickDropButton;
  rc::Ref<HeldButton> liftUpButton;
  rc::Ref<HeldButton> liftDownButton;
  rc::Ref<HeldButton> handbrakeButton;
  rc::Ref<rc::Slider> throttleSlider;
  /// A one-line hint naming the aiming controls, shown on the tool's first aim.
  rc::Ref<rc::GameObject> aimHint;
  /// The label over the aiming ray's end: short, long or on target.
  rc::Ref<rc::Text> aimReading;

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  /// Whether the tool offers each input on screen now: its widget is there and shown. The
  /// keys and pads stand for the widgets, so they work only what these offer.
  bool OffersAim() const;
  bool OffersPickDrop() const { return Shown(pickDropButton.Get()); }
  bool OffersLiftUp() const { return Shown(liftUpButton.Get()); }
  bool OffersLiftDown() const { return Shown(liftDownButton.Get()); }
  bool OffersHandbrake() const { return Shown(handbrakeButton.Get()); }
  bool OffersThrottle() const { return Shown(throttleSlider.Get()); }

  /// What the widgets ask for now (a hidden widget asks for nothing).
  glm::vec2 Aim() const;
  bool LiftUpHeld() const { return Held(liftUpButton); }
  bool LiftDownHeld() const { return Held(liftDownButton); }
  bool HandbrakeHeld() const { return Held(handbrakeButton); }
  /// True once for each press of the pick/drop button since the last call.
  bool TakePickDrop();
  /// The slider's value when a finger moved it since the last call.
  std::optional<float> TakeThrottle();
  /// Shows `value` on the slider (without it counting as the player's move).
  void ShowThrottle(float value);

 private:
  void Listen();
  static bool Held(const rc::Ref<HeldButton>& button);
  static bool Shown(const rc::GameObject* widget);
  static bool Shown(const rc::Component* widget);

  int pickDropPresses_ = 0;
  std::optional<float> movedThrottle_;
  std::optional<rc::UiEvent<>::ListenerId> pickListener_;
  std::optional<rc::UiEvent<float>::ListenerId> throttleListener_;
};

}  // namespace roadcrew

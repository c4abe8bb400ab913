#pragma once
// HudKeyboard: the keyboard over the gameplay interface. Esc goes back one
// step and never quits at once: while driving it pauses; on the pause or
// settings page it resumes; on the exit or privacy panel it closes that
// panel; on the in-game main menu it opens the exit panel. While a loading
// overlay or an outcome panel is up it does nothing. Enter presses the main
// (default) button of the topmost panel.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class GameplayUIController;

class HudKeyboard : public rc::Behaviour {
  RC_COMPONENT(HudKeyboard, rc::Behaviour)
 public:
  /// The exit confirmation and the privacy notice (ClosablePanel roots).
  rc::Ref<rc::GameObject> exitPanel;
  rc::Ref<rc::GameObject> privacyPolicyPanel;

  void Update() override;

  /// What Esc does now.
  void Back();
  /// What Enter does: presses the topmost panel's default button.
  bool PressDefault();
};

}  // namespace roadcrew

#pragma once
// ControlsPage: the settings' page of keys and gamepad buttons. It lists every action the
// player can rebind with its keys and its pad buttons; a click on either starts a capture —
// the next key or pad button pressed becomes the action's, Esc cancels, a key kept for the
// game itself (Esc, Enter, F11) is refused — and a reset puts the defaults back. A key or
// button that two actions of one vehicle share is shown in red with a line naming both. The
// bindings are stored and used at once (ControlBindings). While the page is open it takes
// the keyboard (KeyboardFocus; Esc goes back to the settings page) and the pause's medium rectangle
// waits.

#include <string>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class ControlsPage : public rc::Behaviour {
  RC_COMPONENT(ControlsPage, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> rows;             ///< where the rows are built
  rc::Ref<rc::GameObject> settingsButtons;  ///< the settings page it goes back to
  rc::Ref<rc::Text> statusText;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Opens the page from the settings page, and back.
  void Open();
  void Close();
  /// Starts waiting for the key or pad button of `action`.
  void Capture(const std::string& action);
  void ResetToDefaults();

  /// The action waiting for its key, empty when none.
  const std::string& Capturing() const { return capturing_; }

 private:
  void BuildRows();
  void Refresh();
  void TakePress();
  void Say(const std::string& line);
  void ShowPanelAd(bool shown);

  std::string capturing_;
  bool built_ = false;
};

}  // namespace roadcrew

#pragma once
// VsyncToggle: the settings' VSYNC checkbox. It sits on the checkbox's object (a "Box" child
// whose Button calls Flip, and a "Box/Tick" child), shows the stored choice whenever it is
// shown and flips it on a click; the window waits for the display's refresh on each swap
// while it is on, which it is by default.
// The program sets `applyVsync` so a click takes effect at once, and reads the choice
// (StoredVsync) when it opens the window.

#include <functional>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class VsyncToggle : public rc::Behaviour {
  RC_COMPONENT(VsyncToggle, rc::Behaviour)
 public:
  /// Stored 1 (on, the default) or 0.
  static constexpr const char* kKey = "vsyncState";
  /// Switches the window's vsync; unset where there is no window.
  static inline std::function<void(bool)> applyVsync;

  /// The player's choice as stored, on when never made.
  static bool StoredVsync();

  void OnEnable() override;
  /// Turns the stored choice over, applies it and shows it.
  void Flip();

 private:
  void ShowTick();
};

}  // namespace roadcrew

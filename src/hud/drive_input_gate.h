#pragma once
// DriveInputGate: the player drives only while the driving controls are shown. Under the
// in-game menu, the privacy notice, an outcome panel, a hand-over or a tool's aim the
// driving canvas is hidden, and then no key, pad or on-screen control moves the player's
// vehicle — a key held down before Play does nothing until Play is pressed.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class DriveInputGate : public rc::Behaviour {
  RC_COMPONENT(DriveInputGate, rc::Behaviour)
 public:
  /// The canvas of the on-screen driving controls.
  rc::Ref<rc::GameObject> driveCanvas;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Follow();
};

}  // namespace roadcrew

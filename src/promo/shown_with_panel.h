#pragma once
// ShownWithPanel: shows the cross-promotion slots only while a panel of the
// interface is open (the main menu), so they never sit over the driving
// controls. It fades the slots' CanvasGroup instead of deactivating them, so
// their downloads go on in the background. With no panel set the slots are
// always shown.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class ShownWithPanel : public rc::Behaviour {
  RC_COMPONENT(ShownWithPanel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> panel;

  void LateUpdate() override;
  /// Whether the slots are shown this frame.
  bool Shown() const;
};

}  // namespace roadcrew

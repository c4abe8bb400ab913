#pragma once
// ClosablePanel: a panel the interface opens and closes by itself, with no
// game operation behind it — the exit confirmation and the privacy notice.
// Its buttons call Open and Close on it; the keyboard closes it with Esc.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class ClosablePanel : public rc::Behaviour {
  RC_COMPONENT(ClosablePanel, rc::Behaviour)
 public:
  /// The panel shown and hidden; this component's own object when unset.
  rc::Ref<rc::GameObject> panel;

  void Open();
  void Close();
  bool IsOpen() const;

 private:
  rc::GameObject& Target() const;
};

}  // namespace roadcrew

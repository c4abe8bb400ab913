#pragma once
// PrefsManager: in the boot scene, writes the first-run defaults of the
// persistent keys (never overwriting a stored value), forces the next
// gameplay scene to open on its in-scene menu, keeps the screen awake and
// asks for 60 frames per second.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class PrefsManager : public rc::Behaviour {
  RC_COMPONENT(PrefsManager, rc::Behaviour)
 public:
  void Start() override;
  void MakePrefs();
};

}  // namespace roadcrew

#pragma once
// FitOnScreen: a panel's window laid out wider or taller than a narrow screen (the level grid
// on a 4:3 one) shrinks about its middle until it fits with a margin; on a screen with room
// it keeps the size its content gives it.

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

/// The scale that fits `window` (its size) into `area` (its canvas's) with `margin` on every
/// side, never above 1.
float FitScale(glm::vec2 window, glm::vec2 area, float margin);

class FitOnScreen : public rc::Behaviour {
  RC_COMPONENT(FitOnScreen, rc::Behaviour)
 public:
  float margin = 24.0f;  ///< canvas units

  void LateUpdate() override;
};

}  // namespace roadcrew

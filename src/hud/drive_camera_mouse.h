#pragma once
// DriveCameraMouse: the mouse on the driving camera while the player drives. The wheel
// zooms it in and out; the right button held and dragged turns it around the vehicle and up
// or down, and once let go the view swings back behind the vehicle. Under the menu, a panel
// or the pause it does nothing.

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class DriveCameraMouse : public rc::Behaviour {
  RC_COMPONENT(DriveCameraMouse, rc::Behaviour)
 public:
  float zoomStep = 0.1f;  ///< share of the distance one wheel step takes off or adds
  float minZoom = 0.6f;
  float maxZoom = 1.8f;
  float degreesPerPixel = 0.3f;  ///< drag with the right button
  float returnRate = 3.0f;       ///< 1/s: how fast the view swings back once let go

  void Update() override;

 private:
  glm::vec2 lastMouse_{0.0f};
};

}  // namespace roadcrew

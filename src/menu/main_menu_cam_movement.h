#pragma once
// MainMenuCamMovement: the menu camera's slow drive over the background level, from where it
// stands to pos1, a pause, on to pos2, a pause, and again for as long as the scene lives; each
// leg eases in (a slow start, full speed at its end) and ends exactly on its mark whatever the
// frame rate. While `lookAt` is set the camera keeps facing it.

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class MainMenuCamMovement : public rc::Behaviour {
  RC_COMPONENT(MainMenuCamMovement, rc::Behaviour)
 public:
  float duration = 8.0f;  ///< seconds of one leg
  rc::Ref<rc::GameObject> pos1;
  rc::Ref<rc::GameObject> pos2;
  rc::Ref<rc::GameObject> lookAt;
  float elapsedTime = 0.0f;
  float t = 0.0f;
  float smoothT = 0.0f;
  glm::vec3 startPosition{0.0f};
  glm::vec3 targetPosition{0.0f};

  static float EaseInSine(float t);
  static float EaseOutQuad(float t);
  static float EaseInQuad(float t);

  void Start() override;
  void LateUpdate() override;

 private:
  rc::Sequence MoveCamera();
  rc::Sequence Leg(rc::Ref<rc::GameObject> to);
};

}  // namespace roadcrew

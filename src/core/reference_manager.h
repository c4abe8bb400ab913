#pragma once
// ReferenceManager: the gameplay scene's shared references — the driving and
// cut-scene cameras, effects, the directional light and the three sky looks.
// (A tool's pick/drop button is in the tool's own controls, ToolControls.)

#include <vector>

#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class ReferenceManager : public SceneSingleton<ReferenceManager> {
  RC_COMPONENT(ReferenceManager, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> driveCamera;
  rc::Ref<rc::GameObject> cutsceneCamera;
  rc::Ref<rc::GameObject> starsExplosion;
  rc::Ref<rc::GameObject> smokeParticles;
  rc::Ref<rc::GameObject> directionLight;
  std::vector<rc::Ref<rc::GameObject>> controllerButtons;
};

}  // namespace roadcrew

#pragma once
// ReferenceManager: the gameplay scene's shared references — the driving and
// cut-scene cameras, effects, the directional light and the three sky looks.
// (A tool's pick/drop button is in the tool's own controls, ToolControls.)

#include <string>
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
  /// The three sky looks a level picks from (ChangeSkybox): sky presets by name.
  std::string citySkybox = "city";
  std::string desertSkybox = "desert";
  std::string offroadSkybox = "offroad";
};

}  // namespace roadcrew

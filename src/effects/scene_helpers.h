#pragma once
// Small helpers a scene places on its objects, each doing one thing:
//   TurnOffDirLight    the level is lit without the scene's sun (a night or indoor place)
//   SetSortOrder       the object's renderer draws in a given order among transparent ones
//   ScreenToCameraPos  the object stands over a target in x and y, keeping its own depth
//   AdoptRot           the object turns as a reference object turns, every frame
//   PEDestoryTimed     a marker for particle effects left to their own lifetime (no behaviour)

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class TurnOffDirLight : public rc::Behaviour {
  RC_COMPONENT(TurnOffDirLight, rc::Behaviour)
 public:
  void Start() override;
};

class SetSortOrder : public rc::Behaviour {
  RC_COMPONENT(SetSortOrder, rc::Behaviour)
 public:
  int layerID = 8;

  void Start() override;
};

class ScreenToCameraPos : public rc::Behaviour {
  RC_COMPONENT(ScreenToCameraPos, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> target;

  void OnEnable() override;
};

class AdoptRot : public rc::Behaviour {
  RC_COMPONENT(AdoptRot, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> ReferenceTransform;
  glm::quat newRot{1.0f, 0.0f, 0.0f, 0.0f};

  void Update() override;
};

class PEDestoryTimed : public rc::Behaviour {
  RC_COMPONENT(PEDestoryTimed, rc::Behaviour)
};

}  // namespace roadcrew

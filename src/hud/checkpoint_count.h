#pragma once
// CheckpointCount: how many of the level's checkpoint gates the player has driven through,
// shown beside the driving controls as "Gates 1/3"; hidden on a level with no gates.

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class CheckpointCount : public rc::Behaviour {
  RC_COMPONENT(CheckpointCount, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> panel;  ///< shown while the level has gates
  rc::Ref<rc::Text> label;

  void OnEnable() override;
  void Update() override;

 private:
  int gates_ = 0;  // the level's gates, counted as the controls come up
};

}  // namespace roadcrew

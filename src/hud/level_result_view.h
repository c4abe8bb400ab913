#pragma once
// LevelResultView: the level-complete panel's account of the run as it opens: the stars this
// run earned, and the "campaign complete" banner the first time the last level is done.

#include "core/star_row.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class LevelResultView : public rc::Behaviour {
  RC_COMPONENT(LevelResultView, rc::Behaviour)
 public:
  rc::Ref<StarRow> stars;
  rc::Ref<rc::GameObject> campaignComplete;

  void OnEnable() override;
};

}  // namespace roadcrew

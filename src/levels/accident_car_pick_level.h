#pragma once
// AccidentCarPickLevel: the plain tow-truck level. The workshop's finish
// volume stays off until the damaged car hangs on the hook, so driving into
// the workshop empty does nothing; the objectives guide the player from the
// pick to the workshop.

#include "core/mission_context.h"
#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class AccidentCarPickLevel : public SceneSingleton<AccidentCarPickLevel>,
                             public MissionContextUser {
  RC_COMPONENT(AccidentCarPickLevel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> missionCompleteTrigger;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void LevelInitialization();
  void OnEnteredAccidentCarPickTrigger_();
  void OnCarPicked();

 private:
  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew

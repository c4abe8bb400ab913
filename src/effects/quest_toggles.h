#pragma once
// Switching scene objects on and off without level code:
//   TurnOffOnQuestComplete   on a goal marker (glow, ground square, floating arrow): as soon as
//                            any mission step is reached the glow swells a little while the
//                            arrow shrinks away, then the glow shrinks to nothing and the
//                            marker is gone, in 0.7 s. Only markers active at that moment react.
//   TurnOnOffOnEnableDisable sets another object on or off as this one is enabled or disabled
//   OnEnableDisableEventCallerNew  runs the calls wired in the scene as it is enabled or disabled
//   DeactivateByTime         switches its own object off a set time after it is enabled

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui_event.h"

namespace roadcrew {

class TurnOffOnQuestComplete : public rc::Behaviour {
  RC_COMPONENT(TurnOffOnQuestComplete, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> particles;
  rc::Ref<rc::GameObject> square;  ///< optional
  rc::Ref<rc::GameObject> arrow;

  void OnEnable() override;
  void OnDisable() override;
  void TurnOff();

 private:
  rc::Sequence TurnOffSequence();
};

class TurnOnOffOnEnableDisable : public rc::Behaviour {
  RC_COMPONENT(TurnOnOffOnEnableDisable, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> object_;
  bool useOnDisable = false;
  bool onDisableState = false;
  bool useOnEnable = false;
  bool onEnableState = false;

  void OnEnable() override;
  void OnDisable() override;
};

class OnEnableDisableEventCallerNew : public rc::Behaviour {
  RC_COMPONENT(OnEnableDisableEventCallerNew, rc::Behaviour)
 public:
  rc::UiEvent<> OnEnableEvent;
  rc::UiEvent<> OnDisableEvent;

  void OnEnable() override { OnEnableEvent.Invoke(); }
  void OnDisable() override { OnDisableEvent.Invoke(); }
};

class DeactivateByTime : public rc::Behaviour {
  RC_COMPONENT(DeactivateByTime, rc::Behaviour)
 public:
  float DeactivateTime = 1.0f;  ///< seconds

  void OnEnable() override;
  void OnDisable() override;
  void DeactivateThis();
};

}  // namespace roadcrew

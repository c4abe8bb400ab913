#pragma once
// EconomyButtons: the operations the economy's buttons call, for buttons that live in another
// content file than the component they work (the main menu's open buttons, the panels' back
// buttons that the gameplay interface answers). Each forwards to the scene's singleton.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class EconomyButtons : public rc::Behaviour {
  RC_COMPONENT(EconomyButtons, rc::Behaviour)
 public:
  void OpenGetCoins();
  void CloseGetCoins();
  void OpenDailyReward();
  void CloseDailyReward();
  void CloseCongratulations();
  void OpenSpinWheel();
  void OpenFortuneWheel();
  void OpenFuel();
};

}  // namespace roadcrew

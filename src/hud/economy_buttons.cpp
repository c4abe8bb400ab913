/*
 * Lets buttons reach the gameplay interface, the spin wheel, the fortune wheel and the fuel
 * controller without a reference to them. Each operation hands a method pointer to Forward, which
 * looks up the scene's instance at the moment of the click and calls the method on it.
 */
#include "hud/economy_buttons.h"

#include <spdlog/spdlog.h>

#include "economy/fortune_wheel.h"
#include "economy/fuel_controller.h"
#include "economy/spin_wheel_controller.h"
#include "hud/gameplay_ui_controller.h"

namespace roadcrew {

namespace {

/// Calls `op` on the scene's T, or logs that the scene has none.
template <class T>
void Forward(void (T::*op)()) {
  // T is deduced from the class that declares the method, not from the one named at the call. A
  // method inherited from a base would make this look for the base's Instance.
  if (T* instance = T::Instance()) {
    (instance->*op)();
    return;
  }
  // With no instance the click has no effect beyond this line in the log.
  spdlog::warn("Economy button: no {} in the scene", SingletonTypeName<T>());
}

}  // namespace

void EconomyButtons::Describe(rc::TypeBuilder<EconomyButtons>& t) {
  using E = EconomyButtons;
  t.Operation("OpenGetCoins", &E::OpenGetCoins)
      .Operation("CloseGetCoins", &E::CloseGetCoins)
      .Operation("OpenDailyReward", &E::OpenDailyReward)
      .Operation("CloseDailyReward", &E::CloseDailyReward)
      .Operation("CloseCongratulations", &E::CloseCongratulations)
      .Operation("OpenSpinWheel", &E::OpenSpinWheel)
      .Operation("OpenFortuneWheel", &E::OpenFortuneWheel)
      .Operation("OpenFuel", &E::OpenFuel);
}
RC_REGISTER_COMPONENT(EconomyButtons)

void EconomyButtons::OpenGetCoins() {
  Forward(&GameplayUIController::OnGetCoinsCLicked);
}
void EconomyButtons::CloseGetCoins() {
  Forward(&GameplayUIController::OnGetCoinsBackClicked);
}
void EconomyButtons::OpenDailyReward() {
  Forward(&GameplayUIController::OnDailyRewardButtonClicked);
}
void EconomyButtons::CloseDailyReward() {
  Forward(&GameplayUIController::OnDailyRewardBackClicked);
}
void EconomyButtons::CloseCongratulations() {
  Forward(&GameplayUIController::OnCongratulationsBackClicked);
}
void EconomyButtons::OpenSpinWheel() {
  Forward(&SpinWheelController::OnSpinWheelButtonClicked);
}
void EconomyButtons::OpenFortuneWheel() {
  Forward(&FortuneWheel::OnFortuneWheelButtonClicked);
}
void EconomyButtons::OpenFuel() {
  Forward(&FuelController::OnMenuFuelUIClicked);
}

}  // namespace roadcrew

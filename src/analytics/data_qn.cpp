#include "analytics/data_qn.h"

#include <spdlog/spdlog.h>

#include "analytics/firebasecall.h"
#include "core/hud.h"
#include "economy/fuel_controller.h"
#include "economy/spin_wheel_controller.h"

namespace roadcrew {

namespace {

/// Calls `grant` on the scene's instance of T, or logs that the scene has none.
template <class T>
void Grant(void (T::*grant)(), const char* what) {
  // T is deduced from the member pointer, so a caller names just the method and the lookup follows
  // from its class.
  if (T* instance = T::Instance()) {
    (instance->*grant)();
    return;
  }
  spdlog::warn("Rewarded ad: no {} in the scene to {}", SingletonTypeName<T>(), what);
}

/// Calls `grant` on the scene's gameplay interface, or logs that the scene has none.
void Grant(void (Hud::*grant)(), const char* what) {
  if (Hud* hud = FindHud()) {
    (hud->*grant)();
    return;
  }
  spdlog::warn("Rewarded ad: no GameplayUIController in the scene to {}", what);
}

}  // namespace

void Data_Qn::Describe(rc::TypeBuilder<Data_Qn>&) {}
RC_REGISTER_COMPONENT(Data_Qn)

const char* Data_Qn::GrantEventName(int kind) {
  switch (kind) {
    case 1:
      return "Rewarded_DoubleScore_LevelComplete";
    case 2:
      return "Get_Fuel_Rewarded_Watched";
    case 3:
      return "Rewarded_Double_Reward";
    case 4:
      return "Rewarded_SpinWheel";
    case 5:
      return "Rewarded_GetCoins";
    default:
      return "";
  }
}

void Data_Qn::RewardedAdWatched() {
  if (isOnceRewardedDataQn) return;
  // Marked paid before the grant runs, so a notification raised from inside a grant cannot
  // pay the same request again.
  isOnceRewardedDataQn = true;
  RewardedAdShown.Raise();
  switch (AdType) {
    case 1:
      Grant(&Hud::DoubleScore, "double the score");
      break;
    case 2:
      Grant(&FuelController::OnGet100FuelClicked, "fill the tank");
      break;
    case 3:
      Grant(&Hud::OnCongratulationsDoubleClicked, "double the reward");
      break;
    case 4:
      Grant(&SpinWheelController::OnSpinNowClicked, "spin the wheel");
      break;
    case 5:
      Grant(&Hud::OnWatchVidToGetCoinsClicked, "give the coins");
      break;
    default:
      spdlog::warn("Rewarded ad: reward kind {} pays nothing", AdType);
      return;
  }
  if (firebasecall* firebase = firebasecall::Instance()) firebase->Event(GrantEventName(AdType));
}

void Data_Qn::Start() {
  rc::DontDestroyOnLoad(gameObject());
  spdlog::info("I Exist");
}

void Data_Qn::CoinsAddition(int coins) {
  spdlog::info("{} Coins Added", coins);
}

void Data_Qn::GoldAddition(int coins) {
  spdlog::info("{} Gold Added", coins);
}

void Data_Qn::SendImpressionName(const std::string& adType, const std::string& status) {
  spdlog::info("{} {}", adType, status);
}

void Data_Qn::SendExcaptionName(const std::string&, const std::string&) {}

}  // namespace roadcrew

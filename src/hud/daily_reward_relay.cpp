/*
 * Hooks a calendar's claim event in Awake and lets go of it in OnDestroy. A claimed amount goes to
 * the gameplay interface when there is one, otherwise straight into the stored coin count, so a
 * claim takes just one of the two paths.
 */
#include "hud/daily_reward_relay.h"

#include <spdlog/spdlog.h>

#include "core/coin_balance.h"
#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/store/prefs.h"

namespace roadcrew {

void DailyRewardRelay::Describe(rc::TypeBuilder<DailyRewardRelay>& t) {
  t.Field("calendar", &DailyRewardRelay::calendar);
}
RC_REGISTER_COMPONENT(DailyRewardRelay)

void DailyRewardRelay::Awake() {
  rc::DailyRewardCalendar* target =
      calendar ? calendar.Get() : GetComponent<rc::DailyRewardCalendar>();
  if (!target) {
    spdlog::error("DailyRewardRelay on '{}' has no calendar", gameObject().name());
    return;
  }
  // Kept apart from `calendar`, which stays unset when the calendar was found on this object;
  // OnDestroy then removes the listener from the very one it was added to.
  listening_ = target;
  listener_ = target->onClaimed.AddListener([](int amount) {
    if (GameplayUIController* ui = GameplayUIController::Instance()) {
      ui->OnDailyRewardClaimed(amount);
      return;
    }
    // No interface to count it up: the coins still go to the balance.
    spdlog::warn("Daily reward of {} claimed with no gameplay interface; crediting it directly",
                 amount);
    rc::Prefs::SetInt(StaticVariables::numOfCoins,
                      CoinsAfterCredit(rc::Prefs::GetInt(StaticVariables::numOfCoins), amount));
  });
}

void DailyRewardRelay::OnDestroy() {
  if (rc::DailyRewardCalendar* target = listening_.Get())
    target->onClaimed.RemoveListener(listener_);
}

}  // namespace roadcrew

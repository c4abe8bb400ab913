#pragma once
// DailyRewardRelay: sits beside the daily-reward calendar of the daily-reward panel and hands
// each claim to GameplayUIController::OnDailyRewardClaimed with the day's amount.

#include "platform/daily_reward/daily_reward.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class DailyRewardRelay : public rc::Behaviour {
  RC_COMPONENT(DailyRewardRelay, rc::Behaviour)
 public:
  /// The calendar on this object when unset.
  rc::Ref<rc::DailyRewardCalendar> calendar;

  void Awake() override;
  void OnDestroy() override;

 private:
  rc::Ref<rc::DailyRewardCalendar> listening_;
  rc::UiEvent<int>::ListenerId listener_ = 0;
};

}  // namespace roadcrew

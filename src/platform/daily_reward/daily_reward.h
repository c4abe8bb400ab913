#pragma once
// platform/daily_reward: a calendar of daily rewards on a panel. The scene sets one coin amount
// per day and one button per day; the player may claim one day per calendar day of the wall
// clock, in order, starting again at the first day after the last. The record lives in the
// persistent store under a key of the calendar's own ("<storeKey>.claimedDays" and
// "<storeKey>.lastClaimDate"), written before the claim is announced, so a claim is never
// paid twice nor lost when the game stops right after it.
//
// A claim raises `onClaimed` with the day's amount: its runtime listeners receive the amount,
// and the persistent calls of content run too. The panel shows each day as claimable, claimed
// or not yet available (through the buttons' interactable flag, their image colour and an
// optional "claimed" mark per day) and a count-down to the next reward: `timerTitle` reads
// "Next Reward In" and `timerText` the time left as HH:MM:SS; while a reward can be claimed
// `timerText` reads "AVAILABLE" and the title is hidden.
//
// Calendar rules: a day that was claimed stays claimed; missing days does not reset the
// calendar. A last claim dated after today (the clock was set back) counts as a claim made
// today, and an unreadable record counts as no claim yet; both are logged.

#include <optional>
#include <string>
#include <vector>

#include "platform/device/clock.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace rc {

enum class DailyRewardDayState { Locked, Claimable, Claimed };

class DailyRewardCalendar : public Behaviour {
  RC_COMPONENT(DailyRewardCalendar, Behaviour)
 public:
  std::string storeKey = "dailyReward";
  std::vector<int> amounts;                   ///< coins of each day, in order
  std::vector<Ref<Button>> dayButtons;        ///< one per day; each calls ClaimToday
  std::vector<Ref<GameObject>> claimedMarks;  ///< optional, shown on claimed days
  Ref<Text> timerTitle;
  Ref<Text> timerText;
  Color claimableColor{1.0f, 0.80f, 0.20f, 1.0f};
  Color claimedColor{0.45f, 0.75f, 0.45f, 1.0f};
  Color lockedColor{0.55f, 0.58f, 0.65f, 1.0f};
  std::string titleText = "Next Reward In";
  std::string timeText = "TIME";
  std::string availableText = "AVAILABLE";

  /// Raised once per claim with the day's amount.
  UiEvent<int> onClaimed;

  void OnEnable() override;
  void Update() override;

  /// Claims the next day if one may be claimed today; false (and nothing changes) otherwise.
  bool ClaimToday();
  /// The operation buttons call.
  void Claim() { ClaimToday(); }

  bool CanClaim() const;
  /// Index of the day the next claim pays.
  int NextDay() const;
  DailyRewardDayState StateOf(int day) const;
  /// Time until the next claim may be made (zero while one may be made now).
  TimeSpan TimeUntilNext() const;
  /// Redraws the buttons, marks and texts.
  void Refresh();

 private:
  struct Record {
    int claimedDays = 0;
    std::optional<LocalDateTime> lastClaim;  // the calendar day (midnight) of the last claim
  };
  Record Load() const;
  void Save(const Record& record) const;
  std::string Key(const char* part) const { return storeKey + "." + part; }
};

}  // namespace rc

/*
 * Pays one reward per calendar day from a repeating list of amounts and draws the matching day
 * buttons, marks and count-down. The only lasting state is a claim count and the date of the last
 * claim, kept in Prefs and read again through Load for each question, so nothing is cached between
 * calls. Claiming checks the date, saves the new record, fires onClaimed with the amount and then
 * redraws. Days are compared as local midnights, so the time of day of a claim does not matter.
 */
#include "platform/daily_reward/daily_reward.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/device/culture.h"
#include "platform/store/prefs.h"

namespace rc {

namespace {

// The dereference relies on the parts coming from an existing date, which FromParts can rebuild.
LocalDateTime Midnight(LocalDateTime time) {
  return *LocalDateTime::FromParts(time.year(), time.month(), time.day());
}

LocalDateTime Today() {
  return Midnight(WallClock::Current().Now());
}

}  // namespace

void DailyRewardCalendar::Describe(TypeBuilder<DailyRewardCalendar>& t) {
  using D = DailyRewardCalendar;
  t.Field("storeKey", &D::storeKey)
      .Field("amounts", &D::amounts)
      .Field("dayButtons", &D::dayButtons)
      .Field("claimedMarks", &D::claimedMarks)
      .Field("timerTitle", &D::timerTitle)
      .Field("timerText", &D::timerText)
      .Field("claimableColor", &D::claimableColor)
      .Field("claimedColor", &D::claimedColor)
      .Field("lockedColor", &D::lockedColor)
      .Field("titleText", &D::titleText)
      .Field("timeText", &D::timeText)
      .Field("availableText", &D::availableText)
      .Field("onClaimed", &D::onClaimed)
      .Operation("Claim", &D::Claim)
      .Operation("Refresh", &D::Refresh);
}
RC_REGISTER_COMPONENT(DailyRewardCalendar)

DailyRewardCalendar::Record DailyRewardCalendar::Load() const {
  Record record;
  // A negative stored count becomes 0, which keeps the modulo in NextDay and ClaimToday from
  // giving a negative index.
  record.claimedDays = std::max(0, Prefs::GetInt(Key("claimedDays")));
  const std::string text = Prefs::GetString(Key("lastClaimDate"));
  if (text.empty()) return record;
  std::optional<LocalDateTime> last = ParseIso(text);
  if (!last) {
    spdlog::warn("Daily reward: the stored last claim date '{}' cannot be read; counting no claim",
                 text);
    // Without a readable date the count survives but lastClaim stays unset, so a claim is possible
    // at once.
    return record;
  }
  const LocalDateTime today = Today();
  if (Midnight(*last) > today) {
    spdlog::warn(
        "Daily reward: the last claim is dated {} after today {} (the clock went back); "
        "counting it as made today",
        FormatIso(*last), FormatIso(today));
    last = today;
    // Even a query such as CanClaim can write here. Storing today's date means the next load finds
    // no future date, and the wait ends at the coming midnight instead of on the later date.
    Prefs::SetString(Key("lastClaimDate"), FormatIso(today));
  }
  record.lastClaim = Midnight(*last);
  return record;
}

void DailyRewardCalendar::Save(const Record& record) const {
  // A record without a date leaves the stored date as it is.
  if (record.lastClaim) Prefs::SetString(Key("lastClaimDate"), FormatIso(*record.lastClaim));
  Prefs::SetInt(Key("claimedDays"), record.claimedDays);
}

bool DailyRewardCalendar::CanClaim() const {
  if (amounts.empty()) return false;
  const Record record = Load();
  // A claim dated today compares equal, not less, and blocks a second one. Missed days cost
  // nothing: any earlier date will do.
  return !record.lastClaim || *record.lastClaim < Today();
}

int DailyRewardCalendar::NextDay() const {
  if (amounts.empty()) return 0;
  // The count grows without wrapping; only the index wraps. With 7 amounts, 9 claims give day 2
  // and 7 claims give day 0, a new round.
  return Load().claimedDays % static_cast<int>(amounts.size());
}

DailyRewardDayState DailyRewardCalendar::StateOf(int day) const {
  const int next = NextDay();
  if (day < next) return DailyRewardDayState::Claimed;
  if (day == next && CanClaim()) return DailyRewardDayState::Claimable;
  return DailyRewardDayState::Locked;
}

TimeSpan DailyRewardCalendar::TimeUntilNext() const {
  if (CanClaim()) return TimeSpan();
  const LocalDateTime now = WallClock::Current().Now();
  return (Today() + TimeSpan::FromHours(24)) - now;
}

bool DailyRewardCalendar::ClaimToday() {
  // This also rejects an empty amounts list, so the modulo below never divides by zero.
  if (!CanClaim()) return false;
  Record record = Load();
  const int day = record.claimedDays % static_cast<int>(amounts.size());
  const int amount = amounts[static_cast<size_t>(day)];
  record.claimedDays += 1;
  record.lastClaim = Today();
  {
    // The claim and the coins it pays reach the disk together: a stop never leaves the day
    // claimed and unpaid, nor paid and claimable again.
    PrefsBatch together;
    Save(record);
    onClaimed.Invoke(amount);
  }
  spdlog::info("Daily reward: day {} claimed, {} coins", day + 1, amount);
  Refresh();
  return true;
}

void DailyRewardCalendar::OnEnable() {
  Refresh();
}

void DailyRewardCalendar::Update() {
  // Polling lets the count-down run and the next day open at midnight without any event.
  Refresh();
}

void DailyRewardCalendar::Refresh() {
  const bool claimable = CanClaim();
  const int next = NextDay();
  for (size_t i = 0; i < dayButtons.size(); ++i) {
    const int day = static_cast<int>(i);
    // Same rule as StateOf, but with the stored record read once for the whole loop rather than
    // for each day. With 2 claims, the second made today, days 0 and 1 are claimed and day 2 stays
    // locked until tomorrow.
    const DailyRewardDayState state = day < next                 ? DailyRewardDayState::Claimed
                                      : day == next && claimable ? DailyRewardDayState::Claimable
                                                                 : DailyRewardDayState::Locked;
    if (Button* button = dayButtons[i].Get()) {
      button->SetInteractable(state == DailyRewardDayState::Claimable);
      if (auto* image = button->gameObject().GetComponent<UiImage>()) {
        image->color = state == DailyRewardDayState::Claimable ? claimableColor
                       : state == DailyRewardDayState::Claimed ? claimedColor
                                                               : lockedColor;
      }
    }
    // The marks list may be shorter than the buttons or hold empty entries.
    if (i < claimedMarks.size() && claimedMarks[i]) {
      claimedMarks[i]->SetActive(state == DailyRewardDayState::Claimed);
    }
  }
  // The title introduces a count-down: with a reward to claim it would read "Next Reward
  // In AVAILABLE", so it stands aside while there is no count-down.
  if (timerTitle) {
    timerTitle->SetText(titleText);
    timerTitle->gameObject().SetActive(amounts.empty() || !claimable);
  }
  if (!timerText) return;
  if (amounts.empty()) {
    timerText->SetText(timeText);
    return;
  }
  if (claimable) {
    timerText->SetText(availableText);
    return;
  }
  const TimeSpan left = TimeUntilNext();
  const Culture& culture = Culture::Current();
  // Whole days are folded into the hours: at exactly midnight the remaining time is one day and 0
  // hours, shown as 24.
  timerText->SetText(culture.FormatD2(left.Hours() + 24 * left.Days()) + ":" +
                     culture.FormatD2Pair(left.Minutes(), left.Seconds()));
}

}  // namespace rc

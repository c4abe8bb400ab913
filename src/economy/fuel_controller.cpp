/*
 * Keeps the fuel count and its refill deadline in the prefs store and mirrors them on gauges,
 * labels and a refuel panel. Start draws the stored amount and, below a full tank, turns the
 * stored target into a remaining time that CountdownSequence runs down before it fills the tank.
 * While subscribed, a completed mission burns fuel and may set a deadline, and Next sends the
 * player home on zero. The getStartTime flag joins the two sides: 1 means no refill is pending, a
 * burn turns it to 0, and a refill puts it back to 1.
 */
#include "economy/fuel_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "analytics/ab_test_controller.h"
#include "core/hud.h"
#include "core/static_variables.h"
#include "missions/mission_collider.h"
#include "platform/device/culture.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using S = StaticVariables;

namespace {

rc::LocalDateTime Now() {
  return rc::WallClock::Current().Now();
}

}  // namespace

void FuelController::Describe(rc::TypeBuilder<FuelController>& t) {
  using F = FuelController;
  t.Field("fuelUIGameplay", &F::fuelUIGameplay)
      .Field("fuelUIMenu", &F::fuelUIMenu)
      .Field("fillFuelPanel", &F::fillFuelPanel)
      .Field("fuelBar", &F::fuelBar)
      .Field("percentageText", &F::percentageText)
      .Field("timeText", &F::timeText)
      .Field("fillFuelPanelTitle", &F::fillFuelPanelTitle)
      .Field("timeToRefill", &F::timeToRefill)
      .Operation("UpdateFuelUI", &F::UpdateFuelUI)
      .Operation("DecreaseFuel", &F::DecreaseFuel)
      .Operation("ShowFillFuelPanel", &F::ShowFillFuelPanel)
      .Operation("OnGet100FuelClicked", &F::OnGet100FuelClicked)
      .Operation("OnMenuFuelUIClicked", &F::OnMenuFuelUIClicked)
      .Operation("ResetCurrentAndTargetTime", &F::ResetCurrentAndTargetTime);
}
RC_REGISTER_COMPONENT(FuelController)

int FuelController::Quantity() {
  return rc::Prefs::GetInt(S::fuelQuantity);
}

bool FuelController::InUse() {
  return ABTestController::useFuel == 1;
}

void FuelController::OnEnable() {
  // DecreaseFuel and ShowFillFuelPanel do not test the switch themselves, so leaving them
  // unsubscribed here is what keeps missions from burning fuel while the feature is off.
  if (!InUse()) return;
  MissionCollider::OnMissionCompleted.Add(this, &FuelController::DecreaseFuel);
  HudEvents::OnNextClicked_.Add(this, &FuelController::ShowFillFuelPanel);
  subscribed_ = true;
}

void FuelController::OnDisable() {
  // What was subscribed is taken out even if the switch changed since (a remote answer in
  // the middle of the run), so no handler outlives this object.
  if (!subscribed_) return;
  MissionCollider::OnMissionCompleted.Remove(this, &FuelController::DecreaseFuel);
  HudEvents::OnNextClicked_.Remove(this, &FuelController::ShowFillFuelPanel);
  subscribed_ = false;
}

void FuelController::Start() {
  if (InUse()) {
    SetActive(fuelUIGameplay, true);
    SetActive(fuelUIMenu, true);
    UpdateFuelUI();
    if (Quantity() <= 0) {
      SetActive(fillFuelPanel, true);
      if (fillFuelPanelTitle) fillFuelPanelTitle->SetText("Tank's Empty");
    }
    if (Quantity() < kFullTank) {
      // A target already in the past gives a negative time, which makes the countdown skip its
      // loop and fill the tank without waiting.
      timeDifference = TimeLeftToStoredTarget();
      StartCoroutine(CountdownSequence());
    }
  }
  spdlog::info("Use fuel value = {}", ABTestController::useFuel);
}

rc::TimeSpan FuelController::RefillPeriod() const {
  return rc::TimeSpan::FromMinutes(timeToRefill);
}

rc::TimeSpan FuelController::TimeLeftToStoredTarget() {
  targetTimeStr = rc::Prefs::GetString(S::targetTimePref);
  const std::optional<rc::LocalDateTime> parsed =
      rc::Culture::Current().ParseDateTime(targetTimeStr);
  if (!parsed) {
    spdlog::warn("Fuel: the refill time '{}' is missing or unreadable; refilling now",
                 targetTimeStr);
    // Any negative span would do: it fails the countdown's >= 0 test, so the refill follows
    // directly.
    return rc::TimeSpan::FromSeconds(-1.0);
  }
  targetTime = *parsed;
  const rc::LocalDateTime now = Now();
  rc::TimeSpan left = targetTime - now;
  // With a 15-minute period, a stored target of 10:15 and a clock now at 9:00 leave 75 minutes, so
  // the target is rewritten to 9:15.
  if (left > RefillPeriod()) {
    // The clock was set back: the wait is never longer than one refill period.
    spdlog::warn(
        "Fuel: the refill time {} lies more than {} minutes ahead of {}; waiting {} "
        "minutes from now",
        targetTimeStr, timeToRefill, rc::FormatIso(now), timeToRefill);
    currentTime = now;
    targetTime = now + RefillPeriod();
    rc::Prefs::SetString(S::startTimePref, rc::Culture::Current().FormatDateTime(currentTime));
    rc::Prefs::SetString(S::targetTimePref, rc::Culture::Current().FormatDateTime(targetTime));
    left = targetTime.TruncatedToSecond() - now;
  }
  return left;
}

void FuelController::UpdateFuelUI() {
  // The clamp keeps the bar and the label between empty and full whatever the store holds; 80
  // units give a fill of 0.8 and the label "80%".
  const float fill = std::clamp(static_cast<float>(Quantity()) / 100.0f, 0.0f, 1.0f);
  const std::string label = rc::Culture::Current().FormatGeneral(fill * 100.0f) + "%";
  for (const auto& bar : fuelBar) {
    if (bar) bar->SetFillAmount(fill);
  }
  for (const auto& text : percentageText) {
    if (text) text->SetText(label);
  }
}

void FuelController::DecreaseFuel() {
  rc::PrefsBatch together;  // the burn and the refill period it starts
  rc::Prefs::SetInt(S::fuelQuantity, Quantity() - kBurnPerMission);
  GetCurrentAndTargetTime();
}

// Only the first burn after a refill sets the deadline. With a 15-minute period, a burn at 10:00
// stores 10:15, and another at 10:05 finds the flag at 0 and leaves 10:15 standing, so playing on
// does not postpone the refill.
void FuelController::GetCurrentAndTargetTime() {
  // The default of 1 lets the very first burn start a period when the flag has not been stored
  // yet.
  if (rc::Prefs::GetInt(S::getStartTime, 1) != 1) return;
  currentTime = Now();
  targetTime = currentTime + RefillPeriod();
  rc::Prefs::SetString(S::startTimePref, rc::Culture::Current().FormatDateTime(currentTime));
  rc::Prefs::SetString(S::targetTimePref, rc::Culture::Current().FormatDateTime(targetTime));
  rc::Prefs::SetInt(S::getStartTime, 0);
}

rc::Sequence FuelController::CountdownSequence() {
  const rc::Culture& culture = rc::Culture::Current();
  // Zero still passes the test, so 2 seconds left means three waits (2, 1, 0) before the span
  // reaches -1 and the loop ends.
  while (timeDifference.TotalSeconds() >= 0.0) {
    co_await rc::Seconds(1.0);
    timeDifference -= rc::TimeSpan::FromSeconds(1.0);
    SetTimeLabels("Refill In: " +
                  culture.FormatD2Pair(timeDifference.Minutes(), timeDifference.Seconds()));
    spdlog::debug("showing time");
  }
  {
    rc::PrefsBatch together;  // a full tank ends its refill period
    rc::Prefs::SetInt(S::fuelQuantity, kFullTank);
    ResetCurrentAndTargetTime();
  }
  UpdateFuelUI();
}

void FuelController::SetTimeLabels(const std::string& text) {
  for (const auto& label : timeText) {
    if (label) label->SetText(text);
  }
}

void FuelController::ShowFillFuelPanel() {
  // The store is read when Next is clicked, so a mission that has just burned the last units is
  // already counted.
  if (Quantity() != 0) return;
  if (Hud* hud = FindHud()) hud->OnHomeClicked();
}

void FuelController::OnMenuFuelUIClicked() {
  if (InUse() && Quantity() < kFullTank) SetActive(fillFuelPanel, true);
}

void FuelController::OnGet100FuelClicked() {
  // The running countdown must end first; otherwise it would go on writing the time labels and
  // fill the tank again later.
  StopAllCoroutines();
  rc::PrefsBatch together;  // a full tank ends its refill period
  rc::Prefs::SetInt(S::fuelQuantity, kFullTank);
  // Must follow the store write, because UpdateFuelUI reads the quantity back from the store.
  UpdateFuelUI();
  SetActive(fillFuelPanel, false);
  ResetCurrentAndTargetTime();
}

void FuelController::ResetCurrentAndTargetTime() {
  // Setting the flag back to 1 lets the next burn start a new period. The old start and target
  // texts stay in the store until that burn overwrites them.
  rc::Prefs::SetInt(S::getStartTime, 1);
  SetTimeLabels("");
  for (const auto& label : timeText) {
    if (label) label->gameObject().SetActive(false);
  }
}

}  // namespace roadcrew

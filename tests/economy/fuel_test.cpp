// The fuel gauge against a test wall clock: burns, the countdown across a restart, the
// refill at the target, the empty-tank gates, the rewarded refill, and a clock set back or a
// stored time that cannot be read.

#include <gtest/gtest.h>

#include <string>

#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "economy/fuel_controller.h"
#include "missions/mission_collider.h"
#include "platform/device/culture.h"
#include "platform/store/prefs.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

// SetUp stores a full tank but starts no economy. Each test first writes the state it needs into
// the store and then calls StartEconomy, which builds the gauge over those stored values.
class FuelTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    rc::Prefs::SetInt(S::fuelQuantity, 100);
  }
  FuelController* Fuel() { return FuelController::Instance(); }
  std::string Label(int index) { return Fuel()->timeText[static_cast<size_t>(index)]->text; }
  // StartEconomy appends the menu widget's texts to the lists the economy template brings, so
  // index 1 can be read only after it has run.
  std::string Percent() { return Fuel()->percentageText[1]->text; }
  /// Quits the game, moves the wall clock, and starts it again on the same store.
  void Restart(double minutesLater) {
    // The clock moves while no game is running, so the new run meets the jump only at its start. A
    // negative count sets the clock back.
    auto store = QuitGame();
    clock_.AdvanceSeconds(minutesLater * 60.0);
    StartGame(std::move(store));
    StartEconomy();
  }
};

// Each burn takes 20. The first, at 10:00, sets the target to 10:15.
TEST_F(FuelTest, FiveMissionsBurnTheTankAndOnlyTheFirstSetsTheTarget) {
  StartEconomy();
  EXPECT_TRUE(Find("EconomyMenuButtons/FuelMenu")->activeSelf());
  EXPECT_EQ(Percent(), "100%");
  std::string target;
  const int expected[] = {80, 60, 40, 20, 0};
  for (int burn = 0; burn < 5; ++burn) {
    MissionCollider::OnMissionCompleted.Raise();
    EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), expected[burn]) << "burn " << burn + 1;
    if (burn == 0) target = rc::Prefs::GetString(S::targetTimePref);
    EXPECT_EQ(rc::Prefs::GetString(S::targetTimePref), target) << "burn " << burn + 1;
    // Without this minute, a later burn that rewrote the target would store the same time and pass
    // unnoticed; with it, the second burn would give 10:16.
    clock_.AdvanceSeconds(60);
  }
  EXPECT_EQ(rc::Culture::Current().ParseDateTime(target),
            *rc::LocalDateTime::FromParts(2026, 5, 4, 10, 15, 0));
  // The default of 1 makes a missing key fail here, so the 0 must have been stored by a burn.
  EXPECT_EQ(rc::Prefs::GetInt(S::getStartTime, 1), 0);
}

// Two burns at 10:00 leave 60% and a target of 10:15, which each restart has to pick up from the
// store.
TEST_F(FuelTest, CountdownCarriesAcrossARestartAndRefillsAtTheTarget) {
  StartEconomy();
  MissionCollider::OnMissionCompleted.Raise();
  MissionCollider::OnMissionCompleted.Raise();
  // {minutes the game was closed, label one second after the start, fuel then}
  struct Step {
    double closedMinutes;
    const char* label;
    int fuel;
  } steps[] = {
      {0.0, "Refill In: 14:59", 60},
      {6.0, "Refill In: 08:58", 60},
      {8.5, "Refill In: 00:27", 60},
  };
  for (const Step& s : steps) {
    Restart(s.closedMinutes);
    EXPECT_EQ(Percent(), "60%");
    RunFor(1.05);
    EXPECT_EQ(Label(0), s.label) << "after " << s.closedMinutes << " minutes away";
    EXPECT_EQ(Label(1), s.label);
    EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), s.fuel);
    // RunFor plays game time without moving the test clock, so the second just counted is added by
    // hand. The next start is then at 10:06:01 with 8:59 left, which reads 08:58 a second later;
    // the third is at 10:14:32 with 28 seconds left.
    clock_.AdvanceSeconds(1.0);
  }
  RunFor(31.0);  // the last 27 seconds run out while playing
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(Label(0), "");
  EXPECT_FALSE(Fuel()->timeText[0]->gameObject().activeSelf());
  EXPECT_EQ(rc::Prefs::GetInt(S::getStartTime, 1), 1);
}

TEST_F(FuelTest, ATargetThatPassedWhileClosedRefillsAtOnce) {
  StartEconomy();
  MissionCollider::OnMissionCompleted.Raise();
  Restart(16.0);
  Frames(2);
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
  EXPECT_EQ(Label(0), "") << "no countdown text is shown";
}

TEST_F(FuelTest, AnEmptyTankKeepsPlayOnTheRefuelPanelAndSendsNextHome) {
  rc::Prefs::SetInt(S::fuelQuantity, 0);
  rc::Prefs::SetInt(S::getStartTime, 0);
  // A target still ahead keeps the start from refilling the tank, which would hide the empty state
  // under test.
  rc::Prefs::SetString(S::targetTimePref, rc::Culture::Current().FormatDateTime(
                                              clock_.Now() + rc::TimeSpan::FromMinutes(10)));
  StartEconomy();
  ASSERT_TRUE(Fuel()->fillFuelPanel->activeSelf()) << "an empty tank opens the refuel panel";
  EXPECT_EQ(Fuel()->fillFuelPanelTitle->text, "Tank's Empty");
  // Closed by hand, so that finding it open again below can only come from the Play click.
  Fuel()->fillFuelPanel->SetActive(false);
  rc::GameObject* menu = world().CreateGameObject("MainMenu");
  ui_->mainMenuPanel = menu;
  ui_->OnMenuPlayClicked();
  EXPECT_TRUE(Fuel()->fillFuelPanel->activeSelf());
  EXPECT_TRUE(menu->activeSelf()) << "the level does not start";

  int nexts = 0;
  GameplayUIController::OnNextClicked_.Add(this, [&nexts] { ++nexts; });
  rc::Prefs::SetInt(S::comingFromSpash, 0);
  ui_->OnNextClicked();
  // The event is static and the handler holds a reference to the local counter, so it must be
  // removed before the test returns.
  GameplayUIController::OnNextClicked_.RemoveAll(this);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(rc::Prefs::GetInt(S::comingFromSpash), 1) << "sent home";
}

TEST_F(FuelTest, ARewardedRefillFillsTheTankAndClearsTheCountdown) {
  rc::Prefs::SetInt(S::fuelQuantity, 40);
  StartEconomy();
  MissionCollider::OnMissionCompleted.Raise();
  Restart(1.0);
  RunFor(2.05);
  // The target is 10:15 and the restart is at 10:01, so 14:00 is left, less two seconds played.
  ASSERT_EQ(Label(1), "Refill In: 13:58");
  Fuel()->fillFuelPanel->SetActive(true);
  Data_Qn::AdType = 2;
  Data_Qn::RewardedAdWatched();
  Data_Qn::RewardedAdWatched();  // a second notification of the same request
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(Label(1), "");
  EXPECT_FALSE(Fuel()->timeText[1]->gameObject().activeSelf());
  EXPECT_FALSE(Fuel()->fillFuelPanel->activeSelf());
  RunFor(2.0);
  EXPECT_EQ(Label(1), "") << "the countdown was stopped";
  // The clock now reads 10:11, still before the old target of 10:15. A leftover target would
  // therefore show up against the fresh one of 10:26.
  clock_.AdvanceSeconds(600);
  MissionCollider::OnMissionCompleted.Raise();
  EXPECT_EQ(rc::Culture::Current().ParseDateTime(rc::Prefs::GetString(S::targetTimePref)),
            clock_.Now() + rc::TimeSpan::FromMinutes(15))
      << "the next burn starts a fresh countdown";
}

TEST_F(FuelTest, AClockSetBackNeverMakesTheWaitLongerThanTheRefillPeriod) {
  StartEconomy();
  MissionCollider::OnMissionCompleted.Raise();
  // The clock reads 08:00 against a stored target of 10:15, a wait of 2 h 15 min that has to be
  // cut to 15 minutes.
  Restart(-120.0);  // the player set the clock two hours back
  RunFor(1.05);
  EXPECT_EQ(Label(0), "Refill In: 14:59");
  EXPECT_EQ(rc::Culture::Current().ParseDateTime(rc::Prefs::GetString(S::targetTimePref)),
            clock_.Now() + rc::TimeSpan::FromMinutes(15))
      << "the stored target is brought back too";
  // About 871 of the 900 seconds have been played by now, so the tank must still be at 80.
  RunFor(14.5 * 60.0);
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 80);
  RunFor(60.0);  // each one-second wait ends on a frame boundary, so the count runs a little slow
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
}

TEST_F(FuelTest, AMissingOrUnreadableRefillTimeRefillsInsteadOfFreezing) {
  const char* stored[] = {"", "31/31/2026 99:99:99", "not a date at all"};
  for (const char* text : stored) {
    // The previous round ended with a full tank and the flag at 1, so both are reset; otherwise
    // the checks would pass without a refill.
    rc::Prefs::SetInt(S::fuelQuantity, 40);
    rc::Prefs::SetInt(S::getStartTime, 0);
    if (*text)
      rc::Prefs::SetString(S::targetTimePref, text);
    else
      rc::Prefs::DeleteKey(S::targetTimePref);
    StartEconomy();
    Frames(2);
    EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100) << "'" << text << "'";
    EXPECT_EQ(rc::Prefs::GetInt(S::getStartTime, 1), 1) << "the next burn starts a countdown";
    // Unloads this round's scene, so the next one does not run beside a second gauge.
    StopEconomy();
  }
}

TEST_F(FuelTest, WithTheSwitchOffNothingBurnsOrShows) {
  ABTestController::useFuel = 0;
  StartEconomy();
  MissionCollider::OnMissionCompleted.Raise();
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
  EXPECT_FALSE(Fuel()->fuelUIMenu->activeSelf());
  EXPECT_FALSE(Fuel()->fuelUIGameplay->activeSelf());
  // With the switch on again, a handler left behind would burn 100 down to 80, so the last check
  // depends on the unloaded scene having let go of the event.
  ABTestController::useFuel = 1;  // a remote answer arrives mid-run
  StopEconomy();
  MissionCollider::OnMissionCompleted.Raise();  // no handler of the old scene is left
  EXPECT_EQ(rc::Prefs::GetInt(S::fuelQuantity), 100);
}

}  // namespace
}  // namespace roadcrew::test

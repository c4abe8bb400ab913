// Both prize wheels over their real content and the 2D physics: over many seeded spins the
// segment the wheel lands on is the one drawn, each prize is paid once, and a spin cannot be
// started while one runs.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/car_components.h"
#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "economy/fortune_wheel.h"
#include "economy/spin_wheel_controller.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

// Fixture for the wheel behind SpinWheelController. SetUp starts the economy before it asks for
// the controller, then opens the wheel through its button handler, so a test begins with the panel
// open and two frames run.
class SpinWheelTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    StartEconomy();
    wheel_ = SpinWheelController::Instance();
    ASSERT_NE(wheel_, nullptr);
    wheel_->OnSpinWheelButtonClicked();
    Frames(2);
  }
  // Reads the prize from the scene object of that segment, so the expected payout comes from the
  // wheel's own content and a changed prize needs no change here.
  int PrizeOf(int segment) {
    return Panel("SpinWheelPanel/Wheel/Prize" + std::to_string(segment))
        ->GetComponent<PrizeComponents>()
        ->prizeMoney;
  }
  SpinWheelController* wheel_ = nullptr;
};

TEST_F(SpinWheelTest, EverySeededSpinLandsOnTheDrawnSegmentAndPaysItOnce) {
  std::map<int, int> landed;
  for (int spin = 0; spin < 40; ++spin) {
    // Seeds 1000 to 1039 give each spin its own fixed random sequence, so the spin number in a
    // failure message leads back to a repeatable draw.
    rc::Random::Seed(1000 + spin);
    wheel_->OnSpinWheelButtonClicked();
    // Taken before the grant, so the comparison after the spin covers everything paid in between.
    const int before = Coins();
    Data_Qn::AdType = 4;
    Data_Qn::isOnceRewardedDataQn = false;  // a new request, as the rewarded button re-arms it
    Data_Qn::RewardedAdWatched();
    Data_Qn::RewardedAdWatched();  // a second notification of the same video
    // The draw is made as soon as the spin is granted, before any time runs. Reading it now lets
    // the physical landing be compared with it later.
    const int drawn = static_cast<int>(wheel_->targetToStopOn);
    RunFor(5.0 + 3.0 + 1.1 + 2.0);  // turn, celebrate, count up, rest
    // Two independent results must agree: the prize the knob holds after the wheel has come to
    // rest, and the prize of the segment drawn beforehand.
    ASSERT_EQ(SpinWheelKnob::prizeMoney, PrizeOf(drawn)) << "spin " << spin << " drew " << drawn;
    ASSERT_EQ(Coins(), before + PrizeOf(drawn)) << "spin " << spin << " pays its prize once";
    ASSERT_FALSE(wheel_->Spinning());
    ++landed[drawn];
    ui_->OnCongratulationsBackClicked();
  }
  // The map is keyed by segment, so its size counts different segments. A draw stuck on a few of
  // them fails here even if its payouts were right.
  EXPECT_GE(landed.size(), 6u) << "the draws reach most segments";
}

TEST_F(SpinWheelTest, ASecondGrantWhileTurningIsIgnored) {
  const int before = Coins();
  wheel_->OnSpinNowClicked();
  const int drawn = static_cast<int>(wheel_->targetToStopOn);
  RunFor(1.0);
  wheel_->OnSpinNowClicked();
  EXPECT_EQ(static_cast<int>(wheel_->targetToStopOn), drawn);
  // Twelve more seconds exceed the 11.1 the first test allows for a whole round, so a second spin
  // begun by the second click would have had time to pay as well.
  RunFor(12.0);
  EXPECT_EQ(Coins(), before + PrizeOf(drawn)) << "one payout";
  EXPECT_TRUE(Panel("CongratulationsPanel")->activeSelf());
}

// Fixture for the wheel behind FortuneWheel. The coin balance is stored before StartEconomy so
// that the economy starts with enough to pay for spins.
class FortuneWheelTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    rc::Prefs::SetInt(S::numOfCoins, 5000);
    StartEconomy();
    wheel_ = FortuneWheel::Instance();
    ASSERT_NE(wheel_, nullptr);
    wheel_->OnFortuneWheelButtonClicked();
    Frames(2);
  }
  /// Spins, waits for the win panel and returns the segment under the pointer at rest.
  int SpinToWinPanel() {
    wheel_->onClickSpinNow();
    RunFor(wheel_->duration + 3.5);
    EXPECT_TRUE(wheel_->winPanel->activeSelf());
    const float angle = wheel_->wheelToRotate->transform().LocalEulerAngles().z;
    // Rounding absorbs a small offset at rest: with 45 degrees per reward, 134.9 degrees gives
    // 2.998 and so step 3.
    const int steps = static_cast<int>(std::lround(angle / wheel_->anglePerReward));
    // Wraps the step into 0 to 7. A full turn, step 8, becomes 0, and step -1 becomes 7, where a
    // plain remainder would stay negative.
    return ((steps % 8) + 8) % 8;
  }
  FortuneWheel* wheel_ = nullptr;
};

TEST_F(FortuneWheelTest, TheSegmentUnderThePointerIsThePrizeEverySpin) {
  for (int spin = 0; spin < 30; ++spin) {
    rc::Random::Seed(500 + spin);
    const int atRest = SpinToWinPanel();
    ASSERT_EQ(wheel_->SelectedReward(), atRest) << "spin " << spin;
    wheel_->GiveReward();
    // Lets the collected prize finish its course before the next spin is started.
    RunFor(2.0);
  }
}

TEST_F(FortuneWheelTest, EachPrizeIsPaidOnceAndOnlyWhenWon) {
  // Lay every prize out as coins of a known amount so a payment can be counted exactly.
  for (std::string& p : wheel_->prizes) p = "1000";
  // With the available turn off, the check falls through to the coin spin, which the payment below
  // confirms.
  wheel_->availableTurn = false;
  wheel_->CheckSpinAvailable();
  const int start = Coins();
  SpinToWinPanel();
  EXPECT_EQ(Coins(), start - wheel_->cost) << "a coin spin costs its price at once";
  wheel_->GiveReward();
  wheel_->GiveReward();  // a second press of collect
  wheel_->GiveDoubleReward();
  // Three collect calls follow one win, and only the first may pay. A repeated plain payment would
  // leave 1000 too much.
  EXPECT_EQ(Coins(), start - wheel_->cost + 1000);
  RunFor(2.0);
  EXPECT_EQ(wheel_->coinsText->text, FortuneWheel::GetValueFormated(start - wheel_->cost + 1000));
}

TEST_F(FortuneWheelTest, ASpinCannotStartWhileOneRuns) {
  wheel_->availableTurn = false;
  wheel_->CheckSpinAvailable();
  const int start = Coins();
  wheel_->onClickSpinNow();
  RunFor(1.0);
  wheel_->onClickSpinNow();
  // Calls the start directly as well, so the guard is tested behind the button and not just in its
  // handler.
  wheel_->StartSpin();
  EXPECT_EQ(Coins(), start - wheel_->cost) << "the second press takes no payment";
  RunFor(wheel_->duration + 3.0);
  EXPECT_TRUE(wheel_->winPanel->activeSelf());
}

TEST_F(FortuneWheelTest, TheSpinCountNeverGoesBelowZero) {
  // With coin and timed turns off, the stored spins are the mode left, which the check reports as
  // type 2.
  wheel_->coinsTurn = false;
  wheel_->timedTurn = false;
  rc::Prefs::SetInt("Spins", 1);
  wheel_->CheckSpinAvailable();
  ASSERT_EQ(wheel_->spinType, 2);
  SpinToWinPanel();
  EXPECT_EQ(rc::Prefs::GetInt("Spins"), 0);
  // Replaces whatever was won, so that the prize itself cannot add spins and upset the zero
  // expected below.
  wheel_->prizes[static_cast<size_t>(wheel_->SelectedReward())] = "lost";
  wheel_->GiveReward();
  EXPECT_TRUE(wheel_->VideoIcon->activeSelf()) << "no mode can pay: the wheel asks for spins";
  wheel_->onClickSpinNow();
  EXPECT_EQ(rc::Prefs::GetInt("Spins"), 0);
}

TEST_F(FortuneWheelTest, ATakenFreeSpinStartsTheNextPeriod) {
  wheel_->availableTurn = false;
  wheel_->coinsTurn = false;
  rc::Prefs::SetString(TimerForSpin::TIMER_KEY, "unreadable");
  wheel_->CheckSpinAvailable();
  Frames(2);
  ASSERT_EQ(wheel_->spinType, 1);
  EXPECT_TRUE(wheel_->spinButton->interactable) << "an unreadable time stamp makes the spin due";
  SpinToWinPanel();
  wheel_->GiveReward();
  Frames(2);
  EXPECT_FALSE(wheel_->spinButton->interactable) << "the next free spin waits a whole period";
  // The countdown is read two frames after collecting, while it still shows the full half hour.
  EXPECT_EQ(wheel_->timer4Spin->timerText->text, "Next Free Spin: 0:30:00");
}

}  // namespace
}  // namespace roadcrew::test

// The coin balance at the top of its range: every credit and every double, through the paths
// the game pays them by, stops at the largest balance the store keeps and shows that same
// number, instead of wrapping round to a large negative balance.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/coin_balance.h"
#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "economy/fortune_wheel.h"
#include "platform/store/prefs.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

// The cases fix kMaxCoins at 2147483647: 2 x 1073741823 = 2147483646 still fits, while 2 x
// 1073741824 is one past the limit and is held at it.
TEST(CoinBalance, CreditsAndDoublesStopAtTheLargestBalance) {
  struct Case {
    int balance;
    int amount;
    int credited;
    int doubled;
  };
  // Rows sit on both sides of each edge: kMaxCoins - 100 plus 100 lands exactly on the limit,
  // kMaxCoins - 99 plus 100 would pass it by one.
  const Case cases[] = {
      {100, 100, 200, 200},
      {kMaxCoins - 100, 100, kMaxCoins, kMaxCoins},
      {kMaxCoins - 99, 100, kMaxCoins, kMaxCoins},
      {kMaxCoins, 1, kMaxCoins, kMaxCoins},
      {1073741823, 0, 1073741823, 2147483646},  // the largest balance that doubles exactly
      {1073741824, 0, 1073741824, kMaxCoins},
      {0, kMaxCoins, kMaxCoins, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoinsAfterCredit(c.balance, c.amount), c.credited) << c.balance << " + " << c.amount;
    EXPECT_EQ(CoinsDoubled(c.balance), c.doubled) << "2 x " << c.balance;
  }
}

// The ends are chosen to break careless arithmetic: from -kMaxCoins to kMaxCoins the distance is
// 4294967294, too large for an int, and kMaxCoins - 1 has more digits than a float can hold.
TEST(CoinBalance, ACountUpShowsItsEndsExactlyAndNeverLeavesTheRange) {
  EXPECT_EQ(CoinsPartWay(0, kMaxCoins, 1.0), kMaxCoins);
  EXPECT_EQ(CoinsPartWay(kMaxCoins - 1, kMaxCoins, 1.0), kMaxCoins);
  EXPECT_EQ(CoinsPartWay(kMaxCoins - 1, kMaxCoins, 0.0), kMaxCoins - 1);
  EXPECT_EQ(CoinsPartWay(-kMaxCoins, kMaxCoins, 1.0), kMaxCoins);
  EXPECT_EQ(CoinsPartWay(2000, 3000, 0.5), 2500);
  EXPECT_EQ(CoinsPartWay(2000, 3000, 7.0), 3000) << "past the end shows the end";
}

class CoinLimitTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    StartEconomy();
  }
  // The paid flag must be cleared first, since RewardedAdWatched pays nothing while it is set and
  // an earlier case may have left it so.
  void Grant(int kind) {
    Data_Qn::AdType = kind;
    Data_Qn::isOnceRewardedDataQn = false;
    Data_Qn::RewardedAdWatched();
  }
  int Coins() { return rc::Prefs::GetInt(S::numOfCoins); }
  std::string Shown() { return coinsText_->GetComponent<rc::Text>()->text; }
};

TEST_F(CoinLimitTest, EveryCreditAndDoubleSavesAndShowsTheLargestBalance) {
  struct Case {
    const char* name;
    int balance;
    std::function<void()> pay;
    int stored;
  };
  // kMaxCoins is odd, so half of it rounded down doubles to kMaxCoins - 1, and one coin more
  // already reaches the limit.
  const Case cases[] = {
      {"coin pickup at the limit", kMaxCoins, [this] { ui_->AddCoins(100); }, kMaxCoins},
      {"coin pickup just under it", kMaxCoins - 50, [this] { ui_->AddCoins(100); }, kMaxCoins},
      {"coin pickup that reaches it exactly", kMaxCoins - 100, [this] { ui_->AddCoins(100); },
       kMaxCoins},
      {"video reward of 1,000", kMaxCoins - 999, [this] { Grant(5); }, kMaxCoins},
      {"video reward just below it", kMaxCoins - 1000, [this] { Grant(5); }, kMaxCoins},
      {"congratulations double", kMaxCoins / 2 + 1, [this] { Grant(3); }, kMaxCoins},
      {"congratulations double that fits", kMaxCoins / 2, [this] { Grant(3); }, kMaxCoins - 1},
      {"level-complete double", kMaxCoins - 10, [this] { Grant(1); }, kMaxCoins},
      {"daily reward", kMaxCoins - 10, [this] { ui_->OnDailyRewardClaimed(500); }, kMaxCoins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rc::Prefs::SetInt(S::numOfCoins, c.balance);
    c.pay();
    // Some grants store their coins only when the count-up starts, about a second after the panel
    // opens, so the balance is read after the wait.
    RunFor(3.0);
    EXPECT_EQ(Coins(), c.stored);
    // Rewrites the text from the store as plain digits; a finished count-up leaves it with
    // thousands separators.
    ui_->UpdateCoins();
    EXPECT_EQ(Shown(), std::to_string(c.stored)) << "the balance shown is the one stored";
  }
}

// UpdateCoins is not called here, so the text checked is the one the count-up itself ended on.
TEST_F(CoinLimitTest, TheCountUpToTheLimitEndsOnTheStoredBalance) {
  rc::Prefs::SetInt(S::numOfCoins, kMaxCoins - 10);
  ui_->ShowCongratulationsPanel(1000);
  RunFor(3.5);
  EXPECT_EQ(Coins(), kMaxCoins);
  EXPECT_EQ(Shown(), GameplayUIController::GetValueFormated(kMaxCoins));
}

TEST_F(CoinLimitTest, TwentyFiveLevelDoublesFromAHundredStopAtTheLimit) {
  rc::Prefs::SetInt(S::numOfCoins, 100);
  for (int n = 1; n <= 25; ++n) {
    ui_->DoubleScore();
    // 100 << 24 is 1677721600 and fits; a 25th doubling would be 3355443200, so the limit is
    // expected there and the shift is not evaluated.
    const int expected = n < 25 ? 100 << n : kMaxCoins;
    ASSERT_EQ(Coins(), expected) << "double " << n;
    ASSERT_GT(ui_->targetReward, -1) << "the doubled level reward stays in range too";
  }
}

TEST_F(CoinLimitTest, TheFortuneWheelsCoinCreditStopsAtTheLimit) {
  // With room for a single coin, a prize of any positive size ends on the same balance.
  rc::Prefs::SetInt(S::numOfCoins, kMaxCoins - 1);
  FortuneWheel* wheel = FortuneWheel::Instance();
  ASSERT_NE(wheel, nullptr);
  wheel->OnFortuneWheelButtonClicked();
  wheel->AddCoins();
  EXPECT_EQ(Coins(), kMaxCoins);
  EXPECT_EQ(wheel->coinsText->text, FortuneWheel::GetValueFormated(kMaxCoins));
}

}  // namespace
}  // namespace roadcrew::test

// A balance stored under another type, as an older or hand-edited store may hold it: text
// that is an int is read as that int and credited on; a value that is no int is left as
// stored by everything that only reads or shows the balance, until a credit writes it.

#include <gtest/gtest.h>

#include <limits>

#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "economy/fortune_wheel.h"
#include "platform/store/prefs.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

class StoredCoinsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    StartEconomy();
  }
  /// Everything that reads and shows the balance without earning or spending.
  void LookAtTheBalance() {
    ui_->UpdateCoins();
    FortuneWheel* wheel = FortuneWheel::Instance();
    ASSERT_NE(wheel, nullptr);
    wheel->OnFortuneWheelButtonClicked();
    Frames(2);
    wheel->OnFortuneWheelBackClicked();
  }
};

TEST_F(StoredCoinsTest, ABalanceWrittenAsTextIsReadAndCreditedOn) {
  store().SetString(S::numOfCoins, "5000");
  LookAtTheBalance();
  EXPECT_EQ(coinsText_->GetComponent<rc::Text>()->text, "5000");
  ui_->AddCoins(100);
  EXPECT_EQ(store().Get(S::numOfCoins), rc::StoreValue(std::int64_t{5100}));
}

TEST_F(StoredCoinsTest, AValueThatIsNoIntStaysAsStoredUntilACreditWritesIt) {
  for (const rc::StoreValue& stored :
       {rc::StoreValue(12.75), rc::StoreValue(std::numeric_limits<double>::infinity()),
        rc::StoreValue(std::string("lots"))}) {
    if (const auto* d = std::get_if<double>(&stored)) store().SetFloat(S::numOfCoins, *d);
    if (const auto* t = std::get_if<std::string>(&stored)) store().SetString(S::numOfCoins, *t);
    LookAtTheBalance();
    EXPECT_EQ(store().Get(S::numOfCoins), stored) << "only read and shown: left as it was";
    ui_->AddCoins(100);
    EXPECT_EQ(store().Get(S::numOfCoins), rc::StoreValue(std::int64_t{100}))
        << "a credit writes the key on purpose, from the balance it could read (0)";
  }
}

}  // namespace
}  // namespace roadcrew::test

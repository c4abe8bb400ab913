// The grant paths of rewarded videos, called as a network's reward notification calls them:
// each kind pays its grant once, raises RewardedAdShown before it, and an unknown kind pays
// nothing; a rewarded button stores its kind and re-arms the grant through its panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/iap_panel.h"
#include "core/static_variables.h"
#include "economy/economy_fixture.h"
#include "platform/store/prefs.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

class RewardsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    rc::Prefs::SetInt(S::numOfCoins, 2000);
    StartEconomy();
    Data_Qn::RewardedAdShown.Add(this, [this] { ++shown_; });
  }
  void TearDown() override {
    Data_Qn::RewardedAdShown.RemoveAll(this);
    IapPanel::RewardedVideoGateway = nullptr;
    EconomyTest::TearDown();
  }
  void Grant(int kind) {
    Data_Qn::AdType = kind;
    Data_Qn::isOnceRewardedDataQn = false;
    Data_Qn::RewardedAdWatched();
    Data_Qn::RewardedAdWatched();  // a second notification of the same video pays nothing
  }
  int shown_ = 0;
};

TEST_F(RewardsTest, WatchForCoinsCreditsAThousandBeforeTheCountUpEnds) {
  Grant(5);
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(Panel("CongratulationsPanel")->activeSelf());
  EXPECT_EQ(Panel("CongratulationsPanel/Window/EarnedCoins")->GetComponent<rc::Text>()->text,
            "1000");
  RunFor(1.1);
  EXPECT_EQ(Coins(), 3000) << "stored as the count-up starts, 1 s after the panel opens";
  RunFor(2.0);
  EXPECT_EQ(coinsText_->GetComponent<rc::Text>()->text, "3,000");
}

TEST_F(RewardsTest, DoubleRewardDoublesTheBalanceOnceAndHidesItsButton) {
  Grant(5);
  RunFor(3.0);
  Grant(3);
  EXPECT_FALSE(Panel("CongratulationsPanel/Window/DoubleButton")->activeSelf());
  EXPECT_EQ(Coins(), 6000);
  RunFor(2.6);
  EXPECT_FALSE(Panel("CongratulationsPanel")->activeSelf()) << "closed 2.5 s later";
  EXPECT_EQ(shown_, 2);
}

TEST_F(RewardsTest, LevelCompleteDoubleStoresTwiceTheBalance) {
  rc::Prefs::SetInt(S::numOfCoins, 4000);
  ui_->targetReward = 1250;
  ui_->targetCoins = 4000;
  Grant(1);
  EXPECT_EQ(Coins(), 8000);
  EXPECT_EQ(ui_->targetReward, 2500);
}

TEST_F(RewardsTest, AnUnknownKindPaysNothingButCountsAsPaid) {
  Grant(9);
  EXPECT_EQ(Coins(), 2000);
  EXPECT_TRUE(Data_Qn::isOnceRewardedDataQn);
  EXPECT_EQ(Data_Qn::GrantEventName(9), std::string());
  EXPECT_EQ(Data_Qn::GrantEventName(2), std::string("Get_Fuel_Rewarded_Watched"));
}

TEST_F(RewardsTest, ARewardedButtonStoresItsKindAndReArmsTheGrant) {
  int requests = 0;
  IapPanel::RewardedVideoGateway = [&requests] {
    ++requests;
    Data_Qn::RewardedAdWatched();  // a network that pays at once
  };
  Data_Qn::isOnceRewardedDataQn = true;  // the previous request was paid
  Panel("GetCoinsPanel")->SetActive(true);
  auto* watch = Panel("GetCoinsPanel/Window/WatchButton")->GetComponent<rc::Button>();
  ASSERT_TRUE(watch->Press());
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Data_Qn::AdType, 5);
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(Panel("CongratulationsPanel")->activeSelf());
}

TEST_F(RewardsTest, WithNoVideoSourceNothingIsPaid) {
  Panel("GetCoinsPanel")->SetActive(true);
  Data_Qn::isOnceRewardedDataQn = true;
  ASSERT_TRUE(Panel("GetCoinsPanel/Window/WatchButton")->GetComponent<rc::Button>()->Press());
  Data_Qn::RewardedAdWatched();
  EXPECT_EQ(shown_, 0);
  RunFor(2.0);
  EXPECT_EQ(Coins(), 2000);
}

}  // namespace
}  // namespace roadcrew::test

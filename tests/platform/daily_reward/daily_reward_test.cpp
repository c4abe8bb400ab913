// The daily-reward calendar against a test clock and a real store file: one claim per
// calendar day, the amounts in order and round again, the record kept across a restart,
// and a clock set back or a broken record neither paying twice nor locking the player out.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/daily_reward/daily_reward.h"
#include "platform/store/prefs.h"
#include "support/engine_fixture.h"

namespace rc::test {
namespace {

// A reading in March 2026. The result is dereferenced unchecked, so the arguments must name a real
// day and time.
LocalDateTime At(int day, int hour, int minute = 0) {
  return *LocalDateTime::FromParts(2026, 3, day, hour, minute);
}

class DailyRewardTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base class goes first because `contentRoot_` is used right after it.
    EngineTest::SetUp();
    storePath_ = contentRoot_ / "store.db";
    OpenStore();
    WallClock::Bind(&clock_);
  }
  void TearDown() override {
    // The clock is unbound while `clock_` still exists. Prefs stays bound until the engine has
    // been torn down, and is unbound before the store it points to is destroyed.
    WallClock::Bind(nullptr);
    EngineTest::TearDown();
    Prefs::Bind(nullptr);
    store_.reset();
  }
  void OpenStore() {
    // The old store is unbound and closed before the same path is opened again, so whatever the
    // new store returns has been read from the file.
    Prefs::Bind(nullptr);
    store_.reset();
    StoreOpenResult opened = Store::Open(storePath_);
    // In a helper, ASSERT_TRUE leaves only the helper: the test is marked as failed but goes on,
    // with no store bound.
    ASSERT_TRUE(opened.store) << opened.error;
    store_ = std::move(opened.store);
    Prefs::Bind(store_.get());
  }

  /// A calendar of `amounts` with one button per day, listening for claims.
  DailyRewardCalendar* MakeCalendar(std::vector<int> amounts) {
    GameObject* panel = world().CreateGameObject("DailyReward");
    for (size_t i = 0; i < amounts.size(); ++i) {
      GameObject* day =
          world().CreateGameObject("Day" + std::to_string(i + 1), &panel->transform());
      day->AddComponent<UiImage>();
      buttons_.push_back(day->AddComponent<Button>());
    }
    auto* calendar = panel->AddComponent<DailyRewardCalendar>();
    // Moved only now, because the loop above still needs the number of amounts.
    calendar->amounts = std::move(amounts);
    for (Button* b : buttons_) {
      calendar->dayButtons.emplace_back(b);
      // The listener keeps a plain pointer, so the calendar must exist for as long as its buttons
      // can be pressed.
      b->onClick.AddListener([calendar] { calendar->Claim(); });
    }
    calendar->timerTitle =
        world().CreateGameObject("Title", &panel->transform())->AddComponent<Text>();
    calendar->timerText =
        world().CreateGameObject("Time", &panel->transform())->AddComponent<Text>();
    // Claims of every calendar made in a test end up in the same list, which lets the restart test
    // check both of its claims together.
    calendar->onClaimed.AddListener([this](int amount) { paid_.push_back(amount); });
    return calendar;
  }

  TestClock clock_{At(10, 9)};
  std::filesystem::path storePath_;
  std::unique_ptr<Store> store_;
  std::vector<Button*> buttons_;
  std::vector<int> paid_;
};

TEST_F(DailyRewardTest, OneClaimPerCalendarDayInOrderAndRoundAgain) {
  DailyRewardCalendar* calendar = MakeCalendar({100, 200, 300});
  // {hour of the clock on the next day, claim succeeds}: rows run one after another.
  struct Step {
    int dayOfMonth, hour, minute;
    bool claims;
  } steps[] = {
      {10, 9, 0, true},                        // first ever claim: day 1
      {10, 23, 59, false},                     // same calendar day
      {11, 0, 0, true},                        // midnight passed: day 2
      {11, 18, 0, false},  {12, 7, 30, true},  // day 3
      {13, 7, 30, true},                       // round again: day 1
  };
  for (const Step& s : steps) {
    clock_.Set(At(s.dayOfMonth, s.hour, s.minute));
    EXPECT_EQ(calendar->ClaimToday(), s.claims) << s.dayOfMonth << " " << s.hour << ":" << s.minute;
  }
  // Four of the six steps succeed. The fourth claim finds the three amounts used up and starts
  // again with 100.
  EXPECT_EQ(paid_, (std::vector<int>{100, 200, 300, 100}));
}

TEST_F(DailyRewardTest, PanelShowsEachDaysStateAndTheCountdown) {
  DailyRewardCalendar* calendar = MakeCalendar({100, 200, 300});
  calendar->Refresh();
  EXPECT_TRUE(buttons_[0]->interactable);
  EXPECT_FALSE(buttons_[1]->interactable);
  EXPECT_EQ(calendar->timerText->text, "AVAILABLE");
  EXPECT_FALSE(calendar->timerTitle->gameObject().activeSelf()) << "no \"Next Reward In\" then";

  // From 21:15 to midnight is 2 hours and 45 minutes, which is the countdown expected below.
  clock_.Set(At(10, 21, 15));
  EXPECT_FALSE(buttons_[1]->Press()) << "a locked day cannot be pressed";
  EXPECT_TRUE(paid_.empty());
  // The press goes through the button's listener to Claim(), so this covers the path a player
  // takes and not just the calendar's own method.
  EXPECT_TRUE(buttons_[0]->Press());
  EXPECT_EQ(paid_, std::vector<int>{100});
  // Refresh() is not called here: one ordinary frame must be enough for the panel to show the
  // claim.
  Frames(1);
  EXPECT_EQ(calendar->StateOf(0), DailyRewardDayState::Claimed);
  EXPECT_EQ(calendar->StateOf(1), DailyRewardDayState::Locked);
  EXPECT_FALSE(buttons_[0]->interactable);
  EXPECT_FALSE(buttons_[1]->interactable);
  EXPECT_EQ(buttons_[0]->gameObject().GetComponent<UiImage>()->color, calendar->claimedColor);
  EXPECT_EQ(calendar->timerText->text, "02:45:00") << "to midnight";
  EXPECT_TRUE(calendar->timerTitle->gameObject().activeSelf());
  EXPECT_EQ(calendar->timerTitle->text, "Next Reward In");
  // The first instant of the next day already unlocks day 2.
  clock_.Set(At(11, 0, 0));
  Frames(1);
  EXPECT_EQ(calendar->StateOf(1), DailyRewardDayState::Claimable);
  EXPECT_TRUE(buttons_[1]->interactable);
}

TEST_F(DailyRewardTest, TheRecordSurvivesARestart) {
  MakeCalendar({50, 75})->ClaimToday();
  OpenStore();  // the game starts again on the same file
  // A new calendar object knows nothing of the first claim, so it can only learn of it through the
  // stored record.
  DailyRewardCalendar* calendar = MakeCalendar({50, 75});
  EXPECT_FALSE(calendar->ClaimToday()) << "already claimed today";
  clock_.Set(At(11, 8));
  EXPECT_TRUE(calendar->ClaimToday());
  EXPECT_EQ(paid_, (std::vector<int>{50, 75}));
}

TEST_F(DailyRewardTest, AClockSetBackCountsTheClaimAsToday) {
  clock_.Set(At(20, 12));
  DailyRewardCalendar* calendar = MakeCalendar({10, 20, 30});
  ASSERT_TRUE(calendar->ClaimToday());
  // The recorded claim, 20 March, now lies in the future. It is treated as made today, the 15th,
  // so the claim is refused and the next one is due on the 16th. Keeping the 20th would lock the
  // player out until the 21st.
  clock_.Set(At(15, 12));  // five days back
  EXPECT_FALSE(calendar->ClaimToday()) << "no second claim on the day the clock went back to";
  clock_.Set(At(16, 0));
  EXPECT_TRUE(calendar->ClaimToday()) << "the next calendar day pays, not five days later";
  EXPECT_EQ(paid_, (std::vector<int>{10, 20}));
}

TEST_F(DailyRewardTest, AnUnreadableRecordCountsAsNoClaim) {
  // The record has two parts and only the date is broken. With one claimed day on record, the next
  // amount is the second one, 20. The refused claim at the end shows that a readable date has been
  // written in its place.
  Prefs::SetString("dailyReward.lastClaimDate", "not a date");
  Prefs::SetInt("dailyReward.claimedDays", 1);
  DailyRewardCalendar* calendar = MakeCalendar({10, 20});
  EXPECT_TRUE(calendar->ClaimToday());
  EXPECT_EQ(paid_, std::vector<int>{20}) << "the count of claimed days is kept";
  EXPECT_FALSE(calendar->ClaimToday());
}

TEST_F(DailyRewardTest, ACalendarWithNoDaysPaysNothing) {
  // With no amounts there is none to pick, and going round a list of length 0 has no meaning, so
  // both calls must cope with the empty list.
  DailyRewardCalendar* calendar = MakeCalendar({});
  calendar->Refresh();
  EXPECT_FALSE(calendar->ClaimToday());
  EXPECT_EQ(calendar->timerText->text, "TIME");
}

}  // namespace
}  // namespace rc::test

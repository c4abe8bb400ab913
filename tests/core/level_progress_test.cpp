// The campaign's progress beside the two level keys: stars from how a level was played, the
// best kept per level name, and the furthest level reached, which outlives the keys' wrap.

#include <gtest/gtest.h>

#include "core/level_progress.h"
#include "core/static_variables.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"

namespace roadcrew {
namespace level_progress {

class LevelProgressStore : public ::testing::Test {
 protected:
  void SetUp() override { rc::Prefs::Bind(store_.get()); }
  void TearDown() override { rc::Prefs::Bind(nullptr); }
  std::unique_ptr<rc::Store> store_ = rc::Store::OpenInMemory();
};

struct StarsCase {
  double seconds;
  float par;
  bool clean;
  int stars;
};

TEST(LevelStars, OneForTheCompletionOneInParTimeOneForACleanRun) {
  const StarsCase cases[] = {
      {50.0, 60.0f, true, 3},  {60.0, 60.0f, true, 3},  {60.5, 60.0f, true, 2},
      {50.0, 60.0f, false, 2}, {90.0, 60.0f, false, 1}, {500.0, 0.0f, true, 3},
      {500.0, 0.0f, false, 2},
  };
  for (const StarsCase& c : cases) {
    EXPECT_EQ(LevelProgress::StarsFor(c.seconds, c.par, c.clean), c.stars)
        << c.seconds << " s against " << c.par << (c.clean ? ", clean" : ", not clean");
  }
}

TEST_F(LevelProgressStore, TheBestStarsAreKeptUnderTheLevelsName) {
  EXPECT_EQ(LevelProgress::Stars("Warehouse"), 0);
  EXPECT_EQ(LevelProgress::RecordStars("Warehouse", 2), 2);
  EXPECT_EQ(LevelProgress::RecordStars("Warehouse", 1), 2);
  EXPECT_EQ(LevelProgress::RecordStars("Warehouse", 3), 3);
  EXPECT_EQ(LevelProgress::Stars("Warehouse"), 3);
  EXPECT_EQ(LevelProgress::Stars("DryPort"), 0);
  EXPECT_EQ(rc::Prefs::GetInt("levelStars_Warehouse"), 3);
  rc::Prefs::SetInt("levelStars_DryPort", 40);  // a store edited by hand
  EXPECT_EQ(LevelProgress::Stars("DryPort"), 3);
}

TEST_F(LevelProgressStore, TheFurthestLevelOutlivesTheWrapAndTheCampaignEndsOnce) {
  using S = StaticVariables;
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 2);
  EXPECT_FALSE(LevelProgress::NoteCompletion(1, 5));
  EXPECT_EQ(LevelProgress::UnlockedOnGrid(5), 2);
  // An earlier level replayed never takes the furthest level back.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 4);
  EXPECT_FALSE(LevelProgress::NoteCompletion(3, 5));
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 2);
  EXPECT_FALSE(LevelProgress::NoteCompletion(1, 5));
  EXPECT_EQ(LevelProgress::UnlockedOnGrid(5), 4);
  // The last level: the keys wrap to 1, every level stays open, the banner shows once.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 1);
  EXPECT_TRUE(LevelProgress::NoteCompletion(5, 5));
  EXPECT_EQ(LevelProgress::UnlockedOnGrid(5), 5);
  EXPECT_FALSE(LevelProgress::NoteCompletion(5, 5));
  // A campaign with fewer levels than reached (levels removed) is capped at its last.
  EXPECT_EQ(LevelProgress::UnlockedOnGrid(3), 3);
}

}  // namespace level_progress
}  // namespace roadcrew

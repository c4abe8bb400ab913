// The first start's choice of graphics quality: the stored quality is kept where the machine
// holds 60 frames a second, otherwise the next lower one is tried, down to low; the choice is
// stored once, and the player's own pick in the settings ends the trial and wins.

#include "hud/quality_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/static_variables.h"
#include "hud/settings_manager.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

// Feeds the trial frames of `seconds` until it decides or moves on, and returns what it did.
std::optional<int> Measure(QualityTrial& trial, double seconds) {
  for (int i = 0; i < QualityTrial::kWarmUpFrames + QualityTrial::kMeasuredFrames; ++i) {
    if (auto next = trial.AddFrame(seconds)) return next;
  }
  return std::nullopt;
}

TEST(QualityTrial, StepsDownUntilAQualityHoldsSixtyFramesASecond) {
  struct Row {
    const char* what;
    std::vector<double> frameSecondsPerQuality;  // from high down
    int chosen;
  };
  const Row rows[] = {
      {"high holds", {1 / 60.0}, 2},
      {"high is slow, medium holds", {1 / 30.0, 1 / 62.0}, 1},
      {"nothing holds: low", {1 / 20.0, 1 / 25.0, 1 / 40.0}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QualityTrial trial(2);
    for (double seconds : r.frameSecondsPerQuality) {
      const std::optional<int> next = Measure(trial, seconds);
      if (next) {
        EXPECT_EQ(*next, trial.Quality());
      }
    }
    EXPECT_TRUE(trial.Done());
    EXPECT_EQ(trial.Quality(), r.chosen);
  }
}

TEST(QualityTrial, SlowFirstFramesAndAFewStallsDoNotCount) {
  QualityTrial trial(2);
  for (int i = 0; i < QualityTrial::kWarmUpFrames; ++i) EXPECT_FALSE(trial.AddFrame(0.5));
  for (int i = 0; i < QualityTrial::kMeasuredFrames; ++i) {
    EXPECT_FALSE(trial.AddFrame(i % 5 == 0 ? 0.2 : 1 / 61.0));
  }
  EXPECT_TRUE(trial.Done());
  EXPECT_EQ(trial.Quality(), 2);
}

class QualityChoiceScene : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QualityChoice::measureFrames = true;
    SettingsManager::applyQuality = [this](int level) { applied_.push_back(level); };
    store().SetInt(S::privacyPolicyShown, 1);
    store().SetInt(S::graphicsSettings, 2);  // the first-run default the boot stores
    store().SetInt(S::numOfUnlockedLevels, 1);
    store().SetInt(S::currentLevelPrefs, 1);
  }
  void TearDown() override {
    QualityChoice::measureFrames = false;
    GameTest::TearDown();
  }
  // Frames of a machine that draws `fps` frames a second.
  void FramesAt(double fps, int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.0 / fps);
  }
  std::vector<int> applied_;
};

TEST_F(QualityChoiceScene, ASlowMachineEndsOnTheQualityItHoldsAndKeepsIt) {
  LoadScene("Gameplay");
  FramesAt(30.0, 3 * (QualityTrial::kWarmUpFrames + QualityTrial::kMeasuredFrames) + 5);
  EXPECT_EQ(applied_, (std::vector<int>{2, 1, 0})) << "the stored high, then medium, then low";
  EXPECT_EQ(store().GetInt(S::graphicsSettings, -1), 0);
  EXPECT_EQ(store().GetInt(QualityChoice::kChosenKey, 0), 1);

  applied_.clear();
  LoadScene("Gameplay");
  FramesAt(30.0, 200);
  EXPECT_EQ(applied_, (std::vector<int>{0})) << "the next start applies the choice and is done";
}

TEST_F(QualityChoiceScene, AMachineThatHoldsTheDefaultKeepsIt) {
  LoadScene("Gameplay");
  FramesAt(60.0, QualityTrial::kWarmUpFrames + QualityTrial::kMeasuredFrames + 5);
  EXPECT_EQ(applied_, (std::vector<int>{2}));
  EXPECT_EQ(store().GetInt(S::graphicsSettings, -1), 2);
  EXPECT_EQ(store().GetInt(QualityChoice::kChosenKey, 0), 1);
}

TEST_F(QualityChoiceScene, ThePlayersPickInTheSettingsEndsTheTrial) {
  LoadScene("Gameplay");
  FramesAt(20.0, QualityTrial::kWarmUpFrames + QualityTrial::kMeasuredFrames + 5);
  ASSERT_EQ(applied_.back(), 1) << "the trial moved on to medium";
  SettingsManager::Instance()->OnQualityHighClicked();
  FramesAt(20.0, 3 * (QualityTrial::kWarmUpFrames + QualityTrial::kMeasuredFrames));
  EXPECT_EQ(applied_.back(), 2) << "nothing after the player's pick";
  EXPECT_EQ(store().GetInt(S::graphicsSettings, -1), 2);
}

}  // namespace
}  // namespace roadcrew

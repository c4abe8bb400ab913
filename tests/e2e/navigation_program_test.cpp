// Moving from one level to the next in the program, headless, as a player
// does it: Play on the in-game menu, the level driven to its completion, Next
// on the level-complete panel, and the reloaded gameplay scene builds the next
// level of the list — after the last one, the first again — with both level
// keys of the store pointing at it.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

struct NextLevelCase {
  int level;              // played, set with --level
  std::string played;     // its root in the level parent
  std::string next;       // the level built after Next
  int keysAfterComplete;  // "numOfUnlockedLevels" and "currentLevelPrefs" once it is done
};

void PrintTo(const NextLevelCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

// A level template's root is named as its file ("levels/TownStreets" -> TownStreets).
std::string LevelRoot(const std::string& level) {
  return level.substr(level.rfind('/') + 1);
}

// The level list has a placeholder at entry 0 and then the playable levels: the first leads
// to the second, and completing the last wraps both keys to 1.
std::vector<NextLevelCase> NextLevelCases() {
  const std::vector<std::string> levels = LevelList();
  if (levels.size() < 3) return {};
  const int last = static_cast<int>(levels.size()) - 1;
  return {{1, LevelRoot(levels[1]), LevelRoot(levels[2]), 2},
          {last, LevelRoot(levels.back()), LevelRoot(levels[1]), 1}};
}

std::string Script(const NextLevelCase& c) {
  const std::string keys = std::to_string(c.keysAfterComplete);
  const std::string expectKeys = "expect_store numOfUnlockedLevels " + keys +
                                 "\nexpect_store currentLevelPrefs " + keys + "\n";
  return "wait_scene Gameplay timeout 120\n"
         "wait_active HUD/MainMenu timeout 20\n"
         "click_if_active AdOverlay/FullScreenAd/CloseButton\n"
         "wait_inactive AdOverlay/FullScreenAd timeout 20\n"
         "click_if_active HUD/PrivacyPolicyPanel/Window/OkButton\n"
         "expect_active World/LevelParent/" +
         c.played +
         " true\n"
         "click HUD/MainMenu/PlayButton\n"
         "expect_event GameplayUIController.OnPlayClicked\n"
         "autopilot\n"
         "expect_event GameplayUIController.OnMissionComplete\n" +
         expectKeys +
         "click HUD/LevelCompletePanel/Window/NextButton\n"
         "wait_active World/LevelParent/" +
         c.next +
         " timeout 30\n"
         "wait 4\n"
         "expect_active HUD/MainMenu false\n"
         "expect_active HUD/DriveCanvas true\n" +
         expectKeys + "expect_no_errors\n";
}

/// How often the report records `name` being raised.
class NextLevel : public ::testing::TestWithParam<NextLevelCase> {};

TEST_P(NextLevel, NextOnTheCompletePanelBuildsTheFollowingLevelWithTheKeysAdvanced) {
  const NextLevelCase& c = GetParam();
  TempDir dir;
  const auto script = dir / "next.txt";
  std::ofstream(script) << Script(c);
  const auto report = dir / "r.json";
  const ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--level",
                                     std::to_string(c.level), "--script", script.string(),
                                     "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto r = ReadJson(report);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["playthrough"]["passed"], true) << r["playthrough"].dump();
  EXPECT_EQ(Raised(r, "GameplayUIController.OnMissionComplete"), 1);
  int gameplayLoads = 0;
  for (const auto& load : r["sceneLoads"]) gameplayLoads += load["scene"] == "Gameplay";
  EXPECT_EQ(gameplayLoads, 2) << "the scene opened, then was reloaded by Next";
  EXPECT_EQ(r["store"]["numOfUnlockedLevels"]["value"], c.keysAfterComplete);
  EXPECT_EQ(r["store"]["currentLevelPrefs"]["value"], c.keysAfterComplete);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevel, ::testing::ValuesIn(NextLevelCases()),
                         [](const auto& info) {
                           return info.param.level == 1 ? std::string("First")
                                                        : std::string("Last");
                         });

}  // namespace
}  // namespace roadcrew::test

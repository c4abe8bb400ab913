// The level-selection flow as a player goes through it, headless: the main menu, the level
// grid with its locked and unlocked levels, a level played from it and Home back to the grid,
// Esc back through the panels, the keys moving the grid's focus, and the campaign's end, after
// which every level stays open with its stars.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace menu_flow {

// RC_SOURCE_DIR is supplied by the build, so a scenario kept in the source tree is found through
// it and not through the test's temporary folder.
const std::filesystem::path kMenuSource = RC_SOURCE_DIR;
// A plain character pointer, so joining it to a literal with + needs a std::string on one side
// first; the tests below either wrap it or copy it into one.
constexpr const char* kGrid = "MainMenu/UI/LevelSelectionPanel";
// An ad the menu's panels ask for (the app-open one, the exit panel's) is closed as it shows.
const std::string kCloseAd =
    "wait 0.5\n"
    "click_if_active AdOverlay/FullScreenAd/CloseButton\n"
    "wait_inactive AdOverlay/FullScreenAd timeout 20\n";
// Built from kCloseAd during start-up. Objects at namespace scope in one source file are
// initialised in the order they are defined, so this must stay below kCloseAd or it would read a
// string that does not exist yet. Both end with a newline, which lets a test go straight on with
// its next script line.
const std::string kOpenMenu = "wait_scene MainMenu timeout 30\n" + kCloseAd;

// The finished process together with the report it wrote, so that a failing check on the report
// can print what the program said on stderr.
struct MenuRun {
  ProgramRun run;
  nlohmann::json report;
};

// Runs one script through the menu flow and returns once the program has ended. The store, the
// report and any script the test wrote share the one folder, so a second call with the same `dir`
// would start from the first run's store and write to the same report path.
MenuRun RunMenu(const TempDir& dir, const std::filesystem::path& script,
                std::vector<std::string> args = {}) {
  const auto report = dir / "r.json";
  std::vector<std::string> all = {"--headless",    "--flow",   "menu",
                                  "--data-dir",    dir.path(), "--script",
                                  script.string(), "--report", report.string()};
  // The extra arguments go after the complete pair of --report and its path, so they must be whole
  // options themselves, such as {"--level", "2"}.
  all.insert(all.end(), args.begin(), args.end());
  MenuRun menu;
  menu.run = RunProgram(all);
  menu.report = ReadJson(report);
  return menu;
}

// Keeps the report's order and its repeats: a gameplay scene entered twice gives "Gameplay" twice,
// which is what lets a test compare the whole path through the program.
std::vector<std::string> SceneLoads(const nlohmann::json& report) {
  std::vector<std::string> scenes;
  for (const auto& load : report["sceneLoads"]) scenes.push_back(load["scene"]);
  return scenes;
}

// The checks shared by the scripted runs. An ASSERT in here returns from this function only, so a
// caller that goes on to index the report has to check it again itself.
void ExpectPassed(const MenuRun& menu) {
  // Comes first because the lines below look up keys in the report; when there is no usable
  // report, stderr is the best account of what went wrong.
  ASSERT_TRUE(menu.report.is_object()) << menu.run.err;
  EXPECT_EQ(menu.run.exitCode, 0) << menu.run.err;
  // A scripted run ends as "passed"; a run without a script reports "ok" instead. The playthrough
  // part of the report is printed on a mismatch.
  EXPECT_EQ(menu.report["outcome"], "passed") << menu.report["playthrough"].dump();
  EXPECT_EQ(menu.report["errorsLogged"], 0);
}

// The script ends on the gameplay scene building level 2, whichever level the campaign puts
// there.
TEST(MenuFlow, AFreshStoreOpensLevelOneThenLevelTwoOnceLevelOneIsDone) {
  // Entry 0 of the list is a placeholder, so three entries are the least that give a level 1 and a
  // level 2.
  ASSERT_GE(LevelList().size(), 3u);
  const auto script = kMenuSource / "tests/scenarios/menu/campaign_from_the_grid.txt";
  TempDir dir;
  // No --level is passed, so the script starts from an empty store and has to earn level 2 by
  // finishing level 1.
  const MenuRun menu = RunMenu(dir, script);
  ExpectPassed(menu);
  // The whole sequence is compared: start, menu, level 1, Home to the menu, then level 2 from the
  // grid. An additional reload anywhere would make the list longer and fail.
  EXPECT_EQ(SceneLoads(menu.report),
            (std::vector<std::string>{"boot", "MainMenu", "Gameplay", "MainMenu", "Gameplay"}));
}

// Covers two things in one run: which panel is showing after each Escape, and where the arrow keys
// take the grid's focus from its starting level.
TEST(MenuFlow, EscGoesBackAPanelAndTheKeysMoveTheGridsFocus) {
  TempDir dir;
  const auto script = dir / "esc.txt";
  // A std::string copy, so that the literals around it can be joined with +. Since + binds tighter
  // than <<, each such chain becomes one string before it is streamed.
  const std::string grid = kGrid;
  // The stream is a temporary that is destroyed at the semicolon, which flushes and closes the
  // file before the program reads it. Escape on the main panel opens the exit panel, hence the
  // second kCloseAd. The focus figures fit rows of eight: 2, Right 3, Right 4, Down 12; then Left
  // 11, Up 3, and the last Up stays on 3 because that is the top row.
  std::ofstream(script) << kOpenMenu << "press Escape\n"
                        << kCloseAd
                        << "expect_active MainMenu/UI/ExitPanel true\n"
                           "expect_active MainMenu/UI/MainPanel false\n"
                           "press Escape\n"
                           "expect_active MainMenu/UI/ExitPanel false\n"
                           "expect_active MainMenu/UI/MainPanel true\n"
                           "click MainMenu/UI/MainPanel/SettingsButton\n"
                           "expect_active MainMenu/UI/SettingsPanel true\n"
                           "press Escape\n"
                           "expect_active MainMenu/UI/SettingsPanel false\n"
                           "press Escape\n"
                        << kCloseAd
                        << "expect_active MainMenu/UI/ExitPanel true\n"
                           "click MainMenu/UI/ExitPanel/Window/NoButton\n"
                           "click MainMenu/UI/MainPanel/PlayButton\n"
                           "wait 0.2\n"
                           "expect_field " +
                               grid +
                               " LevelSelectionManager.focused 2\n"
                               "press Right\npress Right\npress Down\nwait 0.1\n"
                               "expect_field " +
                               grid +
                               " LevelSelectionManager.focused 12\n"
                               "press Left\npress Up\npress Up\nwait 0.1\n"
                               "expect_field " +
                               grid +
                               " LevelSelectionManager.focused 3\n"
                               "press Escape\n"
                               "expect_active " +
                               grid +
                               " false\n"
                               "expect_active MainMenu/UI/MainPanel true\n"
                               "expect_no_errors\n";
  // Two levels done: the focus starts on the furthest one reached.
  const MenuRun menu = RunMenu(dir, script, {"--level", "2"});
  ExpectPassed(menu);
  // No Gameplay entry may appear: moving the focus and pressing Escape must not start a level.
  EXPECT_EQ(SceneLoads(menu.report), (std::vector<std::string>{"boot", "MainMenu"}));
}

// The last level completed from the grid wraps both level keys to 1, as the direct flow wants;
// the grid still opens every level, shows the stars earned and the "campaign complete" banner
// was shown on the complete panel.
// The controls page of the main menu's settings: its Esc cancels a capture and then closes the
// page alone; only the next Esc leaves the settings.
TEST(MenuFlow, TheSettingsOpenTheControlsPageWhichTakesEscUntilItCloses) {
  TempDir dir;
  const auto script = dir / "keys.txt";
  const std::string page = "MainMenu/UI/SettingsPanel/ControlsPage";
  // The first click on the accelerate key starts a capture that Escape cancels, so the page must
  // still be active. The second click captures O, which ends the capture, and the next Escape
  // therefore closes the page and brings the settings buttons back. Only the Escape after that
  // closes the settings panel.
  std::ofstream(script) << kOpenMenu
                        << "click MainMenu/UI/MainPanel/SettingsButton\n"
                           "click MainMenu/UI/SettingsPanel/SettingsButtons/KeysButton\n"
                           "expect_active " +
                               page +
                               " true\n"
                               "expect_active MainMenu/UI/SettingsPanel/SettingsButtons false\n"
                               "click " +
                               page +
                               "/Rows/accelerate/Key\n"
                               "press Escape\n"
                               "expect_active " +
                               page +
                               " true\n"
                               "click " +
                               page +
                               "/Rows/accelerate/Key\n"
                               "press O\n"
                               "press Escape\n"
                               "expect_active " +
                               page +
                               " false\n"
                               "expect_active MainMenu/UI/SettingsPanel/SettingsButtons true\n"
                               "expect_active MainMenu/UI/SettingsPanel true\n"
                               "press Escape\n"
                               "expect_active MainMenu/UI/SettingsPanel false\n"
                               "expect_active MainMenu/UI/MainPanel true\n"
                               "expect_no_errors\n";
  const MenuRun menu = RunMenu(dir, script);
  ExpectPassed(menu);
  // Read after the program has exited, so this checks the binding that reached the disk and not
  // just what the page displayed.
  const nlohmann::json stored = ReadJson(dir / "config" / "controls.json");
  ASSERT_TRUE(stored.is_object());
  // The entire array is compared, so O has to replace the earlier keys of the action; adding it
  // beside them would fail, and so would a stored Escape.
  EXPECT_EQ(stored["actions"]["accelerate"]["keys"], nlohmann::json::array({"O"}));
}

// Plays just the last level, then checks the store while the complete panel is up and the grid
// after going Home.
TEST(MenuFlow, AfterTheLastLevelEveryLevelStaysOpenWithItsStars) {
  const std::vector<std::string> levels = LevelList();
  // With the placeholder at entry 0, two entries mean one playable level. A shorter list would
  // make `last` 0, which --level refuses, or wrap the unsigned subtraction below.
  ASSERT_GE(levels.size(), 2u);
  // The highest index is also the number of playable levels: a list of 4 entries gives "3", used
  // both as the level to play and as the total in the grid's count.
  const std::string last = std::to_string(levels.size() - 1);
  const std::string button = std::string(kGrid) + "/Window/Levels/Level" + last;
  TempDir dir;
  const auto script = dir / "end.txt";
  // With 3 playable levels, finishing level 3 sets both level keys back to 1 while
  // highestLevelReached holds 3. The grid must go by the latter: its count reads "3/3" and neither
  // the first nor the last level offers an ad to unlock it. If it followed the wrapped keys, the
  // last level would look locked again.
  std::ofstream(script) << kOpenMenu
                        << "click MainMenu/UI/MainPanel/PlayButton\nwait 0.2\n"
                           "click " +
                               button +
                               "\n"
                               "wait_scene Gameplay timeout 30\n"
                               "click_if_active HUD/PrivacyPolicyPanel/Window/OkButton\n"
                               "autopilot\n"
                               "wait_active HUD/LevelCompletePanel timeout 20\n"
                               "expect_active HUD/LevelCompletePanel/Window/CampaignComplete true\n"
                               "expect_store numOfUnlockedLevels 1\n"
                               "expect_store currentLevelPrefs 1\n"
                               "expect_store highestLevelReached " +
                               last +
                               "\n"
                               "click HUD/LevelCompletePanel/Window/HomeButton\n"
                               "wait_scene MainMenu timeout 30\n"
                               "click MainMenu/UI/MainPanel/PlayButton\nwait 0.2\n"
                               "expect_field " +
                               std::string(kGrid) + "/Window/Unlocked/Count Text.text " + last +
                               "/" + last +
                               "\n"
                               "expect_active " +
                               button +
                               "/WatchAd false\n"
                               "expect_active " +
                               std::string(kGrid) +
                               "/Window/Levels/Level1/WatchAd false\n"
                               "expect_no_errors\n";
  // Starting at the last level means a single completion ends the campaign.
  const MenuRun menu = RunMenu(dir, script, {"--level", last});
  ExpectPassed(menu);
  // Repeated here because the same ASSERT inside ExpectPassed does not stop this test, and the
  // lines below index the report.
  ASSERT_TRUE(menu.report.is_object());
  const auto& store = menu.report["store"];
  // Takes the part after the last slash, so "levels/TownStreets" gives "TownStreets". Without a
  // slash, rfind returns npos, adding 1 wraps it to 0, and the whole entry is used.
  const std::string name = levels.back().substr(levels.back().rfind('/') + 1);
  // Must be an ASSERT: the store is a const JSON value, and indexing one with a key it lacks is
  // not allowed.
  ASSERT_TRUE(store.contains("levelStars_" + name)) << store.dump();
  // A lower bound only, so the test does not depend on how well the autopilot drives the level.
  EXPECT_GE(store["levelStars_" + name]["value"].get<int>(), 1);
  EXPECT_EQ(store["campaignCompleteShown"]["value"], 1);
}

}  // namespace menu_flow
}  // namespace roadcrew::test

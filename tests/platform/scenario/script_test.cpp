// Scenario scripts as text: what a good script becomes, and the one-line error, naming the
// source and the line, of every kind of bad line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/scenario/actions.h"
#include "platform/scenario/script.h"

namespace rc {
namespace {

// A verb of the game's own, registered as a tool registers its autopilot actions.
class Idle : public ScenarioAction {
 public:
  // Reports Done at once, since the tests here parse scripts and never play one.
  ActionStatus Tick(ScenarioActionContext&, double, std::string&) override {
    return ActionStatus::Done;
  }
};
// The initializer of this namespace-scope constant makes the call before main, so the verb is
// known by the time a test parses it. The variable is there only to run that call, hence
// maybe_unused. The usage text is the one that the bad-line table expects after "expected: ".
[[maybe_unused]] const bool sweepRegistered = ScenarioActions::Register(
    "test_sweep", {1, 1, "test_sweep JOYSTICK_PATH until_active PATH [timeout S]", true},
    [](const ScriptStep&) { return std::make_unique<Idle>(); });

TEST(ScriptParse, StepsKeepTheirLineWordsAndOptions) {
  const ScriptParse parsed = ParseScript(
      "# a comment line\n"
      "\n"
      "  click HUD/MainMenu/PlayButton   # trailing comment\n"
      "wait_event TowTruckController.OnAccidentedCarPicked timeout 30\n"
      "drive_to @A @B until MissionCollider.OnMissionCompleted timeout 240\r\n"
      "test_sweep HUD/ToolCanvas/Joystick until_active HUD/ToolCanvas/PickDropButton\n",
      "test.txt");
  ASSERT_TRUE(parsed.script) << parsed.error;
  const std::vector<ScriptStep>& steps = parsed.script->steps;
  // Stops the test here on a wrong count, because the indexing below would read past the end.
  ASSERT_EQ(steps.size(), 4u);

  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, "click");
  EXPECT_EQ(steps[0].words, std::vector<std::string>{"HUD/MainMenu/PlayButton"});
  // The kept text has lost the two leading spaces and the trailing comment.
  EXPECT_EQ(steps[0].text, "click HUD/MainMenu/PlayButton");

  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].timeout, 30.0);
  EXPECT_EQ(steps[1].words.size(), 1u) << "the option's words are taken out";

  // This line ends in \r\n. The \r must be dropped as well, or it would cling to the last word and
  // 240 would not read as a number.
  EXPECT_EQ(steps[2].words, (std::vector<std::string>{"@A", "@B"}));
  EXPECT_EQ(steps[2].until, "MissionCollider.OnMissionCompleted");
  EXPECT_EQ(steps[2].timeout, 240.0);

  EXPECT_EQ(steps[3].untilActive, "HUD/ToolCanvas/PickDropButton");
  // Without the option the timeout is empty, which a reader can tell apart from a value of zero.
  EXPECT_FALSE(steps[3].timeout);
}

struct BadLine {
  const char* line;
  const char* error;  // after "bad.txt:2: "
};

// GoogleTest finds this by argument-dependent lookup and prints the script line for a parameter,
// where it would otherwise dump the struct's bytes.
void PrintTo(const BadLine& b, std::ostream* os) {
  *os << b.line;
}

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheSourceTheLineAndWhatIsWrong) {
  const std::string text = std::string("wait 1\n") + GetParam().line + "\nwait 2\n";
  const ScriptParse parsed = ParseScript(text, "bad.txt");
  EXPECT_FALSE(parsed.script);
  // rfind with position 0 matches only at the start, so this is a "starts with" check. A table
  // entry may therefore stop early, as the unknown-step one does before the list of verbs.
  EXPECT_EQ(parsed.error.rfind(std::string("bad.txt:2: ") + GetParam().error, 0), 0u)
      << parsed.error;
}

// Options and their values are taken out before the remaining words are checked against the usage:
// "test_sweep until_active X" leaves no word for JOYSTICK_PATH and fails. Verbs are
// case-sensitive, and a timeout has to be a number as a whole word, so "5s" is refused just like
// "soon".
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(
        BadLine{"fly_to @Mission/Checkpoint1", "unknown step \"fly_to\"; steps are: "},
        BadLine{"Click HUD/Play", "unknown step \"Click\""},
        BadLine{"press", "expected: press KEY"}, BadLine{"press W S", "expected: press KEY"},
        BadLine{"pad_axis LeftX", "expected: pad_axis AXIS VALUE"},
        BadLine{"expect_field @Player VehicleController.engineTorque",
                "expected: expect_field PATH Type.field VALUE [TOLERANCE]"},
        BadLine{"expect_no_errors now", "expected: expect_no_errors"},
        BadLine{"wait", "expected: wait SECONDS"},
        BadLine{"test_sweep HUD/ToolCanvas/Joystick timeout 30",
                "expected: test_sweep JOYSTICK_PATH until_active PATH [timeout S]"},
        BadLine{"test_sweep until_active HUD/ToolCanvas/PickDropButton",
                "expected: test_sweep JOYSTICK_PATH until_active PATH [timeout S]"},
        BadLine{"wait_event X timeout", "\"timeout\" needs a value after it"},
        BadLine{"wait_event X timeout soon",
                "timeout must be a number of seconds above 0, not \"soon\""},
        BadLine{"wait_event X timeout 0", "timeout must be a number of seconds above 0"},
        BadLine{"wait_event X timeout -5", "timeout must be a number of seconds above 0"},
        BadLine{"wait_event X timeout 5s", "timeout must be a number of seconds above 0"},
        BadLine{"drive_to @A until", "\"until\" needs a value after it"},
        BadLine{"screenshot", "expected: screenshot NAME"},
        BadLine{"screenshot pause menu", "expected: screenshot NAME [scene]"},
        BadLine{"screenshot pause scene now", "expected: screenshot NAME [scene]"},
        BadLine{"screenshot shots/pause",
                "screenshot name \"shots/pause\" must be a plain file name"},
        BadLine{"screenshot /tmp/pause",
                "screenshot name \"/tmp/pause\" must be a plain file name"},
        BadLine{"screenshot ..", "screenshot name \"..\" must be a plain file name"},
        BadLine{"screenshot ..pause", "screenshot name \"..pause\" must be a plain file name"}));

TEST(ScriptParse, ARegisteredVerbIsAmongTheStepsAndCannotBeRegisteredTwice) {
  EXPECT_NE(ScriptVerbs().find("test_sweep"), std::string::npos);
  // The same maker serves both calls, so only the verb's name can decide the result.
  const auto make = [](const ScriptStep&) { return std::make_unique<Idle>(); };
  EXPECT_FALSE(ScenarioActions::Register("test_sweep", {0, 0, "test_sweep"}, make));
  EXPECT_FALSE(ScenarioActions::Register("wait", {0, 0, "wait"}, make)) << "a built-in verb";
  // A bare "wait" would parse if the refused registration, whose usage takes no words, had
  // replaced the built-in that needs SECONDS.
  EXPECT_FALSE(ParseScript("wait\n", "w.txt").script) << "the built-in wait stays as it was";
}

// Only a ".png" ending with a name before it counts as already there. The ".2" of "level.2" is
// kept rather than replaced, and ".png" alone is treated as a name and gets the ending too.
TEST(ScriptParse, APictureIsNamedAsWrittenWithPngAddedWhenMissing) {
  EXPECT_EQ(PictureFileName("pause_page"), "pause_page.png");
  EXPECT_EQ(PictureFileName("pause_page.png"), "pause_page.png");
  EXPECT_EQ(PictureFileName("level.2"), "level.2.png");
  EXPECT_EQ(PictureFileName(".png"), ".png.png");
}

TEST(ScriptParse, TheFirstStepOfAVerbIsFoundWithItsLine) {
  const ScriptParse parsed = ParseScript("wait 1\nscreenshot a\nscreenshot b\n", "s.txt");
  ASSERT_TRUE(parsed.script) << parsed.error;
  const ScriptStep* step = FirstStepWith(*parsed.script, "screenshot");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->line, 2);
  EXPECT_EQ(FirstStepWith(*parsed.script, "autopilot"), nullptr);
}

TEST(ScriptParse, RouteLinesAreNumberedFromOne) {
  const ScriptParse parsed =
      ParseLines({"wait 1", "drive_to @A until", "wait 2"}, "route of TownDelivery");
  EXPECT_EQ(parsed.error.rfind("route of TownDelivery:2: ", 0), 0u) << parsed.error;
}

TEST(ScriptParse, AFileThatCannotBeReadIsAnErrorNamingIt) {
  const auto missing = std::filesystem::temp_directory_path() / "rc-no-such-scenario.txt";
  const ScriptParse parsed = LoadScript(missing.string());
  EXPECT_FALSE(parsed.script);
  EXPECT_EQ(parsed.error,
            "cannot read the scenario file " + missing.string() + ": No such file or directory");
}

// A FIFO with no writer would hold a plain read, and the program with it, for good.
TEST(ScriptParse, AFifoIsRefusedWithoutWaitingForAWriter) {
  // The process id keeps test runs going on at the same time apart; mkfifo fails if the path
  // already exists.
  const auto fifo =
      std::filesystem::temp_directory_path() / ("rc-scenario-fifo-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ScriptParse parsed = LoadScript(fifo.string());
  // Removed before the checks, so a failed expectation doesn't leave the FIFO behind.
  std::filesystem::remove(fifo);
  EXPECT_FALSE(parsed.script);
  EXPECT_EQ(parsed.error,
            "cannot read the scenario file " + fifo.string() + ": not a regular file");
}

TEST(ScriptParse, AFileIsReadWithItsNameAsTheSource) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("rc-scenario-" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadScript opens it. The second line lacks its VALUE, which provokes an error that
  // has to carry the source name.
  std::ofstream(file) << "wait 1\nwait_store numOfCoins\n";
  const ScriptParse parsed = LoadScript(file.string());
  std::filesystem::remove(file);
  EXPECT_EQ(parsed.error, file.string() + ":2: expected: wait_store KEY VALUE [timeout S]");
}

}  // namespace
}  // namespace rc

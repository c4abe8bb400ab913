// The program as a player (or CI) starts it: options, the boot into the
// gameplay scene, the store file it leaves, and its one-line errors.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "e2e/run_program.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

// Gives each run a data folder of the test's own, so the store it reads and leaves behind is that
// test's alone.
std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir.path().string()};
  // Added at the very end on purpose: a row such as {"--report"} tests an option whose value is
  // missing, and anything placed after it would be taken as that value.
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Checks the same first run from two sides, the store file reopened afterwards and the report the
// program wrote.
TEST(Program, FirstRunLeavesTheDefaultsInTheStoreAndReachesGameplayAfterFiveSeconds) {
  TempDir dir;
  const auto report = dir / "r.json";
  // Six seconds leaves one second of margin after the gameplay scene is due at five.
  ProgramRun run = RunProgram(Headless(dir, {"--seconds", "6", "--report", report.string()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The store can be held by one running copy at a time, so it is opened here only after the
  // program has ended.
  rc::StoreOpenResult opened = rc::Store::Open(dir / "store.db");
  ASSERT_TRUE(opened.store) << opened.error;
  rc::Store& store = *opened.store;
  for (const char* key : {"numOfCoins", "currentLevelPrefs", "driveSettings", "graphicsSettings",
                          "privacyPolicyShown", "numOfUnlockedLevels", "musicState", "sfxState",
                          "fuelQuantity", "lifterUpHandShown", "lifterDownHandShown",
                          "spinsAvailable", "comingFromSpash", "directGameplay"}) {
    EXPECT_TRUE(store.HasKey(key)) << key;
  }
  EXPECT_EQ(store.GetInt("comingFromSpash"), 1);
  EXPECT_EQ(store.GetInt("directGameplay"), 1);
  // The loop above names 14 keys and finds each of them, so a total of 14 means the store holds
  // exactly that set. A new default written at the first start needs both the list and this number
  // changed.
  EXPECT_EQ(store.Entries().size(), 14u) << "nothing else is written";

  const auto r = ReadJson(report);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["outcome"], "ok");
  EXPECT_EQ(r["errorsLogged"], 0);
  // Without this flag a run that never loaded Gameplay would pass, since the loop would then check
  // nothing.
  bool gameplay = false;
  for (const auto& load : r["sceneLoads"]) {
    if (load["scene"] != "Gameplay") continue;
    gameplay = true;
    // Measured in the game's scaled seconds; anything from 4.9 to 5.1 is accepted.
    EXPECT_NEAR(load["loadedScaledSeconds"].get<double>(), 5.0, 0.1);
  }
  EXPECT_TRUE(gameplay);
  EXPECT_EQ(r["store"]["fuelQuantity"]["value"], 100);
}

// Prepares a store as an earlier run might have left it, runs the program briefly, and reads the
// same keys back.
TEST(Program, ASecondRunKeepsCoinsLevelAndQuality) {
  TempDir dir;
  {
    // The surrounding block ends this object's life before the program starts. While the test
    // still held the store, the program would be turned away with exit code 2, as a second running
    // copy is.
    rc::StoreOpenResult opened = rc::Store::Open(dir / "store.db");
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetInt("numOfCoins", 5000);
    opened.store->SetInt("numOfUnlockedLevels", 7);
    opened.store->SetInt("graphicsSettings", 0);
    // Set to the opposite of what a start writes, so the final check proves that the run stored 1
    // itself. The three values above must come through unchanged.
    opened.store->SetInt("comingFromSpash", 0);
  }
  ProgramRun run = RunProgram(Headless(dir, {"--seconds", "1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  rc::StoreOpenResult opened = rc::Store::Open(dir / "store.db");
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.store->GetInt("numOfCoins"), 5000);
  EXPECT_EQ(opened.store->GetInt("numOfUnlockedLevels"), 7);
  EXPECT_EQ(opened.store->GetInt("graphicsSettings"), 0);
  EXPECT_EQ(opened.store->GetInt("comingFromSpash"), 1);
}

// A damaged store must not keep the player out: the run ends with code 0, the bad file is kept
// under a new name, and stderr mentions that name.
TEST(Program, AStoreThatIsNotADatabaseIsMovedAsideAndTheGameStarts) {
  TempDir dir;
  std::ofstream(dir / "store.db") << "these are not the bytes of a database, not even close";
  ProgramRun run = RunProgram(Headless(dir, {"--frames", "3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each directory entry adds 1 when its name begins with the prefix and 0 otherwise. rfind with
  // position 0 can match only at the start of the name, and whatever follows the prefix is left
  // open. Exactly one match is wanted, so the old file is neither lost nor moved twice.
  int movedAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    movedAside += entry.path().filename().string().rfind("store.db.corrupt-", 0) == 0;
  }
  EXPECT_EQ(movedAside, 1);
  EXPECT_NE(run.err.find("store.db.corrupt-"), std::string::npos) << run.err;
}

// One row of the table of refused starts. Rows with a null brokenBoot are refused for their
// options alone; the others start with a content folder whose boot scene is faulty.
struct BadStart {
  // Also becomes the last part of the test's name, so it must be unique in the table and use only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string>
      args;                // "@FIFO": a FIFO no one writes to; "@CONTENT": brokenBoot's folder
  const char* brokenBoot;  // content of scenes/boot.json, or null for the real content
  // Text that must occur somewhere on stderr. It may be just a part of the message, as in the rows
  // that give only "--seconds" or "--ad-fill".
  const char* says;
};

// GoogleTest prints a row through this operator when it fails; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const BadStart& c) {
  return os << c.name;
}

class BadStarts : public ::testing::TestWithParam<BadStart> {};

// Starts the program once for a row and holds the message to one form: exit code 2, the "roadcrew:
// " prefix, the row's text and a single line.
TEST_P(BadStarts, PrintOneLineAndExitWithCodeTwo) {
  const BadStart& c = GetParam();
  TempDir dir;
  std::map<std::string, std::string> env;
  TempDir content;
  // Builds a small content folder whose scene list names only boot, so the row's text is the scene
  // the program has to read.
  if (c.brokenBoot) {
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "audio");
    std::ofstream(content / "scenes" / "build.json") << R"({"scenes": ["boot"]})";
    std::ofstream(content / "scenes" / "boot.json") << c.brokenBoot;
    // The folder can reach the program in two ways. A row with "@CONTENT" among its arguments
    // names it by --content, and the environment variable is then left unset so that the option
    // alone is tested; the other rows rely on the variable.
    const bool byOption = std::count(c.args.begin(), c.args.end(), "@CONTENT") > 0;
    if (!byOption) env["ROADCREW_CONTENT"] = content.path().string();
  }
  TempDir fifos;
  const std::string fifo = (fifos / "fifo").string();
  // Made for each row, although only those with "@FIFO" use it, and kept apart from the data
  // folder. Opening a FIFO to read normally blocks until someone writes, so the program has to
  // notice the file's kind beforehand.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> args = Headless(dir, c.args);
  // Whole arguments are compared, so a placeholder is replaced only when it stands alone;
  // "--script=@FIFO" would stay as it is.
  std::replace(args.begin(), args.end(), std::string("@FIFO"), fifo);
  std::replace(args.begin(), args.end(), std::string("@CONTENT"), content.path().string());
  // A run that hangs (on a FIFO, or with no end) is stopped and fails the row.
  ProgramRun run = RunProgram(args, env, {"/usr/bin/timeout", "60"});
  // The timeout command ends with 124 when it has to stop a program, so a hanging run cannot be
  // taken for a proper refusal.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  // rfind from position 0 returns 0 only if the text begins with the prefix.
  EXPECT_EQ(run.err.rfind("roadcrew: ", 0), 0u) << run.err;
  // Counting newlines demands exactly one, so an unfinished line fails as well as a second one.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
  // Applies to the option rows only. These must be refused before the store is created, and their
  // message must stay short, not turn into a usage text. The content rows carry scene paths and
  // names, and nothing is claimed about their store.
  if (!c.brokenBoot) {
    EXPECT_LT(run.err.size(), 160u) << "a short line: " << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "store.db")) << "a refused option writes nothing";
  }
}

// "nan" and "inf" have their own rows because common number parsers accept them, and nan makes
// every ordered comparison false, so a simple range test can miss it. The level messages are
// matched only up to "(1..", which keeps the rows valid when the number of levels changes. The
// lambda at the end names each test after its row, so a failure shows which start went wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStarts,
    ::testing::Values(
        BadStart{
            "UnknownOption", {"--no-such-option"}, nullptr, "--no-such-option is not an option"},
        BadStart{
            "Argument", {"level1"}, nullptr, "level1: roadcrew takes options only, not arguments"},
        BadStart{"ValueMissingAtTheEnd", {"--report"}, nullptr, "--report: FILE is missing"},
        BadStart{"OptionTakenForAValue",
                 {"--data-dir", "--autopilot"},
                 nullptr,
                 "--data-dir: --autopilot is an option, not DIR"},
        BadStart{"HalfOfAPair",
                 {"--screenshot-every", "1"},
                 nullptr,
                 "--screenshot-every: S DIR is missing"},
        BadStart{
            "BadFlow", {"--flow", "sideways"}, nullptr, "--flow: sideways is not direct or menu"},
        BadStart{"NotAContentFolder",
                 {"--content", "/"},
                 nullptr,
                 "--content: / is not a content folder"},
        BadStart{"BadSeconds", {"--seconds", "soon"}, nullptr, "--seconds"},
        BadStart{"BadAdFill", {"--ad-fill", "rate:2"}, nullptr, "--ad-fill"},
        BadStart{"NanSeconds",
                 {"--seconds", "nan"},
                 nullptr,
                 "--seconds: nan is not a number of seconds above 0"},
        BadStart{"InfiniteSeconds",
                 {"--seconds", "inf"},
                 nullptr,
                 "--seconds: inf is not a number of seconds above 0"},
        BadStart{"NanSpeed", {"--speed", "nan"}, nullptr, "--speed: nan is not a speed from 0"},
        BadStart{"ZeroFrames", {"--frames", "0"}, nullptr, "--frames: 0 is not a number of frames"},
        BadStart{"LevelZero", {"--level", "0"}, nullptr, "--level: 0 is not a level (1.."},
        BadStart{
            "LevelNotInTheList", {"--level", "999"}, nullptr, "--level: 999 is not a level (1.."},
        BadStart{"LevelNameNotInTheList",
                 {"--level", "Atlantis"},
                 nullptr,
                 "--level: no level is called Atlantis"},
        BadStart{"LevelNameAPath",
                 {"--level", "../store"},
                 nullptr,
                 "--level: ../store is not a level number or name"},
        BadStart{"ScriptIsAFifo",
                 {"--script", "@FIFO"},
                 nullptr,
                 "is a FIFO; a scenario must be a regular file"},
        BadStart{"RemoteConfigIsAFifo",
                 {"--remote-config", "@FIFO"},
                 nullptr,
                 "is a FIFO; remote config must be a regular file or an http(s) address"},
        BadStart{"MalformedScene",
                 {"--frames", "1"},
                 R"({"objects": [)",
                 "scenes/boot.json: malformed JSON"},
        BadStart{"BrokenContentNamedByTheOption",
                 {"--content", "@CONTENT", "--frames", "1"},
                 R"({"objects": [)",
                 "scenes/boot.json: malformed JSON"},
        BadStart{"UnknownComponent",
                 {"--frames", "1"},
                 R"({"objects": [{"name": "Boot", "components": [{"type": "Bootstrapper"}]}]})",
                 "scenes/boot.json: Boot: unknown component \"Bootstrapper\""},
        BadStart{
            "UnknownField",
            {"--frames", "1"},
            R"({"objects": [{"name": "Boot", "components": [{"type": "SplashToMainMenu", "gameFlo": "DirectGame"}]}]})",
            "scenes/boot.json: Boot: SplashToMainMenu: unknown field \"gameFlo\""},
        BadStart{
            "DanglingReference",
            {"--frames", "1"},
            R"({"objects": [{"name": "Boot", "components": [{"type": "SplashToMainMenu", "loadingToGameplay": "Boot/Nowhere"}]}]})",
            "scenes/boot.json: Boot: SplashToMainMenu.loadingToGameplay: no object at "
            "\"Boot/Nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each option under the heading of what it is for, the headings in this order.
TEST(Program, HelpListsTheOptionsByPurposeAndExitsWithZero) {
  ProgramRun run = RunProgram({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // The value names are part of the search text: "--screenshot FILE" cannot match
  // "--screenshot-every S DIR", whereas a bare "--screenshot" would. The lists are samples, so
  // further options in the help do not fail the test.
  const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
      {"About:", {"--help", "--version"}},
      {"Running:", {"--headless", "--offscreen", "--data-dir DIR", "--content DIR", "--report"}},
      {"Playing:", {"--level N", "--flow direct|menu", "--autopilot", "--script FILE"}},
      {"Pictures:", {"--screenshot FILE", "--screenshot-every S DIR", "--screenshot-dir DIR"}},
      {"Ads, analytics and promotion:", {"--ad-fill MODE", "--promo-feed URL"}}};
  // Carried from one group to the next, so each heading is searched for from the previous one
  // onwards. A heading printed too early is not found, and that is how the order is checked.
  size_t heading = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    heading = run.out.find(groups[g].first, heading);
    ASSERT_NE(heading, std::string::npos) << groups[g].first << " in order:\n" << run.out;
    // The section ends where the next heading starts, or at the end of the text for the last
    // group. If the next heading is missing this is npos, and the ASSERT in the following round
    // reports it.
    const size_t next =
        g + 1 < groups.size() ? run.out.find(groups[g + 1].first, heading) : run.out.size();
    for (const char* option : groups[g].second) {
      // Finds the first occurrence from this heading on. With a section from 100 to 300, an option
      // found at 350 belongs to a later group and fails, as does one found nowhere.
      const size_t at = run.out.find(option, heading);
      EXPECT_TRUE(at != std::string::npos && at < next) << option << " under " << groups[g].first;
    }
  }
  EXPECT_EQ(run.out.find(" x 2"), std::string::npos) << run.out;
}

TEST(Program, VersionPrintsTheNameAndTheVersionAndExitsWithZero) {
  ProgramRun run = RunProgram({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The full output is compared, so nothing else may go to stdout. RC_VERSION has to be a string
  // literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(run.out, "roadcrew " RC_VERSION "\n");
}

}  // namespace
}  // namespace roadcrew::test

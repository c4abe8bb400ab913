// The program as a distribution installs it: `cmake --install` into a fresh prefix, the
// launcher and the AppStream metainfo checked by the freedesktop validators, the icons and
// the man page in place, and a level played by the installed program from the content it
// finds beside itself.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

// Runs the install step once for the whole suite, into a temporary prefix, and lets the tests
// examine what landed there. The prefix and the result of the install are shared through static
// members. The tests only read or run what is under the prefix; the one that plays a level writes
// its data and report to a folder of its own.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    // The prefix must exist first, since its path goes into the command. Static setup has no test
    // to fail, so the result is kept for SetUp to check.
    install_ = new ProgramRun(
        RunCommand({RC_CMAKE, "--install", RC_BINARY_DIR, "--prefix", prefix_->path().string()}));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }
  // A fatal failure here keeps the test body from running, so a failed install shows its own
  // output instead of a string of missing files.
  void SetUp() override { ASSERT_EQ(install_->exitCode, 0) << install_->out << install_->err; }

  static std::filesystem::path Path(const std::string& relative) { return *prefix_ / relative; }

  // A missing tool is returned as a failed run, with the shell's 127 for a command not found, so
  // the callers' exit code check fails and prints the reason.
  static ProgramRun Validator(const std::vector<std::string>& command) {
    if (!std::filesystem::exists(command.front())) {
      return {127, "", command.front() + " is missing: run scripts/setup"};
    }
    return RunCommand(command);
  }

  // Static because GoogleTest builds a new fixture object for each test; ordinary members would
  // not outlive one.
  static TempDir* prefix_;
  static ProgramRun* install_;
};

TempDir* Installed::prefix_ = nullptr;
ProgramRun* Installed::install_ = nullptr;

TEST_F(Installed, TheLauncherAndTheMetainfoPassTheirValidators) {
  const auto desktop = Path("share/applications/org.roadcrew.Roadcrew.desktop");
  ProgramRun launcher = Validator({"/usr/bin/desktop-file-validate", desktop.string()});
  EXPECT_EQ(launcher.exitCode, 0) << launcher.out << launcher.err;
  EXPECT_EQ(launcher.out + launcher.err, "") << "no warnings either";

  const auto metainfo = Path("share/metainfo/org.roadcrew.Roadcrew.metainfo.xml");
  ProgramRun appstream =
      Validator({"/usr/bin/appstreamcli", "validate", "--no-net", "--explain", metainfo.string()});
  EXPECT_EQ(appstream.exitCode, 0) << appstream.out << appstream.err;
  const std::string text = FileText(metainfo);
  // The closing quote makes the whole version match: 1.2 is not satisfied by 1.20.
  EXPECT_NE(text.find("<release version=\"" RC_VERSION "\""), std::string::npos) << text;
  EXPECT_EQ(text.find('@'), std::string::npos) << "every placeholder is filled: " << text;
  const std::regex screenshot("<image>[^<]*/[a-z_]+\\.png</image>");
  EXPECT_GE(std::distance(std::sregex_iterator(text.begin(), text.end(), screenshot),
                          std::sregex_iterator()),
            3)
      << "screenshots are named";
}

// PNG's header holds the width and height big-endian at bytes 16 and 20.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  const std::string bytes = FileText(file);
  // Byte 0 of a PNG is not a letter, so the name is compared from byte 1. The 24 bytes reach the
  // end of the height, and {0, 0} equals no expected size.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    int value = 0;
    // The cast stops bytes from 0x80 up turning negative where char is signed, which would spoil
    // the higher bits. For 512 the bytes 0, 0, 2, 0 give 0, 0, 2, 512.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(Installed, TheIconIsThereAtEveryHicolorSizeTheLauncherNames) {
  for (int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    EXPECT_EQ(PngSize(Path("share/icons/hicolor/" + size + "/apps/roadcrew.png")),
              std::make_pair(side, side))
        << size;
  }
  const std::string desktop = FileText(Path("share/applications/org.roadcrew.Roadcrew.desktop"));
  // The newlines on both sides demand the whole line, so a longer icon name does not pass, nor
  // does TryExec= for the Exec= check below.
  EXPECT_NE(desktop.find("\nIcon=roadcrew\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nExec=roadcrew\n"), std::string::npos) << desktop;
}

// Every option --help lists is described in the man page, so the two cannot drift apart.
TEST_F(Installed, TheManPageDescribesEveryOptionOfTheHelp) {
  std::string page = FileText(Path("share/man/man6/roadcrew.6"));
  ASSERT_FALSE(page.empty());
  // The page's source writes hyphens as \-, so \-\-data\-dir has to become --data-dir before the
  // searches below.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  EXPECT_NE(page.find("roadcrew " RC_VERSION), std::string::npos);
  const std::string help = RunCommand({Path("bin/roadcrew").string(), "--help"}).out;
  const std::regex option("--[a-z][a-z-]*");
  int options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it, ++options) {
    EXPECT_NE(page.find(it->str()), std::string::npos) << it->str() << " is not in the man page";
  }
  // Guards against help output that is empty or cut short, where the loop would check little or
  // nothing. Repeated mentions count too.
  EXPECT_GT(options, 20);
}

TEST_F(Installed, TheInstalledProgramPlaysTheFirstLevelFromItsOwnContent) {
  TempDir data;
  const std::string first = std::filesystem::path(LevelList().at(1)).filename().string();
  const auto report = data / "report.json";
  ProgramRun run =
      RunCommand({Path("bin/roadcrew").string(), "--headless", "--data-dir", data.path().string(),
                  "--autopilot", "--level", first, "--report", report.string()},
                 {{"ROADCREW_CONTENT", ""}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json r = ReadJson(report);
  EXPECT_EQ(r["outcome"], "passed");
  bool fromPrefix = false;
  for (const auto& line : r["log"]) {
    fromPrefix |= line["text"] == "Content from " + Path("share/roadcrew").string();
  }
  EXPECT_TRUE(fromPrefix) << "the content beside the installed program, not the source tree's";
}

}  // namespace
}  // namespace roadcrew::test

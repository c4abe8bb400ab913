// The program's window on a desktop (a virtual X screen of 1024x768): a window larger than
// the screen opens shrunk to it, and the size, place and fullscreen choice the player left
// come back at the next start; the report says when the first frame showed and what memory
// the run held.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "e2e/run_program.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is missing";
    std::filesystem::create_directories(data_ / "config");
  }

  ProgramRun Run(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--data-dir", data_.path().string(),
                                     "--frames",   "20",
                                     "--report",   (data_ / "report.json").string()};
    args.insert(args.end(), more.begin(), more.end());
    std::map<std::string, std::string> env = OffscreenEnvironment();
    env["SDL_VIDEODRIVER"] = "x11";
    const std::string screen =
        "-screen 0 " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    return RunProgram(args, env, {"/usr/bin/xvfb-run", "-a", "-s", screen});
  }

  void Leave(const nlohmann::json& window) {
    std::ofstream(data_ / "config" / "window.json") << window.dump();
  }
  nlohmann::json Left() { return ReadJson(data_ / "config" / "window.json"); }

  // The drawable size the run logged when its window opened.
  std::string OpenedAt() {
    const nlohmann::json report = ReadJson(data_ / "report.json");
    for (const auto& line : report["log"]) {
      const std::string text = line["text"];
      if (text.rfind("Window ", 0) == 0) return text.substr(7, text.find(' ', 7) - 7);
    }
    return "no window";
  }

  // Whether the last run logged a line holding `text`.
  bool Logged(const std::string& text) {
    const nlohmann::json report = ReadJson(data_ / "report.json");
    for (const auto& line : report["log"]) {
      if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir data_;
};

TEST_F(Window, ALargerWindowThanTheScreenOpensShrunkToIt) {
  ProgramRun run = Run({"--width", "1920", "--height", "1080"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(OpenedAt(), "1024x768");
  const nlohmann::json left = Left();
  EXPECT_LE(left["width"].get<int>(), kScreenWidth) << left;
  EXPECT_LE(left["height"].get<int>(), kScreenHeight) << left;
  EXPECT_GT(left["width"].get<int>(), kScreenWidth / 2) << left;
}

TEST_F(Window, TheSizeAndThePlaceTheWindowWasLeftAtComeBack) {
  Leave({{"width", 640}, {"height", 480}, {"x", 200}, {"y", 100}, {"fullscreen", false}});
  ProgramRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(OpenedAt(), "640x480");
  const nlohmann::json left = Left();
  EXPECT_EQ(left["width"], 640) << left;
  EXPECT_EQ(left["height"], 480) << left;
  EXPECT_EQ(left["x"], 200) << left;
  EXPECT_EQ(left["y"], 100) << left;
}

TEST_F(Window, AFullscreenGameStartsFullscreenAndKeepsItsWindowedSize) {
  Leave({{"width", 640}, {"height", 480}, {"x", 200}, {"y", 100}, {"fullscreen", true}});
  ProgramRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(OpenedAt(), std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight));
  const nlohmann::json left = Left();
  EXPECT_EQ(left["fullscreen"], true) << left;
  EXPECT_EQ(left["width"], 640) << left;
  EXPECT_EQ(left["x"], 200) << left;
}

TEST_F(Window, APlaceOnAScreenThatIsGoneOpensOnThisOne) {
  Leave({{"width", 640}, {"height", 480}, {"x", 3000}, {"y", 100}, {"fullscreen", false}});
  ProgramRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json left = Left();
  EXPECT_GE(left["x"].get<int>(), 0) << left;
  EXPECT_LE(left["x"].get<int>() + 640, kScreenWidth) << left;
}

// The window waits for the display's refresh unless the player turned VSYNC off in the
// settings, and a later start keeps that choice.
TEST_F(Window, VsyncIsOnUntilThePlayerTurnsItOff) {
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_TRUE(Logged("vsync on"));
  {
    rc::StoreOpenResult opened = rc::Store::Open(data_ / "store.db");
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetInt("vsyncState", 0);
  }
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_TRUE(Logged("vsync off"));
}

// What the start-up and memory benchmarks read: the moment the first frame showed, on the
// clock every process shares, lies within the run, and the resident memory is split into
// what the program allocated and the files it maps.
TEST_F(Window, TheReportSaysWhenTheFirstFrameShowedAndWhatMemoryTheRunHeld) {
  const auto now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const double before = now();
  ProgramRun run = Run();
  const double after = now();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = ReadJson(data_ / "report.json");
  const double shown = report["render"].value("firstFrameShownMonotonicSeconds", 0.0);
  EXPECT_GT(shown, before) << report["render"];
  EXPECT_LT(shown, after) << report["render"];
  const nlohmann::json& memory = report["memory"];
  const double resident = memory.value("residentMiB", 0.0);
  EXPECT_GT(resident, 20.0) << memory;
  EXPECT_GE(memory.value("peakResidentMiB", 0.0), resident) << memory;
  EXPECT_NEAR(memory.value("anonymousMiB", 0.0) + memory.value("fileBackedMiB", 0.0), resident,
              resident * 0.1)
      << memory;
}

}  // namespace
}  // namespace roadcrew::test

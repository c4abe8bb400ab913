// The program's log file as someone reading it after a crash finds it: the previous run's
// log is kept beside the new one, the lines of a killed run are on disk within a second, and
// a second copy of the program that the store's lock turns away leaves the running copy's log
// alone.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST(ProgramLog, EachStartKeepsThePreviousRunsLogs) {
  TempDir dir;
  const auto logs = dir / "state";
  constexpr int kKept = 5;        // earlier logs the program keeps
  std::vector<std::string> kept;  // each run's log, newest first
  for (int run = 0; run < kKept + 2; ++run) {
    ProgramRun ran = RunProgram(
        {"--headless", "--data-dir", dir.path().string(), "--frames", std::to_string(3 + run)});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    kept.insert(kept.begin(), FileText(logs / "roadcrew.log"));
    ASSERT_FALSE(kept.front().empty());
  }
  EXPECT_EQ(FileText(logs / "roadcrew.1.log"), kept[1]) << "the previous run's log";
  EXPECT_EQ(FileText(logs / "roadcrew.5.log"), kept[5]) << "five earlier runs are kept";
  EXPECT_FALSE(std::filesystem::exists(logs / "roadcrew.6.log")) << "older ones are dropped";
}

TEST(ProgramLog, AKilledRunsInfoLinesAreOnDiskWithinASecond) {
  TempDir dir;
  const pid_t pid = StartProgram(
      {"--headless", "--data-dir", dir.path().string(), "--speed", "1", "--seconds", "120"},
      dir.path());
  ASSERT_GT(pid, 0);
  // An info line logged after the last warning of the start: with flushing only at warnings it
  // would reach the disk at the next warning, and never if the run is killed first.
  const bool seen = WaitForFileText(dir / "state" / "roadcrew.log", "Scene 'Gameplay' loaded",
                                    std::chrono::seconds(60));
  Kill(pid);
  EXPECT_TRUE(seen) << FileText(dir / "state" / "roadcrew.log");
}

TEST(ProgramLog, ASecondCopyTurnedAwayByTheStoreLockLeavesTheRunningCopysLogAlone) {
  TempDir dir;
  const auto log = dir / "state" / "roadcrew.log";
  const pid_t pid = StartProgram(
      {"--headless", "--data-dir", dir.path().string(), "--speed", "1", "--seconds", "120"},
      dir.path());
  ASSERT_GT(pid, 0);
  const bool started = WaitForFileText(log, "Scene 'boot' loaded", std::chrono::seconds(60));
  const std::string before = FileText(log);
  ProgramRun second =
      RunProgram({"--headless", "--data-dir", dir.path().string(), "--frames", "3"});
  const std::string after = FileText(log);
  Kill(pid);
  ASSERT_TRUE(started);
  EXPECT_EQ(second.exitCode, 2) << second.err;
  EXPECT_NE(second.err.find("in use by another running copy"), std::string::npos) << second.err;
  EXPECT_EQ(after.rfind(before, 0), 0u) << "the running copy's log is neither emptied nor cut";
  EXPECT_FALSE(std::filesystem::exists(dir / "state" / "roadcrew.1.log"))
      << "the second copy rotated nothing";
}

}  // namespace
}  // namespace roadcrew::test

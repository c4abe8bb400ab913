// The disk filling up in the middle of a level: the data folder is a small tmpfs of its own,
// filled to the last byte once the level is being played. The player is told that progress
// could not be saved, the store on disk keeps the values it had before, consistent with each
// other, and the run's report names the keys it could not save (with an exit code that is
// not success). When space comes back during the run, the waiting changes are written and
// the run ends as usual.
//
// Mounting a tmpfs needs root (CAP_SYS_ADMIN); where the mount is refused the tests are
// skipped with the reason. The store's own tests cover a failing commit everywhere, with a
// file size limit in place of the full disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/run_program.h"
#include "platform/store/store.h"
#include "support/small_disk.h"

namespace roadcrew::test {
namespace {

/// A returning player: the privacy notice seen, level 1, some coins.
void StoreBeforeTheLevel(const std::filesystem::path& dataDir) {
  rc::StoreOpenResult opened = rc::Store::Open(dataDir / "store.db");
  ASSERT_TRUE(opened.store) << opened.error;
  opened.store->SetInt("privacyPolicyShown", 1);
  opened.store->SetInt("numOfCoins", 5000);
  opened.store->SetInt("numOfUnlockedLevels", 1);
  opened.store->SetInt("currentLevelPrefs", 1);
}

/// The level keys as the next start of the game finds them.
std::pair<int, int> LevelKeysOnDisk(const std::filesystem::path& dataDir) {
  rc::StoreOpenResult opened = rc::Store::Open(dataDir / "store.db");
  EXPECT_TRUE(opened.store) << opened.error;
  if (!opened.store) return {-1, -1};
  return {static_cast<int>(opened.store->GetInt("numOfUnlockedLevels", -1)),
          static_cast<int>(opened.store->GetInt("currentLevelPrefs", -1))};
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk_.refusal();
    StoreBeforeTheLevel(disk_.path());
  }
  /// Starts level 1 on the autopilot, paced so the test can fill the disk while it plays.
  pid_t Start() {
    return StartProgram({"--headless", "--autopilot", "--data-dir", disk_.path().string(),
                         "--speed", "5", "--report", (outside_ / "r.json").string()},
                        outside_.path());
  }
  /// The level is being played: its start is in the analytics queue.
  bool WaitForTheLevel() {
    return WaitForFileText(disk_.path() / "analytics-firebase.jsonl", "StartLevel_1",
                           std::chrono::seconds(60));
  }
  int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  rc::test::SmallDisk disk_{4};
  TempDir outside_;  // the report and the program's output, on a disk with room
};

TEST_F(FullDisk, ThePlayerIsToldTheOldValuesStayTogetherAndTheReportNamesWhatWasNotSaved) {
  const pid_t pid = Start();
  ASSERT_GT(pid, 0);
  const bool playing = WaitForTheLevel();
  // Kept full: the store's own checkpoint gives back the space its journal took, which would
  // otherwise let the waiting changes in after all.
  const bool filled = playing && disk_.KeepFull();
  const int exitCode = Wait(pid);
  ASSERT_TRUE(playing) << FileText(outside_ / "err");
  ASSERT_TRUE(filled);

  EXPECT_EQ(exitCode, 3) << FileText(outside_ / "err");
  EXPECT_NE(FileText(outside_ / "err").find("could not be saved"), std::string::npos);
  const auto report = ReadJson(outside_ / "r.json");
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["outcome"], "unsaved");
  EXPECT_EQ(report["playthrough"]["passed"], true) << "the level itself was played through";
  const auto& unsaved = report["unsavedKeys"];
  for (const char* key : {"numOfUnlockedLevels", "currentLevelPrefs"}) {
    EXPECT_NE(std::find(unsaved.begin(), unsaved.end(), key), unsaved.end()) << key;
  }
  bool toast = false;
  for (const auto& line : report["log"]) {
    toast |= line["text"] == "Toast: Progress could not be saved: the disk is full";
  }
  EXPECT_TRUE(toast) << report["log"].dump(1);

  disk_.Free();
  EXPECT_EQ(LevelKeysOnDisk(disk_.path()), std::make_pair(1, 1))
      << "both level keys as they were before the level";
}

TEST_F(FullDisk, WhenSpaceComesBackTheWaitingChangesAreWritten) {
  const pid_t pid = Start();
  ASSERT_GT(pid, 0);
  const bool playing = WaitForTheLevel();
  const bool filled = playing && disk_.Fill();
  // The first write that fails says so on stderr; space then comes back.
  const bool failed =
      filled && WaitForFileText(outside_ / "err", "the disk is full", std::chrono::seconds(60));
  disk_.Free();
  const int exitCode = Wait(pid);
  ASSERT_TRUE(playing && filled && failed) << FileText(outside_ / "err");

  EXPECT_EQ(exitCode, 0) << FileText(outside_ / "err");
  const auto report = ReadJson(outside_ / "r.json");
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["outcome"], "passed");
  EXPECT_TRUE(report["unsavedKeys"].empty());
  EXPECT_EQ(LevelKeysOnDisk(disk_.path()), std::make_pair(2, 2));
}

}  // namespace
}  // namespace roadcrew::test

// Coins are never lost to a killed game: each count-up of the economy is reached by a scenario,
// the program is killed with SIGKILL in the middle of the count, and the next start finds the
// whole credit in the store — the same balance as a run of the same scenario left to finish.
//
// Both runs play at full simulation speed. The moment of the kill is read from the store
// itself: the test copies the store file and its journal as they stand on disk — exactly what
// a kill at that moment leaves — and opens the copy as the game opens its store, until it holds
// the credit, which the game writes as the count-up begins. The killed run plays the scenario
// with a long wait after it, so that it is still running, counting, when the kill comes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartingCoins = 5000;

struct KillCase {
  const char* name;
  const char* script;  // in tests/scenarios/economy/
  std::vector<std::string> args;
  int credit;  // coins the count-up credits over the starting balance; 0: a drawn amount
};

// clang-format off
const KillCase kCases[] = {
    {"CoinReward", "coins_reward.txt", {}, 1000},
    {"CoinRewardDouble", "coins_reward_double.txt", {}, kStartingCoins + 2000},
    {"LevelCompleteDouble", "level_complete_double.txt", {"--level", "IndustrialYard"}, 0},
    {"SpinWheelPrize", "spin_wheel.txt", {}, 0},
    {"DailyRewardClaim", "daily_reward.txt", {"--ad-fill", "never"}, 100},
    {"FortuneWheelPrize", "fortune_wheel.txt", {"--ad-fill", "never"}, 3000},
};
// clang-format on

std::string ScriptPath(const char* name) {
  return std::string(RC_SOURCE_DIR) + "/tests/scenarios/economy/" + name;
}

/// A store as a returning player leaves it: the privacy notice seen, some coins.
void PrepareStore(const std::filesystem::path& dataDir) {
  rc::StoreOpenResult opened = rc::Store::Open(dataDir / "store.db");
  ASSERT_TRUE(opened.store) << opened.error;
  opened.store->SetInt("privacyPolicyShown", 1);
  opened.store->SetInt("numOfCoins", kStartingCoins);
}

std::vector<std::string> ScenarioArgs(const KillCase& c, const std::filesystem::path& dataDir,
                                      const std::filesystem::path& script) {
  std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--script",
                                   script.string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  return args;
}

/// The case's scenario with a long wait after its last step, written into `dir`.
std::filesystem::path HeldOpen(const KillCase& c, const TempDir& dir) {
  const auto held = dir / c.script;
  std::ofstream(held) << std::ifstream(ScriptPath(c.script)).rdbuf() << "\nwait 600\n";
  return held;
}

/// The balance a kill at this moment would leave: the store file and its journal as they
/// stand on disk, copied into `scratch` (the journal first, so that a checkpoint between the
/// copies leaves an older state, never a torn one) and opened as the game opens its store.
/// -1 while the copy holds no balance.
int CoinsOnDisk(const std::filesystem::path& dataDir, const std::filesystem::path& scratch) {
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  std::error_code ec;
  for (const char* name : {"store.db-wal", "store.db"}) {
    std::filesystem::copy_file(dataDir / name, scratch / name, ec);
  }
  rc::StoreOpenResult opened = rc::Store::Open(scratch / "store.db");
  return opened.store ? static_cast<int>(opened.store->GetInt("numOfCoins", -1)) : -1;
}

/// The balance the store holds, read by starting the program on it for a moment.
int StoredCoins(const std::filesystem::path& dataDir) {
  const auto report = dataDir / "check.json";
  ProgramRun run = RunProgram({"--headless", "--data-dir", dataDir.string(), "--seconds", "0.2",
                               "--report", report.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto r = ReadJson(report);
  if (!r.is_object() || !r["store"].contains("numOfCoins")) return -1;
  return r["store"]["numOfCoins"]["value"].get<int>();
}

class EconomyKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(EconomyKill, AKillInTheMiddleOfTheCountLosesNoCoins) {
  const KillCase& c = GetParam();

  // The scenario left to finish: what the credit comes to.
  TempDir finished;
  PrepareStore(finished.path());
  const auto report = finished / "r.json";
  std::vector<std::string> args = ScenarioArgs(c, finished.path(), ScriptPath(c.script));
  args.insert(args.end(), {"--report", report.string()});
  ProgramRun run = RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = ReadJson(report);
  ASSERT_TRUE(r.is_object());
  ASSERT_EQ(r["outcome"], "passed") << r["log"].dump(1);
  const int credited = r["store"]["numOfCoins"]["value"].get<int>();
  if (c.credit > 0) {
    EXPECT_EQ(credited, kStartingCoins + c.credit);
  } else {
    EXPECT_GT(credited, kStartingCoins) << "the drawn prize or reward was paid";
  }

  // The same scenario killed as soon as the store on disk holds the credit.
  TempDir killed;
  PrepareStore(killed.path());
  const pid_t pid =
      StartProgram(ScenarioArgs(c, killed.path(), HeldOpen(c, killed)), killed.path());
  ASSERT_GT(pid, 0);
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  int onDisk = -1;
  int status = 0;
  bool running = true;
  while (running && onDisk != credited && Clock::now() < deadline) {
    onDisk = CoinsOnDisk(killed.path(), killed / "copy");
    running = ::waitpid(pid, &status, WNOHANG) == 0;
  }
  if (running) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ASSERT_EQ(onDisk, credited) << "the credit never reached the store";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the run had ended before it was killed";

  EXPECT_EQ(StoredCoins(killed.path()), credited);
}

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(CountUps, EconomyKill, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roadcrew::test

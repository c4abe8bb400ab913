// Coins are never lost to a killed game: each count-up of the economy is reached by a scenario,
// the program is killed with SIGKILL in the middle of the count, and the next start finds the
// whole credit in the store — the same balance as a run of the same scenario left to finish.
//
// The killed run is paced at half real time (--speed 0.5), which leaves a loaded machine room
// to keep the pace. It is killed a fixed time after an event that its analytics queue records
// on the way to the count (the queue is fsynced per event, so the moment is seen from outside
// at once); the time falls late in the count that follows, so a run that falls behind its
// pace is still killed after the count has begun.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartingCoins = 5000;
constexpr double kPace = 0.5;  // simulated seconds per wall second of the killed run

struct KillCase {
  const char* name;
  const char* script;  // in tests/scenarios/economy/
  std::vector<std::string> args;
  const char* marker;  // a Firebase event the run records on its way to the count-up
  double killAfter;    // simulated seconds after the marker: late in the count
  int credit;          // coins the count-up credits over the starting balance; 0: a drawn prize
};

// The marker-to-count times follow from the flows: the coin reward counts from 1 s after its
// grant for 1.9 s; the panel's double counts from its grant for 1.9 s, the level double for
// about 2.1 s (the reward, then 5,000 coins at 50 a frame); the spin wheel turns 5 s and
// celebrates 3 s before its prize reaches the panel, which counts it from 1 s later; the
// daily claim follows the refused video by three clicks and counts 1.9 s; the fortune wheel
// turns 5 s and announces 3 s before its prize is collected and counted for 1.5 s.
// clang-format off
const KillCase kCases[] = {
    {"CoinReward", "coins_reward.txt", {}, "Rewarded_GetCoins", 2.5, 1000},
    {"CoinRewardDouble", "coins_reward_double.txt", {}, "Rewarded_Double_Reward", 1.5,
     kStartingCoins + 2000},
    {"LevelCompleteDouble", "level_complete_double.txt", {"--level", "3"},
     "Rewarded_DoubleScore_LevelComplete", 1.6, kStartingCoins},
    {"SpinWheelPrize", "spin_wheel.txt", {}, "Rewarded_SpinWheel", 10.5, 0},
    {"DailyRewardClaim", "daily_reward.txt", {"--ad-fill", "never"}, "No_Rewarded_Avaliable",
     1.5, 100},
    {"FortuneWheelPrize", "fortune_wheel.txt", {"--ad-fill", "never"}, "No_Rewarded_Avaliable",
     9.2, 3000},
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

std::vector<std::string> ScenarioArgs(const KillCase& c, const std::filesystem::path& dataDir) {
  std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--script",
                                   ScriptPath(c.script)};
  args.insert(args.end(), c.args.begin(), c.args.end());
  return args;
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

/// Whether the queue file records an event whose name starts with `marker`.
bool Recorded(const std::filesystem::path& queue, const std::string& marker) {
  std::ifstream in(queue);
  const std::string needle = "\"name\":\"" + marker;
  for (std::string line; std::getline(in, line);) {
    if (line.find(needle) != std::string::npos) return true;
  }
  return false;
}

class EconomyKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(EconomyKill, AKillInTheMiddleOfTheCountLosesNoCoins) {
  const KillCase& c = GetParam();

  // The scenario left to finish: what the credit comes to.
  TempDir finished;
  PrepareStore(finished.path());
  const auto report = finished / "r.json";
  std::vector<std::string> args = ScenarioArgs(c, finished.path());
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
    EXPECT_GT(credited, kStartingCoins) << "the wheel paid its prize";
  }

  // The same scenario killed in the middle of its count-up.
  TempDir killed;
  PrepareStore(killed.path());
  std::vector<std::string> paced = ScenarioArgs(c, killed.path());
  paced.insert(paced.end(), {"--speed", std::to_string(kPace)});
  const pid_t pid = StartProgram(paced, killed.path());
  ASSERT_GT(pid, 0);
  const auto queue = killed / "analytics-firebase.jsonl";
  const auto deadline = Clock::now() + std::chrono::seconds(240);
  bool seen = false;
  while (!seen && Clock::now() < deadline) {
    seen = Recorded(queue, c.marker);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (seen) std::this_thread::sleep_for(std::chrono::duration<double>(c.killAfter / kPace));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(seen) << c.marker << " never recorded";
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

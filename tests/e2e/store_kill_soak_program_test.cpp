// SIGKILLs at random moments across whole playthroughs: the autopilot plays the campaign
// level after level on one data folder, and the economy's count-ups run between the levels,
// each run killed at a moment chosen from the store's own activity (the k-th change of its
// journal or of the analytics queue, k drawn at random) or left to finish. After each run the
// store file must pass SQLite's integrity check and keep the invariants: coins never go down
// except by what a run may spend, a level reached is never lost, and a completion the
// analytics queue recorded is in the store (progress is written before the event).
//
// CI runs a bounded number of kills; RC_SOAK_KILLS sets another (scripts/kill-soak runs 120).
// Every third run is left to finish, so that the campaign goes on through every level.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

// Under the sanitizers every round runs several times slower and the later levels of the
// campaign are longer, so CI kills fewer times there to stay within a test's time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSoakCiKills = 10;
#else
constexpr int kSoakCiKills = 20;
#endif
constexpr int kSoakStartingCoins = 5000;
constexpr int kSoakMostChanges = 40;  // the latest moment a kill is drawn at

int SoakKillsWanted() {
  const char* text = std::getenv("RC_SOAK_KILLS");
  const int wanted = text ? std::atoi(text) : 0;
  return wanted > 0 ? wanted : kSoakCiKills;
}

struct SoakRun {
  const char* name;
  std::vector<std::string> args;  // after --headless --data-dir DIR
  int mostSpent;                  // coins the run may take from the balance
};

std::string EconomyScript(const char* script) {
  return std::string(RC_SOURCE_DIR) + "/tests/scenarios/economy/" + script;
}

// An autopilot level, then the next; every few levels one of the count-ups.
std::vector<SoakRun> SoakRuns() {
  return {
      {"level", {"--autopilot"}, 0},
      {"coin reward", {"--script", EconomyScript("coins_reward.txt")}, 0},
      {"level", {"--autopilot"}, 0},
      {"level", {"--autopilot"}, 0},
      {"coin reward double", {"--script", EconomyScript("coins_reward_double.txt")}, 0},
      {"level", {"--autopilot"}, 0},
      {"spin wheel", {"--script", EconomyScript("spin_wheel.txt")}, 0},
      {"level", {"--autopilot"}, 0},
      {"fortune wheel",
       {"--script", EconomyScript("fortune_wheel.txt"), "--ad-fill", "never"},
       2000},
  };
}

// What the store holds, read with SQLite itself once the program is gone.
struct StoreOnDisk {
  bool intact = false;
  std::string check;  // integrity_check's first line
  int coins = -1;
  int level = -1;
};

StoreOnDisk ReadStoreOnDisk(const std::filesystem::path& file) {
  StoreOnDisk stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    stored.check = sqlite3_errmsg(db);
    sqlite3_close(db);
    return stored;
  }
  // As the program does: no shared-memory file beside the store.
  sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    stored.check = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  stored.intact = stored.check == "ok";
  sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (key == "numOfCoins") stored.coins = sqlite3_column_int(statement, 1);
    if (key == "numOfUnlockedLevels") stored.level = sqlite3_column_int(statement, 1);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return stored;
}

// Size and change time of a file: a new value is one more change of it.
std::pair<off_t, std::int64_t> FileStamp(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {-1, 0};
  return {info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

int QueueLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

bool QueueHas(const std::filesystem::path& queue, int fromLine, const std::string& name) {
  std::ifstream in(queue);
  int n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    if (n >= fromLine && line.find("\"name\":\"" + name + "\"") != std::string::npos) return true;
  }
  return false;
}

struct RoundEnd {
  bool killed = false;
  int changes = 0;  // changes seen before the kill or the end
};

// Runs the program until the `changes`-th change of the store's journal or of the analytics
// queue, then kills it (at once: the moments right after a write are the ones that matter).
RoundEnd RunUntilKilled(const std::vector<std::string>& args, const std::filesystem::path& dir,
                        int changes, const std::filesystem::path& logs) {
  RoundEnd end;
  const pid_t pid = StartProgram(args, logs);
  if (pid < 0) return end;
  const std::filesystem::path watched[] = {dir / "store.db-wal", dir / "analytics-firebase.jsonl"};
  std::pair<off_t, std::int64_t> last[] = {FileStamp(watched[0]), FileStamp(watched[1])};
  int status = 0;
  while (end.changes < changes) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return end;
    for (int i = 0; i < 2; ++i) {
      const auto now = FileStamp(watched[i]);
      end.changes += now != last[i];
      last[i] = now;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return end;
}

// Draws the moment of each kill across the whole of its kind of run: the number of changes
// a run of that kind showed when it last ended by itself, or a generous guess until then.
class KillMoments {
 public:
  int Draw(const std::string& kind) {
    const auto it = spans_.find(kind);
    std::uniform_int_distribution<int> moment(1,
                                              it == spans_.end() ? kSoakMostChanges : it->second);
    return moment(random_);
  }
  void Learn(const std::string& kind, const RoundEnd& end) {
    if (!end.killed) spans_[kind] = std::max(1, end.changes);
  }

 private:
  std::mt19937 random_{20261225};
  std::map<std::string, int> spans_;
};

// The campaign: after the last level comes the first again.
int LevelAfter(int level) {
  static const int levels = static_cast<int>(LevelList().size()) - 1;
  return level % levels + 1;
}

// What a round must keep: the store as it was or moved on by the run, never back.
std::string Lost(const StoreOnDisk& before, const StoreOnDisk& after, const SoakRun& run,
                 bool completionRecorded) {
  const bool levelKept = after.level == before.level || after.level == LevelAfter(before.level);
  const bool coinsKept = after.coins >= before.coins - run.mostSpent;
  const bool completionKept = !completionRecorded || after.level == LevelAfter(before.level);
  if (levelKept && coinsKept && completionKept) return {};
  return "level " + std::to_string(before.level) + " -> " + std::to_string(after.level) +
         ", coins " + std::to_string(before.coins) + " -> " + std::to_string(after.coins) +
         (completionRecorded ? ", after its completion was recorded" : "");
}

int MovedAside(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    n += entry.path().filename().string().rfind("store.db.corrupt-", 0) == 0;
  }
  return n;
}

TEST(StoreKillSoak, NoKillCorruptsTheStoreOrLosesCoinsOrALevel) {
  const int wanted = SoakKillsWanted();
  TempDir dir;
  TempDir logs;
  {
    rc::StoreOpenResult opened = rc::Store::Open(dir / "store.db");
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetInt("privacyPolicyShown", 1);
    opened.store->SetInt("numOfCoins", kSoakStartingCoins);
    opened.store->SetInt("numOfUnlockedLevels", 1);
  }
  const std::vector<SoakRun> runs = SoakRuns();
  const auto queue = dir / "analytics-firebase.jsonl";
  KillMoments moments;
  StoreOnDisk before = ReadStoreOnDisk(dir / "store.db");
  int kills = 0;
  std::set<int> played;  // levels the autopilot played
  int advanced = 0;      // rounds that moved the player to the next level
  int credited = 0;      // rounds that left more coins
  int corrupt = 0;
  int lost = 0;
  for (int round = 0; kills < wanted && round < 3 * wanted; ++round) {
    const SoakRun& run = runs[static_cast<std::size_t>(round) % runs.size()];
    SCOPED_TRACE("round " + std::to_string(round) + ", " + run.name);
    std::vector<std::string> args = {"--headless", "--data-dir", dir.path().string()};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const int queuedBefore = QueueLines(queue);
    // Every third round is left to finish, so the campaign moves on to every level.
    const int moment = round % 3 == 2 ? std::numeric_limits<int>::max() : moments.Draw(run.name);
    const RoundEnd end = RunUntilKilled(args, dir.path(), moment, logs.path());
    moments.Learn(run.name, end);
    kills += end.killed;

    const StoreOnDisk after = ReadStoreOnDisk(dir / "store.db");
    if (!after.intact) {
      ++corrupt;
      ADD_FAILURE() << "integrity check: " << after.check;
      break;
    }
    const bool completed =
        QueueHas(queue, queuedBefore, "CompleteLevel_" + std::to_string(before.level));
    if (const std::string why = Lost(before, after, run, completed); !why.empty()) {
      ++lost;
      ADD_FAILURE() << why;
    }
    if (run.args.front() == "--autopilot") played.insert(before.level);
    advanced += after.level != before.level;
    credited += after.coins > before.coins;
    before = after;
  }
  RecordProperty("kills", kills);
  std::cout << kills << " kills, " << corrupt << " corrupt, " << lost << " lost; " << advanced
            << " rounds reached the next level, " << credited << " left more coins; "
            << played.size() << " levels played\n";
  EXPECT_GE(kills, wanted);
  EXPECT_EQ(corrupt, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(MovedAside(dir.path()), 0) << "no start found the store damaged";
}

}  // namespace
}  // namespace roadcrew::test

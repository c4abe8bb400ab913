// Kills a writing process with SIGKILL at random moments, many times over the same file,
// then checks that every write it reported as committed is there and that SQLite finds
// the file intact.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>

#include "platform/store/crash_values.h"
#include "platform/store/store.h"
#include "platform/store/temp_folder.h"

// POSIX leaves this declaration to the program. Through it the writer gets the environment of the
// test.
extern char** environ;

namespace rc {
namespace {

using testing::CrashIndex;
using testing::CrashKey;
using testing::TempFolder;

// With at most 15 ms for each writer, all rounds together give the writers no more than three
// seconds.
constexpr int kRounds = 200;
constexpr int kMaxLifetimeMs = 15;

// What a key may hold: the last write reported for it, or a later write that may have
// committed just before the kill, after which its report never came.
struct Expected {
  // Empty while no write to this key has been reported; the key may then be missing from the
  // store.
  std::optional<std::int64_t> reported;
  // After write 5 was reported and write 21 was cut off, "key-5" may hold either, so the set is
  // {5, 21}.
  std::set<std::int64_t> allowed;
};

// A status of 0 also stands for a writer that could not be started. It does not read as killed by
// a signal, so the test stops there.
struct Round {
  std::vector<std::int64_t> reported;
  int wait_status = 0;
};

// Starts the writer with its standard output going to `report_fd` and the number of its first
// write as an argument. Returns -1 if it could not be started.
pid_t SpawnWriter(const std::filesystem::path& file, std::int64_t first, int report_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made for standard output does not inherit close-on-exec, so it is the one end of the
  // pipe that stays open in the writer.
  posix_spawn_file_actions_adddup2(&actions, report_fd, STDOUT_FILENO);
  const std::string first_text = std::to_string(first);
  std::string program = RC_STORE_CRASH_WRITER;
  std::string path = file.string();
  char* argv[] = {program.data(), path.data(), const_cast<char*>(first_text.c_str()), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Takes the complete lines and leaves the rest: "12\n13\n1" gives 12 and 13 and keeps "1". A
// number cut off by the kill is thus never taken for a report.
void ParseReports(std::string& pending, std::vector<std::int64_t>& reported) {
  std::size_t end = 0;
  while ((end = pending.find('\n')) != std::string::npos) {
    reported.push_back(std::stoll(pending.substr(0, end)));
    pending.erase(0, end + 1);
  }
}

// Reads reports until `lifetime` has passed, kills the writer, then reads what it had
// already reported before it died.
Round RunAndKill(const std::filesystem::path& file, std::int64_t first,
                 std::chrono::microseconds lifetime) {
  Round round;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return round;
  const pid_t pid = SpawnWriter(file, first, fds[1]);
  // The writer must hold the only write end; with this one open, the reading after the kill would
  // never come to an end.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return round;
  }
  std::string pending;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + lifetime;
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Whole milliseconds are counted, so with less than one left the writer is killed at once.
    if (left.count() <= 0) break;
    pollfd poll_fd{fds[0], POLLIN, 0};
    // Nothing came in time or the call was interrupted; the deadline is looked at again.
    if (poll(&poll_fd, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t size = read(fds[0], buffer, sizeof buffer);
    // Zero bytes mean that the writer closed its output. It is still waited for below, and its
    // status tells whether it ended by itself.
    open = size > 0;
    if (open) pending.append(buffer, static_cast<std::size_t>(size));
  }
  kill(pid, SIGKILL);
  ssize_t size = 0;
  // What was written to the pipe outlives the writer. These reports count as promises too, and
  // without them a write would be taken for an unreported one.
  while ((size = read(fds[0], buffer, sizeof buffer)) > 0) {
    pending.append(buffer, static_cast<std::size_t>(size));
  }
  close(fds[0]);
  // Also makes sure that the old writer is gone before the next round opens the same file.
  waitpid(pid, &round.wait_status, 0);
  ParseReports(pending, round.reported);
  return round;
}

// SQLite answers with the single row "ok" for an intact file and with a row for each problem
// otherwise; the rows are joined. A file that cannot be opened gives an empty answer, which is not
// "ok" either.
std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
          return 0;
        },
        &answer, nullptr);
  }
  // SQLite wants the handle closed even when opening failed.
  sqlite3_close(db);
  return answer;
}

TEST(StoreCrash, KilledWritersLoseNoCommittedWriteAndNeverCorruptTheFile) {
  TempFolder folder;
  const auto file = folder / "store.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Starts at zero, so some writers die while they are still opening the file.
  std::uniform_int_distribution<int> lifetime_us(0, kMaxLifetimeMs * 1000);

  std::map<std::string, Expected> expected;
  std::int64_t next = 0;
  std::size_t total_reported = 0;
  for (int round_number = 0; round_number < kRounds; ++round_number) {
    const Round round = RunAndKill(file, next, std::chrono::microseconds(lifetime_us(random)));
    ASSERT_TRUE(WIFSIGNALED(round.wait_status) && WTERMSIG(round.wait_status) == SIGKILL)
        << "the writer stopped by itself in round " << round_number << " (status "
        << round.wait_status << ")";
    for (std::int64_t index : round.reported) {
      // The writer counts up from `next`, so a gap or a repeat would make the bookkeeping below
      // meaningless.
      ASSERT_EQ(index, next) << "reports out of order";
      // A reported write replaces all that was allowed before, since an older value would now mean
      // a lost write.
      expected[CrashKey(index)] = {index, {index}};
      ++next;
    }
    // The write after the last report may have been committed or not. If a round reports 0 to 4,
    // "key-5" may hold 5, and the next writer starts at 6.
    expected[CrashKey(next)].allowed.insert(next);
    ++next;  // the write that may have been in flight is never reused
    total_reported += round.reported.size();
  }
  ASSERT_GT(total_reported, 0u) << "the writer never got to write";

  EXPECT_EQ(IntegrityCheck(file), "ok");
  StoreOpenResult opened = Store::Open(file);
  ASSERT_TRUE(opened.store) << opened.error;
  // Without this, a new and empty store in place of a damaged one would show up only as lost
  // writes.
  ASSERT_FALSE(opened.moved_aside);
  for (const auto& [key, expectation] : expected) {
    std::optional<StoreValue> value = opened.store->Get(key);
    // A missing key is fine as long as no write to it was reported.
    if (!value) {
      EXPECT_FALSE(expectation.reported) << key << " lost write " << *expectation.reported;
      continue;
    }
    const std::optional<std::int64_t> index = CrashIndex(*value);
    ASSERT_TRUE(index) << key << " holds a value no write produced";
    EXPECT_TRUE(expectation.allowed.count(*index))
        << key << " holds write " << *index << ", last reported "
        << expectation.reported.value_or(-1);
  }
  // Looks for traces of earlier rounds, which the last opening of the store would not tell of.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
  }
}

}  // namespace
}  // namespace rc

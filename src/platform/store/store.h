// platform/store: the persistent key-value store.
//
// One SQLite file holds ints, floats and strings under case-sensitive string keys. Every
// write is committed before it returns (WAL journal, synchronous=NORMAL by default: about
// 20 us, and a killed process loses nothing already written and never corrupts the file).
// Writes that belong together are made inside a StoreBatch and committed as one
// transaction. Every entry is read into memory when the store opens: reads never touch the
// disk.
//
// A commit survives a power cut once a checkpoint has synced it. SQLite's automatic WAL
// checkpoint is off because it stalls a write for 10-14 ms: call CheckpointSoon() at quiet
// moments (scene loads, the end of a level) to run a syncing checkpoint on a thread of its
// own, and Checkpoint() at exit. Writes made while a background checkpoint runs wait in
// memory and are committed by the first write or Poll() after it ends.
//
// A commit that fails (a full disk, a folder that became read-only) keeps its changes in
// memory: they still read back, failure() says why, and every later write, Flush() and
// Checkpoint() commits them again together with it, so the file always holds a state the
// game was in. The file is held with an exclusive lock, so a second running copy of the
// program gets a clear error instead of a store that silently disagrees with the first.
//
// A file that is not a readable store (junk, damaged, fails quick_check) is never
// overwritten: it is moved aside to "<file>.corrupt-<UTC time>" and a new store is started.
// Not thread-safe: use a store from one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rc {

namespace detail {
class StoreFile;
}

enum class StoreType { kInt, kFloat, kString };

// The value of one key; the alternative held is the key's type.
using StoreValue = std::variant<std::int64_t, double, std::string>;

StoreType TypeOf(const StoreValue& value);
std::string_view TypeName(StoreType type);  // "int", "float", "string"

struct StoreEntry {
  std::string key;
  StoreValue value;

  StoreType type() const { return TypeOf(value); }
};

// How a commit reaches the disk. kNormal survives a killed process, and a power cut may drop
// the commits since the last checkpoint; kFull adds an fsync to every commit (4-8 ms on a
// shared disk, a frame stall), for measurements and tools.
enum class StoreSync { kNormal, kFull };

struct StoreOptions {
  StoreSync sync = StoreSync::kNormal;
};

// Why changes could not be written.
enum class StoreProblem { kDiskFull, kNotWritable, kIoError };

struct StoreFailure {
  StoreProblem problem = StoreProblem::kIoError;
  std::string text;  // SQLite's message with the system error, for the log
};

class Store;

struct StoreOpenResult {
  std::unique_ptr<Store> store;  // null when the store could not be opened
  std::string error;             // why not, as one line the program can print
  // Where a damaged file was moved before a new store was started, if that happened.
  std::optional<std::filesystem::path> moved_aside;
};

class Store {
 public:
  // Opens or creates the store file. Its folder must exist. Never throws.
  static StoreOpenResult Open(const std::filesystem::path& file, StoreOptions options = {});
  // A store in memory (SQLite ":memory:") running the same code, for tests.
  static std::unique_ptr<Store> OpenInMemory();

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool HasKey(std::string_view key) const;
  // A missing key reads the fallback. A key holding another type reads its value when that
  // converts without loss (an int written as text, a whole float, an int read as a float,
  // numeric text read as a float); otherwise it reads the fallback, and the key, the stored
  // value and the fallback are logged once. Reading never changes what is stored.
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
  double GetFloat(std::string_view key, double fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  std::optional<StoreValue> Get(std::string_view key) const;

  // Each write replaces whatever the key held, of any type, and commits at once (or with its
  // batch). Returns true once committed (inside a batch: once accepted). An empty key, a
  // NaN float or a text over kMaxTextBytes is refused (false, nothing changes). When the
  // commit fails or waits for a background checkpoint, the new value still reads back and
  // is committed later (see above).
  bool SetInt(std::string_view key, std::int64_t value);
  bool SetFloat(std::string_view key, double value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);  // true when the key is gone from the file

  // Commits every change not on disk yet; true when everything set is on disk. With
  // nothing waiting this costs nothing.
  bool Flush();
  // Waits for a background checkpoint, Flush(), then moves the WAL into the main file,
  // syncing it, and truncates the WAL. Returns at once when nothing was written since the
  // last checkpoint.
  bool Checkpoint();
  // Starts that checkpoint on a thread of its own and returns at once; nothing happens
  // when one is running or nothing was written since the last one.
  void CheckpointSoon();
  // Once a frame: notes a background checkpoint that has ended and commits the writes that
  // waited for it.
  void Poll();
  bool CheckpointRunning() const;

  // The longest text a value may be.
  static constexpr std::size_t kMaxTextBytes = 16 << 20;

  // Every entry, sorted by key.
  std::vector<StoreEntry> Entries() const;
  // Changes not committed yet (see Flush), and their keys in order.
  std::size_t UnwrittenCount() const { return unwritten_.size(); }
  std::vector<std::string> UnwrittenKeys() const;
  // Why the last commit failed, while changes it held are still unwritten.
  const std::optional<StoreFailure>& failure() const { return failure_; }
  // Time this store has spent on its caller's thread (writes, commits, checkpoints), for
  // measuring what a frame spends in it.
  std::chrono::nanoseconds CallerTime() const { return caller_time_; }
  // The file behind the store; empty for a store in memory.
  const std::filesystem::path& file() const { return file_path_; }

 private:
  Store(std::unique_ptr<detail::StoreFile> file, std::filesystem::path path,
        std::vector<StoreEntry> entries);

  friend class StoreBatch;

  bool Write(std::string_view key, std::optional<StoreValue> value);
  bool Commit();
  void NoteFailure(StoreFailure failure);
  bool CollectCheckpoint();
  bool SyncJournal();
  void ReportUnreadable(std::string_view key, const StoreValue& value, StoreType wanted,
                        const StoreValue& fallback) const;

  std::unique_ptr<detail::StoreFile> file_;
  std::filesystem::path file_path_;
  std::map<std::string, StoreValue, std::less<>> entries_;
  // Keys whose stored value could not be read as asked, already logged.
  mutable std::set<std::string, std::less<>> reported_;
  // Changes not committed yet: a value to write, or nullopt for a deletion.
  std::map<std::string, std::optional<StoreValue>, std::less<>> unwritten_;
  std::optional<StoreFailure> failure_;
  int batch_depth_ = 0;
  // Starts at 1: a WAL left by a run that was killed is moved in at the first checkpoint.
  std::size_t writes_since_checkpoint_ = 1;
  std::future<bool> checkpoint_;  // a background checkpoint, while one runs
  std::chrono::nanoseconds caller_time_{0};
};

// Writes that belong together (the two level keys; a credit and the marker that it was
// paid): while a batch lives, the store's writes wait in memory, and when the outermost
// batch ends they are committed in one transaction, so the file holds all of them or none.
class StoreBatch {
 public:
  explicit StoreBatch(Store& store);
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  Store& store_;
};

}  // namespace rc

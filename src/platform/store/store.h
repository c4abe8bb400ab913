// platform/store: the persistent key-value store.
//
// One SQLite file holds ints, floats and strings under case-sensitive string keys. Every
// write is its own committed transaction (WAL journal, synchronous=FULL by default), so
// killing the process at any moment loses nothing already written and never corrupts the
// file. Every entry is read into memory when the store opens: reads never touch the disk.
//
// SQLite's automatic WAL checkpoint is off because it stalls a write for 10-14 ms; call
// Checkpoint() at quiet moments (scene loads, exit). The file is held with an exclusive
// lock, so a second running copy of the program gets a clear error instead of a store that
// silently disagrees with the first.
//
// A file that is not a readable store (junk, damaged, fails quick_check) is never
// overwritten: it is moved aside to "<file>.corrupt-<UTC time>" and a new store is started.
// Not thread-safe: use a store from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// How a commit reaches the disk. kFull survives a power cut; kNormal survives a killed
// process but a power cut may drop the last commits (it exists for measurements and tools).
enum class StoreSync { kFull, kNormal };

struct StoreOptions {
  StoreSync sync = StoreSync::kFull;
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

  // Each write commits at once and replaces whatever the key held, of any type. Returns
  // true once committed. An empty key or a NaN float is refused (false, nothing changes).
  // When the commit fails (disk full, I/O error) the error is logged, the new value still
  // reads back in this run and is written again by the next Flush() or Checkpoint().
  bool SetInt(std::string_view key, std::int64_t value);
  bool SetFloat(std::string_view key, double value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);  // true when the key is gone from the file

  // Writes again every change whose commit failed; true when everything set is on disk.
  // Successful writes are already durable, so with nothing failed this costs nothing.
  bool Flush();
  // Flush(), then moves the WAL into the main file and truncates it. Returns at once when
  // nothing was written since the last checkpoint.
  bool Checkpoint();

  // Every entry, sorted by key.
  std::vector<StoreEntry> Entries() const;
  // Changes that could not be committed yet (see Flush).
  std::size_t UnwrittenCount() const { return unwritten_.size(); }
  // The file behind the store; empty for a store in memory.
  const std::filesystem::path& file() const { return file_path_; }

 private:
  Store(std::unique_ptr<detail::StoreFile> file, std::filesystem::path path,
        std::vector<StoreEntry> entries);

  bool Write(std::string_view key, StoreValue value);
  void ReportUnreadable(std::string_view key, const StoreValue& value, StoreType wanted,
                        const StoreValue& fallback) const;
  bool RetryUnwritten();

  std::unique_ptr<detail::StoreFile> file_;
  std::filesystem::path file_path_;
  std::map<std::string, StoreValue, std::less<>> entries_;
  // Keys whose stored value could not be read as asked, already logged.
  mutable std::set<std::string, std::less<>> reported_;
  // Changes whose commit failed: a value to write, or nullopt for a deletion.
  std::map<std::string, std::optional<StoreValue>, std::less<>> unwritten_;
  // Starts at 1: a WAL left by a run that was killed is moved in at the first checkpoint.
  std::size_t writes_since_checkpoint_ = 1;
};

}  // namespace rc

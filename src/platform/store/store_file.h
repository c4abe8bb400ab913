// The SQLite side of the store: opening and checking the file, the cached statements for
// each operation, and the checkpoint. Internal to platform/store.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rc::detail {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// kDamaged: the file is not a usable store and may be moved aside. kUnusable: the file may
// be fine but cannot be opened here (permissions, locked by another process, I/O error);
// it must be left alone.
enum class OpenFailure { kNone, kDamaged, kUnusable };

// Changes to commit together: a value to write under each key, or nullopt to delete it.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

// The outcome of a commit or a checkpoint: nothing in `failure` when it went through.
// Otherwise the commit did not happen or its outcome is unknown, and retrying may help.
struct StoreWriteResult {
  std::optional<StoreFailure> failure;
  bool ok() const { return !failure.has_value(); }
};

struct StoreFileOpen;

class StoreFile {
 public:
  // `location` is a file path or ":memory:". Reads every entry into `entries`.
  static StoreFileOpen Open(const std::string& location, StoreSync sync);

  // Writes every change in one transaction.
  StoreWriteResult Commit(const StoreChanges& changes);
  // Moves the WAL into the file, syncing both, and truncates it; with kNow it also starts
  // the next journal, whose first commit syncs. Safe to run on another thread while this one
  // makes no other call.
  enum class JournalStart { kNow, kWithTheNextCommit };
  StoreWriteResult Checkpoint(JournalStart start);

 private:
  explicit StoreFile(SqliteDb db) : db_(std::move(db)) {}

  OpenFailure Prepare(StoreSync sync, std::string& reason);
  int Apply(const StoreChanges& changes);
  int Step(sqlite3_stmt* statement);
  StoreWriteResult WriteFailed(int code, std::string_view what);

  SqliteDb db_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  std::string last_error_;  // of the last statement that failed, until Failed() reads it
  int last_errno_ = 0;
};

struct StoreFileOpen {
  std::unique_ptr<StoreFile> file;
  OpenFailure failure = OpenFailure::kNone;
  std::string reason;
  std::vector<StoreEntry> entries;
};

}  // namespace rc::detail

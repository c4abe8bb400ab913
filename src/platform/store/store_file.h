// The SQLite side of the store: opening and checking the file, the cached statements for
// each operation, and the checkpoint. Internal to platform/store.
#pragma once

#include <memory>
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

// kRejected: SQLite refused the value itself (too big); retrying cannot help.
// kFailed: the commit did not happen or its outcome is unknown; retrying may help.
enum class WriteOutcome { kCommitted, kRejected, kFailed };

struct StoreFileOpen;

class StoreFile {
 public:
  // `location` is a file path or ":memory:". Reads every entry into `entries`.
  static StoreFileOpen Open(const std::string& location, StoreSync sync);

  WriteOutcome Upsert(std::string_view key, const StoreValue& value);
  WriteOutcome Delete(std::string_view key);
  bool Checkpoint();

 private:
  explicit StoreFile(SqliteDb db) : db_(std::move(db)) {}

  OpenFailure Prepare(StoreSync sync, std::string& reason);
  WriteOutcome Step(sqlite3_stmt* statement, const char* what, std::string_view key);

  SqliteDb db_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
};

struct StoreFileOpen {
  std::unique_ptr<StoreFile> file;
  OpenFailure failure = OpenFailure::kNone;
  std::string reason;
  std::vector<StoreEntry> entries;
};

}  // namespace rc::detail

#include "platform/store/store_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace rc::detail {
namespace {

// Raised when the layout of the table changes; a file from a newer build is left alone.
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value exactly as bound
// (no affinity turns the text "12" into an integer or 3.0 into 3).
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
// Used twice: Prepare compiles it to test the table's columns, and Open runs it to load the rows.
constexpr const char* kSelectSql = "SELECT key, value FROM entries";
constexpr const char* kUpsertSql =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";

// sqlite3_errmsg speaks of the connection's most recent call, so this must run before another call
// replaces the message. Without a connection, only the general text for the code is available.
std::string Describe(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int system_errno = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (system_errno != 0) text += fmt::format(" ({})", std::strerror(system_errno));
  return text;
}

// What a failed write means for the player: a full disk, a folder or file that cannot be
// written, or some other I/O error.
StoreProblem ProblemOf(int code, int system_errno) {
  if ((code & 0xff) == SQLITE_FULL || system_errno == ENOSPC || system_errno == EDQUOT) {
    return StoreProblem::kDiskFull;
  }
  if ((code & 0xff) == SQLITE_READONLY || system_errno == EROFS || system_errno == EACCES ||
      system_errno == EPERM) {
    return StoreProblem::kNotWritable;
  }
  return StoreProblem::kIoError;
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Codes not listed count as kUnusable, which keeps the file where it
// is.
OpenFailure Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return OpenFailure::kDamaged;
    default:
      return OpenFailure::kUnusable;
  }
}

std::string DescribeOpenFailure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    return "the file is in use by another running copy of the program";
  }
  return Describe(db, code);
}

StoreFileOpen Failed(OpenFailure failure, std::string reason) {
  StoreFileOpen result;
  result.failure = failure;
  result.reason = std::move(reason);
  return result;
}

// On an error the returned statement is null and code holds the reason, so callers test code. The
// persistent flag tells SQLite that the statement may be kept for long.
SqliteStatement PrepareStatement(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return SqliteStatement(raw);
}

// Runs one statement to the end, collecting the first column of each row as text.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  int code = SQLITE_OK;
  SqliteStatement statement = PrepareStatement(db, sql, code);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (rows != nullptr) rows->emplace_back(text != nullptr ? text : "");
  }
  // SQLITE_DONE becomes SQLITE_OK, so callers compare with a single success code.
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Asked for after the text, because fetching the text may convert the value and change its size.
  // Using the size also keeps any zero bytes inside the string.
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::optional<StoreValue> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return StoreValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return StoreValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
      return StoreValue(ColumnText(statement, column));
    // NULL and blobs have no StoreValue alternative; Open skips such rows.
    default:
      return std::nullopt;
  }
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so the empty text gets a real (empty) buffer.
  const char* data = text.empty() ? "" : text.data();
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive until
  // the statement has run and its bindings are cleared.
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const StoreValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    return sqlite3_bind_int64(statement, index, *i);
  }
  if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *d);
  // std::get throws on any other alternative, so a type added to StoreValue needs its own branch
  // above.
  return BindText(statement, index, std::get<std::string>(value));
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const {
  // If a statement were still open, the _v2 form would put off the closing instead of refusing it.
  sqlite3_close_v2(db);
}
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

StoreFileOpen StoreFile::Open(const std::string& location, StoreSync sync) {
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually returns a handle even when opening fails, so it gets its owner before the code
  // is checked.
  SqliteDb db(raw);
  if (code != SQLITE_OK) return Failed(Classify(code), Describe(raw, code));
  sqlite3_extended_result_codes(raw, 1);
  // Until the file has passed its checks, closing it must not write into it, and the
  // checkpoint SQLite runs on close would.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // From here the StoreFile owns the connection and raw only borrows it. An early return destroys
  // the object and closes the file, so Store::Open can then move it.
  std::unique_ptr<StoreFile> file(new StoreFile(std::move(db)));
  StoreFileOpen result;
  result.failure = file->Prepare(sync, result.reason);
  if (result.failure != OpenFailure::kNone) return result;

  int select_code = SQLITE_OK;
  SqliteStatement select = PrepareStatement(raw, kSelectSql, select_code);
  if (select_code != SQLITE_OK) return Failed(OpenFailure::kDamaged, Describe(raw, select_code));
  int step = SQLITE_OK;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::optional<StoreValue> value = ColumnValue(select.get(), 1);
    if (!value) {
      spdlog::warn("store: ignoring key '{}' in {}: its value is neither int, float nor text",
                   ColumnText(select.get(), 0), location);
      // The row itself stays in the file until a write or delete under the same key.
      continue;
    }
    result.entries.push_back({ColumnText(select.get(), 0), std::move(*value)});
  }
  // The loop also ends on a read error; without this check a partly read file would pass as a
  // complete store.
  if (step != SQLITE_DONE) return Failed(Classify(step), Describe(raw, step));

  // The file has passed, so closing may again move the WAL into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.file = std::move(file);
  return result;
}

OpenFailure StoreFile::Prepare(StoreSync sync, std::string& reason) {
  sqlite3* db = db_.get();
  auto fail = [&](int code) {
    reason = DescribeOpenFailure(db, code);
    return Classify(code);
  };
  // Exclusive locking must come before the first read: the WAL index then lives in this
  // process's memory and the file stays locked against a second copy of the program.
  if (int code = Run(db, "PRAGMA locking_mode=EXCLUSIVE"); code != SQLITE_OK) return fail(code);

  std::vector<std::string> check;
  if (int code = Run(db, "PRAGMA quick_check", &check); code != SQLITE_OK) return fail(code);
  if (check.empty() || check.front() != "ok") {
    reason = "quick_check: " + (check.empty() ? std::string("no answer") : check.front());
    return OpenFailure::kDamaged;
  }

  std::vector<std::string> version;
  if (int code = Run(db, "PRAGMA user_version", &version); code != SQLITE_OK) return fail(code);
  if (!version.empty() && std::stoi(version.front()) > kSchemaVersion) {
    reason =
        fmt::format("the file was written by a newer version (store format {})", version.front());
    return OpenFailure::kUnusable;
  }

  // A database of some other program is not a store: find out before writing anything.
  std::vector<std::string> tables;
  const char* count_sql = "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'";
  if (int code = Run(db, count_sql, &tables); code != SQLITE_OK) return fail(code);
  if (!tables.empty() && tables.front() != "0") {
    int code = SQLITE_OK;
    PrepareStatement(db, kSelectSql, code);
    if (code != SQLITE_OK) {
      reason = "the file is a database but not a store: " + Describe(db, code);
      return OpenFailure::kDamaged;
    }
  }

  std::vector<std::string> mode;
  if (int code = Run(db, "PRAGMA journal_mode=WAL", &mode); code != SQLITE_OK) return fail(code);
  if (mode.empty() || (mode.front() != "wal" && mode.front() != "memory")) {
    reason = "cannot switch the file to WAL journal mode";
    return OpenFailure::kUnusable;
  }
  const char* sync_sql =
      sync == StoreSync::kFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (int code = Run(db, sync_sql); code != SQLITE_OK) return fail(code);
  sqlite3_wal_autocheckpoint(db, 0);

  const std::string schema = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version={}; COMMIT",
                                         kCreateSql, kSchemaVersion);
  if (int code = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK) {
    const OpenFailure failure = fail(code);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }

  const std::pair<SqliteStatement*, const char*> statements[] = {{&begin_, "BEGIN IMMEDIATE"},
                                                                 {&commit_, "COMMIT"},
                                                                 {&rollback_, "ROLLBACK"},
                                                                 {&upsert_, kUpsertSql},
                                                                 {&delete_, kDeleteSql}};
  for (const auto& [statement, sql] : statements) {
    int code = SQLITE_OK;
    *statement = PrepareStatement(db, sql, code);
    if (code != SQLITE_OK) return fail(code);
  }
  return OpenFailure::kNone;
}

StoreWriteResult StoreFile::Commit(const StoreChanges& changes) {
  if (changes.empty()) return {};
  if (int code = Step(begin_.get()); code != SQLITE_DONE) return WriteFailed(code, "begin");
  if (int code = Apply(changes); code != SQLITE_DONE) {
    StoreWriteResult failed = WriteFailed(code, "write");
    Step(rollback_.get());
    return failed;
  }
  if (int code = Step(commit_.get()); code != SQLITE_DONE) {
    StoreWriteResult failed = WriteFailed(code, "commit");
    // SQLite may have rolled the transaction back itself; if not, it must not stay open.
    if (!sqlite3_get_autocommit(db_.get())) Step(rollback_.get());
    return failed;
  }
  return {};
}

int StoreFile::Apply(const StoreChanges& changes) {
  for (const auto& [key, value] : changes) {
    sqlite3_stmt* statement = value ? upsert_.get() : delete_.get();
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK && value) code = BindValue(statement, 2, *value);
    if (code != SQLITE_OK) {
      sqlite3_clear_bindings(statement);
      return code;
    }
    if (code = Step(statement); code != SQLITE_DONE) return code;
  }
  return SQLITE_DONE;
}

int StoreFile::Step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  if (code != SQLITE_DONE && code != SQLITE_ROW) {
    // Read before the reset, which may clear them.
    last_error_ = Describe(db_.get(), code);
    last_errno_ = sqlite3_system_errno(db_.get());
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

StoreWriteResult StoreFile::WriteFailed(int code, std::string_view what) {
  const bool stepped = !last_error_.empty();
  StoreFailure failure{ProblemOf(code, stepped ? last_errno_ : 0),
                       fmt::format("{}: {}", what, stepped ? last_error_ : sqlite3_errstr(code))};
  last_error_.clear();
  last_errno_ = 0;
  return {std::move(failure)};
}

StoreWriteResult StoreFile::Checkpoint(JournalStart start) {
  int wal_frames = 0;
  int copied_frames = 0;
  const int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             &wal_frames, &copied_frames);
  if (code != SQLITE_OK) {
    return {StoreFailure{ProblemOf(code, sqlite3_system_errno(db_.get())),
                         fmt::format("checkpoint: {}", Describe(db_.get(), code))}};
  }
  // The first commit into an emptied journal syncs its header (4-8 ms on a shared disk): made
  // here, by a write that changes nothing, it leaves the next commit of the game a plain one.
  if (start == JournalStart::kNow) {
    const std::string rewrite = fmt::format("PRAGMA user_version={}", kSchemaVersion);
    sqlite3_exec(db_.get(), rewrite.c_str(), nullptr, nullptr, nullptr);
  }
  return {};
}

}  // namespace rc::detail

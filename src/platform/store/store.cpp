/*
 * Serves reads from a map in memory and writes changes through to a SQLite file. Each accepted set
 * or delete updates entries_ and queues the same change in unwritten_; Commit sends the whole
 * queue as one transaction and empties it only on success. A live StoreBatch makes Write stop
 * after queuing, and a running background checkpoint makes Commit return false with the queue
 * intact. writes_since_checkpoint_ tells the checkpoint calls whether there is anything to sync.
 */
#include "platform/store/store.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/store/move_aside.h"
#include "platform/store/store_file.h"

namespace rc {
namespace {

// Errors the program can print before SQLite is even asked: a missing or odd folder.
std::string CheckLocation(const std::filesystem::path& file) {
  if (file.empty()) return "no store file was given";
  // A bare file name has an empty parent path, so the current folder is checked instead.
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  const auto folder_status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(folder_status)) {
    return fmt::format("the store folder {} does not exist", folder.string());
  }
  if (!std::filesystem::is_directory(folder_status)) {
    return fmt::format("{} is not a folder, so the store cannot live in it", folder.string());
  }
  if (std::filesystem::is_directory(file, error)) {
    return fmt::format("{} is a folder, not a store file", file.string());
  }
  // SQLite would open a file it cannot write read-only and fail later with a bare "disk
  // I/O error"; the journal beside the file needs the folder to be writable too.
  if (::access(folder.c_str(), W_OK) != 0) {
    return fmt::format("the store folder {} is not writable ({})", folder.string(),
                       std::strerror(errno));
  }
  // A file that does not exist yet passes, because opening the store creates it.
  if (std::filesystem::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
    return fmt::format("the store file {} is not writable ({})", file.string(),
                       std::strerror(errno));
  }
  return {};
}

// Adds the time from construction to destruction to a total.
class Timed {
 public:
  // Spans must not nest on the same total or the time counts twice, which is why Write and the
  // checkpoint calls use Commit and not Flush, which has a Timed of its own.
  explicit Timed(std::chrono::nanoseconds& total)
      : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~Timed() { total_ += std::chrono::steady_clock::now() - start_; }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  std::chrono::nanoseconds& total_;
  std::chrono::steady_clock::time_point start_;
};

const char* Meaning(StoreProblem problem) {
  switch (problem) {
    case StoreProblem::kDiskFull:
      return "the disk is full";
    case StoreProblem::kNotWritable:
      return "the store cannot be written";
    case StoreProblem::kIoError:
      break;
  }
  return "an I/O error";
}

// Looks the key up first because std::less<> lets find take a string_view, while erasing by key
// would need a std::string before C++23. Works for both the maps and the set.
template <typename Map>
void EraseKey(Map& map, std::string_view key) {
  if (auto it = map.find(key); it != map.end()) map.erase(it);
}

// The conversions that lose nothing; any other mismatch reads the fallback.
std::optional<std::int64_t> AsInt(const StoreValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) {
    // 2^63 is the first double beyond the int64 range.
    constexpr double kLimit = 9223372036854775808.0;
    // 3.0 reads as 3 and 3.5 is refused. The lower bound is inclusive because -2^63 is exactly an
    // int64; the range test must come before the cast, which is undefined outside it.
    if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= -kLimit && *d < kLimit) {
      return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  std::int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text has to be used up: "42" gives 42, but "42.0" stops at the point and is refused,
  // as is a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

std::optional<double> AsFloat(const StoreValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    const auto d = static_cast<double>(*i);
    // The round trip finds integers a double cannot hold: 9007199254740993 (2^53 + 1) becomes
    // ...992 and is refused. Values near the int64 maximum round up to 2^63, so they are caught
    // first, before a cast back that would be undefined.
    if (d >= 9223372036854775808.0 || static_cast<std::int64_t>(d) != *i) return std::nullopt;
    return d;
  }
  const std::string& text = std::get<std::string>(value);
  // strtod would skip leading spaces; text with them is not a number as stored.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // Refuses trailing characters, and also "inf", "nan" and an overflow such as "1e999", which
  // strtod accepts.
  if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

std::string Describe(const StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return fmt::format("'{}'", *text);
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

}  // namespace

StoreType TypeOf(const StoreValue& value) {
  // Relies on the StoreType enumerators standing in the same order as the alternatives of
  // StoreValue; change both together.
  return static_cast<StoreType>(value.index());
}

std::string_view TypeName(StoreType type) {
  switch (type) {
    case StoreType::kInt:
      return "int";
    case StoreType::kFloat:
      return "float";
    case StoreType::kString:
      return "string";
  }
  return "unknown";
}

StoreOpenResult Store::Open(const std::filesystem::path& file, StoreOptions options) {
  StoreOpenResult result;
  if (std::string problem = CheckLocation(file); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  detail::StoreFileOpen opened = detail::StoreFile::Open(file.string(), options.sync);
  // Only damage moves the file away. With any other failure, the file stays where it is and the
  // reason is returned.
  if (opened.failure == detail::OpenFailure::kDamaged) {
    detail::MoveAsideResult moved = detail::MoveAside(file, std::chrono::system_clock::now());
    if (!moved.moved_to) {
      result.error =
          fmt::format("the store file {} is damaged ({}) and could not be moved aside: {}",
                      file.string(), opened.reason, moved.error);
      return result;
    }
    spdlog::error("store: {} is not a readable store ({}); moved it to {} and started a new store",
                  file.string(), opened.reason, moved.moved_to->string());
    result.moved_aside = std::move(moved.moved_to);
    // The second attempt goes through the same check below as the first. If it fails too, the
    // result has no store but still tells where the damaged file went.
    opened = detail::StoreFile::Open(file.string(), options.sync);
  }
  if (opened.failure != detail::OpenFailure::kNone) {
    result.error = fmt::format("cannot open the store file {}: {}", file.string(), opened.reason);
    return result;
  }
  result.store.reset(new Store(std::move(opened.file), file, std::move(opened.entries)));
  return result;
}

std::unique_ptr<Store> Store::OpenInMemory() {
  detail::StoreFileOpen opened = detail::StoreFile::Open(":memory:", StoreSync::kFull);
  if (opened.failure != detail::OpenFailure::kNone) {
    spdlog::error("store: cannot open a store in memory: {}", opened.reason);
    return nullptr;
  }
  // The empty path marks a store in memory; CheckpointSoon and the failure log test for it.
  return std::unique_ptr<Store>(new Store(std::move(opened.file), {}, {}));
}

Store::Store(std::unique_ptr<detail::StoreFile> file, std::filesystem::path path,
             std::vector<StoreEntry> entries)
    : file_(std::move(file)), file_path_(std::move(path)) {
  for (StoreEntry& entry : entries) entries_.emplace(std::move(entry.key), std::move(entry.value));
}

Store::~Store() {
  // The checkpoint task uses file_, and Commit refuses to run beside it, so without this wait the
  // final Flush could fail and the queued changes would be lost.
  if (checkpoint_.valid()) checkpoint_.wait();
  if (!Flush()) {
    spdlog::error("store: {} changes could not be written to {} and are lost", unwritten_.size(),
                  file_path_.string());
  }
}

bool Store::HasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

std::optional<StoreValue> Store::Get(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::int64_t Store::GetInt(std::string_view key, std::int64_t fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (std::optional<std::int64_t> value = AsInt(it->second)) return *value;
  ReportUnreadable(key, it->second, StoreType::kInt, fallback);
  return fallback;
}

double Store::GetFloat(std::string_view key, double fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (std::optional<double> value = AsFloat(it->second)) return *value;
  ReportUnreadable(key, it->second, StoreType::kFloat, fallback);
  return fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  // Nothing is converted to text: a key holding the int 5 reads as the fallback here.
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  ReportUnreadable(key, it->second, StoreType::kString, std::string(fallback));
  return std::string(fallback);
}

void Store::ReportUnreadable(std::string_view key, const StoreValue& value, StoreType wanted,
                             const StoreValue& fallback) const {
  // One report per key, whatever type was asked for. Write removes the key from the set, so a new
  // value that cannot be read is reported again.
  if (!reported_.emplace(key).second) return;
  spdlog::warn(
      "store: key '{}' holds the {} {}, which is not a lossless {}; reading {} in its place "
      "(the stored value stays until the game writes this key)",
      key, TypeName(TypeOf(value)), Describe(value), TypeName(wanted), Describe(fallback));
}

bool Store::SetInt(std::string_view key, std::int64_t value) {
  return Write(key, StoreValue(value));
}

bool Store::SetFloat(std::string_view key, double value) {
  // SQLite would store NaN as NULL, which reads back as no value at all.
  if (std::isnan(value)) {
    spdlog::warn("store: refused to write NaN under key '{}'", key);
    return false;
  }
  return Write(key, StoreValue(value));
}

bool Store::SetString(std::string_view key, std::string_view value) {
  // The limit is 16 << 20, or 16777216 bytes; a text of exactly that size is accepted.
  if (value.size() > kMaxTextBytes) {
    spdlog::warn("store: refused a text of {} bytes under key '{}'", value.size(), key);
    return false;
  }
  return Write(key, StoreValue(std::string(value)));
}

bool Store::DeleteKey(std::string_view key) {
  if (key.empty()) return false;
  // The empty optional is the queued form of a deletion. It also replaces a set of the same key
  // that has not been committed yet.
  return Write(key, std::nullopt);
}

bool Store::Write(std::string_view key, std::optional<StoreValue> value) {
  if (key.empty()) {
    spdlog::warn("store: refused a write with an empty key");
    return false;
  }
  Timed timed(caller_time_);
  if (value) {
    entries_.insert_or_assign(std::string(key), *value);
  } else {
    EraseKey(entries_, key);
  }
  EraseKey(reported_, key);
  // The queue keeps one change per key, the latest: setting a key to 1, 2 and 3 in a batch commits
  // only the 3. The value is moved here, so entries_ must have taken its copy before.
  unwritten_.insert_or_assign(std::string(key), std::move(value));
  if (batch_depth_ > 0) return true;
  return Commit();
}

// Everything not on disk yet goes in one transaction: changes that failed before are
// committed with the new ones, never after them, so the file holds a state the game was in.
bool Store::Commit() {
  if (unwritten_.empty()) return true;
  if (CheckpointRunning()) return false;  // committed once it ends
  const detail::StoreWriteResult result = file_->Commit(unwritten_);
  if (!result.ok()) {
    // unwritten_ is left whole, so the next Commit tries the same changes again.
    NoteFailure(*result.failure);
    return false;
  }
  // Counts changed keys, not commits; the checkpoint calls only ask whether it is zero.
  writes_since_checkpoint_ += unwritten_.size();
  unwritten_.clear();
  if (failure_) {
    spdlog::info("store: the changes that could not be written are now in {}", file_path_.string());
    failure_.reset();
  }
  return true;
}

// The first failure of a run of them is logged; the ones after it only while it changes.
void Store::NoteFailure(StoreFailure failure) {
  // Must be worked out before failure_ is overwritten below. For a full disk, a full disk again
  // and then an I/O error, the first and third are logged.
  const bool news = !failure_ || failure_->problem != failure.problem;
  if (news) {
    spdlog::error("store: could not write {} ({}): {}; changes waiting in memory: {}",
                  file_path_.empty() ? std::string("the store in memory") : file_path_.string(),
                  Meaning(failure.problem), failure.text, unwritten_.size());
  }
  failure_ = std::move(failure);
}

bool Store::Flush() {
  Timed timed(caller_time_);
  return Commit();
}

bool Store::CheckpointRunning() const {
  // A future is valid from the start of the task until get() is called, so one that has ended but
  // was not collected counts as not running.
  return checkpoint_.valid() &&
         checkpoint_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Notes the outcome of a background checkpoint that has ended; false while one runs.
bool Store::CollectCheckpoint() {
  if (!checkpoint_.valid()) return true;
  if (CheckpointRunning()) return false;
  // CheckpointSoon set the count to zero when it started the task, so a failure has to raise it or
  // the next checkpoint would find nothing to do. get() also releases the future, so each outcome
  // is noted once.
  if (!checkpoint_.get()) ++writes_since_checkpoint_;  // to be tried again
  return true;
}

void Store::Poll() {
  if (!CollectCheckpoint()) return;
  // After a failed commit this does not retry every frame; the next write, Flush or checkpoint
  // does.
  if (!unwritten_.empty() && !failure_) Flush();
}

void Store::CheckpointSoon() {
  if (!CollectCheckpoint()) return;
  Timed timed(caller_time_);
  Commit();  // a commit that fails still leaves the earlier ones to sync
  if (writes_since_checkpoint_ == 0 || file_path_.empty()) return;
  // No commit can run until the task ends, so whatever is counted from here on belongs to the next
  // checkpoint.
  writes_since_checkpoint_ = 0;
  // The main thread makes no call into SQLite while this runs (Commit waits for it).
  checkpoint_ = std::async(std::launch::async, [file = file_.get()] {
    const detail::StoreWriteResult result = file->Checkpoint(detail::StoreFile::JournalStart::kNow);
    if (!result.ok()) spdlog::warn("store: {}", result.failure->text);
    return result.ok();
  });
}

bool Store::Checkpoint() {
  if (checkpoint_.valid()) checkpoint_.wait();
  // Comes before the count is tested, so a background checkpoint that failed is made up for here.
  CollectCheckpoint();
  Timed timed(caller_time_);
  const bool flushed = Commit();
  if (writes_since_checkpoint_ == 0) return flushed;
  if (!SyncJournal()) return false;
  // Moving the journal in gives back the space it took, which a failed commit may need;
  // what goes in then is synced too.
  if (flushed || !Commit()) return flushed;
  return SyncJournal();
}

bool Store::SyncJournal() {
  const detail::StoreWriteResult result =
      file_->Checkpoint(detail::StoreFile::JournalStart::kWithTheNextCommit);
  if (!result.ok()) {
    spdlog::warn("store: {}", result.failure->text);
    return false;
  }
  // Reached only on success, so after a failure the count stays above zero and the next checkpoint
  // tries again.
  writes_since_checkpoint_ = 0;
  return true;
}

std::vector<std::string> Store::UnwrittenKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : unwritten_) keys.push_back(entry.first);
  return keys;
}

StoreBatch::StoreBatch(Store& store) : store_(store) {
  ++store_.batch_depth_;
}

StoreBatch::~StoreBatch() {
  // Nested batches take the depth from 1 to 2 and back to 1 without a commit; only the return to 0
  // flushes. The result is dropped here, so a caller who needs it looks at failure() or
  // UnwrittenCount().
  if (--store_.batch_depth_ == 0) store_.Flush();
}

std::vector<StoreEntry> Store::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(entries_.size());
  // The entries are copies, so the caller may write to the store while going through them.
  for (const auto& [key, value] : entries_) entries.push_back({key, value});
  return entries;
}

}  // namespace rc

#include "platform/store/store.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
  return {};
}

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
    if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= -kLimit && *d < kLimit) {
      return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  std::int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

std::optional<double> AsFloat(const StoreValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    const auto d = static_cast<double>(*i);
    if (d >= 9223372036854775808.0 || static_cast<std::int64_t>(d) != *i) return std::nullopt;
    return d;
  }
  const std::string& text = std::get<std::string>(value);
  // strtod would skip leading spaces; text with them is not a number as stored.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

std::string Describe(const StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return fmt::format("'{}'", *text);
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

}  // namespace

StoreType TypeOf(const StoreValue& value) {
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
  return std::unique_ptr<Store>(new Store(std::move(opened.file), {}, {}));
}

Store::Store(std::unique_ptr<detail::StoreFile> file, std::filesystem::path path,
             std::vector<StoreEntry> entries)
    : file_(std::move(file)), file_path_(std::move(path)) {
  for (StoreEntry& entry : entries) entries_.emplace(std::move(entry.key), std::move(entry.value));
}

Store::~Store() {
  if (!RetryUnwritten()) {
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
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  ReportUnreadable(key, it->second, StoreType::kString, std::string(fallback));
  return std::string(fallback);
}

void Store::ReportUnreadable(std::string_view key, const StoreValue& value, StoreType wanted,
                             const StoreValue& fallback) const {
  if (!reported_.emplace(key).second) return;
  spdlog::warn(
      "store: key '{}' holds the {} {}, which is not a lossless {}; reading {} in its place "
      "(the stored value stays until the game writes this key)",
      key, TypeName(TypeOf(value)), Describe(value), TypeName(wanted), Describe(fallback));
}

bool Store::SetInt(std::string_view key, std::int64_t value) {
  return Write(key, value);
}

bool Store::SetFloat(std::string_view key, double value) {
  // SQLite would store NaN as NULL, which reads back as no value at all.
  if (std::isnan(value)) {
    spdlog::warn("store: refused to write NaN under key '{}'", key);
    return false;
  }
  return Write(key, value);
}

bool Store::SetString(std::string_view key, std::string_view value) {
  return Write(key, std::string(value));
}

bool Store::Write(std::string_view key, StoreValue value) {
  if (key.empty()) {
    spdlog::warn("store: refused a write with an empty key");
    return false;
  }
  const detail::WriteOutcome outcome = file_->Upsert(key, value);
  if (outcome == detail::WriteOutcome::kRejected) return false;
  entries_.insert_or_assign(std::string(key), value);
  EraseKey(reported_, key);
  if (outcome == detail::WriteOutcome::kFailed) {
    unwritten_.insert_or_assign(std::string(key), std::move(value));
    return false;
  }
  EraseKey(unwritten_, key);
  ++writes_since_checkpoint_;
  return true;
}

bool Store::DeleteKey(std::string_view key) {
  if (key.empty()) return false;
  const detail::WriteOutcome outcome = file_->Delete(key);
  if (outcome == detail::WriteOutcome::kRejected) return false;
  EraseKey(entries_, key);
  if (outcome == detail::WriteOutcome::kFailed) {
    unwritten_.insert_or_assign(std::string(key), std::nullopt);
    return false;
  }
  EraseKey(unwritten_, key);
  ++writes_since_checkpoint_;
  return true;
}

bool Store::RetryUnwritten() {
  for (auto it = unwritten_.begin(); it != unwritten_.end();) {
    const detail::WriteOutcome outcome =
        it->second ? file_->Upsert(it->first, *it->second) : file_->Delete(it->first);
    if (outcome == detail::WriteOutcome::kFailed) return false;
    if (outcome == detail::WriteOutcome::kCommitted) ++writes_since_checkpoint_;
    it = unwritten_.erase(it);
  }
  return true;
}

bool Store::Flush() {
  return RetryUnwritten();
}

bool Store::Checkpoint() {
  const bool flushed = RetryUnwritten();
  if (writes_since_checkpoint_ == 0) return flushed;
  if (!file_->Checkpoint()) return false;
  writes_since_checkpoint_ = 0;
  return flushed;
}

std::vector<StoreEntry> Store::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(entries_.size());
  for (const auto& [key, value] : entries_) entries.push_back({key, value});
  return entries;
}

}  // namespace rc

/*
 * Keeps one service's events in an append-only file and their acknowledged numbers in a second
 * one, with the unacknowledged events mirrored in memory. Open takes the lock, then Load replays
 * both files into pending_, next_sequence_ and the counters. Append and Acknowledge write to disk
 * first and change memory only once the write is durable, so memory never claims more than a
 * restart would find. Compact replaces both files and must reopen them, because the descriptors
 * still refer to the replaced ones.
 */
#include "platform/analytics/event_queue.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/net/data_folder.h"

namespace rc {

namespace {

constexpr std::size_t kMaxServiceName = 40;

// Reads errno as it stands now, so call it before another system call can overwrite the value.
std::string Errno() {
  return std::strerror(errno);
}

std::string QueueName(std::string_view service) {
  return fmt::format("analytics-{}.jsonl", service);
}
std::string AcksName(std::string_view service) {
  return fmt::format("analytics-{}.acks", service);
}
std::string LockName(std::string_view service) {
  return fmt::format("analytics-{}.lock", service);
}

// Four 32-bit draws of eight hex digits each give 32 characters; the zero padding keeps the length
// fixed.
std::string NewStreamId() {
  std::random_device random;
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", random());
  return id;
}

std::string MetaLine(std::string_view stream, std::uint64_t next_sequence) {
  return DumpJsonLine({{"stream", stream}, {"next_seq", next_sequence}}) + "\n";
}

// Appends `text` and fsyncs; on failure cuts the file back so no partial line stays.
std::string AppendDurably(int fd, std::string_view text, const std::string& what) {
  // The size before the write is the point to cut back to if the write or the fsync fails.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fmt::format("{}: {}", what, Errno());
  if (WriteAll(fd, text) && ::fsync(fd) == 0) return {};
  // The message is built before ftruncate and fsync, which could replace errno with their own
  // result.
  const std::string error = fmt::format("{}: {}", what, Errno());
  if (::ftruncate(fd, info.st_size) == 0) ::fsync(fd);
  return error;
}

// Reads from offset 0 with pread, so the result does not depend on the descriptor's position.
// Short reads continue at the new offset and an interrupted one is repeated; on false, errno tells
// the caller why.
bool ReadAll(int fd, std::string& text) {
  text.clear();
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof(buffer), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

// Drops a last line that has no newline: a write cut short by a crash.
bool DropTornTail(int fd, std::string& text, const std::string& what) {
  // A torn line must go even if it looks readable: "12" left from "123\n" would acknowledge the
  // wrong event, and the next append would be glued to it. For "12\n3" the last newline is at 2,
  // so 3 bytes stay and 1 is dropped.
  if (text.empty() || text.back() == '\n') return true;
  const auto cut = text.rfind('\n');
  const std::size_t keep = cut == std::string::npos ? 0 : cut + 1;
  spdlog::warn("{}: dropping an incomplete last line of {} bytes", what, text.size() - keep);
  text.resize(keep);
  return ::ftruncate(fd, static_cast<off_t>(keep)) == 0 && ::fsync(fd) == 0;
}

// The results are views into the caller's text, which must stay unchanged while they are used. A
// final newline adds no empty line, but an empty line in the middle is returned as one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// A symbolic link as the last part of the path is refused, and child programs do not inherit the
// descriptor across exec. The mode 0600 matters only when O_CREAT creates the file.
int OpenFile(const std::filesystem::path& path, int flags) {
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// The name becomes part of three file names, so slashes and dots are excluded and it cannot lead
// to another folder.
bool IsServiceName(std::string_view service) {
  if (service.empty() || service.size() > kMaxServiceName) return false;
  return std::all_of(service.begin(), service.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

EventQueueOpen EventQueue::Open(const std::filesystem::path& folder, std::string_view service) {
  if (!IsServiceName(service)) {
    return {.error = fmt::format("\"{}\" is not a valid analytics service name", service)};
  }
  std::unique_ptr<EventQueue> queue(new EventQueue());
  queue->folder_ = folder;
  queue->service_ = std::string(service);
  const auto lock_path = folder / LockName(service);
  queue->lock_fd_ = OpenFile(lock_path, O_RDWR | O_CREAT);
  if (queue->lock_fd_ < 0) return {.error = fmt::format("{}: {}", lock_path.string(), Errno())};
  // The lock has its own file because Compact replaces the queue file, and a lock on that would
  // stay with the old one. LOCK_NB fails at once instead of waiting for the other holder. On an
  // early return the destructor closes what was opened.
  if (::flock(queue->lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    return {.error =
                fmt::format("{}: the queue is in use by another running copy", lock_path.string())};
  }
  if (std::string error = queue->Load(); !error.empty()) return {.error = error};
  return {.queue = std::move(queue)};
}

// The lock goes last, so another copy cannot open the queue while this one still has the files
// open.
EventQueue::~EventQueue() {
  CloseFd(acks_fd_);
  CloseFd(queue_fd_);
  CloseFd(lock_fd_);
}

std::string EventQueue::Reopen() {
  CloseFd(queue_fd_);
  CloseFd(acks_fd_);
  const auto queue_path = folder_ / QueueName(service_);
  const auto acks_path = folder_ / AcksName(service_);
  // There is no O_CREAT here: Load or Compact has already written the queue file with its header,
  // and a missing one is an error. The acknowledgement file may be absent and starts empty.
  queue_fd_ = OpenFile(queue_path, O_RDWR | O_APPEND);
  if (queue_fd_ < 0) return fmt::format("{}: {}", queue_path.string(), Errno());
  acks_fd_ = OpenFile(acks_path, O_RDWR | O_APPEND | O_CREAT);
  if (acks_fd_ < 0) return fmt::format("{}: {}", acks_path.string(), Errno());
  return {};
}

std::string EventQueue::Load() {
  const DataFolder folder(folder_);
  const std::string queue_name = QueueName(service_);
  if (!folder.Exists(queue_name)) {
    if (auto error = folder.WriteAtomic(queue_name, MetaLine(NewStreamId(), 1)); !error.empty()) {
      return error;
    }
  }
  if (auto error = Reopen(); !error.empty()) return error;

  const std::string queue_path = (folder_ / queue_name).string();
  std::string text;
  if (!ReadAll(queue_fd_, text) || !DropTornTail(queue_fd_, text, queue_path)) {
    return fmt::format("{}: {}", queue_path, Errno());
  }
  // These views point into text, which is read over again for the acknowledgements below, so the
  // events must be parsed into objects of their own first.
  const std::vector<std::string_view> lines = Lines(text);
  std::uint64_t next = 1;
  std::size_t first_event = 0;
  if (!lines.empty()) {
    JsonErrors errors;
    const JsonDocument meta = ParseJson(lines[0]);
    const JsonField field(meta.value, "$", errors);
    auto stream = meta.ok() ? field.String("stream") : std::nullopt;
    auto next_seq = meta.ok() ? field.Int("next_seq") : std::nullopt;
    if (stream && next_seq && *next_seq > 0) {
      stream_ = *stream;
      next = static_cast<std::uint64_t>(*next_seq);
      first_event = 1;
    }
  }
  // Without a usable header the numbering may restart low; a fresh stream id keeps new event ids
  // from matching earlier ones. The first line is then tried as an event.
  if (stream_.empty()) {
    spdlog::warn("{}: no stream header; starting a new stream", queue_path);
    stream_ = NewStreamId();
  }

  std::vector<AnalyticsEvent> events;
  std::set<std::uint64_t> seen;
  for (std::size_t i = first_event; i < lines.size(); ++i) {
    JsonErrors errors;
    const JsonDocument line = ParseJson(lines[i], {.max_bytes = 1 << 20, .max_depth = 8});
    std::optional<AnalyticsEvent> event;
    if (line.ok()) event = EventFromJson(JsonField(line.value, "$", errors));
    // The first event with a given sequence wins, and later ones count as skipped.
    if (!event || !seen.insert(event->sequence).second) {
      ++skipped_lines_;
      spdlog::warn("{}:{}: skipping an unreadable event ({})", queue_path, i + 1,
                   !line.ok()       ? line.error
                   : errors.empty() ? "repeated sequence"
                                    : errors[0]);
      continue;
    }
    // Appends do not rewrite the header, so its number can lag: with next_seq 5 and events 5 and 6
    // in the file, next becomes 7.
    next = std::max(next, event->sequence + 1);
    events.push_back(std::move(*event));
  }

  const std::string acks_path = (folder_ / AcksName(service_)).string();
  if (!ReadAll(acks_fd_, text) || !DropTornTail(acks_fd_, text, acks_path)) {
    return fmt::format("{}: {}", acks_path, Errno());
  }
  std::set<std::uint64_t> acknowledged;
  for (std::string_view line : Lines(text)) {
    std::uint64_t sequence = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), sequence);
    // The whole line must be a number, so "12x" and an empty line are both skipped.
    if (error != std::errc() || end != line.data() + line.size()) {
      spdlog::warn("{}: skipping an unreadable line", acks_path);
      continue;
    }
    acknowledged.insert(sequence);
    // An acknowledged number counts as used even if its event line is gone or unreadable. Were it
    // given out again, the new event would be taken for acknowledged at the next opening.
    next = std::max(next, sequence + 1);
  }
  for (AnalyticsEvent& event : events) {
    if (acknowledged.count(event.sequence)) {
      ++acknowledged_in_file_;
    } else {
      pending_.push_back(std::move(event));
    }
  }
  next_sequence_ = next;
  return {};
}

std::optional<AnalyticsEvent> EventQueue::Append(AnalyticsEvent event, std::string& error) {
  // JSON has no form for NaN or infinity, so such an event is refused before it takes a number.
  for (const AnalyticsParam& param : event.params) {
    const auto* number = std::get_if<double>(&param.value);
    if (number && !std::isfinite(*number)) {
      error = fmt::format("event \"{}\": parameter \"{}\" is not a finite number", event.name,
                          param.name);
      return std::nullopt;
    }
  }
  // Whatever the caller put in these three fields is overwritten. Stream "ab" and sequence 7 give
  // the id "ab-7".
  event.service = service_;
  event.sequence = next_sequence_;
  event.id = fmt::format("{}-{}", stream_, event.sequence);
  const std::string line = DumpJsonLine(EventToJson(event)) + "\n";
  error = AppendDurably(queue_fd_, line, (folder_ / QueueName(service_)).string());
  if (!error.empty()) return std::nullopt;
  // The number advances only after a durable write, so a failed append leaves it for the next
  // event.
  ++next_sequence_;
  pending_.push_back(event);
  return event;
}

std::string EventQueue::Acknowledge(std::span<const std::uint64_t> sequences) {
  // The set removes repeats, and walking pending_ drops unknown numbers: with 3, 4 and 5 pending,
  // a request for 4, 4 and 9 writes just "4".
  const std::set<std::uint64_t> wanted(sequences.begin(), sequences.end());
  std::string text;
  int count = 0;
  for (const AnalyticsEvent& event : pending_) {
    if (!wanted.count(event.sequence)) continue;
    text += fmt::format("{}\n", event.sequence);
    ++count;
  }
  if (count == 0) return {};
  if (auto error = AppendDurably(acks_fd_, text, (folder_ / AcksName(service_)).string());
      !error.empty()) {
    return error;
  }
  // Events leave memory only once their numbers are on disk; after a failed write they stay
  // pending and can be acknowledged again.
  std::erase_if(pending_, [&](const AnalyticsEvent& e) { return wanted.count(e.sequence) > 0; });
  acknowledged_in_file_ += count;
  return {};
}

// The queue is replaced before the acknowledgements are emptied. In the other order, a crash in
// between would bring acknowledged events back as pending.
std::string EventQueue::Compact() {
  std::string text = MetaLine(stream_, next_sequence_);
  for (const AnalyticsEvent& event : pending_) text += DumpJsonLine(EventToJson(event)) + "\n";
  const DataFolder folder(folder_);
  if (auto error = folder.WriteAtomic(QueueName(service_), text); !error.empty()) return error;
  // The old queue file is gone from the folder: appends must reach the new one whatever
  // happens to the acknowledgement file, whose old lines now name no queued event.
  acknowledged_in_file_ = 0;
  const std::string acks_error = folder.WriteAtomic(AcksName(service_), "");
  const std::string reopen_error = Reopen();
  // A failed reopen is reported first, since it can leave the queue without a usable descriptor.
  return reopen_error.empty() ? acks_error : reopen_error;
}

}  // namespace rc

// The durable queue of one analytics service: every logged event, and which of them the
// upload endpoint has acknowledged.
//
// Files in the data folder, for service S:
//   analytics-S.jsonl  a first line {"stream": <random id>, "next_seq": N}, then one event
//                      per line (EventToJson), appended and fsynced before Append returns
//   analytics-S.acks   one acknowledged sequence number per line, appended and fsynced
//   analytics-S.lock   held with flock while the queue is open (one writer at a time)
//
// A crash can leave a torn last line in either file; opening drops it (it was never
// reported as written) and skips any other unreadable line with a warning. Compact()
// rewrites the queue without its acknowledged events (temporary file, fsync, rename) and
// then empties the acknowledgement file the same way; a crash between the two leaves
// acknowledgements of events no longer queued, which are harmless. Sequence numbers only
// grow: the first line carries the next one across compactions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_event.h"

namespace rc {

class EventQueue;

struct EventQueueOpen {
  std::unique_ptr<EventQueue> queue;
  std::string error;  // why it could not be opened
};

/// True for 1 to 40 characters of [a-z0-9_-].
bool IsServiceName(std::string_view service);

class EventQueue {
 public:
  static EventQueueOpen Open(const std::filesystem::path& folder, std::string_view service);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  /// Gives the event the next sequence number and its id, writes it and fsyncs. On
  /// success the stored event is returned; on failure nothing is stored and `error` says
  /// why.
  std::optional<AnalyticsEvent> Append(AnalyticsEvent event, std::string& error);

  /// Marks events as acknowledged, durably; numbers not pending are ignored. An empty
  /// string on success.
  std::string Acknowledge(std::span<const std::uint64_t> sequences);

  /// Rewrites the files without the acknowledged events. An empty string on success.
  std::string Compact();

  /// Logged and not yet acknowledged, oldest first.
  const std::vector<AnalyticsEvent>& Pending() const { return pending_; }
  const std::string& service() const { return service_; }
  const std::string& stream() const { return stream_; }
  std::uint64_t next_sequence() const { return next_sequence_; }
  /// Acknowledged events still in the queue file (what Compact would drop).
  int acknowledged_in_file() const { return acknowledged_in_file_; }
  /// Lines that could not be read when the queue was opened.
  int skipped_lines() const { return skipped_lines_; }

 private:
  EventQueue() = default;
  std::string Load();
  std::string Reopen();

  std::filesystem::path folder_;
  std::string service_;
  std::string stream_;
  int lock_fd_ = -1;
  int queue_fd_ = -1;
  int acks_fd_ = -1;
  std::uint64_t next_sequence_ = 1;
  std::vector<AnalyticsEvent> pending_;
  int acknowledged_in_file_ = 0;
  int skipped_lines_ = 0;
};

}  // namespace rc

// AnalyticsSink: the events of one analytics service, kept in a durable queue and, when an
// endpoint is configured, uploaded to it in batches.
//
// Log() returns only after the event is fsynced to the queue, so a crash right after it
// never loses the event. With no endpoint (the default) the queue is the record.
//
// Upload protocol. Tick() (each frame, on the main loop) POSTs the oldest pending events,
// at most `batch_size`, as a JSON array of EventToJson objects with Content-Type
// application/json. The endpoint answers 2xx with application/json
//   {"acknowledged": [<seq>, ...]}
// naming the sequence numbers it has stored. Acknowledged events are marked durably and
// never sent again. An event whose acknowledgement was lost (the game was killed after
// the endpoint stored it) is sent again with the same "id" ("<stream>-<seq>", unique per
// install and event); the endpoint must store each id once and acknowledge a repeated
// one again, so it sees every event exactly once. Any failure (no answer, an HTTP error,
// a bad answer, nothing acknowledged) waits before the next try: exponential back-off
// from `first_retry_seconds` doubling up to `max_retry_seconds`, each delay drawn
// uniformly from its upper half so many clients do not retry in step.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/event_queue.h"
#include "platform/net/http.h"

namespace rc {

struct UploadSettings {
  std::string endpoint;  // http(s) address; empty: no upload
  int batch_size = 50;   // events per request
  double first_retry_seconds = 2;
  double max_retry_seconds = 300;
  HttpLimits limits{.total_timeout_ms = 30000, .max_body_bytes = 64 << 10};
};

/// Seconds to wait after `failures` failures in a row (1, 2, ...), with `unit_random` in
/// [0, 1) choosing within [delay / 2, delay].
double RetryDelaySeconds(int failures, double first_seconds, double max_seconds,
                         double unit_random);

class AnalyticsSink;

struct AnalyticsSinkOpen {
  std::unique_ptr<AnalyticsSink> sink;
  std::string error;
};

class AnalyticsSink {
 public:
  using WallClockMs = std::function<std::int64_t()>;
  using SteadyClock = std::chrono::steady_clock;

  /// Opens the queue of `service` in `folder`. `http` may be null when nothing uploads;
  /// it must outlive the sink.
  static AnalyticsSinkOpen Open(const std::filesystem::path& folder, std::string_view service,
                                UploadSettings upload, HttpClient* http);
  /// How long closing waits for the answer to an upload in flight.
  static constexpr std::chrono::milliseconds kAwaitAnswerAtClose{250};

  /// Waits up to kAwaitAnswerAtClose for the answer to an upload in flight and records it;
  /// an upload still unanswered then is cancelled and its events stay pending.
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  /// Queues an event durably. False (and an error in the log) when it could not be
  /// stored, e.g. a parameter is not a finite number or the disk is full.
  bool Log(std::string_view name, std::vector<AnalyticsParam> params = {});

  /// Starts an upload when one is due. Never blocks.
  void Tick();

  const std::string& service() const { return queue_->service(); }
  const EventQueue& queue() const { return *queue_; }
  bool uploading() const { return in_flight_ != 0; }
  int failures() const { return failures_; }

  /// Replaces the wall clock used for event times (tests).
  void SetWallClock(WallClockMs clock) { wall_clock_ = std::move(clock); }

 private:
  AnalyticsSink(std::unique_ptr<EventQueue> queue, UploadSettings upload, HttpClient* http);
  void Upload();
  void Finished(const HttpResponse& response);
  std::string Acknowledge(const std::string& body);
  void Failed(const std::string& why);

  std::unique_ptr<EventQueue> queue_;
  UploadSettings upload_;
  HttpClient* http_;
  HttpRequestId in_flight_ = 0;
  std::vector<std::uint64_t> sent_;  // sequence numbers of the batch in flight
  int failures_ = 0;
  SteadyClock::time_point next_attempt_{};
  WallClockMs wall_clock_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace rc

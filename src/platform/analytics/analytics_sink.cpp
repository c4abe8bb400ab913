/*
 * Puts logged events in the durable queue and uploads them a batch at a time. Log only appends,
 * while Tick decides on each call whether a request may start. Upload remembers the sequence
 * numbers it sent in sent_, and the answer comes back through Finished, which either records the
 * acknowledgements or passes the reason to Failed. Failed moves next_attempt_ forward, and Tick
 * stays idle until that moment.
 */
#include "platform/analytics/analytics_sink.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace rc {

namespace {

// Acknowledged events kept in the queue file before it is rewritten without them.
constexpr int kCompactAfter = 512;

std::int64_t SystemMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

double RetryDelaySeconds(int failures, double first_seconds, double max_seconds,
                         double unit_random) {
  // The first failure doubles nothing: with 2 s and a 300 s limit, failures 1, 2, 3 give 2, 4, 8
  // s, and failure 9 gives 512, cut to 300. The clamp keeps the power of two finite however long
  // the failures go on.
  const int doublings = std::clamp(failures - 1, 0, 60);
  const double delay = std::min(max_seconds, first_seconds * std::ldexp(1.0, doublings));
  // A delay of 8 s becomes 4 s for a draw of 0 and 6 s for 0.5.
  return delay * (0.5 + 0.5 * std::clamp(unit_random, 0.0, 1.0));
}

AnalyticsSinkOpen AnalyticsSink::Open(const std::filesystem::path& folder, std::string_view service,
                                      UploadSettings upload, HttpClient* http) {
  EventQueueOpen opened = EventQueue::Open(folder, service);
  if (!opened.queue) return {.error = opened.error};
  if (!upload.endpoint.empty() && !http) {
    return {.error = fmt::format("analytics \"{}\": an endpoint needs an HTTP client", service)};
  }
  // With 0 each request would be an empty array, and a negative size would never match the count
  // in Upload, so the whole queue would go out at once.
  upload.batch_size = std::max(1, upload.batch_size);
  return {.sink = std::unique_ptr<AnalyticsSink>(
              new AnalyticsSink(std::move(opened.queue), std::move(upload), http))};
}

AnalyticsSink::AnalyticsSink(std::unique_ptr<EventQueue> queue, UploadSettings upload,
                             HttpClient* http)
    : queue_(std::move(queue)), upload_(std::move(upload)), http_(http), wall_clock_(&SystemMs) {}

// An upload whose answer is on its way when the game closes is given a moment to land: its
// acknowledgement is then recorded, instead of the batch going out again at the next start.
AnalyticsSink::~AnalyticsSink() {
  if (in_flight_ == 0) return;
  // The response handler captures this, so a request still open must be cancelled before the
  // members go.
  if (!http_->Await(in_flight_, kAwaitAnswerAtClose)) http_->Cancel(in_flight_);
}

bool AnalyticsSink::Log(std::string_view name, std::vector<AnalyticsParam> params) {
  AnalyticsEvent event{
      .name = std::string(name), .params = std::move(params), .time_ms = wall_clock_()};
  std::string error;
  if (!queue_->Append(std::move(event), error)) {
    spdlog::error("analytics {}: event \"{}\" not stored: {}", service(), name, error);
    return false;
  }
  return true;
}

void AnalyticsSink::Tick() {
  // One request at a time: sent_ describes a single batch, and a second upload would overwrite it
  // and resend the same pending events.
  if (upload_.endpoint.empty() || in_flight_ != 0 || queue_->Pending().empty()) return;
  if (SteadyClock::now() < next_attempt_) return;
  Upload();
}

void AnalyticsSink::Upload() {
  nlohmann::json batch = nlohmann::json::array();
  sent_.clear();
  for (const AnalyticsEvent& event : queue_->Pending()) {
    if (static_cast<int>(sent_.size()) == upload_.batch_size) break;
    batch.push_back(EventToJson(event));
    sent_.push_back(event.sequence);
  }
  HttpRequest request{.url = upload_.endpoint,
                      .method = HttpMethod::kPost,
                      .body = DumpJsonLine(batch),
                      .accepted_content_types = {"application/json"},
                      .limits = upload_.limits};
  in_flight_ = http_->Send(std::move(request), [this](const HttpResponse& response) {
    in_flight_ = 0;
    Finished(response);
  });
}

void AnalyticsSink::Finished(const HttpResponse& response) {
  if (!response.ok) return Failed(response.error);
  if (std::string error = Acknowledge(response.body); !error.empty()) return Failed(error);
  failures_ = 0;
  next_attempt_ = {};
  // Compacting rewrites the file, so it waits until nothing is pending or enough has piled up.
  // With full batches of 50 and more events always waiting, the 11th batch (550) is the first to
  // reach 512.
  const bool all_sent = queue_->Pending().empty() && queue_->acknowledged_in_file() > 0;
  if (all_sent || queue_->acknowledged_in_file() >= kCompactAfter) {
    if (std::string error = queue_->Compact(); !error.empty()) {
      spdlog::warn("analytics {}: compacting the queue failed: {}", service(), error);
    }
  }
}

// Returns an empty string on success, else the reason. A partial answer is a success: if 4, 5, 6
// were sent and [5, 9, "6"] comes back, only 5 is marked, and 4 and 6 go out again with the next
// batch.
std::string AnalyticsSink::Acknowledge(const std::string& body) {
  const JsonDocument document = ParseJson(body, {.max_bytes = 64 << 10, .max_depth = 4});
  if (!document.ok()) return fmt::format("acknowledgement: {}", document.error);
  JsonErrors errors;
  const auto list = JsonField(document.value, "$", errors).Array("acknowledged");
  if (!list) return fmt::format("acknowledgement: {}", errors.front());
  const std::set<std::uint64_t> sent(sent_.begin(), sent_.end());
  std::vector<std::uint64_t> acknowledged;
  for (const JsonField& element : *list) {
    const auto& value = element.value();
    if (!value.is_number_unsigned() && !value.is_number_integer()) continue;
    // The library's is_number_integer is also true for unsigned values, so one too large for int64
    // turns negative here and is skipped as well.
    if (value.is_number_integer() && value.get<std::int64_t>() < 0) continue;
    const auto sequence = value.get<std::uint64_t>();
    if (sent.count(sequence)) acknowledged.push_back(sequence);
  }
  // Counting this as a failure brings in the back-off; otherwise the same batch would be sent
  // again on the next Tick.
  if (acknowledged.empty()) return "acknowledgement names none of the events sent";
  return queue_->Acknowledge(acknowledged);
}

void AnalyticsSink::Failed(const std::string& why) {
  ++failures_;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double delay = RetryDelaySeconds(failures_, upload_.first_retry_seconds,
                                         upload_.max_retry_seconds, unit(random_));
  next_attempt_ = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                           std::chrono::duration<double>(delay));
  spdlog::warn("analytics {}: upload failed ({}); next try in {:.1f} s", service(), why, delay);
}

}  // namespace rc

// HTTP(S) requests that run on a worker thread and complete on the main loop.
//
// HttpClient hands requests to one worker thread that drives them all with curl's multi
// interface. Finished requests wait in a queue until Poll() (called once a frame by
// NetService, or by tests in a loop) runs their callbacks on the caller's thread, so a
// callback never races the game. Network time is real time: the simulated headless clock
// does not govern it, so tests wait for real completion with PollUntilIdle().
//
// Everything a server sends is untrusted. Every request has connect, total and low-speed
// time-outs, a body cap checked as bytes arrive (chunked bodies included), at most 3
// redirects, http and https only (also on redirects), HTTP errors reported as failures,
// TLS verification always on, no proxy unless one is set, and an optional list of accepted
// content types.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rc {

struct HttpLimits {
  /// Milliseconds to establish the connection (TCP and TLS).
  long connect_timeout_ms = 5000;
  /// Milliseconds for the whole request, redirects included.
  long total_timeout_ms = 20000;
  /// The request fails when fewer than `low_speed_bytes_per_second` bytes per second
  /// arrive for `low_speed_seconds` seconds.
  long low_speed_bytes_per_second = 64;
  long low_speed_seconds = 10;
  /// Largest body accepted, in bytes.
  std::size_t max_body_bytes = 1 << 20;
};

enum class HttpMethod { kGet, kPost };

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::kGet;
  /// Sent as the body of a POST, with `body_content_type`.
  std::string body;
  std::string body_content_type = "application/json";
  /// Media types the answer may carry ("application/json", "image/png"); compared without
  /// parameters and case-insensitively. Empty accepts any.
  std::vector<std::string> accepted_content_types;
  HttpLimits limits;
  /// A proxy address; empty means a direct connection whatever the environment says.
  std::string proxy;
};

struct HttpResponse {
  /// True when the transfer finished, the status was below 400 and every check passed.
  bool ok = false;
  /// The last HTTP status seen (0 when no answer came).
  long status = 0;
  /// The Content-Type header as sent, parameters included.
  std::string content_type;
  /// The body, text or bytes; empty unless ok.
  std::string body;
  /// Why the request failed, as one line; empty when ok.
  std::string error;

  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = std::uint64_t;

/// The media type of a Content-Type value: lower case, parameters and spaces dropped.
std::string MediaTypeOf(std::string_view content_type);

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // cancels what is still running and joins the worker
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a request; `done` runs from a later Poll() on this thread, exactly once,
  /// unless the request is cancelled first.
  HttpRequestId Send(HttpRequest request, HttpCallback done);
  /// Stops a request; its callback will not run. False when it had already been
  /// delivered (or never existed).
  bool Cancel(HttpRequestId id);

  /// Runs the callbacks of the requests that have finished; returns how many ran.
  int Poll();
  /// Requests sent and not yet delivered or cancelled.
  int Pending() const { return static_cast<int>(callbacks_.size()); }
  /// Polls until nothing is pending or `bound` of real time has passed; true when idle.
  bool PollUntilIdle(std::chrono::milliseconds bound);
  /// Waits at most `bound` for request `id` and runs its callback alone; the callbacks of
  /// other requests that finish meanwhile run at the next Poll(). True when it ran.
  bool Await(HttpRequestId id, std::chrono::milliseconds bound);

 private:
  class Worker;
  void TakeFinished();

  std::unique_ptr<Worker> worker_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> arrived_;  // not yet delivered
  std::map<HttpRequestId, HttpCallback> callbacks_;
  HttpRequestId last_id_ = 0;
};

}  // namespace rc

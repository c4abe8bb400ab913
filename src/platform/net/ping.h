// An ICMP echo ("ping") to an IPv4 address, run on a worker thread and completed on the
// main loop.
//
// An unprivileged process needs a datagram ICMP socket, which the kernel grants only to
// groups inside net.ipv4.ping_group_range; failing that a raw socket is tried, which needs
// CAP_NET_RAW. When neither may be opened the result is kNotPermitted, which callers treat
// as "connectivity unknown", not as "offline".
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rc {

enum class PingStatus {
  kReply,         // an echo reply came back in time
  kTimedOut,      // no reply within the time-out
  kNotPermitted,  // this process may not send ICMP echoes
  kFailed,        // a bad address or a socket error
};

struct PingResult {
  PingStatus status = PingStatus::kFailed;
  double round_trip_ms = 0;  // milliseconds, for kReply
  std::string error;         // what went wrong, for the other statuses
};

/// "reply", "timed out", "not permitted", "failed".
const char* PingStatusName(PingStatus status);

/// Sends one echo and waits for its reply, blocking the calling thread; for workers.
PingResult PingNow(const std::string& ipv4_address, std::chrono::milliseconds timeout);

using PingCallback = std::function<void(const PingResult&)>;

class Pinger {
 public:
  Pinger();
  ~Pinger();  // waits for a ping in progress (at most its time-out)
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  /// Pings a dotted IPv4 address (no name lookup); `done` runs from a later Poll().
  std::uint64_t Ping(std::string ipv4_address, std::chrono::milliseconds timeout,
                     PingCallback done);
  /// Drops a ping's callback (the echo itself still runs out its time-out). False when it
  /// had already been delivered.
  bool Cancel(std::uint64_t id) { return callbacks_.erase(id) > 0; }
  /// Runs the callbacks of finished pings; returns how many ran.
  int Poll();
  int Pending() const { return static_cast<int>(callbacks_.size()); }
  /// Polls until nothing is pending or `bound` of real time has passed; true when idle.
  bool PollUntilIdle(std::chrono::milliseconds bound);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
  std::map<std::uint64_t, PingCallback> callbacks_;
  std::uint64_t last_id_ = 0;
};

}  // namespace rc

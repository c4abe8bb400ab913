/*
 * Runs one ping at a time as a coroutine and turns its outcome into a yes/no answer and a
 * three-way verdict. CheckInternetConnection claims the busy flag and starts Probe, which shares a
 * record with the ping's callback, polls it once a frame, and clears the state before calling the
 * action.
 */
#include "analytics/check_internet_ping.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "analytics/net_link.h"
#include "platform/net/net_service.h"

namespace roadcrew {

const char* ConnectivityName(Connectivity connectivity) {
  switch (connectivity) {
    case Connectivity::Connected:
      return "connected";
    case Connectivity::Offline:
      return "offline";
    case Connectivity::Unknown:
      return "unknown";
  }
  return "unknown";
}

void CheckInternetPing_Qn::Awake() {
  if (!instance_) instance_ = this;
}

void CheckInternetPing_Qn::OnDestroy() {
  // A nonzero pingId_ marks a ping that Probe is still waiting for.
  if (rc::NetService* net = NetLink::Service(); net && pingId_) net->Ping().Cancel(pingId_);
}

Connectivity CheckInternetPing_Qn::Judge(bool connected, const rc::PingResult& ping) {
  if (connected) return Connectivity::Connected;
  // No permission to ping, or no network service, says nothing about the
  // connection itself.
  if (ping.status == rc::PingStatus::kNotPermitted || ping.status == rc::PingStatus::kFailed) {
    return Connectivity::Unknown;
  }
  return Connectivity::Offline;
}

void CheckInternetPing_Qn::CheckInternetConnection(Action action) {
  if (busy) return;
  busy = true;
  StartCoroutine(Probe(std::move(action)));
}

rc::Sequence CheckInternetPing_Qn::Probe(Action action) {
  // Shared with the callback, which keeps its own reference, so a result arriving after the wait
  // has ended still writes to live memory.
  auto pending = std::make_shared<Pending>();
  if (rc::NetService* net = NetLink::Service()) {
    const auto limit = std::chrono::milliseconds(static_cast<long>(timeOut * 1000.0f));
    pingId_ = net->Ping().Ping(address, limit, [pending](const rc::PingResult& result) {
      pending->result = result;
      pending->done = true;
    });
  } else {
    // Marked done at once, so the wait loop is skipped and Judge answers Unknown.
    pending->result.status = rc::PingStatus::kFailed;
    pending->result.error = "no network service is running";
    pending->done = true;
  }
  co_await rc::EndOfFrame();
  while (!pending->done && tempTime < timeOut) {
    tempTime += rc::Time::deltaTime();
    co_await rc::EndOfFrame();
  }
  pingId_ = 0;
  const rc::PingResult ping =
      pending->done ? pending->result : rc::PingResult{rc::PingStatus::kTimedOut, 0, "no answer"};
  // With the default one-second limit, a reply of 80 ms seen after 0.1 s counts as connected; a
  // reply of exactly 120 ms does not, and Judge then calls it Offline.
  const bool connected = tempTime < timeOut && ping.status == rc::PingStatus::kReply &&
                         ping.round_trip_ms < kGoodPingMs;
  lastConnectivity = Judge(connected, ping);
  spdlog::info("Connectivity {}: ping {} {}", ConnectivityName(lastConnectivity),
               rc::PingStatusName(ping.status), ping.error);
  // Cleared before the action runs, so the action can start another probe straight away.
  busy = false;
  tempTime = 0.0f;
  if (action) action(connected, ping);
}

void CheckInternetPing_Qn::Describe(rc::TypeBuilder<CheckInternetPing_Qn>& t) {
  t.Field("address", &CheckInternetPing_Qn::address)
      .Field("timeOut", &CheckInternetPing_Qn::timeOut);
}
RC_REGISTER_COMPONENT(CheckInternetPing_Qn)

}  // namespace roadcrew

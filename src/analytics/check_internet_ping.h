#pragma once
// CheckInternetPing_Qn: a connectivity probe. CheckInternetConnection sends
// one ICMP echo to a public address (a setting) and, once it answers or
// `timeOut` seconds of scaled time pass, calls the action with whether the
// device is connected (an answer within the time-out, under 120 ms) and the
// ping itself. Where the system does not let the game send ICMP echoes (a
// datagram socket refused by net.ipv4.ping_group_range, no raw-socket
// privilege) the ping reports "not permitted": connectivity is then unknown,
// not "offline", and Judge() says so. Calls made while a probe runs are
// ignored.

#include <functional>
#include <memory>
#include <string>

#include "platform/net/ping.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

enum class Connectivity { Connected, Offline, Unknown };
const char* ConnectivityName(Connectivity connectivity);

class CheckInternetPing_Qn : public rc::Behaviour {
  RC_COMPONENT(CheckInternetPing_Qn, rc::Behaviour)
 public:
  using Action = std::function<void(bool connected, const rc::PingResult& ping)>;
  static constexpr double kGoodPingMs = 120.0;

  /// The dotted IPv4 address pinged (a setting).
  std::string address = "8.8.8.8";
  float timeOut = 1.0f;   // seconds
  float tempTime = 0.0f;  // seconds the current ping has waited
  bool busy = false;
  /// The outcome of the last probe.
  Connectivity lastConnectivity = Connectivity::Unknown;

  static CheckInternetPing_Qn* _instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  void CheckInternetConnection(Action action);
  /// What a finished probe says about the connection.
  static Connectivity Judge(bool connected, const rc::PingResult& ping);

 private:
  struct Pending {
    bool done = false;
    rc::PingResult result;
  };
  rc::Sequence Probe(Action action);

  uint64_t pingId_ = 0;
  static inline rc::Ref<CheckInternetPing_Qn> instance_;
};

}  // namespace roadcrew

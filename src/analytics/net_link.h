#pragma once
// The game's line to the network service the program runs: the HTTP client
// and pinger that complete on the main loop, and the device's reachability.
// With no service bound (unit tests of single components) requests cannot be
// made and callers report that as a network error. Reachability is the
// device's answer unless a test sets its own.

#include <functional>

namespace rc {
class NetService;
}

namespace roadcrew {

class NetLink {
 public:
  static void Bind(rc::NetService* service);
  static rc::NetService* Service();

  /// Whether the device reports any network connection.
  static bool IsReachable();
  /// Replaces the device's answer (tests); an empty function restores it.
  static void SetReachability(std::function<bool()> probe);
};

}  // namespace roadcrew

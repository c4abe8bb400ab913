/*
 * Holds a non-owning pointer to the bound network service and an optional probe that, while set,
 * answers reachability in place of the check for a network interface.
 */
#include "analytics/net_link.h"

#include "platform/net/reachability.h"

namespace roadcrew {

namespace {
rc::NetService* bound = nullptr;
std::function<bool()>& Probe() {
  static std::function<bool()> probe;
  return probe;
}
}  // namespace

void NetLink::Bind(rc::NetService* service) {
  bound = service;
}

rc::NetService* NetLink::Service() {
  return bound;
}

bool NetLink::IsReachable() {
  return Probe() ? Probe()() : rc::HasNetworkInterface();
}

void NetLink::SetReachability(std::function<bool()> probe) {
  Probe() = std::move(probe);
}

}  // namespace roadcrew

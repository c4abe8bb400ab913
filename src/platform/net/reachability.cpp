/*
 * Walks the system's interface list and stops at the first match; a failed query counts as no
 * network.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace rc {

bool HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    // getifaddrs may list an interface without an address, leaving this pointer null.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
            (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return found;
}

}  // namespace rc

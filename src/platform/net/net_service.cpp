/*
 * Completes HTTP work first, then pings, on the calling thread.
 */
#include "platform/net/net_service.h"

namespace rc {

void NetService::AfterUpdate() {
  http_.Poll();
  pinger_.Poll();
}

}  // namespace rc

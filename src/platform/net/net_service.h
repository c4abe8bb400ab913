// NetService: the HTTP client and the pinger of the running program, completed on the
// main loop once a frame (after the frame's updates), so every network callback runs on
// the game's thread between updates.
#pragma once

#include "platform/engine/engine.h"
#include "platform/net/http.h"
#include "platform/net/ping.h"

namespace rc {

class NetService : public EngineService {
 public:
  HttpClient& Http() { return http_; }
  Pinger& Ping() { return pinger_; }

  void AfterUpdate() override;

 private:
  HttpClient http_;
  Pinger pinger_;
};

}  // namespace rc

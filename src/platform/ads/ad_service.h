#pragma once
// AdService: owns the simulated networks of a run and advances them once per
// frame on the unscaled clock, so their notifications arrive on the main loop
// (ads keep loading while the game is paused, as a real SDK's do).

#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/engine/engine.h"

namespace rc {

class AdService final : public EngineService {
 public:
  /// The service of the running program; null when ads are off.
  static AdService* Current() { return current_; }
  explicit AdService(const FrameClock& clock);
  ~AdService() override;

  /// The network with this name, created with `settings` on first use.
  AdNetwork& Network(const std::string& name);
  void Configure(const std::string& name, AdNetworkSettings settings);

  void AfterUpdate() override;

 private:
  const FrameClock& clock_;
  std::map<std::string, std::unique_ptr<AdNetwork>> networks_;
  std::map<std::string, AdNetworkSettings> settings_;
  static AdService* current_;
};

}  // namespace rc

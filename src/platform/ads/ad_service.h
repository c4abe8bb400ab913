#pragma once
// AdService: owns the simulated networks of a run and advances them once per
// frame on the unscaled clock (ads keep loading while the game is paused, as
// a real SDK's do). Main-loop networks notify from inside the frame; worker
// networks notify on their own threads, and the frame waits (briefly, with a
// bound) until they have delivered what came due, so a headless run gives the
// same result every time. It also answers what is on screen across all
// networks, for the placeholders the overlay draws.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/worker_ad_network.h"
#include "platform/engine/engine.h"

namespace rc {

class AdService final : public EngineService {
 public:
  /// The service of the running program; null when ads are off.
  static AdService* Current() { return current_; }
  explicit AdService(const FrameClock& clock);
  ~AdService() override;

  /// The main-loop network with this name, created with its settings on first use.
  AdNetwork& Network(const std::string& name);
  /// The worker network with this name, created with its settings on first use.
  WorkerAdNetwork& WorkerNetwork(const std::string& name);
  /// Settings for the network of this name, made now or later.
  void Configure(const std::string& name, AdNetworkSettings settings);

  /// The full-screen ad on screen, whichever network shows it.
  struct ScreenAd {
    std::string network;
    AdNetwork::Showing ad;
  };
  std::optional<ScreenAd> Showing() const;
  /// The banners on screen, from every main-loop network.
  std::vector<AdNetwork::BannerView> Banners() const;
  /// The player closes (or clicks) the full-screen ad on screen.
  void CloseShowing();
  void ClickShowing();

  void AfterUpdate() override;

  /// How long a frame waits at most for a worker network to deliver.
  static constexpr std::chrono::milliseconds kWorkerWait{250};

 private:
  AdNetworkSettings SettingsFor(const std::string& name) const;

  const FrameClock& clock_;
  std::map<std::string, std::unique_ptr<AdNetwork>> networks_;
  std::map<std::string, std::unique_ptr<WorkerAdNetwork>> workers_;
  std::map<std::string, AdNetworkSettings> settings_;
  static AdService* current_;
};

}  // namespace rc

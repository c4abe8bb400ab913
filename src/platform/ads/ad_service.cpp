/*
 * Keeps two sets of networks by name, one updated inside the frame and one running on worker
 * threads, and presents them to callers as a single service. Networks come into being on first
 * request, using settings stored beforehand by Configure. AfterUpdate hands the frame's time to
 * both sets and then waits for the workers.
 */
#include "platform/ads/ad_service.h"

#include <spdlog/spdlog.h>

namespace rc {

AdService* AdService::current_ = nullptr;

AdService::AdService(const FrameClock& clock) : clock_(clock) {
  current_ = this;
}

AdService::~AdService() {
  // A newer service may have taken over the pointer; destroying the older one must not clear it.
  if (current_ == this) current_ = nullptr;
}

AdNetworkSettings AdService::SettingsFor(const std::string& name) const {
  AdNetworkSettings settings;
  if (auto s = settings_.find(name); s != settings_.end()) settings = s->second;
  // The lookup name wins over a name carried in the settings, so map key and network agree.
  settings.networkName = name;
  return settings;
}

void AdService::Configure(const std::string& name, AdNetworkSettings settings) {
  settings.networkName = name;
  // Stored first so a network created later starts with these settings; ones that already exist
  // are updated below.
  settings_[name] = settings;
  if (auto it = networks_.find(name); it != networks_.end()) it->second->SetSettings(settings);
  if (auto it = workers_.find(name); it != workers_.end()) it->second->SetSettings(settings);
}

AdNetwork& AdService::Network(const std::string& name) {
  auto it = networks_.find(name);
  if (it != networks_.end()) return *it->second;
  return *networks_.emplace(name, std::make_unique<AdNetwork>(SettingsFor(name))).first->second;
}

WorkerAdNetwork& AdService::WorkerNetwork(const std::string& name) {
  auto it = workers_.find(name);
  if (it != workers_.end()) return *it->second;
  return *workers_.emplace(name, std::make_unique<WorkerAdNetwork>(SettingsFor(name)))
              .first->second;
}

std::optional<AdService::ScreenAd> AdService::Showing() const {
  // The first hit wins: main-loop networks come before workers, each group in name order.
  for (const auto& [name, network] : networks_) {
    if (auto ad = network->ShowingAd()) return ScreenAd{name, *ad};
  }
  for (const auto& [name, worker] : workers_) {
    if (auto ad = worker->ShowingAd()) return ScreenAd{name, *ad};
  }
  return std::nullopt;
}

std::vector<AdNetwork::BannerView> AdService::Banners() const {
  std::vector<AdNetwork::BannerView> out;
  for (const auto& [name, network] : networks_) {
    for (auto& banner : network->VisibleBanners()) out.push_back(std::move(banner));
  }
  return out;
}

void AdService::CloseShowing() {
  // The request goes to both groups in full, not just to the network that Showing would report.
  for (auto& [name, network] : networks_) network->CloseShowing();
  for (auto& [name, worker] : workers_) worker->CloseShowing();
}

void AdService::ClickShowing() {
  for (auto& [name, network] : networks_) network->ClickShowing();
  for (auto& [name, worker] : workers_) worker->ClickShowing();
}

void AdService::AfterUpdate() {
  const double seconds = clock_.UnscaledDeltaTime();
  for (auto& [name, network] : networks_) network->Update(seconds);
  for (auto& [name, worker] : workers_) worker->Advance(seconds);
  // The waits start after all workers have been given their time, so they can run side by side.
  // The bound applies to each worker in turn: two that are stuck can hold the frame for about 500
  // ms.
  for (auto& [name, worker] : workers_) {
    if (!worker->WaitIdle(kWorkerWait)) {
      spdlog::warn("{}: the ad worker did not finish within {} ms; its notifications come later",
                   name, kWorkerWait.count());
    }
  }
}

}  // namespace rc

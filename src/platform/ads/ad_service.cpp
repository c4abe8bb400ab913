#include "platform/ads/ad_service.h"

namespace rc {

AdService* AdService::current_ = nullptr;

AdService::AdService(const FrameClock& clock) : clock_(clock) { current_ = this; }

AdService::~AdService() {
  if (current_ == this) current_ = nullptr;
}

void AdService::Configure(const std::string& name, AdNetworkSettings settings) {
  settings.networkName = name;
  settings_[name] = settings;
  if (auto it = networks_.find(name); it != networks_.end()) it->second->SetFill(settings.fill);
}

AdNetwork& AdService::Network(const std::string& name) {
  auto it = networks_.find(name);
  if (it != networks_.end()) return *it->second;
  AdNetworkSettings settings;
  if (auto s = settings_.find(name); s != settings_.end()) settings = s->second;
  settings.networkName = name;
  return *networks_.emplace(name, std::make_unique<AdNetwork>(settings)).first->second;
}

void AdService::AfterUpdate() {
  for (auto& [name, network] : networks_) network->Update(clock_.UnscaledDeltaTime());
}

}  // namespace rc

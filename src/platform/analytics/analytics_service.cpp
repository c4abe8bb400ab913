/*
 * Routes events by service name to their sinks and drives those sinks and the remote config from
 * the frame loop. The constructor opens the sinks, Log finds one by name, and AfterUpdate ticks
 * them all before polling the config.
 */
#include "platform/analytics/analytics_service.h"

#include <spdlog/spdlog.h>

namespace rc {

AnalyticsService::AnalyticsService(const std::filesystem::path& data_folder,
                                   AnalyticsSettings settings, HttpClient* http)
    : config_(std::move(settings.remote_config), http) {
  for (const std::string& service : settings.services) {
    AnalyticsSinkOpen opened = AnalyticsSink::Open(data_folder, service, settings.upload, http);
    // One sink that fails to open does not stop the others; later Log calls for it return false.
    if (!opened.sink) {
      spdlog::error("analytics {}: {}", service, opened.error);
      continue;
    }
    sinks_.emplace(service, std::move(opened.sink));
  }
}

AnalyticsSink* AnalyticsService::Sink(std::string_view service) {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  const auto it = sinks_.find(service);
  return it == sinks_.end() ? nullptr : it->second.get();
}

bool AnalyticsService::Log(std::string_view service, std::string_view name,
                           std::vector<AnalyticsParam> params) {
  AnalyticsSink* sink = Sink(service);
  if (!sink) {
    spdlog::error("analytics {}: no such sink; event \"{}\" dropped", service, name);
    return false;
  }
  return sink->Log(name, std::move(params));
}

void AnalyticsService::AfterUpdate() {
  for (auto& entry : sinks_) entry.second->Tick();
  config_.Poll();
}

}  // namespace rc

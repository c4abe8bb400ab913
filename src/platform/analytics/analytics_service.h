// AnalyticsService: the analytics sinks and the remote config of the running program, as
// an engine service that starts due uploads once a frame and delivers file-based remote
// config on the main loop.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_sink.h"
#include "platform/analytics/remote_config.h"
#include "platform/engine/engine.h"

namespace rc {

struct AnalyticsSettings {
  std::vector<std::string> services = {"firebase", "gameanalytics"};
  UploadSettings upload;  // shared by every service; no endpoint by default
  RemoteConfigSettings remote_config;
};

class AnalyticsService : public EngineService {
 public:
  /// Opens one sink per service in `data_folder`; a sink that cannot open is logged and
  /// left out. `http` (may be null without an endpoint or address) must outlive this.
  AnalyticsService(const std::filesystem::path& data_folder, AnalyticsSettings settings,
                   HttpClient* http);

  /// The sink of `service`, or null when it is not configured or could not open.
  AnalyticsSink* Sink(std::string_view service);
  /// Logs through the sink of `service`; false (with a log line) when there is none or
  /// the event could not be stored.
  bool Log(std::string_view service, std::string_view name,
           std::vector<AnalyticsParam> params = {});

  RemoteConfig& Config() { return config_; }

  void AfterUpdate() override;

 private:
  std::map<std::string, std::unique_ptr<AnalyticsSink>, std::less<>> sinks_;
  RemoteConfig config_;
};

}  // namespace rc

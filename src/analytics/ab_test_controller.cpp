/*
 * Settles the static useFuel from one of three sources, tried in order by Start: the forced test
 * value, the stored answer, then the remote config. Each path goes through the store before
 * copying to useFuel, which stays 0 until then. Only the last path subscribes, so only it has
 * something to undo in OnDestroy.
 */
#include "analytics/ab_test_controller.h"

#include <spdlog/spdlog.h>

#include "analytics/analytics_link.h"
#include "analytics/game_analytics.h"
#include "platform/analytics/analytics_service.h"
#include "platform/store/prefs.h"

namespace roadcrew {

namespace {

rc::RemoteConfig* Config() {
  rc::AnalyticsService* service = AnalyticsLink::Service();
  return service ? &service->Config() : nullptr;
}

std::string RemoteUseFuel() {
  rc::RemoteConfig* config = Config();
  return config ? config->GetString(ABTestController::kRemoteKey, "0") : "0";
}

}  // namespace

void ABTestController::Describe(rc::TypeBuilder<ABTestController>& t) {
  t.Field("isTestingFuel", &ABTestController::isTestingFuel)
      .Field("testingFuelValue", &ABTestController::testingFuelValue);
}
RC_REGISTER_COMPONENT(ABTestController)

void ABTestController::Awake() {
  // The answer may come after the first scene change, so the listener outlives the boot scene.
  rc::DontDestroyOnLoad(gameObject());
  GameAnalytics::Initialize();
}

void ABTestController::Start() {
  if (isTestingFuel) {
    // Stored without setting kAnswerReceived, so a forced value alone does not count as an answer
    // from the remote config.
    rc::Prefs::SetInt(kUseFuelPrefs, testingFuelValue);
    useFuel = rc::Prefs::GetInt(kUseFuelPrefs);
    return;
  }
  if (rc::Prefs::HasKey(kAnswerReceived)) {
    spdlog::warn("ABTestFreeFlowBRecieved");
    useFuel = rc::Prefs::GetInt(kUseFuelPrefs);
    return;
  }
  if (rc::RemoteConfig* config = Config()) {
    // Subscribed before the fetch, so the listener is in place whenever the answer arrives.
    subscription_ = config->Subscribe([this] { OnRemoteConfigUpdated(); });
    // The answer is asked for only while none has been received; it arrives on a later frame.
    config->Fetch();
  }
  spdlog::warn("AB Testing FreeFlow B Getting...");
}

void ABTestController::OnDestroy() {
  // Zero means Start took the forced or stored path, or found no service.
  if (subscription_ == 0) return;
  if (rc::RemoteConfig* config = Config()) config->Unsubscribe(subscription_);
  subscription_ = 0;
}

void ABTestController::OnRemoteConfigUpdated() {
  spdlog::warn("ABResult = {}", RemoteUseFuel());
  rc::Prefs::SetInt(kAnswerReceived, 1);
  const std::string value = RemoteUseFuel();
  // Only the exact texts "1" and "0" are written; any other text leaves the stored number as it
  // was, and useFuel reads that back.
  if (value == "1") rc::Prefs::SetInt(kUseFuelPrefs, 1);
  if (value == "0") rc::Prefs::SetInt(kUseFuelPrefs, 0);
  useFuel = rc::Prefs::GetInt(kUseFuelPrefs);
}

}  // namespace roadcrew

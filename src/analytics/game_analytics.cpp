/*
 * Turns typed progression, ad and error events into a log line plus a named event with string
 * fields, sent through AnalyticsLink. Each event method converts its enum arguments to text with
 * the matching Name overload, logs the values, then sends the same values with kGameAnalytics. The
 * only state is a file-level flag that Initialize sets and IsInitialized reports. The event
 * methods do not read that flag, so they act the same before and after Initialize.
 */
#include "analytics/game_analytics.h"

#include <spdlog/spdlog.h>

#include "analytics/analytics_link.h"

namespace roadcrew {

namespace {
bool initialized = false;
}

void GameAnalytics::Initialize() {
  // Repeated calls return here, so the start-up line is logged once however many callers ask for
  // it.
  if (initialized) return;
  initialized = true;
  spdlog::info("GameAnalytics initialized");
}

bool GameAnalytics::IsInitialized() {
  return initialized;
}

const char* GameAnalytics::Name(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  // The switch has no default label, which lets the compiler warn about an enumerator left out.
  // This return covers a value cast from outside the enum.
  return "Undefined";
}

const char* GameAnalytics::Name(GAAdAction action) {
  switch (action) {
    case GAAdAction::Clicked:
      return "Clicked";
    case GAAdAction::Show:
      return "Show";
    case GAAdAction::FailedShow:
      return "FailedShow";
    case GAAdAction::RewardReceived:
      return "RewardReceived";
  }
  return "Undefined";
}

const char* GameAnalytics::Name(GAAdType type) {
  switch (type) {
    case GAAdType::Video:
      return "Video";
    case GAAdType::RewardedVideo:
      return "RewardedVideo";
    case GAAdType::Playable:
      return "Playable";
    case GAAdType::Interstitial:
      return "Interstitial";
    case GAAdType::OfferWall:
      return "OfferWall";
    case GAAdType::Banner:
      return "Banner";
  }
  return "Undefined";
}

const char* GameAnalytics::Name(GAErrorSeverity severity) {
  switch (severity) {
    case GAErrorSeverity::Debug:
      return "Debug";
    case GAErrorSeverity::Info:
      return "Info";
    case GAErrorSeverity::Warning:
      return "Warning";
    case GAErrorSeverity::Error:
      return "Error";
    case GAErrorSeverity::Critical:
      return "Critical";
  }
  return "Undefined";
}

// Each event is written to the log as the service's own console does, so a run's log
// shows the game's analytics in the order sent.
void GameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                        const std::string& progression) {
  spdlog::info("GameAnalytics: progression {} {}", Name(status), progression);
  // The status travels as its name: Complete with "level_3" sends status "Complete" and
  // progression01 "level_3".
  AnalyticsLink::Send(AnalyticsLink::kGameAnalytics, "progression",
                      {{"status", std::string(Name(status))}, {"progression01", progression}});
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                               const std::string& placement) {
  spdlog::info("GameAnalytics: ad {} {} {} {}", Name(action), Name(type), sdkName, placement);
  AnalyticsLink::Send(AnalyticsLink::kGameAnalytics, "ad",
                      {{"action", std::string(Name(action))},
                       {"type", std::string(Name(type))},
                       {"sdkName", sdkName},
                       {"placement", placement}});
}

void GameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
  spdlog::info("GameAnalytics: error {} {}", Name(severity), message);
  AnalyticsLink::Send(AnalyticsLink::kGameAnalytics, "error",
                      {{"severity", std::string(Name(severity))}, {"message", message}});
}

}  // namespace roadcrew

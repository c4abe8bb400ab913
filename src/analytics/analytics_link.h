#pragma once
// The game's line to the analytics sinks the program opened: the Firebase
// forwarder and the GameAnalytics calls send through it. With no service bound
// (unit tests of single components) events are only written to the log.

#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_event.h"

namespace rc {
class AnalyticsService;
}

namespace roadcrew {

class AnalyticsLink {
 public:
  static constexpr const char* kFirebase = "firebase";
  static constexpr const char* kGameAnalytics = "gameanalytics";

  static void Bind(rc::AnalyticsService* service);
  static rc::AnalyticsService* Service();
  /// Sends to `service`'s sink; false when there is no sink or it could not store the event.
  static bool Send(std::string_view service, std::string_view name,
                   std::vector<rc::AnalyticsParam> params = {});
};

}  // namespace roadcrew

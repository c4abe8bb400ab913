/*
 * Holds the one service pointer that events are sent through. Nothing here deletes it, so the
 * service must outlive its binding; Bind(nullptr) puts Send back to logging and returning false.
 */
#include "analytics/analytics_link.h"

#include <spdlog/spdlog.h>

#include "platform/analytics/analytics_service.h"

namespace roadcrew {

namespace {
rc::AnalyticsService* bound = nullptr;
}

void AnalyticsLink::Bind(rc::AnalyticsService* service) { bound = service; }

rc::AnalyticsService* AnalyticsLink::Service() { return bound; }

bool AnalyticsLink::Send(std::string_view service, std::string_view name,
                         std::vector<rc::AnalyticsParam> params) {
  if (!bound) {
    spdlog::info("Analytics ({}): {} (no analytics service running)", service, name);
    return false;
  }
  return bound->Log(service, name, std::move(params));
}

}  // namespace roadcrew

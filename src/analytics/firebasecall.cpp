#include "analytics/firebasecall.h"

#include <spdlog/spdlog.h>

#include "analytics/analytics_link.h"
#include "platform/analytics/analytics_service.h"

namespace roadcrew {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

void firebasecall::Awake() {
  rc::DontDestroyOnLoad(gameObject());
  if (!instance_) instance_ = this;
  // The check and the initialisation run off the main loop; the main loop only
  // reads the flag they set.
  check_ = std::thread([this] { CheckDependencies(); });
}

// The check only looks up the analytics sink, so waiting for it costs the first frame
// microseconds; a fast headless start would otherwise race it to the first events.
void firebasecall::Start() {
  if (check_.joinable()) check_.join();
}

void firebasecall::OnDestroy() {
  // The worker uses this object, and destroying a std::thread that is still joinable ends the
  // program, so the join must come first. If Awake never ran, there is nothing to join.
  if (check_.joinable()) check_.join();
}

void firebasecall::CheckDependencies() {
  rc::AnalyticsService* service = AnalyticsLink::Service();
  // Needs both a bound service and a Firebase sink in it; lacking either gives UnavailableMissing.
  const bool available = service && service->Sink(AnalyticsLink::kFirebase);
  dependencyStatus = available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  if (dependencyStatus == DependencyStatus::Available) {
    InitializeFirebase();
    return;
  }
  spdlog::error("Could not resolve all Firebase dependencies: {}",
                DependencyStatusName(dependencyStatus));
}

void firebasecall::InitializeFirebase() {
  spdlog::info("Enabling data collection.");
  spdlog::info("Set user properties.");
  // Set last, as this opens the Event overloads to sending. Earlier events were not queued, so
  // none are replayed.
  firebaseInitialized = true;
}

void firebasecall::Event(const std::string& name) {
  // Logged before the flag is tested, so an unsent event still leaves a line beginning with
  // "False"; the other two overloads write no such line.
  spdlog::info("{} {}", firebaseInitialized ? "True" : "False", name);
  if (firebaseInitialized) AnalyticsLink::Send(AnalyticsLink::kFirebase, name);
}

void firebasecall::Event(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) {
  if (firebaseInitialized) {
    AnalyticsLink::Send(AnalyticsLink::kFirebase, name, {{parameterName, parameterValue}});
  }
}

void firebasecall::Event(const std::string& name, std::vector<rc::AnalyticsParam> parameters) {
  if (firebaseInitialized)
    AnalyticsLink::Send(AnalyticsLink::kFirebase, name, std::move(parameters));
}

void firebasecall::Describe(rc::TypeBuilder<firebasecall>&) {}
RC_REGISTER_COMPONENT(firebasecall)

}  // namespace roadcrew

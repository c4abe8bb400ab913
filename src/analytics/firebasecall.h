#pragma once
// firebasecall: the forwarder every Firebase event goes through. It lives on an
// object kept alive across scene loads; its dependency check runs on a worker
// thread, and until it has succeeded events are only written to the log (and
// lost, as the service would lose them). The check ends within the first frame, so
// which events a run keeps never depends on how soon its thread got a core.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_event.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableMissing,
  UnavailableOther
};

class firebasecall : public rc::Behaviour {
  RC_COMPONENT(firebasecall, rc::Behaviour)
 public:
  static firebasecall* Instance() { return instance_.Get(); }

  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
  std::atomic<bool> firebaseInitialized{false};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Event(const std::string& name);
  void Event(const std::string& name, const std::string& parameterName,
             const std::string& parameterValue);
  /// An event with a list of named parameters (text or double values), in order.
  void Event(const std::string& name, std::vector<rc::AnalyticsParam> parameters);

 private:
  void CheckDependencies();
  void InitializeFirebase();

  std::thread check_;
  static inline rc::Ref<firebasecall> instance_;
};

const char* DependencyStatusName(DependencyStatus status);

}  // namespace roadcrew

#pragma once
// ABTestController: the A/B test that switches the fuel feature. On a first launch it waits
// for the remote config's "UseFuel" answer and keeps it in the store ("useFuelPrefs", with
// "ABTestFreeFlowBRecieved" marking that an answer came); every later launch uses the stored
// answer without asking again. A build may force a local value (isTestingFuel). The switch is
// the static `useFuel`: 1 means fuel is in use.

#include <cstdint>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class ABTestController : public rc::Behaviour {
  RC_COMPONENT(ABTestController, rc::Behaviour)
 public:
  static constexpr const char* kUseFuelPrefs = "useFuelPrefs";
  static constexpr const char* kAnswerReceived = "ABTestFreeFlowBRecieved";
  static constexpr const char* kRemoteKey = "UseFuel";

  bool isTestingFuel = false;
  int testingFuelValue = 0;
  static inline int useFuel = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Runs on every remote-config update while subscribed.
  void OnRemoteConfigUpdated();

 private:
  uint64_t subscription_ = 0;
};

}  // namespace roadcrew

#pragma once
// LifterArm: the trigger volume on the forklift's forks. When the forks enter
// a load's pick volume (tagged "LifterPickTrigger"), the forklift stops, its
// skid sound stops and its body takes its stopping drag, the load's outline
// turns green, the lift buttons come up (with the up hint on the first pick of
// the install), the load is carried on the forks and, 200 ms of real time
// later, the forklift is held still until the level lets it drive on. An arm
// takes one load; a second pick volume is ignored.

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class LifterArm : public rc::Behaviour {
  RC_COMPONENT(LifterArm, rc::Behaviour)
 public:
  static constexpr const char* kPickTag = "LifterPickTrigger";

  bool isOnce = false;
  /// A load has been picked and the carriage has not moved since.
  static inline bool boxpick = false;
  /// Raised when a load is taken onto the forks (the autopilot waits for it).
  static inline rc::StaticEvent onLoadOnForks{"LifterArm.onLoadOnForks"};

  void Start() override;
  void OnTriggerEnter(rc::Collider& other) override;

  /// The load on the forks, or null.
  rc::GameObject* Load() const { return load_.Get(); }

 private:
  void PickLoad(rc::GameObject& load);
  rc::Sequence FreezeVehicle(rc::Ref<rc::GameObject> vehicle);

  rc::Ref<rc::GameObject> load_;
};

}  // namespace roadcrew

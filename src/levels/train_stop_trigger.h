#pragma once
// TrainStopTrigger: the volume at the train's stop. The first time the train
// (its collider is tagged "Player") drives in, the throttle drops to nothing
// and the train crawls on at 1 m/s while its controls go; two seconds later it
// stands, the brake sounds, the stop's green beacon goes out and
// OnEnteredTrainStop is raised. Any later entry, and any collider that is not
// the train's, does nothing.

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class TrainManager;

class TrainStopTrigger : public rc::Behaviour {
  RC_COMPONENT(TrainStopTrigger, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> greenParticles;
  bool isOnce = false;

  static inline rc::StaticEvent OnEnteredTrainStop{"TrainStopTrigger.OnEnteredTrainStop"};

  static constexpr int kStopMilliseconds = 2000;
  static constexpr float kCrawlSpeed = 1.0f;  ///< m/s while the train comes to rest

  void OnTriggerEnter(rc::Collider& other) override;

 private:
  rc::Sequence StopTrain(rc::Ref<TrainManager> train);
};

}  // namespace roadcrew

/*
 * Detects the train by tag and TrainManager, cuts its throttle at once and finishes the stop in a
 * delayed coroutine, whose closing event moves TrainNCraneLevel on to its next phase.
 */
#include "levels/train_stop_trigger.h"

#include "levels/train_components.h"
#include "levels/train_manager.h"
#include "levels/train_n_crane_level.h"

namespace roadcrew {

namespace {
constexpr const char* kTrainTag = "Player";
}  // namespace

void TrainStopTrigger::OnTriggerEnter(rc::Collider& other) {
  if (isOnce || !other.CompareTag(kTrainTag)) return;
  auto* train = other.gameObject().GetComponentInParent<TrainManager>();
  if (!train) return;
  isOnce = true;
  // The target goes to 0 before the crawl speed is set, so the train slows a little further by
  // itself: at the normal rate 1 m/s falls to about 0.82 in the two seconds.
  train->SetSliderValue(0.0f);
  train->Speed = kCrawlSpeed;
  if (auto* level = gameObject().GetComponentInParent<TrainNCraneLevel>()) {
    if (level->trainControlCanvas) level->trainControlCanvas->SetActive(false);
  }
  StartCoroutine(StopTrain(train));
}

rc::Sequence TrainStopTrigger::StopTrain(rc::Ref<TrainManager> train) {
  co_await rc::Delay(kStopMilliseconds);
  // The train may have gone during the wait; the beacon and the event do not depend on it. Speed
  // and brake change in one step, so the idle clip gets no frame to start in.
  if (TrainManager* stopped = train.Get()) {
    stopped->Speed = 0.0f;
    if (auto* sound = stopped->GetComponent<TrainComponents>()) sound->PlayBrake();
  }
  if (greenParticles) greenParticles->SetActive(false);
  OnEnteredTrainStop.Raise();
}

void TrainStopTrigger::Describe(rc::TypeBuilder<TrainStopTrigger>& t) {
  t.Field("greenParticles", &TrainStopTrigger::greenParticles)
      .Field("isOnce", &TrainStopTrigger::isOnce);
}
RC_REGISTER_COMPONENT(TrainStopTrigger)

}  // namespace roadcrew

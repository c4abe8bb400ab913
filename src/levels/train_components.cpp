/*
 * Polls the TrainManager on the same object for its Speed and starts a clip through Play when the
 * idle and slow flags show that the state has changed, while PlayBrake overrides both.
 */
#include "levels/train_components.h"

#include "levels/train_manager.h"

namespace roadcrew {

void TrainComponents::Awake() {
  trainManager = GetComponent<TrainManager>();
}

void TrainComponents::LateUpdate() {
  if (!trainManager) return;
  speed = trainManager->Speed;
  if (speed == 0.0f && !alreadyIdle) {
    Play(trainIdle);
    alreadyIdle = true;
    alreadySlow = false;
  }
  if (speed > 0.0f && !alreadySlow) {
    Play(trainSlow);
    alreadyIdle = false;
    alreadySlow = true;
  }
}

// With both flags set neither branch of LateUpdate can run, and in this class only those branches
// clear a flag, so a Speed of 0 just after the stop does not replace the brake clip with the idle
// one.
void TrainComponents::PlayBrake() {
  alreadyIdle = true;
  alreadySlow = true;
  Play(trainBrake);
}

void TrainComponents::Play(const rc::AssetRef<rc::AudioClip>& clip) {
  rc::AudioSource* source = audioSource.Get();
  if (!source || !source->isActiveAndEnabled()) return;
  source->SetClip(clip);
  source->Play();
}

void TrainComponents::Describe(rc::TypeBuilder<TrainComponents>& t) {
  using C = TrainComponents;
  t.Field("audioSource", &C::audioSource)
      .Field("trainIdle", &C::trainIdle)
      .Field("trainSlow", &C::trainSlow)
      .Field("trainFast", &C::trainFast)
      .Field("trainHorn", &C::trainHorn)
      .Field("trainBrake", &C::trainBrake);
}
RC_REGISTER_COMPONENT(TrainComponents)

}  // namespace roadcrew

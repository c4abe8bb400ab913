#pragma once
// TrainComponents: the train's engine sound. After every update it reads the
// train's speed and starts the idle clip when the train comes to a standstill
// and the slow clip when it starts to roll; a clip starts only on that change
// of state, so a train that keeps rolling (or keeps standing) is not restarted.
// The stop at the platform marks both states as played and plays the brake.

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class TrainManager;

class TrainComponents : public rc::Behaviour {
  RC_COMPONENT(TrainComponents, rc::Behaviour)
 public:
  rc::Ref<rc::AudioSource> audioSource;
  rc::AssetRef<rc::AudioClip> trainIdle;
  rc::AssetRef<rc::AudioClip> trainSlow;
  rc::AssetRef<rc::AudioClip> trainFast;
  rc::AssetRef<rc::AudioClip> trainHorn;
  rc::AssetRef<rc::AudioClip> trainBrake;
  float speed = 0.0f;
  rc::Ref<TrainManager> trainManager;
  bool alreadyIdle = false;
  bool alreadySlow = false;

  void Awake() override;
  void LateUpdate() override;

  /// No engine clip starts again; the brake plays.
  void PlayBrake();

 private:
  void Play(const rc::AssetRef<rc::AudioClip>& clip);
};

}  // namespace roadcrew

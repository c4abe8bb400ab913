#pragma once
// SoundManager: the gameplay scene's two outputs — music and effects — and the
// named clips the rest of the game plays through them.

#include <vector>

#include "core/scene_singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

using Clip = rc::AssetRef<rc::AudioClip>;

class SoundManager : public SceneSingleton<SoundManager> {
  RC_COMPONENT(SoundManager, rc::Behaviour)
 public:
  rc::Ref<rc::AudioSource> musicSource;
  rc::Ref<rc::AudioSource> effectsSource;
  Clip menuMusic;
  Clip buttonClick;
  Clip parkingBeep;
  Clip confettiAudio;
  Clip levelFailedAudio;
  Clip levelCompleteAudio;
  Clip textAudio;
  Clip coinAudio;
  Clip waterShower;
  std::vector<Clip> gameplayMucic;
  Clip spinCoinAudio;
  Clip crowdWinSound;
  Clip casinoBGAudio;
  Clip spinWheelAudio;
  Clip tingAudio;
  Clip coinsCounting;

  /// Plays `clip` once on the effects output, over any effect already playing.
  void PlayEffectSound(const Clip& clip);
  /// Makes `clip` the music and starts it from the beginning.
  void PlayMusic(const Clip& clip);
  /// A gameplay track chosen uniformly at random.
  const Clip& RandomGameplayTrack() const;
  void MuteUnMuteMusic(bool muted);
  void MuteUnMuteVolume(bool muted);
  void PlayButtonTapSound();
};

}  // namespace roadcrew

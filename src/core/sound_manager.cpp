/*
 * Routes clips to two audio sources, one for music and one for effects, each of which may be
 * unset: a call for a missing source does nothing. Choosing a gameplay track is separate from
 * playing it, so a caller passes the result of RandomGameplayTrack to PlayMusic.
 */
#include "core/sound_manager.h"

#include "platform/engine/random.h"

namespace roadcrew {

void SoundManager::PlayEffectSound(const Clip& clip) {
  if (effectsSource) effectsSource->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const Clip& clip) {
  if (!musicSource) return;
  musicSource->SetClip(clip);
  musicSource->Play();
}

const Clip& SoundManager::RandomGameplayTrack() const {
  // The method returns a reference, so the empty clip must outlive the call. Otherwise the
  // reference points into `gameplayMucic` and lasts only until that vector changes.
  static const Clip none;
  if (gameplayMucic.empty()) return none;
  // Relies on Range leaving out its upper bound: with three tracks the index must be 0, 1 or 2.
  return gameplayMucic[static_cast<size_t>(
      rc::Random::Range(0, static_cast<int>(gameplayMucic.size())))];
}

// Sets the state rather than toggling it: true silences, false restores.
void SoundManager::MuteUnMuteMusic(bool muted) {
  if (musicSource) musicSource->SetMute(muted);
}

// Affects the effects source alone; the music keeps its own mute.
void SoundManager::MuteUnMuteVolume(bool muted) {
  if (effectsSource) effectsSource->SetMute(muted);
}

void SoundManager::PlayButtonTapSound() {
  PlayEffectSound(buttonClick);
}

void SoundManager::Describe(rc::TypeBuilder<SoundManager>& t) {
  using M = SoundManager;
  t.Field("musicSource", &M::musicSource)
      .Field("effectsSource", &M::effectsSource)
      .Field("menuMusic", &M::menuMusic)
      .Field("buttonClick", &M::buttonClick)
      .Field("parkingBeep", &M::parkingBeep)
      .Field("confettiAudio", &M::confettiAudio)
      .Field("levelFailedAudio", &M::levelFailedAudio)
      .Field("levelCompleteAudio", &M::levelCompleteAudio)
      .Field("textAudio", &M::textAudio)
      .Field("coinAudio", &M::coinAudio)
      .Field("waterShower", &M::waterShower)
      .Field("gameplayMucic", &M::gameplayMucic)
      .Field("spinCoinAudio", &M::spinCoinAudio)
      .Field("crowdWinSound", &M::crowdWinSound)
      .Field("casinoBGAudio", &M::casinoBGAudio)
      .Field("spinWheelAudio", &M::spinWheelAudio)
      .Field("tingAudio", &M::tingAudio)
      .Field("coinsCounting", &M::coinsCounting)
      .Operation("PlayButtonTapSound", &M::PlayButtonTapSound);
}
RC_REGISTER_COMPONENT(SoundManager)

}  // namespace roadcrew

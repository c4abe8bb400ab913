#pragma once
// AudioSource: a component that plays clips through the running AudioService, the way a
// game engine's audio source does. AudioListener: the global pause of all sound output.

#include <cstdint>

#include "platform/audio/audio_server.h"
#include "platform/audio/clip.h"
#include "platform/object/objects.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"

namespace rc {

// One source of the mixer, owned by a component. Its server source is made when the
// component wakes and freed when it is destroyed; disabling the component or deactivating
// its object stops what it plays, and enabling it again plays the clip from the start when
// playOnAwake is set. Play and PlayOneShot on a disabled or inactive source do nothing
// (with a warning). With no AudioService running every call is a harmless no-op.
//
// The public fields may be written directly: they reach the mixer in this component's
// LateUpdate of the same frame, and at once through the setters and on Play, PlayOneShot
// and UnPause. A new clip stops the main clip (one-shots go on), as SetClip does.
class AudioSource : public Behaviour {
  RC_COMPONENT(AudioSource, Behaviour)

 public:
  AssetRef<AudioClip> clip;  // "clip": a sound of the sound folder, by name
  float volume = 1.0f;       // "volume": linear gain, 0..1
  float pitch = 1.0f;        // "pitch": playback speed and pitch together, 1 = as recorded
  bool loop = false;         // "loop"
  bool mute = false;         // "mute": plays on silently
  bool playOnAwake = false;  // "playOnAwake": plays each time the component is enabled

  /// Plays `clip` from its beginning (also when it was playing or paused).
  void Play();
  /// Stops the clip and every one-shot; the time returns to 0.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `oneShot` once over whatever else this source plays; volumeScale (0..1)
  /// multiplies `volume` for this sound.
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);

  /// True while the clip or a one-shot plays; false while paused (the global pause keeps
  /// sources playing, only frozen).
  bool isPlaying() const;
  /// Seconds into the clip.
  double time() const;

  void SetClip(const AssetRef<AudioClip>& newClip);
  void SetVolume(float v);
  void SetPitch(float p);
  void SetLoop(bool l);
  void SetMute(bool m);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The current server when it holds this component's source, making the source there
  // when `create` is set and there is none yet (also after the service was replaced).
  AudioServer* Bound(bool create);
  AudioServer* Bound() const;
  // Pushes the fields that changed since the last push.
  void Apply(AudioServer& server);
  bool CanPlay(const char* call) const;

  SourceId source_;
  uint64_t serviceSerial_ = 0;  // the service that made source_
  struct Applied {
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
  } applied_;
};

// The pause of all sound output that the game uses while paused: every source freezes where
// it is and resumes from there. Independent of each source's mute and Pause. With no
// AudioService running, SetPause does nothing and Paused() is false.
class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool Paused();
};

}  // namespace rc

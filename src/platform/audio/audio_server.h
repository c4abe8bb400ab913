#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/clip.h"

namespace rc {

// A handle to one source of the audio server. Generation-counted: a handle to a destroyed
// source reads as dead, and every call with it does nothing.
struct SourceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = never valid

  bool valid() const { return generation != 0; }
  friend bool operator==(SourceId, SourceId) = default;
};

// The mixer: sources that play clips, mixed into interleaved stereo float at the device's
// sample rate. Each source has one main clip (play, stop, pause, loop, playback time) and any
// number of overlapping one-shots; volume, mute and pitch apply to both. A global pause
// freezes every source where it is.
//
// Thread safety: every call locks one mutex for a short, allocation-free moment; Render runs
// on the device's thread (SDL's audio callback) under the same lock and never allocates or
// drops the last reference to a clip, so clips are only ever freed on the caller's thread.
class AudioServer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kDefaultSampleRate = 48000;  // Hz
  // One-shots playing at once across all sources; a new one past this replaces the oldest.
  static constexpr int kMaxOneShots = 64;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 8.0f;

  explicit AudioServer(int sampleRate = kDefaultSampleRate);
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  int sampleRate() const { return sampleRate_; }  // Hz

  SourceId CreateSource();
  // Stops the source's sounds and frees its slot; the handle reads as dead afterwards.
  void DestroySource(SourceId id);
  bool IsAlive(SourceId id) const;

  // Replaces the main clip. A playing main clip stops (one-shots go on).
  void SetClip(SourceId id, ClipPtr clip);
  ClipPtr Clip(SourceId id) const;

  // Starts the main clip from its beginning (also when it was playing or paused).
  void Play(SourceId id);
  // Stops the main clip and every one-shot of the source; the playback time returns to 0.
  void Stop(SourceId id);
  // Holds the main clip and the source's one-shots where they are; UnPause goes on from there.
  void Pause(SourceId id);
  void UnPause(SourceId id);
  // Plays `clip` once, overlapping whatever the source already plays. volumeScale (0..1)
  // multiplies the source's volume for this sound only.
  void PlayOneShot(SourceId id, ClipPtr clip, float volumeScale = 1.0f);

  void SetLoop(SourceId id, bool loop);
  // A muted source goes on playing silently: positions advance and loops wrap as usual.
  void SetMute(SourceId id, bool mute);
  void SetVolume(SourceId id, float volume);  // linear gain, clamped to 0..1
  // Playback speed and pitch together (resampling), clamped to kMinPitch..kMaxPitch;
  // 2 plays an octave up in half the time.
  void SetPitch(SourceId id, float pitch);
  bool Loop(SourceId id) const;
  bool Muted(SourceId id) const;
  float Volume(SourceId id) const;
  float Pitch(SourceId id) const;

  // True while the main clip or any one-shot of the source is playing. A source paused on its
  // own is not playing; under the global pause sources keep their playing state.
  bool IsPlaying(SourceId id) const;
  // Seconds into the main clip (clip time, so pitch does not change the scale).
  double Time(SourceId id) const;
  // Moves the main clip's position, clamped to the clip's length.
  void SetTime(SourceId id, double seconds);

  // Freezes every source where it is and outputs silence; sources started meanwhile wait.
  void SetGlobalPause(bool paused);
  bool GlobalPaused() const;

  // Mixes `frames` frames of interleaved stereo into `out`, overwriting it, and advances
  // every playing sound. With a null `out` it advances without mixing (the silent device).
  void Render(float* out, int frames);

 private:
  struct Voice {
    double position = 0.0;  // frames into the clip
    bool playing = false;
  };
  struct Source {
    uint32_t generation = 0;
    bool alive = false;
    ClipPtr clip;
    Voice main;
    bool paused = false;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;
  };
  struct OneShot {
    uint32_t source = 0;  // index into sources_
    ClipPtr clip;         // kept until the slot is reused, so Render never frees a clip
    Voice voice;
    float volumeScale = 1.0f;
    uint64_t order = 0;  // start order, to find the oldest
  };

  Source* Find(SourceId id);
  const Source* Find(SourceId id) const;
  OneShot& FreeOneShotSlot();
  void StopOneShots(uint32_t sourceIndex);
  void MixVoice(const AudioClip& clip, Voice& voice, const Source& source, float gain, bool loop,
                float* out, int frames) const;

  const int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Source> sources_;
  std::vector<uint32_t> freeSources_;
  std::vector<OneShot> oneShots_;
  uint64_t nextOrder_ = 1;
  bool globalPause_ = false;
};

}  // namespace rc

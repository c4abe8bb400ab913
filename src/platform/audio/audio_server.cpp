/*
 * Mixes the playing sounds of many sources into one stereo float buffer, resampling each clip on
 * the way. The control calls look a handle up with Find and change plain state; Render later reads
 * that state, moves each voice on through MixVoice and clamps the sum. Both sides share the source
 * and one-shot lists under mutex_, which the public calls here take and the private helpers expect
 * to be held already. A source needs SetClip before Play, which does nothing without a clip.
 */
#include "platform/audio/audio_server.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

using Lock = std::lock_guard<std::mutex>;

// Linear interpolation between the frames either side of `position`; past the last frame a
// looping clip continues from its first frame, a one-way clip into silence.
inline float SampleAt(const float* data, int64_t frames, int channels, int64_t frame, double frac,
                      int channel, bool loop) {
  // `frame` must lie in 0..frames-1; MixVoice wraps or ends the voice first to ensure it. With
  // neighbours 0.2 and 0.6 and a fraction of 0.25 the result is 0.2 + 0.25 * 0.4 = 0.3.
  const float a = data[frame * channels + channel];
  int64_t next = frame + 1;
  float b = 0.0f;
  if (next < frames) {
    b = data[next * channels + channel];
  } else if (loop) {
    b = data[channel];
  }
  return a + static_cast<float>(frac) * (b - a);
}

}  // namespace

AudioServer::AudioServer(int sampleRate) : sampleRate_(sampleRate) {
  // With the size check in FreeOneShotSlot this keeps oneShots_ from reallocating while the lock
  // is held.
  oneShots_.reserve(kMaxOneShots);
}

// Index and generation must both match, so a handle kept after its slot was reused finds nothing.
// The pointer is good only while mutex_ is held, since CreateSource may grow sources_ and move its
// elements.
AudioServer::Source* AudioServer::Find(SourceId id) {
  if (!id.valid() || id.index >= sources_.size()) return nullptr;
  Source& s = sources_[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioServer::Source* AudioServer::Find(SourceId id) const {
  return const_cast<AudioServer*>(this)->Find(id);
}

SourceId AudioServer::CreateSource() {
  Lock lock(mutex_);
  uint32_t index;
  if (!freeSources_.empty()) {
    index = freeSources_.back();
    freeSources_.pop_back();
  } else {
    index = static_cast<uint32_t>(sources_.size());
    sources_.emplace_back();
  }
  Source& s = sources_[index];
  // Read before the reset below, which puts it back to 0. A slot's first handle gets generation 1
  // and its next one 2, so the first no longer matches.
  const uint32_t generation = s.generation + 1;
  s = Source{};
  s.generation = generation;
  s.alive = true;
  return SourceId{index, generation};
}

void AudioServer::DestroySource(SourceId id) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s) return;
  // One-shots refer to the slot by index alone, so without this they would play on with the
  // settings of the slot's next source.
  StopOneShots(id.index);
  s->alive = false;
  s->clip.reset();
  s->main = Voice{};
  freeSources_.push_back(id.index);
}

bool AudioServer::IsAlive(SourceId id) const {
  Lock lock(mutex_);
  return Find(id) != nullptr;
}

void AudioServer::SetClip(SourceId id, ClipPtr clip) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s) return;
  s->clip = std::move(clip);
  // The old position means nothing in the new clip, so the voice returns to frame 0, not playing,
  // even when the same clip is set again.
  s->main = Voice{};
}

ClipPtr AudioServer::Clip(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  return s ? s->clip : nullptr;
}

void AudioServer::Play(SourceId id) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s || !s->clip) return;
  s->main.position = 0.0;
  s->main.playing = true;
  s->paused = false;
}

void AudioServer::StopOneShots(uint32_t sourceIndex) {
  for (OneShot& o : oneShots_) {
    if (o.source != sourceIndex || !o.voice.playing) continue;
    o.voice.playing = false;
    o.clip.reset();
  }
}

void AudioServer::Stop(SourceId id) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s) return;
  s->main = Voice{};
  s->paused = false;
  StopOneShots(id.index);
}

void AudioServer::Pause(SourceId id) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) s->paused = true;
}

void AudioServer::UnPause(SourceId id) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) s->paused = false;
}

// Prefers an ended slot, then a new one, and with all 64 playing gives up the one with the lowest
// start order. The caller must overwrite every member of the slot.
AudioServer::OneShot& AudioServer::FreeOneShotSlot() {
  for (OneShot& o : oneShots_) {
    if (!o.voice.playing) return o;
  }
  if (oneShots_.size() < static_cast<size_t>(kMaxOneShots)) return oneShots_.emplace_back();
  return *std::min_element(oneShots_.begin(), oneShots_.end(),
                           [](const OneShot& a, const OneShot& b) { return a.order < b.order; });
}

void AudioServer::PlayOneShot(SourceId id, ClipPtr clip, float volumeScale) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s || !clip) return;
  OneShot& slot = FreeOneShotSlot();
  slot.source = id.index;
  slot.clip = std::move(clip);
  slot.voice = Voice{0.0, true};
  slot.volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
  slot.order = nextOrder_++;
}

void AudioServer::SetLoop(SourceId id, bool loop) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) s->loop = loop;
}

void AudioServer::SetMute(SourceId id, bool mute) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) s->mute = mute;
}

void AudioServer::SetVolume(SourceId id, float volume) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) s->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioServer::SetPitch(SourceId id, float pitch) {
  Lock lock(mutex_);
  if (Source* s = Find(id)) {
    s->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  }
}

bool AudioServer::Loop(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  return s && s->loop;
}

bool AudioServer::Muted(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  return s && s->mute;
}

float AudioServer::Volume(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  return s ? s->volume : 0.0f;
}

float AudioServer::Pitch(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  return s ? s->pitch : 1.0f;
}

bool AudioServer::IsPlaying(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  if (!s || s->paused) return false;
  if (s->main.playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& o) { return o.source == id.index && o.voice.playing; });
}

double AudioServer::Time(SourceId id) const {
  Lock lock(mutex_);
  const Source* s = Find(id);
  if (!s || !s->clip) return 0.0;
  return s->main.position / s->clip->sampleRate();
}

void AudioServer::SetTime(SourceId id, double seconds) {
  Lock lock(mutex_);
  Source* s = Find(id);
  if (!s || !s->clip || std::isnan(seconds)) return;
  // The last frame is the limit: in a clip of 48000 frames at 48000 Hz, 2 s gives 96000 and
  // becomes 47999. The playing flag stays as it is.
  const double last = static_cast<double>(s->clip->frames() - 1);
  s->main.position = std::clamp(seconds * s->clip->sampleRate(), 0.0, last);
}

void AudioServer::SetGlobalPause(bool paused) {
  Lock lock(mutex_);
  globalPause_ = paused;
}

bool AudioServer::GlobalPaused() const {
  Lock lock(mutex_);
  return globalPause_;
}

void AudioServer::MixVoice(const AudioClip& clip, Voice& voice, const Source& source, float gain,
                           bool loop, float* out, int frames) const {
  const int64_t length = clip.frames();
  // Clip frames per output frame: a 44100 Hz clip at pitch 2 on a 48000 Hz mix moves 2 * 44100 /
  // 48000 = 1.8375 frames each time.
  const double step = static_cast<double>(source.pitch) * clip.sampleRate() / sampleRate_;
  const double end = static_cast<double>(length);

  if (!out || gain == 0.0f) {
    // Silent: the same positions as mixing, without touching samples.
    voice.position += step * frames;
    if (voice.position < end) return;
    if (loop) {
      // Keeps the overshoot and copes with blocks longer than the clip: from 990 in a 1000-frame
      // clip, 480 frames at step 1 reach 1470 and wrap to 470.
      voice.position = std::fmod(voice.position, end);
    } else {
      voice = Voice{};
    }
    return;
  }

  const float* data = clip.samples().data();
  const int channels = clip.channels();
  for (int i = 0; i < frames; ++i) {
    if (voice.position >= end) {
      if (!loop) {
        voice = Voice{};
        return;
      }
      voice.position = std::fmod(voice.position, end);
    }
    const auto frame = static_cast<int64_t>(voice.position);
    const double frac = voice.position - static_cast<double>(frame);
    const float left = SampleAt(data, length, channels, frame, frac, 0, loop);
    const float right =
        channels == 2 ? SampleAt(data, length, channels, frame, frac, 1, loop) : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    voice.position += step;
  }
  // Ends the voice in the block where it runs out, so IsPlaying turns false now and not a block
  // later. A loop may leave past the end; the next call wraps it before reading.
  if (!loop && voice.position >= end) voice = Voice{};
}

void AudioServer::Render(float* out, int frames) {
  Lock lock(mutex_);
  // Cleared before the pause check, so a global pause puts out silence and not old buffer
  // contents.
  if (out) std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
  if (globalPause_ || frames <= 0) return;

  for (Source& s : sources_) {
    if (!s.alive || s.paused || !s.main.playing || !s.clip) continue;
    const float gain = s.mute ? 0.0f : s.volume;
    MixVoice(*s.clip, s.main, s, gain, s.loop, out, frames);
  }
  for (OneShot& o : oneShots_) {
    if (!o.voice.playing) continue;
    const Source& s = sources_[o.source];
    if (s.paused) continue;
    // Read from the source for each block, so volume and mute changes reach one-shots already
    // playing. Its loop flag does not apply to them.
    const float gain = s.mute ? 0.0f : s.volume * o.volumeScale;
    MixVoice(*o.clip, o.voice, s, gain, false, out, frames);
  }
  if (!out) return;
  // Many loud sounds at once must not wrap around in the device's conversion.
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * kChannels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace rc

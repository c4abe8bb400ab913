/*
 * Checks raw PCM and wraps it as an immutable shared clip. The constructor checks nothing, so a
 * clip has to come through Make: frames() and lengthSeconds() divide by the channel count and the
 * sample rate, and Make has ruled out zero for both.
 */
#include "platform/audio/clip.h"

#include <cmath>

#include <fmt/format.h>

namespace rc {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioResult<ClipPtr> AudioClip::Make(std::string name, std::vector<float> samples, int channels,
                                     int sampleRate) {
  using R = AudioResult<ClipPtr>;
  if (channels != 1 && channels != 2) {
    return R::Fail(
        fmt::format("{}: {} channels; a clip has 1 (mono) or 2 (stereo)", name, channels));
  }
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    return R::Fail(fmt::format("{}: sample rate {} Hz is outside {}..{} Hz", name, sampleRate,
                               kMinSampleRate, kMaxSampleRate));
  }
  // Stereo samples must pair up: 7 samples in 2 channels fail, 8 make 4 frames. The channel check
  // has to come first, because a count of 0 would divide by zero here.
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    return R::Fail(fmt::format("{}: {} samples do not make whole frames of {} channels (or none)",
                               name, samples.size(), channels));
  }
  return R::Ok(ClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate)));
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace rc

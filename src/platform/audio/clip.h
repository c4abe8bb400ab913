#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/result.h"

namespace rc {

// A sound held in memory: interleaved float PCM in -1..1, mono or stereo, at its own sample
// rate (the mixer resamples). Clips never change once made, so sources and the mixer share
// them through ClipPtr without copying.
class AudioClip {
 public:
  static constexpr int kMinSampleRate = 8000;    // Hz
  static constexpr int kMaxSampleRate = 192000;  // Hz

  // Checks the shape (1 or 2 channels, a sample rate in range, whole frames, at least one
  // frame) and fails with a line naming the clip otherwise.
  static AudioResult<std::shared_ptr<const AudioClip>> Make(std::string name,
                                                            std::vector<float> samples,
                                                            int channels, int sampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }  // Hz
  int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }

  // The largest absolute sample value, 0 for a silent clip.
  float Peak() const;

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rc

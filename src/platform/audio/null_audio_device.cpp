/*
 * Drives the mixer without sound hardware and picks the device to use. Advance turns elapsed time
 * into whole frames and has the server render them into no buffer, so playback still moves on.
 * OpenAudioDevice falls back to this device when SDL output cannot be opened.
 */
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/audio/audio_device.h"

namespace rc {

namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioServer& server) : server_(server) {}

  void Advance(double seconds) override {
    // Written as a negation so that NaN returns too; once added to pendingFrames_ it would stay
    // there.
    if (!(seconds > 0.0)) return;
    // Whole frames only; the remainder carries to the next call so that 1/60 s steps add up
    // to exactly 48,000 frames a second.
    pendingFrames_ += seconds * server_.sampleRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    auto frames = static_cast<long long>(whole);
    while (frames > 0) {
      // A long step is split up: 10,000 frames render as 4096, 4096 and 1808.
      const int chunk = static_cast<int>(std::min<long long>(frames, kChunkFrames));
      server_.Render(nullptr, chunk);
      frames -= chunk;
    }
  }

  std::string Describe() const override { return "silent (headless)"; }

 private:
  static constexpr int kChunkFrames = 4096;
  AudioServer& server_;
  double pendingFrames_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice(AudioServer& server) {
  return std::make_unique<NullAudioDevice>(server);
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioServer& server, bool headless) {
  if (headless) return MakeNullAudioDevice(server);
  auto device = OpenSdlAudioDevice(server);
  if (device) {
    spdlog::info("Audio output: {}", (*device)->Describe());
    return std::move(device.value());
  }
  spdlog::warn("No audio output, playing silently: {}", device.error());
  return MakeNullAudioDevice(server);
}

}  // namespace rc

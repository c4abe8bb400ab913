#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_server.h"
#include "platform/audio/result.h"

namespace rc {

// Where the server's mix goes. The SDL device pulls the mix on SDL's audio thread at the
// wall clock's pace; the null device plays nothing and instead advances the server by the
// frame clock, so headless runs see the same playing states and one-shot ends.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Called once per frame with the unscaled frame time (seconds). Only the null device
  // uses it.
  virtual void Advance(double seconds) = 0;
  virtual std::string Describe() const = 0;
};

// Opens the default output through SDL at the server's sample rate, stereo float. The
// server must outlive the device. SDL_AUDIODRIVER=dummy or disk select SDL's test drivers.
AudioResult<std::unique_ptr<AudioDevice>> OpenSdlAudioDevice(AudioServer& server);

// The silent device for headless runs.
std::unique_ptr<AudioDevice> MakeNullAudioDevice(AudioServer& server);

// The null device when headless; otherwise the SDL device, or the null device with a warning
// in the log when no output can be opened (the game then runs silently rather than failing).
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioServer& server, bool headless);

}  // namespace rc

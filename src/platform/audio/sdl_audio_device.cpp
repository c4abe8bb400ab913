#include <SDL.h>

#include <fmt/format.h>

#include "platform/audio/audio_device.h"

namespace rc {

namespace {

// Frames per callback: about 10 ms at 48 kHz, short enough for button clicks to feel
// immediate and long enough for software mixing on a busy machine.
constexpr Uint16 kBufferFrames = 512;

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID device, std::string driver, int rate)
      : device_(device), driver_(std::move(driver)), rate_(rate) {}

  ~SdlAudioDevice() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Advance(double) override {}

  std::string Describe() const override {
    return fmt::format("SDL driver \"{}\", {} Hz stereo float", driver_, rate_);
  }

 private:
  SDL_AudioDeviceID device_;
  std::string driver_;
  int rate_;
};

void SDLCALL MixCallback(void* userdata, Uint8* stream, int bytes) {
  auto* server = static_cast<AudioServer*>(userdata);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioServer::kChannels);
  server->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioResult<std::unique_ptr<AudioDevice>> OpenSdlAudioDevice(AudioServer& server) {
  using R = AudioResult<std::unique_ptr<AudioDevice>>;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return R::Fail(fmt::format("SDL audio could not start: {}", SDL_GetError()));
  }
  SDL_AudioSpec want{};
  want.freq = server.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = AudioServer::kChannels;
  want.samples = kBufferFrames;
  want.callback = MixCallback;
  want.userdata = &server;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes, so the callback always
  // sees 48 kHz stereo float.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::string error = fmt::format("no audio device could be opened: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return R::Fail(std::move(error));
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  std::unique_ptr<AudioDevice> result =
      std::make_unique<SdlAudioDevice>(device, driver ? driver : "?", server.sampleRate());
  SDL_PauseAudioDevice(device, 0);
  return R::Ok(std::move(result));
}

}  // namespace rc

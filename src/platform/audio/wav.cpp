/*
 * Turns a WAV file into an AudioClip of interleaved floats. LoadWav checks the path, lets SDL
 * decode the file, converts the samples to mono or stereo float without changing the sample rate,
 * and hands them to AudioClip::Make, whose error is passed on with the path in front.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <filesystem>

#include <SDL.h>

#include <fmt/format.h>

namespace rc {

namespace {

// Frees SDL's buffer on whichever return path LoadWav takes; data stays null if loading fails,
// which SDL_FreeWAV accepts.
struct WavBuffer {
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

AudioResult<ClipPtr> LoadWav(const std::string& path) {
  using R = AudioResult<ClipPtr>;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return R::Fail(fmt::format("{}: no such file", path));
  }
  SDL_AudioSpec spec{};
  WavBuffer wav;
  if (!SDL_LoadWAV(path.c_str(), &spec, &wav.data, &wav.bytes)) {
    return R::Fail(fmt::format("{}: not a readable WAV file: {}", path, SDL_GetError()));
  }
  if (wav.bytes == 0 || spec.channels == 0) return R::Fail(fmt::format("{}: has no samples", path));

  const int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels,
                        spec.freq) < 0) {
    return R::Fail(fmt::format("{}: cannot convert its samples: {}", path, SDL_GetError()));
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len * len_mult,
  // and not just the input.
  std::vector<Uint8> work(static_cast<size_t>(wav.bytes) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), wav.data, wav.bytes);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(wav.bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    return R::Fail(fmt::format("{}: cannot convert its samples: {}", path, SDL_GetError()));
  }
  const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
  std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  if (samples.size() < static_cast<size_t>(channels)) {
    return R::Fail(fmt::format("{}: has no samples", path));
  }
  // Drops an incomplete last frame: 7 floats in stereo become 6, so left and right stay paired.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));

  auto stem = std::filesystem::path(path).stem().string();
  auto clip = AudioClip::Make(stem, std::move(samples), channels, spec.freq);
  if (!clip) return R::Fail(fmt::format("{}: {}", path, clip.error()));
  return clip;
}

}  // namespace rc

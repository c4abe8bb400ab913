/*
 * Tests the two kinds of device that pull sound out of an AudioServer. The null device moves
 * playback on by exactly the time passed to Advance, so its tests are deterministic; the SDL
 * device mixes on its own thread at the wall clock's pace, so its test has to wait and poll. The
 * SDL tests pick a driver through environment variables, which must be set before the device is
 * opened and are removed afterwards.
 */
#include "platform/audio/audio_device.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace rc {
namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless frame clock's step

// A clip with one unchanging level, which makes its share of a mix easy to recognise.
ClipPtr Constant(double seconds, float level) {
  const auto frames = static_cast<size_t>(seconds * AudioServer::kDefaultSampleRate);
  return AudioClip::Make("c", std::vector<float>(frames, level), 1, AudioServer::kDefaultSampleRate)
      .value();
}

TEST(NullAudioDeviceTest, AdvancesPlaybackWithTheSimulatedClock) {
  AudioServer server;
  auto device = MakeNullAudioDevice(server);
  SourceId music = server.CreateSource();
  server.SetClip(music, Constant(10.0, 0.5f));
  server.Play(music);
  SourceId effect = server.CreateSource();
  server.PlayOneShot(effect, Constant(0.5, 0.5f));

  // Each step is 800 frames at 48 kHz, so after 29 steps the one-shot has played 23,200 of its
  // 24,000 frames.
  for (int frame = 0; frame < 29; ++frame) device->Advance(kFrame);
  EXPECT_TRUE(server.IsPlaying(effect));
  device->Advance(kFrame);  // 30 frames = 0.5 s: the one-shot has just ended
  EXPECT_FALSE(server.IsPlaying(effect));
  for (int frame = 30; frame < 60; ++frame) device->Advance(kFrame);
  // 60 steps of 1/60 s are exactly 48,000 frames: no drift from rounding.
  EXPECT_DOUBLE_EQ(server.Time(music), 1.0);
}

// The two paused seconds are lost, not caught up on: playback goes from 0.25 to 0.5 s, not to 2.5.
TEST(NullAudioDeviceTest, GlobalPauseStopsTheClockForSources) {
  AudioServer server;
  auto device = MakeNullAudioDevice(server);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(10.0, 0.5f));
  server.Play(s);
  device->Advance(0.25);
  server.SetGlobalPause(true);
  device->Advance(2.0);
  EXPECT_DOUBLE_EQ(server.Time(s), 0.25);
  server.SetGlobalPause(false);
  device->Advance(0.25);
  EXPECT_DOUBLE_EQ(server.Time(s), 0.5);
}

TEST(NullAudioDeviceTest, OpenAudioDeviceHeadlessIsSilent) {
  AudioServer server;
  auto device = OpenAudioDevice(server, /*headless=*/true);
  EXPECT_NE(device->Describe().find("silent"), std::string::npos);
}

// SDL's "disk" driver writes the real device path's output to a file at the wall clock's
// pace; the mix of a constant clip must show up in it.
TEST(SdlAudioDeviceTest, DiskDriverReceivesTheMix) {
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("rc_audio_disk_" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    // The scope ends before the file is read, so the device is closed by then. Declared after the
    // server, it is also destroyed first, while the server it pulls from still exists.
    AudioServer server;
    auto device = OpenSdlAudioDevice(server);
    ASSERT_TRUE(device) << device.error();
    EXPECT_NE((*device)->Describe().find("disk"), std::string::npos);
    SourceId s = server.CreateSource();
    server.SetClip(s, Constant(5.0, 0.25f));
    server.Play(s);
    // Bounds the wait, so a device that never pulls fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.Time(s) < 0.1 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(server.Time(s), 0.1) << "the audio thread never pulled the mix";
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::filesystem::remove(file);
  ASSERT_GE(samples.size(), 2u);
  // Silence pulled before Play may be in the file too, so more than half is enough. 0.25 has an
  // exact float form, which lets the samples be counted by equality.
  const size_t quarters = static_cast<size_t>(std::count(samples.begin(), samples.end(), 0.25f));
  EXPECT_GT(quarters, samples.size() / 2) << "the file should hold the clip's level";
}

TEST(SdlAudioDeviceTest, AnUnknownDriverFailsWithSdlsReasonAndFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioServer server;
  auto device = OpenSdlAudioDevice(server);
  EXPECT_FALSE(device);
  EXPECT_FALSE(device.error().empty());
  // Meets the same bad driver without asking for headless, so the silent device can only come from
  // the fallback.
  auto fallback = OpenAudioDevice(server, /*headless=*/false);
  EXPECT_NE(fallback->Describe().find("silent"), std::string::npos);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace rc

/*
 * Tests the mixer by calling Render directly and comparing the samples it writes. There is no
 * device: playback moves on just when a test mixes, by the number of frames asked for, so
 * positions and end points can be checked to the frame. Clips are short constants, whose levels
 * show which sounds are in a sum, or ramps, whose values show the position. The last test adds a
 * second thread that renders while the first one issues commands.
 */
#include "platform/audio/audio_server.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace rc {
namespace {

// Clips made at this rate advance one clip frame per output frame at pitch 1, which keeps the
// expected positions simple.
constexpr int kRate = 48000;

ClipPtr MakeMono(std::vector<float> samples, int rate = kRate) {
  return AudioClip::Make("test", std::move(samples), 1, rate).value();
}

// A clip of `frames` frames all at `level`.
ClipPtr Constant(int frames, float level, int rate = kRate) {
  return MakeMono(std::vector<float>(static_cast<size_t>(frames), level), rate);
}

// Renders interleaved stereo, so frame f has its left sample at out[2 * f]. The buffer starts at
// 99, far outside full scale, so a sample that Render fails to write stands out. Each call also
// moves playing sources on.
std::vector<float> Mix(AudioServer& server, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  server.Render(out.data(), frames);
  return out;
}

TEST(AudioServerTest, MixesAClipAtItsVolumeSampleForSample) {
  AudioServer server(kRate);
  SourceId mono = server.CreateSource();
  server.SetClip(mono, MakeMono({0.5f, -0.25f, 1.0f, 0.0f}));
  server.SetVolume(mono, 0.5f);
  SourceId stereo = server.CreateSource();
  server.SetClip(stereo, AudioClip::Make("st", {0.1f, 0.2f, 0.3f, 0.4f}, 2, kRate).value());
  server.Play(mono);
  server.Play(stereo);

  // Six frames outlast both clips, so one buffer covers the overlap, the mono clip alone and
  // silence. The mono clip goes to both channels: 0.5 at volume 0.5 gives 0.25 left and right,
  // added to the stereo clip's 0.1 and 0.2.
  const std::vector<float> out = Mix(server, 6);
  const std::vector<float> expected = {0.25f + 0.1f,   0.25f + 0.2f,                 // frame 0
                                       -0.125f + 0.3f, -0.125f + 0.4f,               // frame 1
                                       0.5f,           0.5f,           0.0f, 0.0f,   // mono alone
                                       0.0f,           0.0f,           0.0f, 0.0f};  // both ended
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
  EXPECT_FALSE(server.IsPlaying(mono));
  EXPECT_FALSE(server.IsPlaying(stereo));
}

// Three sources at 0.6 add up to 1.8, which must come out as 1.0.
TEST(AudioServerTest, LoudSumsAreClampedToFullScale) {
  AudioServer server(kRate);
  for (int i = 0; i < 3; ++i) {
    SourceId s = server.CreateSource();
    server.SetClip(s, Constant(4, 0.6f));
    server.Play(s);
  }
  for (float v : Mix(server, 2)) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(AudioServerTest, OneShotsOverlapEachOtherAndTheMainClip) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(100, 0.1f));
  server.SetLoop(s, true);
  server.Play(s);
  ClipPtr blip = Constant(10, 0.2f);
  server.PlayOneShot(s, blip);
  // Puts the first one-shot at frame 5 of 10. In the next buffer it therefore fills frames 0 to 4,
  // and the second one fills 0 to 9.
  Mix(server, 5);
  server.PlayOneShot(s, blip, 0.5f);  // second one starts halfway through the first

  std::vector<float> out = Mix(server, 12);
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.2f + 0.1f);  // main + first + second at half volume
  EXPECT_FLOAT_EQ(out[2 * 5], 0.1f + 0.1f);     // first ended after its 10 frames
  EXPECT_FLOAT_EQ(out[2 * 11], 0.1f);           // both ended; the loop goes on
  EXPECT_TRUE(server.IsPlaying(s));
}

// The source has no main clip, so its playing state rests on the one-shot alone, down to the last
// of its ten frames.
TEST(AudioServerTest, OneShotKeepsTheSourcePlayingUntilItEnds) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.PlayOneShot(s, Constant(10, 0.2f));
  EXPECT_TRUE(server.IsPlaying(s));
  Mix(server, 9);
  EXPECT_TRUE(server.IsPlaying(s));
  Mix(server, 1);
  EXPECT_FALSE(server.IsPlaying(s));
}

// Both sounds are a second long and 480 frames in, so the silence that follows comes from Stop and
// not from clips running out.
TEST(AudioServerTest, StopEndsOneShotsAndRewinds) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(kRate, 0.1f));
  server.Play(s);
  server.PlayOneShot(s, Constant(kRate, 0.2f));
  Mix(server, 480);
  server.Stop(s);
  EXPECT_FALSE(server.IsPlaying(s));
  EXPECT_DOUBLE_EQ(server.Time(s), 0.0);
  for (float v : Mix(server, 4)) EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(AudioServerTest, TooManyOneShotsReplaceTheOldest) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  for (int i = 0; i < AudioServer::kMaxOneShots; ++i) server.PlayOneShot(s, Constant(1000, 0.001f));
  Mix(server, 1);
  server.PlayOneShot(s, Constant(1000, 0.5f));
  std::vector<float> out = Mix(server, 1);
  // One quiet one-shot has made way for the loud one. Had the new one been dropped, the 0.5 would
  // be missing; had it been added on top, the sum would be 0.001 higher, well beyond the
  // tolerance.
  EXPECT_NEAR(out[0], 0.5f + 0.001f * (AudioServer::kMaxOneShots - 1), 1e-5);
}

TEST(AudioServerTest, LoopWrapsToTheStart) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, MakeMono({0.1f, 0.2f, 0.3f}));
  server.SetLoop(s, true);
  server.Play(s);
  std::vector<float> out = Mix(server, 7);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
  EXPECT_TRUE(server.IsPlaying(s));
  // Seven frames through a three-frame clip are two full passes and one frame more, so the
  // reported time is one frame, not seven.
  EXPECT_NEAR(server.Time(s), 1.0 / kRate, 1e-12);
}

TEST(AudioServerTest, MuteKeepsPlayingSilentlyAndKeepsThePosition) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  std::vector<float> ramp(1000);
  // Sample i holds i / 1000, so a mixed value tells the position: after 100 audible and 200 muted
  // frames the next sample is 0.3.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  server.SetClip(s, MakeMono(ramp));
  server.Play(s);
  Mix(server, 100);
  server.SetMute(s, true);
  for (float v : Mix(server, 200)) EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_TRUE(server.IsPlaying(s));
  EXPECT_NEAR(server.Time(s), 300.0 / kRate, 1e-12);
  server.SetMute(s, false);
  EXPECT_FLOAT_EQ(Mix(server, 1)[0], 0.3f);  // goes on where it would have been
}

// Being muted from the start must not hold the one-shot back, or the source would count as playing
// forever.
TEST(AudioServerTest, MutedOneShotStillEndsOnTime) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetMute(s, true);
  server.PlayOneShot(s, Constant(100, 0.5f));
  Mix(server, 99);
  EXPECT_TRUE(server.IsPlaying(s));
  Mix(server, 1);
  EXPECT_FALSE(server.IsPlaying(s));
}

// How many frames of output a clip of `frames` frames lasts at `pitch`.
int FramesUntilEnd(float pitch, int clipFrames, int clipRate) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(clipFrames, 0.5f, clipRate));
  server.SetPitch(s, pitch);
  server.Play(s);
  int frames = 0;
  // Mixes one frame at a time to get an exact count. The limit of ten seconds' worth of frames
  // turns a clip that never ends into a wrong result instead of a hang.
  while (server.IsPlaying(s) && frames < 10 * kRate) {
    Mix(server, 1);
    ++frames;
  }
  return frames;
}

// The expected length is clip frames * output rate / clip rate / pitch. In the last case the
// half-rate clip doubles 4,800 to 9,600 and pitch 2 halves it again.
TEST(AudioServerTest, PitchAndSampleRateChangeTheDuration) {
  struct Case {
    float pitch;
    int clipRate;
    int expectedFrames;
  } cases[] = {
      {1.0f, kRate, 4800},      // 0.1 s
      {2.0f, kRate, 2400},      // an octave up, half as long
      {0.5f, kRate, 9600},      // an octave down, twice as long
      {1.0f, kRate / 2, 9600},  // a 24 kHz clip of 4,800 frames lasts 0.2 s
      {2.0f, kRate / 2, 4800},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FramesUntilEnd(c.pitch, 4800, c.clipRate), c.expectedFrames)
        << "pitch " << c.pitch << " clip rate " << c.clipRate;
  }
}

// At pitch 0.5 each output frame moves half a clip sample, so every second frame is the mean of
// its neighbours: 0.5 between 0 and 1, and -0.5 between 0 and -1.
TEST(AudioServerTest, PitchResamplesBetweenSamples) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, MakeMono({0.0f, 1.0f, 0.0f, -1.0f}));
  server.SetPitch(s, 0.5f);
  server.Play(s);
  std::vector<float> out = Mix(server, 6);
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
}

TEST(AudioServerTest, GlobalPauseFreezesEverySourceAndResumesWhereItWas) {
  AudioServer server(kRate);
  SourceId music = server.CreateSource();
  server.SetClip(music, Constant(kRate, 0.25f));
  server.Play(music);
  SourceId effects = server.CreateSource();
  server.PlayOneShot(effects, Constant(200, 0.25f));
  Mix(server, 100);

  server.SetGlobalPause(true);
  for (float v : Mix(server, 1000)) EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_NEAR(server.Time(music), 100.0 / kRate, 1e-12);
  // Unlike Pause on a single source, the global pause leaves IsPlaying true; the sources are
  // merely held.
  EXPECT_TRUE(server.IsPlaying(music));
  EXPECT_TRUE(server.IsPlaying(effects));
  server.PlayOneShot(effects, Constant(50, 0.25f));  // started while paused: waits

  server.SetGlobalPause(false);
  std::vector<float> out = Mix(server, 100);
  EXPECT_FLOAT_EQ(out[0], 0.75f);      // music + the first one-shot + the waiting one
  EXPECT_FLOAT_EQ(out[2 * 60], 0.5f);  // the 50-frame one ended
  Mix(server, 1);
  EXPECT_FALSE(server.IsPlaying(effects));  // the 200-frame one ended after 100 + 100
}

// Pause makes IsPlaying false but keeps the position. The 500 frames mixed meanwhile don't count,
// so 100 + 100 frames have played at the end.
TEST(AudioServerTest, SourcePauseHoldsPositionUntilUnPause) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(kRate, 0.25f));
  server.Play(s);
  Mix(server, 100);
  server.Pause(s);
  EXPECT_FALSE(server.IsPlaying(s));
  Mix(server, 500);
  EXPECT_NEAR(server.Time(s), 100.0 / kRate, 1e-12);
  server.UnPause(s);
  EXPECT_TRUE(server.IsPlaying(s));
  Mix(server, 100);
  EXPECT_NEAR(server.Time(s), 200.0 / kRate, 1e-12);
}

TEST(AudioServerTest, PlayRestartsAndSetClipStopsTheMainClip) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetClip(s, Constant(kRate, 0.25f));
  server.Play(s);
  Mix(server, 300);
  // Play on a source that is already playing starts the clip again from the beginning.
  server.Play(s);
  EXPECT_DOUBLE_EQ(server.Time(s), 0.0);
  // A new clip stays silent until Play is called, and the 0.5 then shows that it has replaced the
  // old one.
  server.SetClip(s, Constant(kRate, 0.5f));
  EXPECT_FALSE(server.IsPlaying(s));
  server.Play(s);
  EXPECT_FLOAT_EQ(Mix(server, 1)[0], 0.5f);
}

TEST(AudioServerTest, DestroyedHandlesAreDeadEvenWhenTheSlotIsReused) {
  AudioServer server(kRate);
  SourceId old = server.CreateSource();
  server.SetClip(old, Constant(kRate, 0.25f));
  server.Play(old);
  server.DestroySource(old);
  SourceId reused = server.CreateSource();
  // Both handles have the same index, so the server has to tell them apart by something more than
  // the slot. Otherwise a handle kept too long would control whichever source moved in.
  EXPECT_EQ(reused.index, old.index);
  EXPECT_FALSE(server.IsAlive(old));
  EXPECT_TRUE(server.IsAlive(reused));
  server.Play(old);  // does nothing, and above all does not play the new source
  EXPECT_FALSE(server.IsPlaying(reused));
  EXPECT_EQ(server.Clip(reused), nullptr);
  EXPECT_FALSE(server.IsAlive(SourceId{}));
}

TEST(AudioServerTest, VolumeAndPitchAreClampedToSafeRanges) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  server.SetVolume(s, 3.0f);
  EXPECT_FLOAT_EQ(server.Volume(s), 1.0f);
  server.SetVolume(s, -1.0f);
  EXPECT_FLOAT_EQ(server.Volume(s), 0.0f);
  // A pitch of zero would never move the clip forward, so a playing source would never end; the
  // lower limit rules that out.
  server.SetPitch(s, 0.0f);
  EXPECT_FLOAT_EQ(server.Pitch(s), AudioServer::kMinPitch);
  server.SetPitch(s, 100.0f);
  EXPECT_FLOAT_EQ(server.Pitch(s), AudioServer::kMaxPitch);
}

TEST(AudioServerTest, SetTimeSeeksWithinTheClip) {
  AudioServer server(kRate);
  SourceId s = server.CreateSource();
  std::vector<float> ramp(kRate);
  // The ramp spans one second, so a sample's value is its time in seconds and a seek to 0.5 must
  // mix 0.5.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / kRate;
  server.SetClip(s, MakeMono(ramp));
  server.Play(s);
  server.SetTime(s, 0.5);
  EXPECT_FLOAT_EQ(Mix(server, 1)[0], 0.5f);
  // A time beyond the end is brought back inside the one-second clip.
  server.SetTime(s, 5.0);
  EXPECT_LT(server.Time(s), 1.0);
}

// The device thread mixes while the game thread plays, replaces and drops clips and
// sources; run under the sanitizers this catches races and use-after-free of clips.
TEST(AudioServerTest, CommandsWhileAnotherThreadMixesAreSafe) {
  AudioServer server(kRate);
  std::atomic<bool> done{false};
  // Counts the renders so the main thread can wait for at least ten, and the test can't finish
  // without the two threads having had a chance to overlap.
  std::atomic<long> mixed{0};
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    while (!done) {
      server.Render(out.data(), 256);
      ++mixed;
      // A real device asks every few milliseconds; a loop with no pause would hold the lock
      // nearly all the time and starve the game thread.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  std::vector<SourceId> sources;
  for (int i = 0; i < 2000; ++i) {
    SourceId s = server.CreateSource();
    // The clips are 64 to 113 frames long, shorter than the device's 256-frame block, so they end
    // or wrap inside a single render.
    server.SetClip(s, Constant(64 + i % 50, 0.1f));  // the only owner is the server
    server.SetLoop(s, i % 3 == 0);
    server.Play(s);
    server.PlayOneShot(s, Constant(32, 0.1f));
    server.SetPitch(s, 0.5f + static_cast<float>(i % 4));
    sources.push_back(s);
    // Once more than 20 sources exist the oldest is destroyed, often while still playing, so slots
    // are freed and taken again as the other thread mixes.
    if (sources.size() > 20) {
      server.DestroySource(sources.front());
      sources.erase(sources.begin());
    }
  }
  while (mixed < 10) std::this_thread::yield();
  // The remaining sources go while the device thread is still running. It is joined before the
  // last Mix, which must be silent because no source is left.
  for (SourceId s : sources) server.DestroySource(s);
  done = true;
  device.join();
  for (float v : Mix(server, 4)) EXPECT_FLOAT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace rc

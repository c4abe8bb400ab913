// AudioSource components in content files, played headless through the AudioService over
// the game's own sound folder, with the silent device advanced by the frames.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "platform/scene/template.h"
#include "support/engine_fixture.h"

namespace rc {
namespace {

// The path is relative, so the tests must run from the directory that holds content/audio.
constexpr const char* kSoundFolder = "content/audio";

// A radio object with one AudioSource whose fields are `fields` (JSON members).
std::string Radio(const std::string& fields) {
  return R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", )" + fields +
         "}]}]}";
}

// The fixture owns the service, while the engine gets a bare pointer to it. That makes the order
// of starting and stopping matter in both SetUp and TearDown.
class AudioSourceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The engine has to exist first: StartService opens the service on its clock and then
    // registers with it.
    EngineTest::SetUp();
    StartService();
  }

  void TearDown() override {
    // The engine goes first, so components free their sources while the service runs.
    EngineTest::TearDown();
    audio_.reset();
  }

  void StartService() {
    auto service = AudioService::Open(engine().Clock(), kSoundFolder, /*headless=*/true);
    // A failed assertion leaves just this function. When it happens under SetUp, gtest skips the
    // test body, so no test runs with a null audio_.
    ASSERT_TRUE(service) << service.error();
    audio_ = std::move(service.value());
    engine().AddService(audio_.get());
  }

  void StopService() { audio_.reset(); }  // frames go on without it

  // Writes the "radio" content anew on each call, so a second Spawn in one test replaces the file
  // but not the object already in the world. Awake has run by the time this returns: a playOnAwake
  // source is playing before any frame. Returns null when the content does not load, so callers
  // assert on the result.
  AudioSource* Spawn(const std::string& fields) {
    WriteContent("radio", Radio(fields));
    GameObject* radio = Instantiate("radio");
    if (!radio) return nullptr;
    return radio->GetComponent<AudioSource>();
  }

  // The name must be one the library has, because the clip is used without a null check.
  double ClipSeconds(const std::string& name) { return audio_->Clips().Get(name)->lengthSeconds(); }

  // Mixes `frames` output frames straight from the server (which also advances it) and
  // returns the loudest sample.
  float MixPeak(int frames = 1024) {
    std::vector<float> out(static_cast<size_t>(frames) * AudioServer::kChannels);
    audio_->Server().Render(out.data(), frames);
    float peak = 0.0f;
    // Negative swings count as well, so a peak of exactly 0 means that every sample was silent.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }

  std::unique_ptr<AudioService> audio_;
};

TEST_F(AudioSourceTest, ContentSourcePlaysOnAwakeAndStopsAtTheClipsEnd) {
  AudioSource* source = Spawn(R"("clip": "coin", "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip.Name(), "coin");
  const double length = ClipSeconds("coin");
  EXPECT_TRUE(source->isPlaying());

  // The cast rounds down and one more frame is taken off, so the count ends before the clip does.
  // A clip 30.4 frames long gives 29.
  const int framesInside = static_cast<int>(length / kFrame) - 1;
  Frames(framesInside);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), framesInside * kFrame, 1e-3);

  // Two more frames are sure to pass the end: 29 + 2 = 31, beyond 30.4. A finished source reports
  // time 0, not the clip's length.
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, ContentFieldsApplyAtAwake) {
  AudioSource* source =
      Spawn(R"("clip": "coin", "playOnAwake": true, "loop": true, "pitch": 2, "volume": 0.5)");
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  const double length = ClipSeconds("coin");
  // Twice the speed: the clip's length is over in half the time, and the loop goes on.
  RunFor(length * 0.75);
  EXPECT_TRUE(source->isPlaying());
  // At pitch 2, 0.75 of the length in real time is 1.5 lengths of clip time, which wraps to half
  // the clip. The tolerance of two frames of clip time is one frame of real time at this pitch.
  EXPECT_NEAR(source->time(), std::fmod(2 * 0.75 * length, length), 2 * kFrame);
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeNothingPlaysUntilPlay) {
  AudioSource* source = Spawn(R"("clip": "coin")");
  ASSERT_NE(source, nullptr);
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(3);
  // Time counts from Play; the three frames before it leave no trace.
  EXPECT_NEAR(source->time(), 3 * kFrame, 1e-3);
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingSilently) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "mute": true,
                                 "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  Frames(10);
  EXPECT_TRUE(source->isPlaying());
  // Time is checked before MixPeak, since mixing moves the server on by itself and would shift the
  // position.
  EXPECT_NEAR(source->time(), 10 * kFrame, 1e-3);
  EXPECT_EQ(MixPeak(), 0.0f);

  // Written directly, as game code may: the frame's LateUpdate hands it to the mixer.
  source->mute = false;
  Frames(1);
  EXPECT_GT(MixPeak(), 0.05f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, FieldsWrittenDirectlyReachTheMixerWithinTheFrame) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  source->pitch = 2.0f;
  source->volume = 0.0f;
  Frames(6);
  // Six frames at double pitch make 12 frames of clip time. Had the new pitch missed the first
  // frame, the sum would be 1 + 10 = 11. The fmod covers a loop shorter than that.
  EXPECT_NEAR(source->time(), std::fmod(12 * kFrame, ClipSeconds("engine_idle")), 1e-3);
  EXPECT_EQ(MixPeak(), 0.0f);

  // A new clip written into the field stops the old one, like SetClip.
  std::string error;
  source->clip = LoadClip("coin", error);
  ASSERT_TRUE(source->clip) << error;
  Frames(1);
  // The swap takes effect during the frame and does not start the new clip, although playOnAwake
  // is set. That takes an explicit Play.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectOrDisablingTheComponentStopsIt) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  GameObject& radio = source->gameObject();
  Frames(5);

  radio.SetActive(false);
  // The stop is immediate; no frame has run since SetActive.
  EXPECT_FALSE(source->isPlaying());
  Frames(5);
  EXPECT_EQ(MixPeak(), 0.0f);
  source->Play();  // an inactive source refuses to play
  EXPECT_FALSE(source->isPlaying());

  // playOnAwake starts it again, from the beginning, each time it is enabled.
  radio.SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.0, 1e-9);

  // The same stop and restart, now through the component's own switch while the object stays
  // active.
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsSounds) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  std::string error;
  // A one-shot sounds on top of the loop, so destroying the object has to silence both.
  source->PlayOneShot(LoadClip("level_complete", error));
  EXPECT_GT(MixPeak(), 0.05f);
  Destroy(&source->gameObject());
  Frames(1);
  EXPECT_EQ(MixPeak(), 0.0f);
}

TEST_F(AudioSourceTest, GlobalPauseFreezesTimeAndResumesWhereItWas) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  Frames(6);
  const double before = source->time();

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::Paused());
  Frames(30);
  // Compared as equal, not merely near: 30 paused frames must not move the position at all.
  EXPECT_DOUBLE_EQ(source->time(), before);
  EXPECT_TRUE(source->isPlaying());  // frozen, not stopped
  EXPECT_EQ(MixPeak(), 0.0f);

  AudioListener::SetPause(false);
  Frames(6);
  EXPECT_NEAR(source->time(), before + 6 * kFrame, 1e-3);
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceAndUnPauseGoesOnFromThere) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  Frames(6);
  source->Pause();
  // Unlike the global pause, which leaves isPlaying true, a source's own Pause makes it false
  // while the position is kept.
  EXPECT_FALSE(source->isPlaying());
  const double held = source->time();
  Frames(6);
  EXPECT_DOUBLE_EQ(source->time(), held);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(6);
  EXPECT_NEAR(source->time(), held + 6 * kFrame, 1e-3);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Stop gives up the position, where Pause held it.
  EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndByThemselves) {
  // The source has no clip of its own. PlayOneShot brings its clip along, and isPlaying counts
  // one-shots too.
  AudioSource* source = Spawn(R"("volume": 1)");
  ASSERT_NE(source, nullptr);
  std::string error;
  AssetRef<AudioClip> click = LoadClip("button_click", error);
  ASSERT_TRUE(click) << error;
  source->PlayOneShot(click);
  source->PlayOneShot(click, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  // Both clicks began at the same moment, so one clip length ends them both; two frames are added
  // as margin.
  RunFor(click->lengthSeconds() + 2 * kFrame);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(AssetRef<AudioClip>());  // no clip: ignored
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, UnknownClipNameFailsTheLoadWithFileObjectAndField) {
  WriteContent("radio", Radio(R"("clip": "no_such_sound")"));
  std::string error;
  EXPECT_FALSE(LoadTemplate("radio", error));
  EXPECT_NE(error.find("radio.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Radio"), std::string::npos) << error;
  EXPECT_NE(error.find("clip"), std::string::npos) << error;
  EXPECT_NE(error.find("\"no_such_sound\""), std::string::npos) << error;
  EXPECT_NE(error.find(kSoundFolder), std::string::npos) << error;
  // The load fails before anything is created, so no half-built object may remain in the world.
  EXPECT_EQ(Instantiate("radio"), nullptr);
  EXPECT_EQ(world().ObjectCount(), 0);
}

TEST_F(AudioSourceTest, ASourceOutlivingItsServiceMovesToTheNextOne) {
  AudioSource* source = Spawn(R"("clip": "engine_idle", "loop": true, "playOnAwake": true)");
  ASSERT_NE(source, nullptr);
  StopService();
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // no service: nothing happens

  StartService();
  // A fresh server hands out the same first handle; the old one must not reach it.
  AudioSource* other = Spawn(R"("clip": "coin")");
  ASSERT_NE(other, nullptr);
  // The new service does not revive the old source, even with playOnAwake set. It plays again
  // after an explicit Play, and that must not start the other source.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(other->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(other->isPlaying());
}

TEST(AudioServiceOpenTest, OpensTheSdlOutputInAWindowAndFailsOnAMissingFolder) {
  FrameClock clock;
  // SDL's dummy driver lets the windowed path open without sound hardware. It must be set before
  // Open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto windowed = AudioService::Open(clock, kSoundFolder, /*headless=*/false);
  ASSERT_TRUE(windowed) << windowed.error();
  EXPECT_NE((*windowed)->Device().Describe().find("SDL"), std::string::npos);
  // An open service makes itself the current one, and destroying it clears that again.
  EXPECT_EQ(AudioService::Current(), windowed->get());
  windowed->reset();
  EXPECT_EQ(AudioService::Current(), nullptr);

  auto missing = AudioService::Open(clock, "content/no_such_folder", /*headless=*/true);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("content/no_such_folder"), std::string::npos) << missing.error();
}

// With no service at all (a game component's plain unit test) every call is harmless.
class AudioSourceWithoutServiceTest : public test::EngineTest {};

TEST_F(AudioSourceWithoutServiceTest, EveryCallIsANoOp) {
  ASSERT_EQ(AudioService::Current(), nullptr);
  GameObject* radio = world().CreateGameObject("Radio");
  auto* source = radio->AddComponent<AudioSource>();
  // Set before the component is toggled, so that enabling it also tries the automatic start with
  // no service present.
  source->playOnAwake = true;
  source->SetEnabled(false);
  source->SetEnabled(true);
  source->Play();
  source->PlayOneShot(AssetRef<AudioClip>());
  source->SetVolume(0.3f);
  source->SetPitch(1.5f);
  source->SetLoop(true);
  source->SetMute(true);
  source->Pause();
  source->UnPause();
  source->Stop();
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
  // The setters still store their values in the component, even when there is no mixer to receive
  // them.
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  AudioListener::SetPause(true);
  // The pause needs a service to hold it, so the request is dropped.
  EXPECT_FALSE(AudioListener::Paused());

  WriteContent("radio", Radio(R"("clip": "coin")"));
  std::string error;
  // A clip name cannot be resolved without a service. The load reports this instead of giving a
  // source without its clip.
  EXPECT_FALSE(LoadTemplate("radio", error));
  EXPECT_NE(error.find("no audio service"), std::string::npos) << error;
}

}  // namespace
}  // namespace rc

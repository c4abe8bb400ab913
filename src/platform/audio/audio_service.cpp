#include "platform/audio/audio_service.h"

#include <atomic>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace rc {

AudioService* AudioService::current_ = nullptr;

namespace {

std::atomic<uint64_t> nextSerial{1};

// Content files name clips; the loader reaches whichever service runs when a file is read,
// so it stays correct after that service is gone and another one starts. It is registered
// at start-up, so a file read with no service running fails with that reason rather than
// with "no loader".
std::shared_ptr<const AudioClip> LoadClipAsset(const std::string& name, std::string& error) {
  AudioService* service = AudioService::Current();
  if (!service) {
    error = fmt::format("no audio service is running to load the sound \"{}\"", name);
    return nullptr;
  }
  return service->LoadClip(name, error);
}

[[maybe_unused]] const bool loaderRegistered =
    (Assets::RegisterLoader<AudioClip>(LoadClipAsset), true);

}  // namespace

AudioResult<std::unique_ptr<AudioService>> AudioService::Open(
    const FrameClock& clock, const std::filesystem::path& soundFolder, bool headless) {
  using R = AudioResult<std::unique_ptr<AudioService>>;
  auto clips = ClipLibrary::OpenFolder(soundFolder.string());
  if (!clips) return R::Fail(clips.error());
  return R::Ok(std::make_unique<AudioService>(clock, std::move(clips.value()), soundFolder.string(),
                                              headless));
}

AudioService::AudioService(const FrameClock& clock, ClipLibrary clips, std::string folderName,
                           bool headless)
    : clock_(clock),
      clips_(std::move(clips)),
      folderName_(std::move(folderName)),
      device_(OpenAudioDevice(server_, headless)),
      advancedTo_(clock.UnscaledTime()),
      serial_(nextSerial++) {
  clips_.PrepareInBackground();
  if (current_) spdlog::warn("A second audio service starts; the first one is no longer used");
  current_ = this;
}

AudioService::~AudioService() {
  // An engine that outlives the service must not call it again.
  if (Engine* engine = Engine::Current()) engine->RemoveService(this);
  if (current_ == this) current_ = nullptr;
}

ClipPtr AudioService::LoadClip(const std::string& name, std::string& error) {
  if (!clips_.Has(name)) {
    error = fmt::format("no sound named \"{}\" in {}", name, folderName_);
    return nullptr;
  }
  auto clip = clips_.Load(name);
  if (!clip) {
    error = clip.error();
    return nullptr;
  }
  return clip.value();
}

void AudioService::Render() {
  // Measured on the double-precision clock: the per-frame float delta would drift from the
  // frame count over a long headless run.
  const double now = clock_.UnscaledTime();
  device_->Advance(now - advancedTo_);
  advancedTo_ = now;
}

AssetRef<AudioClip> LoadClip(const std::string& name, std::string& error) {
  return Assets::Get<AudioClip>(name, error);
}

}  // namespace rc

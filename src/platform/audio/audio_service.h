#pragma once
// AudioService: the sound of a running game. It owns the mixer, the output device and the
// clip library of the content's sound folder; it advances the silent device by the frame's
// unscaled time (so headless runs see sounds start and end on the simulated clock); and it
// loads AudioClip assets by name, so a content field "clip": "coin" names
// <sound folder>/coin.json or coin.wav. Components reach it through Current(). The
// program adds it to the engine (Engine::AddService); it takes itself out when destroyed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/result.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace rc {

class AudioService final : public EngineService {
 public:
  /// Opens `soundFolder` (every recipe in it is checked now), starts making its clips on
  /// worker threads so start-up does not wait for them, and opens the output: the silent
  /// device when `headless`, SDL otherwise (silent, with a warning in the log, when no
  /// output can be opened). Fails with the folder's problem when it cannot be read or holds
  /// a broken recipe.
  static AudioResult<std::unique_ptr<AudioService>> Open(const FrameClock& clock,
                                                         const std::filesystem::path& soundFolder,
                                                         bool headless);

  /// The same over a library already opened; `folderName` is shown in errors.
  AudioService(const FrameClock& clock, ClipLibrary clips, std::string folderName, bool headless);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  /// The service of the running program; null when none runs (plain unit tests).
  static AudioService* Current() { return current_; }

  AudioServer& Server() { return server_; }
  const AudioServer& Server() const { return server_; }
  ClipLibrary& Clips() { return clips_; }
  const AudioDevice& Device() const { return *device_; }
  const std::string& FolderName() const { return folderName_; }
  /// Different for every service a process creates, so a component can tell that the
  /// service its source lives in has been replaced (source handles of two servers look
  /// alike).
  uint64_t Serial() const { return serial_; }

  /// The clip named `name` in the sound folder, or null with `error` set.
  ClipPtr LoadClip(const std::string& name, std::string& error);

  /// After LateUpdate: the silent device plays the frame's unscaled time.
  void Render() override;

 private:
  const FrameClock& clock_;
  ClipLibrary clips_;
  std::string folderName_;
  AudioServer server_;
  std::unique_ptr<AudioDevice> device_;  // after server_: it feeds from it
  double advancedTo_;                    // unscaled seconds the device has played up to
  uint64_t serial_;
  static AudioService* current_;
};

/// Loads a clip for code the way a content field does (through the asset cache); the
/// result reads as empty with `error` set when no service runs or the name is unknown.
AssetRef<AudioClip> LoadClip(const std::string& name, std::string& error);

}  // namespace rc

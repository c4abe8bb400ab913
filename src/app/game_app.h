#pragma once
// GameApp: one run of the game. It sets up the folders, the log, the store,
// the device and the engine with its services, loads the boot scene and runs
// frames — on the wall clock with a window, or on a simulated clock (1/60 s a
// frame) headless and offscreen — until the player quits or a --seconds/--frames
// limit is reached. Offscreen it draws only the frames it takes pictures of. At
// exit it checkpoints the store and writes the report.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_services.h"
#include "app/log_capture.h"
#include "app/options.h"
#include "app/picture_frames.h"
#include "platform/device/device.h"
#include "platform/device/folders.h"
#include "platform/engine/engine.h"
#include "platform/render/window.h"
#include "platform/scenario/service.h"
#include "platform/store/store.h"

namespace roadcrew {

class GameApp {
 public:
  /// The exit code of a run that ended with changes the store could not write.
  static constexpr int kUnsavedExitCode = 3;

  explicit GameApp(LaunchOptions options);
  ~GameApp();

  /// Runs the game; returns the process exit code.
  int Run();

 private:
  bool SetUp();
  bool OpenStoreThenLog();
  std::string ResolveLevel(const std::filesystem::path& contentRoot);
  bool StartServices(const std::filesystem::path& contentRoot);
  bool OpenWindow();
  bool StartPlaythrough();
  bool SimulatedClock() const { return options_.headless || options_.offscreen; }
  void AfterFrame();
  /// Says once how long the program took from launch to showing its first frame.
  void LogFirstFrameShown();
  bool TakeScreenshot(const std::filesystem::path& file);
  std::string RefuseHeadlessPictures() const;
  std::string AskForPicture(const std::string& fileName, bool sceneOnly);
  void TakeScriptPictures();
  void HandleWindowKeys();
  void RunFrames();
  bool ShouldStop() const { return StopsAfter(frames_); }
  bool StopsAfter(int64_t frames) const;
  bool ScreenshotDue() const;
  bool FrameKept() const;
  void Pace();
  void ShutDown();
  void ReportUnsaved();
  nlohmann::json BuildReport() const;
  int Fail(const std::string& line);

  LaunchOptions options_;
  std::optional<int> level_;  // the level --level names, once found in the list
  LogCapture log_;
  rc::Folders folders_;
  std::unique_ptr<rc::Store> store_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<rc::Window> window_;
  std::unique_ptr<GameServices> services_;
  std::unique_ptr<rc::ScenarioService> playthrough_;
  std::unique_ptr<PictureFrames> pictureFrames_;  // runs that draw
  nlohmann::json playthroughResult_;
  double nextScreenshotAt_ = 0.0;
  int screenshotIndex_ = 0;
  std::vector<std::string> pendingPictures_;  // file names asked for by the script this frame
  bool sceneOnlyPicture_ = false;             // this frame's picture is of the world alone
  int exitCode_ = 0;
  std::string outcome_ = "running";
  int64_t frames_ = 0;
  nlohmann::json events_ = nlohmann::json::array();
  std::chrono::steady_clock::time_point wallStart_;
  const std::chrono::steady_clock::time_point launchedAt_ = std::chrono::steady_clock::now();
  bool firstFrameLogged_ = false;
};

}  // namespace roadcrew

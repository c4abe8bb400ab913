#pragma once
// The gameplay scene with the real interface (content/gameplay/hud.json) over
// a content folder laid out like the game's: every real content folder is
// linked in, and scenes/Gameplay.json is either the real one or the test one
// of tests/hud/content (a stand-in world with a five-level list of one small
// level and a test car). The run has the services the program has — input,
// physics, audio, a headless render server, the interface, analytics — a
// store in memory, a simulated clock of 1/60 s a frame, and a URL opener that
// writes the addresses it is given to a file. Offscreen, the frame is drawn
// by OpenGL into a 1280x720 window with no display, for screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/audio_service.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"
#include "platform/render/render_server.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"
#include "platform/store/store.h"
#include "platform/ui/ui_service.h"

namespace roadcrew::test {

/// Where the keys come from: injected between frames (scripts, the autopilot), or SDL's own
/// event queue as a window gets them (SDL's dummy video driver, no window).
enum class KeySource { Injected, SdlQueue };

class HudTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  enum class SceneFile { Test, Real };
  /// Headless (nothing drawn) or real OpenGL into an offscreen window.
  enum class Drawing { Headless, Offscreen };

  void SetUp() override;
  void TearDown() override;

  /// Builds the content folder and starts the services; SetUp does it with
  /// the test scene. Call again (after StopGame) for the real scene.
  void StartGame(SceneFile scene, Drawing drawing = Drawing::Headless,
                 KeySource keys = KeySource::Injected);
  void StopGame();

  /// Loads "Gameplay" now, as a scene load would, with the store as it is.
  void LoadGameplay();
  void Frames(int n);
  /// Runs whole frames for `seconds` of simulated time.
  void RunFor(double seconds);
  /// Runs frames until `scene` has been loaded again (at most `seconds`).
  bool RunUntilSceneLoaded(double seconds = 5.0);
  /// Presses `key` for one frame and lets it go the next.
  void Tap(rc::Key key);
  /// Clicks the widget at `path` ("HUD/MainMenu/PlayButton") and runs the frame.
  void Click(const std::string& path);

  bool Shown(const std::string& path) const;
  std::string TextOf(const std::string& path) const;
  int Pref(const char* key) const { return store_->GetInt(key); }
  void SetPref(const char* key, int value) { store_->SetInt(key, value); }

  /// "service name param=value ..." for every analytics event logged so far.
  std::vector<std::string> AnalyticsEvents() const;
  /// The addresses the URL opener was asked to open.
  /// The addresses the game handed to the URL opener so far. The opener runs as its own
  /// process, so this waits (up to five wall-clock seconds) until at least `atLeast` arrived.
  std::vector<std::string> OpenedUrls(std::size_t atLeast = 0) const;
  int SceneLoads() const;

  rc::World& world() { return engine_->GetWorld(); }
  rc::Engine& engine() { return *engine_; }
  rc::UiService& ui() { return *ui_; }
  rc::Store& store() { return *store_; }

  std::filesystem::path root_;
  std::unique_ptr<rc::Store> store_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<rc::InputService> input_;
  std::unique_ptr<rc::PhysicsService> physics_;
  std::unique_ptr<rc::AudioService> audio_;
  std::unique_ptr<rc::RenderServer> render_;
  std::unique_ptr<rc::Window> window_;
  std::unique_ptr<rc::RenderService> renderService_;
  std::unique_ptr<rc::UiService> ui_;
  std::unique_ptr<rc::AdService> ads_;
  std::unique_ptr<rc::AnalyticsService> analytics_;
  bool sdlVideo_ = false;  // SDL's video and events were started for the keys
};

}  // namespace roadcrew::test

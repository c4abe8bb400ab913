#pragma once
// GameServices: every engine service a run of the game needs, created in the
// order the frame calls them — the store's keeper, input, physics (3D and 2D),
// sound, network, analytics, ads, the interface and, last, the renderer that
// draws what the interface laid out — and bound where the game reaches them. The program and
// the game's tests start the same set; headless runs get the null forms (a
// silent audio device, injected input, the null renderer).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"

namespace rc {
class Engine;
class Window;
class InputService;
class PhysicsService;
class Physics2DService;
class AudioService;
class NetService;
class AnalyticsService;
class AdService;
class UiService;
class RenderService;
class RenderBackend;
}  // namespace rc

namespace roadcrew {

class SaveKeeper;

struct GameServicesOptions {
  /// Injected input and a silent audio device (headless and offscreen runs).
  bool simulatedClock = true;
  /// Draws into this window; null renders with the null backend.
  rc::Window* window = nullptr;
  std::filesystem::path contentRoot;
  /// Where the analytics queues live.
  std::filesystem::path dataFolder;
  /// Where downloaded caches (the cross-promotion feed) live.
  std::filesystem::path cacheFolder;
  uint64_t seed = 1;
  /// Scripts of the two simulated ad networks ("fill=always,load=1,..."), applied
  /// over the defaults; the seed is the run's unless a script sets its own.
  std::string mediationAds;
  std::string fallbackAds;
  std::string analyticsEndpoint;  ///< empty: events stay in the queues
  std::string remoteConfig;       ///< http(s) address or a local file; empty: none
  std::function<void()> onQuit;   ///< the window was closed
  /// Wraps the window's OpenGL backend (a bench that draws the same meshes itself).
  std::function<std::unique_ptr<rc::RenderBackend>(std::unique_ptr<rc::RenderBackend>)>
      wrapRenderBackend;
};

class GameServices {
 public:
  /// Null with `error` set when a service cannot start (no sound folder, no GL).
  static std::unique_ptr<GameServices> Start(rc::Engine& engine, const GameServicesOptions& options,
                                             std::string& error);
  /// Unbinds and destroys the services; the engine's world must be gone first.
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  rc::InputService& Input() { return *input_; }
  rc::AudioService& Audio() { return *audio_; }
  rc::AdService& Ads() { return *ads_; }
  rc::UiService& Ui() { return *ui_; }
  rc::RenderService& Render() { return *render_; }
  rc::AnalyticsService& Analytics() { return *analytics_; }
  rc::NetService& Net() { return *net_; }
  /// Keeps the store bound to Prefs when the services started going to disk.
  SaveKeeper& Saving() { return *save_; }

 private:
  GameServices() = default;
  bool StartRenderer(const GameServicesOptions& options, std::string& error);
  void StartInputAndPhysics(rc::Engine& engine, const GameServicesOptions& options);
  bool StartAudio(rc::Engine& engine, const GameServicesOptions& options, std::string& error);
  void StartNetAndAnalytics(rc::Engine& engine, const GameServicesOptions& options);
  bool StartAds(rc::Engine& engine, const GameServicesOptions& options, std::string& error);
  void StartInterface(rc::Engine& engine, const GameServicesOptions& options);

  std::unique_ptr<SaveKeeper> save_;
  std::unique_ptr<rc::RenderService> render_;
  std::unique_ptr<rc::InputService> input_;
  std::unique_ptr<rc::PhysicsService> physics_;
  std::unique_ptr<rc::Physics2DService> physics2d_;
  std::unique_ptr<rc::AudioService> audio_;
  std::unique_ptr<rc::NetService> net_;
  std::unique_ptr<rc::AnalyticsService> analytics_;
  std::unique_ptr<rc::AdService> ads_;
  std::unique_ptr<rc::UiService> ui_;
};

}  // namespace roadcrew

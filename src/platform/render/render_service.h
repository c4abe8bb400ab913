#pragma once
// RenderService: the render server in the engine's frame. It owns the
// RenderServer (OpenGL into the program's Window, or the null backend
// headless), keeps the server's objects in step with the render components
// (MeshRenderer, Camera, Light, SkyLook, LineRenderer, TextMesh,
// ParticleSystem), advances particles, and draws one frame in Render().
//
// What the program must do:
//   - add the UiService to the engine before this service: services run in
//     the order they were added, and the interface fills the overlay in its
//     Render(), which this service's Render() then draws;
//   - after Engine::RunFrame, take any screenshot (SaveScreenshot) and then
//     call Present() to show the frame; a frame left unshown is shown before
//     the next one is drawn;
//   - the window swaps a presented frame at the start of the next Render(),
//     so the GPU (on a software rasteriser, the driver's threads) draws one
//     frame while the CPU runs the game's next one; the backend waits for
//     the frame before last, so no more than one frame is ever queued;
//   - destroy the engine (its world) before this service, so components
//     release their server objects while the server still exists.
//
// Render components talk to the server only through this service, in
// Render(): a component changed or moved during the frame is brought up to
// date once, just before drawing; a component that did not change costs one
// version comparison.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/render/frame_times.h"
#include "platform/render/handle.h"
#include "platform/render/result.h"

namespace rc {

class RenderServer;
class RenderBackend;
class Window;
class RenderService;
struct FrameStats;
struct MaterialAsset;
struct MeshData;
struct SkyPreset;

/// The part of a render component the service drives.
class RenderProxy {
 public:
  virtual ~RenderProxy() = default;
  /// Creates or updates this component's server objects.
  virtual void SyncRender(RenderService& service) = 0;
  /// Destroys them (the component is going away, or the service is).
  virtual void ReleaseRender(RenderService& service) = 0;

 private:
  friend class RenderService;
  int proxyIndex_ = -1;
};

/// Totals over the frames drawn so far, for the program's report.
struct RenderTotals {
  std::int64_t frames = 0;
  double cpuMillisecondsSum = 0.0;  ///< planning and issuing, all frames
  double cpuMillisecondsMax = 0.0;
  std::int64_t drawCallsSum = 0;
  std::int64_t trianglesSum = 0;
  FrameTimes swapIntervals;  ///< wall time from one shown frame to the next
  /// When the first frame was shown (swapped), for the time from launch to it.
  std::optional<std::chrono::steady_clock::time_point> firstSwap;
};

class RenderService final : public EngineService {
 public:
  /// Wraps the OpenGL backend before the server takes it (a bench that
  /// watches what is drawn); returns what the server draws with.
  using BackendWrapper =
      std::function<std::unique_ptr<RenderBackend>(std::unique_ptr<RenderBackend>)>;
  /// Draws into `window` (which must outlive the service) with OpenGL 3.3.
  /// Fails with a sentence for the player when the driver cannot.
  static LoadResult<std::unique_ptr<RenderService>> CreateForWindow(
      Window& window, const BackendWrapper& wrap = {});
  /// No window and no GPU: everything is accepted and nothing is drawn.
  static std::unique_ptr<RenderService> CreateHeadless();

  /// `window` may be null (headless or a test that renders by itself).
  RenderService(std::unique_ptr<RenderServer> server, Window* window);
  ~RenderService() override;
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  /// The service of the running program; null when none runs.
  static RenderService* Current() { return current_; }

  RenderServer& Server() { return *server_; }
  Window* GetWindow() const { return window_; }
  bool Headless() const;

  /// Syncs the components, advances particles by the frame's unscaled time,
  /// draws at the window's drawable size and writes requested screenshots.
  void Render() override;
  /// With drawing off Render plans and draws no frame. With a window it still
  /// keeps the server objects in step and advances particles, so that the next
  /// frame drawn shows what it would have with every frame drawn (an offscreen
  /// run draws only the frames it takes pictures of); headless, where nothing
  /// is ever seen, it keeps nothing in step.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  /// Hands the frame drawn by Render() to the window, which shows it (swaps)
  /// when the next frame starts drawing. Screenshots are taken before this.
  void Present();

  /// Graphics quality 0 (low), 1 (medium) or 2 (high); others are clamped.
  void SetQuality(int level);
  int Quality() const;

  /// Applies a sky preset from content/render/skies/<name>.json (sky,
  /// ambient light and fog). False with `error` for an unknown or bad file.
  bool SetSkyPreset(const std::string& name, std::string* error = nullptr);
  void SetSky(const SkyPreset& preset);

  /// Writes the frame just drawn (before Present) as PNG. False with a
  /// reason when there is none: headless, nothing drawn yet, or already shown.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
  /// Asks for a screenshot of the next frame drawn (for code running inside
  /// the frame); the outcome is logged.
  void RequestScreenshot(std::string path);

  /// Counts of the last frame drawn.
  const FrameStats& Stats() const;
  const RenderTotals& Totals() const { return totals_; }
  /// Framebuffer size of the last frame, pixels; (1280, 720) before any headless.
  glm::ivec2 FrameSize() const { return frameSize_; }

  // --- used by the render components ----------------------------------------
  void Add(RenderProxy& proxy);
  void Remove(RenderProxy& proxy);
  int ProxyCount() const { return static_cast<int>(proxies_.size()); }
  /// The server mesh of a primitive or loaded mesh, made once per key.
  MeshId Mesh(const std::string& key, const std::function<MeshData()>& build);
  /// The server material of a shared look, made once per look.
  MaterialId SharedMaterial(const std::shared_ptr<const MaterialAsset>& look);
  /// Writes `look` into the server material `id` (textures resolved by name).
  void ApplyMaterial(MaterialId id, const MaterialAsset& look);
  /// The texture for a procedural name or content PNG, made once; empty when
  /// it cannot be made (logged once).
  TextureId Texture(const std::string& name);
  /// The font 3D texts use (DejaVu Sans), opened on first use; empty when missing.
  FontId DefaultFont();
  /// Unscaled seconds of the current frame (particles advance by it).
  float FrameSeconds() const { return frameSeconds_; }

 private:
  void AdoptExistingComponents();
  void ShowPresentedFrame();
  void RecordTotals();
  void WritePendingScreenshots();

  std::unique_ptr<RenderServer> server_;
  Window* window_;
  std::vector<RenderProxy*> proxies_;
  std::map<std::string, MeshId> meshes_;
  struct SharedLook {
    std::shared_ptr<const MaterialAsset> look;
    MaterialId id;
  };
  std::map<const MaterialAsset*, SharedLook> materials_;
  std::map<std::string, TextureId> textures_;
  FontId font_;
  bool fontTried_ = false;
  std::vector<std::string> pendingScreenshots_;
  bool framePending_ = false;  ///< drawn and not yet presented
  bool showDue_ = false;       ///< presented, swapped when the next frame is drawn
  std::optional<std::chrono::steady_clock::time_point> lastSwap_;
  bool frameDrawn_ = false;
  glm::ivec2 frameSize_{1280, 720};
  float frameSeconds_ = 0.0f;
  RenderTotals totals_;
  bool drawing_ = true;
  static RenderService* current_;
};

}  // namespace rc

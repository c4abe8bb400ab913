#pragma once
// platform/render: the render server. Callers create meshes, textures,
// materials, fonts and cameras once, keep persistent instances (a mesh with a
// material at a transform), lines, 3D texts and particle systems by handle,
// set the sun, ambient light, sky and quality level, fill the 2D overlay batch
// each frame, and call render(). The server culls, batches instances of the
// same mesh and material into one instanced draw, sorts, fits the shadow map
// and hands a FramePlan to its backend: OpenGL 3.3 core (with a Window) or the
// null backend (headless: nothing drawn, no GL touched).
//
// Instances persist rather than being submitted every frame because the
// world holds thousands of props that rarely move: a renderer component
// creates its instance when enabled, edits it through instance(id) when its
// object moves, and destroys it when disabled. Only the overlay, which the UI
// rebuilds every frame anyway, is immediate.
//
// A frame: fill overlay(); render(size); optionally readPixels() or
// saveScreenshot() before Window::swap().
//
// Game code does not call the server itself: it uses the render components
// (render_components.h: MeshRenderer, Camera, Light, SkyLook, LineRenderer,
// TextMesh, ParticleSystem), which the RenderService (render_service.h)
// keeps in step with the server once a frame. Materials and skies come from
// content/render/ (material_asset.h, sky_preset.h, procedural_textures.h).
//
// Where things are: window.h (SDL window, GL context, offscreen), mesh.h
// (primitives), obj_loader.h, image.h (pixels, PNG, procedural textures),
// material.h, camera.h, environment.h (sun, ambient, sky, quality table),
// lines.h, text.h and font_atlas.h, particles.h, overlay.h (the UI's batch),
// culling.h, shadow_casters.h (the casters kept in the still shadow map),
// frame_plan.h (what a frame draws), render_backend.h (the seam to
// gl_backend.cpp and null_backend.cpp).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/font_atlas.h"
#include "platform/render/frame_plan.h"
#include "platform/render/image.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/overlay.h"
#include "platform/render/particles.h"
#include "platform/render/render_backend.h"
#include "platform/render/shadow_casters.h"
#include "platform/render/slot_map.h"
#include "platform/render/text.h"
#include "platform/render/texture.h"

namespace rc {

/// Highlight drawn around an instance.
struct Outline {
  bool enabled = false;
  gfx::Color color{1.0f, 0.8f, 0.1f, 1.0f};
  float widthPixels = 3.0f;
};

/// A mesh drawn with a material at a place in the world.
struct Instance {
  MeshId mesh;
  MaterialId material;
  glm::mat4 transform{1.0f};  ///< world from mesh, metres
  gfx::Color tint{1.0f};      ///< multiplies the material colour; lets one batch hold many colours
  bool visible = true;        ///< the renderer's on/off switch
  bool castShadows = true;
  std::uint32_t layer = 1;  ///< layer bit matched against cameras' culling masks
  int sortOrder = 0;        ///< transparent instances: lower draws first
  Outline outline;
};

class RenderServer {
 public:
  explicit RenderServer(std::unique_ptr<RenderBackend> backend);
  ~RenderServer();
  RenderServer(const RenderServer&) = delete;
  RenderServer& operator=(const RenderServer&) = delete;

  /// A server on the null backend: every call is accepted, nothing is drawn.
  static std::unique_ptr<RenderServer> headless();

  const char* backendName() const { return backend_->name(); }

  MeshId createMesh(const MeshData& mesh);
  void destroyMesh(MeshId id);
  /// Bounds of the mesh in its own space; nullopt for a stale handle.
  std::optional<Bounds> meshBounds(MeshId id) const;

  TextureId createTexture(const Image& image, const TextureParams& params = {});
  /// Replaces the pixels (any size) of an existing texture.
  bool updateTexture(TextureId id, const Image& image, const TextureParams& params = {});
  void destroyTexture(TextureId id);

  MaterialId createMaterial(const Material& material = {});
  /// The live material: edits show from the next render. Null for a stale handle.
  Material* material(MaterialId id) { return materials_.get(id); }
  void destroyMaterial(MaterialId id);

  InstanceId createInstance(const Instance& instance);
  Instance* instance(InstanceId id) { return instances_.get(id); }
  void destroyInstance(InstanceId id);

  CameraId createCamera(const gfx::Camera& camera = {});
  gfx::Camera* camera(CameraId id) { return cameras_.get(id); }
  void destroyCamera(CameraId id);

  LineId createLine(const Line& line = {});
  Line* line(LineId id) { return lines_.get(id); }
  void destroyLine(LineId id);

  /// Opens a TrueType font at a pixel size (the glyphs' resolution in the atlas).
  LoadResult<FontId> loadFont(const std::string& path, int pixelSize);
  FontAtlas* font(FontId id);
  /// The texture holding a font's atlas, so 2D text in the overlay can draw
  /// from the same glyphs; glyphs added before render() are uploaded in time.
  TextureId fontTexture(FontId id) const;
  TextId createText(const gfx::TextMesh& text);
  gfx::TextMesh* text(TextId id);
  void destroyText(TextId id);

  ParticlesId createParticles(const EmitterParams& params, std::uint32_t seed = 1);
  gfx::ParticleSystem* particles(ParticlesId id) { return particles_.get(id); }
  void destroyParticles(ParticlesId id);
  /// Advances every particle system by dt seconds.
  void updateParticles(float dt);

  DirectionalLight& light() { return light_; }
  AmbientLight& ambient() { return ambient_; }
  SkyParams& sky() { return sky_; }
  /// Bloom and grading of the frames drawn from now on (off unless enabled).
  PostFxParams& postFx() { return postFx_; }
  /// The backend draws on the CPU (Mesa's llvmpipe or softpipe): every pixel costs.
  bool softwareRasteriser() const { return backend_->softwareRasteriser(); }
  /// Selects quality level 0 (low), 1 (medium) or 2 (high); others are clamped.
  void setQuality(int level);
  int quality() const { return quality_; }

  /// The 2D batch drawn over this frame; emptied by render().
  OverlayBatch& overlay() { return overlay_; }

  /// Plans and draws one frame into a framebuffer of this many pixels.
  void render(glm::ivec2 framebufferSize);
  /// The plan of the last render, for tests and diagnostics.
  const FramePlan& lastPlan() const { return plan_; }
  const FrameStats& stats() const { return stats_; }

  /// The pixels of the frame just rendered (empty on the null backend).
  Image readPixels() { return backend_->readPixels(); }
  /// Reads the frame and writes it as PNG (fast, light compression).
  bool saveScreenshot(const std::string& path, std::string* error);

 private:
  struct MeshRecord {
    Bounds bounds;
    std::uint32_t triangles = 0;
  };
  struct FontRecord {
    std::unique_ptr<FontAtlas> atlas;
    TextureId texture;
    std::uint32_t uploadedVersion = 0;
  };
  struct TextRecord {
    gfx::TextMesh desc;
    TextLayout layout;
    std::string laidOutText;
    FontId laidOutFont;
  };

  void planView(const gfx::Camera& camera, ViewPlan& view, std::size_t viewIndex);
  void planInstances(const gfx::Camera& camera, ViewPlan& view, const glm::mat4& viewProj);
  void planShadow(const gfx::Camera& camera, ViewPlan& view, std::size_t viewIndex);
  void batchCasters(const std::vector<InstanceId>& ids, std::vector<MeshBatch>& batches);
  void planLines(const gfx::Camera& camera, ViewPlan& view);
  void planTexts(const gfx::Camera& camera, ViewPlan& view);
  void planParticles(const gfx::Camera& camera, ViewPlan& view);
  void syncFontTextures();
  MeshBatch batchFor(const Instance& inst, const MeshRecord& mesh, const Material& mat) const;

  std::unique_ptr<RenderBackend> backend_;
  SlotMap<MeshRecord, MeshId> meshes_;
  SlotMap<char, TextureId> textures_;
  SlotMap<Material, MaterialId> materials_;
  SlotMap<Instance, InstanceId> instances_;
  SlotMap<gfx::Camera, CameraId> cameras_;
  SlotMap<Line, LineId> lines_;
  SlotMap<FontRecord, FontId> fonts_;
  SlotMap<TextRecord, TextId> texts_;
  SlotMap<gfx::ParticleSystem, ParticlesId> particles_;
  TextureId particleTexture_;

  DirectionalLight light_;
  AmbientLight ambient_;
  SkyParams sky_;
  PostFxParams postFx_;
  int quality_ = 2;
  OverlayBatch overlay_;

  FramePlan plan_;
  FrameStats stats_;
  std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
  struct Visible {
    std::uint64_t key;
    float distance;
    InstanceId id;
  };
  std::vector<Visible> visible_;      ///< scratch, kept for its memory
  std::vector<Visible> shadowOrder_;  ///< scratch, kept for its memory
  /// Where a view's shadow map stands (in the light's axes) and what is kept in it.
  struct ShadowView {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;  ///< metres; 0: not placed yet
    glm::vec3 direction{0.0f};
    ShadowCasters casters;
  };
  std::vector<ShadowView> shadowViews_;          ///< by view
  std::vector<const gfx::Camera*> cameraOrder_;  ///< scratch, kept for its memory
  std::vector<std::pair<float, const gfx::ParticleSystem*>> particleOrder_;  ///< scratch, likewise
};

}  // namespace rc

#pragma once
// What one frame draws, decided on the CPU by the server (culling, batching,
// sorting, shadow fitting, ribbons, billboards, text quads, overlay merging)
// and handed to a backend that only issues the draws. Tests read it to check
// those decisions without a GPU.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/overlay.h"
#include "platform/render/post_fx.h"

namespace rc {

/// Per-instance data of an instanced draw.
struct InstanceGpu {
  glm::mat4 model;
  gfx::Color tint;
};

/// One instanced draw: `count` instances from `first` in FramePlan::instances.
struct MeshBatch {
  MeshId mesh;
  Material material;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t triangles = 0;  ///< per instance
  float distance = 0.0f;        ///< metres from the eye to the nearest instance's bounds centre
  glm::vec3 meshCenter{0.0f};   ///< outline extrusion centre, mesh space
  gfx::Color outlineColor{1.0f};
  float outlineWidth = 0.0f;  ///< pixels
};

/// The sun's shadow map of a view. Casters that stand still are drawn into a
/// still map that the backend keeps while `stillKey` stays the same; the
/// moving ones are drawn every frame over a copy of it.
struct ShadowPass {
  bool enabled = false;
  glm::mat4 lightViewProj{1.0f};
  int mapSize = 0;
  int pcfRadius = 0;
  std::uint64_t stillKey = 0;     ///< changes whenever the still map's contents do
  std::vector<MeshBatch> still;   ///< grouped by mesh; material unused
  std::vector<MeshBatch> moving;  ///< grouped by mesh; material unused
  /// Where the moving casters fall, in map coordinates 0..1: x, y of the
  /// lower corner, then of the upper one; empty (lower above upper) if none.
  glm::vec4 movingArea{1.0f, 1.0f, 0.0f, 0.0f};
};

/// A run of ColorVertex triangles drawn with one texture.
struct ColorBatch {
  TextureId texture;  ///< empty: white
  bool additive = false;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct ViewPlan {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::ivec4 viewport{0};  ///< pixels: x, y (from the bottom), width, height
  ClearMode clear = ClearMode::Sky;
  gfx::Color clearColor{0.0f};
  float drawDistance = 0.0f;  ///< metres: the far plane actually used

  /// Instanced, nearest batch first and near to far within a batch, so the
  /// depth test spares the pixels hidden behind what was drawn already.
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> outlined;     ///< one instance each, drawn with a stencil outline
  std::vector<MeshBatch> transparent;  ///< one instance each, far to near
  ShadowPass shadow;

  std::vector<ColorVertex> colorVertices;  ///< lines, text and particles of this view
  std::vector<std::uint32_t> colorIndices;
  std::vector<ColorBatch> lines;
  std::vector<ColorBatch> texts;
  std::vector<ColorBatch> particles;  ///< far to near

  std::uint32_t instancesVisible = 0;
  std::uint32_t instancesCulled = 0;

  void reset();
};

struct FramePlan {
  glm::ivec2 size{0};  ///< framebuffer, pixels
  QualityLevel quality = kQualityLevels[2];
  DirectionalLight light;
  AmbientLight ambient;
  SkyParams sky;
  PostFxParams postFx;

  std::vector<InstanceGpu> instances;  ///< every view's and shadow pass's instances
  std::vector<ViewPlan> views;         ///< in camera order
  std::size_t viewCount = 0;           ///< views beyond this are kept only for their memory

  std::vector<OverlayGpuVertex> overlayVertices;
  std::vector<OverlayDraw> overlayDraws;
};

}  // namespace rc

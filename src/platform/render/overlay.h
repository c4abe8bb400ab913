#pragma once
// The 2D overlay batch the UI toolkit fills each frame: screen-space vertices
// in pixels (origin top-left, y down), an index list and commands that give
// each run of indices its texture and clip rectangle. The server draws it
// after the 3D scene, in submission order, merging neighbouring commands that
// share a texture into one draw (clipping is done per pixel, so different clip
// rectangles do not split a draw).

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/types.h"

namespace rc {

struct OverlayVertex {
  glm::vec2 position;  ///< pixels from the top-left of the framebuffer
  glm::vec2 uv;
  gfx::Color color;  ///< sRGB, straight alpha; multiplies the texture
};

/// No clipping: a rectangle larger than any screen.
inline constexpr RectF kNoClip{-1e6f, -1e6f, 2e6f, 2e6f};

struct OverlayCommand {
  TextureId texture;     ///< empty: plain colour
  RectF clip = kNoClip;  ///< pixels; nothing outside it is drawn
  std::uint32_t indexOffset = 0;
  std::uint32_t indexCount = 0;
};

class OverlayBatch {
 public:
  std::vector<OverlayVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< into vertices, three per triangle
  std::vector<OverlayCommand> commands;

  void clear();
  bool empty() const { return commands.empty(); }

  /// A textured, coloured rectangle; uv is the texture's sub-rectangle (0..1).
  void addQuad(RectF rect, gfx::Color color, TextureId texture = {}, RectF uv = {0, 0, 1, 1},
               RectF clip = kNoClip);
  /// Arbitrary triangles (radial fills, rounded shapes): indices are relative
  /// to the first of `verts`.
  void addTriangles(std::span<const OverlayVertex> verts, std::span<const std::uint32_t> idx,
                    TextureId texture = {}, RectF clip = kNoClip);

 private:
  void appendCommand(TextureId texture, RectF clip, std::uint32_t offset, std::uint32_t count);
};

/// One draw call of the overlay: `count` indices from `offset`, one texture.
struct OverlayDraw {
  TextureId texture;
  std::uint32_t indexOffset = 0;
  std::uint32_t indexCount = 0;
};

/// The vertices the GPU receives: one per index, each carrying the clip
/// rectangle of its command as (x0, y0, x1, y1).
struct OverlayGpuVertex {
  glm::vec2 position;
  glm::vec2 uv;
  gfx::Color color;
  glm::vec4 clip;
};

/// Expands `batch` into GPU vertices and the fewest draws that keep the
/// submission order. Commands whose indices run past the vertex or index
/// lists are skipped (a UI bug must not read past a buffer).
void planOverlay(const OverlayBatch& batch, std::vector<OverlayGpuVertex>& vertices,
                 std::vector<OverlayDraw>& draws);

}  // namespace rc

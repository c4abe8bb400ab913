/*
 * Gathers 2D quads and triangles into one batch and turns it into vertices and draws for the GPU.
 * The add methods append geometry and then record a command for its run of indices. planOverlay
 * walks the commands in order, expands each index into a full vertex and merges neighbours by
 * texture.
 */
#include "platform/render/overlay.h"

namespace rc {

void OverlayBatch::clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

// Extends the last command when texture and clip are equal and the new run starts where it ends:
// runs of 6 at offsets 0 and 6 become one of 12.
void OverlayBatch::appendCommand(TextureId texture, RectF clip, std::uint32_t offset,
                                 std::uint32_t count) {
  if (!commands.empty()) {
    OverlayCommand& last = commands.back();
    const bool sameClip = last.clip.x == clip.x && last.clip.y == clip.y &&
                          last.clip.width == clip.width && last.clip.height == clip.height;
    if (last.texture == texture && sameClip && last.indexOffset + last.indexCount == offset) {
      last.indexCount += count;
      return;
    }
  }
  commands.push_back({texture, clip, offset, count});
}

void OverlayBatch::addQuad(RectF rect, Color color, TextureId texture, RectF uv, RectF clip) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const float x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  const float u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  vertices.push_back({{rect.x, rect.y}, {uv.x, uv.y}, color});
  vertices.push_back({{x1, rect.y}, {u1, uv.y}, color});
  vertices.push_back({{x1, y1}, {u1, v1}, color});
  vertices.push_back({{rect.x, y1}, {uv.x, v1}, color});
  const auto offset = static_cast<std::uint32_t>(indices.size());
  // The corners run clockwise on screen from the top left; the two triangles share the diagonal
  // from base to base + 2.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  appendCommand(texture, clip, offset, 6);
}

void OverlayBatch::addTriangles(std::span<const OverlayVertex> verts,
                                std::span<const std::uint32_t> idx, TextureId texture, RectF clip) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  const auto offset = static_cast<std::uint32_t>(indices.size());
  // With 4 vertices already in the batch, index 2 becomes 6.
  for (std::uint32_t i : idx) indices.push_back(base + i);
  appendCommand(texture, clip, offset, static_cast<std::uint32_t>(idx.size()));
}

void planOverlay(const OverlayBatch& batch, std::vector<OverlayGpuVertex>& vertices,
                 std::vector<OverlayDraw>& draws) {
  vertices.clear();
  draws.clear();
  for (const OverlayCommand& cmd : batch.commands) {
    // Added as size_t so that a large offset cannot wrap past the bounds check.
    const std::size_t end = static_cast<std::size_t>(cmd.indexOffset) + cmd.indexCount;
    if (cmd.indexCount == 0 || end > batch.indices.size()) continue;
    const glm::vec4 clip{cmd.clip.x, cmd.clip.y, cmd.clip.x + cmd.clip.width,
                         cmd.clip.y + cmd.clip.height};
    const auto first = static_cast<std::uint32_t>(vertices.size());
    bool inRange = true;
    for (std::size_t i = cmd.indexOffset; i < end; ++i) {
      const std::uint32_t v = batch.indices[i];
      if (v >= batch.vertices.size()) {
        inRange = false;
        break;
      }
      const OverlayVertex& src = batch.vertices[v];
      vertices.push_back({src.position, src.uv, src.color, clip});
    }
    if (!inRange) {
      // Drops what this command had already expanded, so no partial triangles remain.
      vertices.resize(first);
      continue;
    }
    const auto count = static_cast<std::uint32_t>(vertices.size()) - first;
    // Vertices are appended without gaps, so this run starts where the last draw ends and raising
    // the count is enough.
    if (!draws.empty() && draws.back().texture == cmd.texture) {
      draws.back().indexCount += count;
    } else {
      draws.push_back({cmd.texture, first, count});
    }
  }
}

}  // namespace rc

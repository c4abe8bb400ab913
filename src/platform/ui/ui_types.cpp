/*
 * Gathers interface geometry as indexed triangles. Quads go into a UiMesh, and DrawList::Append
 * joins separate runs into one set of buffers, opening a new command only where clipping changes.
 * Both shift indices by the vertices already present, so a run can be numbered from zero.
 */
#include "platform/ui/ui_types.h"

#include <cmath>

namespace rc {

void UiMesh::AddQuad(const UiRect& rect, const UiRect& uv, glm::vec4 color) {
  const UiVertex corners[4] = {{rect.min, uv.min, color},
                               {{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color},
                               {rect.max, uv.max, color},
                               {{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color}};
  AddQuad(corners);
}

void UiMesh::AddQuad(const UiVertex (&corners)[4]) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
  // The two triangles share the diagonal from corner 0 to corner 2. With 4 vertices already
  // present the indices are 4, 5, 6 and 4, 6, 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

float UiMesh::Area() const {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = vertices[indices[i]].position;
    const glm::vec2 b = vertices[indices[i + 1]].position;
    const glm::vec2 c = vertices[indices[i + 2]].position;
    // Half the cross product of two edges; abs makes winding irrelevant, and overlapping triangles
    // count twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

void DrawList::Append(std::span<const UiVertex> verts, std::span<const std::uint32_t> idx,
                      glm::vec4 clip) {
  if (idx.empty()) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  const auto offset = static_cast<std::uint32_t>(indices.size());
  for (std::uint32_t i : idx) indices.push_back(base + i);
  const auto count = static_cast<std::uint32_t>(idx.size());
  // Drawing order must hold, so only the last command can grow: 6 indices at offset 0 plus 6 more
  // with an equal clip become one command of 12.
  if (!commands.empty() && commands.back().clip == clip &&
      commands.back().indexOffset + commands.back().indexCount == offset) {
    commands.back().indexCount += count;
    return;
  }
  commands.push_back({clip, offset, count});
}

}  // namespace rc

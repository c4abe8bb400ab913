/*
 * Builds the primitive shapes as indexed triangle lists and measures the box around a mesh. Each
 * shape starts from an empty MeshData and hands it to helpers that append vertices first, then the
 * indices that refer to them. A helper takes the vertex count before it appends, so several pieces
 * can be joined in one mesh. Pieces keep their own vertices even where they touch, which lets a
 * cylinder's rim have both a sideways and an upward normal.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace rc {

Bounds MeshData::bounds() const {
  // A mesh without vertices gives a zero-sized box at the origin.
  if (positions.empty()) return {};
  // Starts from the first vertex, not from the zero defaults: otherwise a mesh spanning x 2 to 3
  // would report 0 to 3.
  Bounds b{positions.front(), positions.front()};
  for (const glm::vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

namespace {

void addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// The index the next added vertex will get, so a piece must read it before adding its own.
std::uint32_t nextIndex(const MeshData& m) {
  return static_cast<std::uint32_t>(m.positions.size());
}

// Indices of a (cols+1) x (rows+1) vertex grid starting at `base`, row-major;
// `flip` swaps the winding so the same grid code serves either facing.
void addGridIndices(MeshData& m, std::uint32_t base, int cols, int rows, bool flip = false) {
  // A row has one more vertex than it has cells. With cols = 2 the stride is 3, so from base 0 the
  // cell at row 1, column 0 has corners a = 3, b = 4, d = 6 and e = 7.
  const std::uint32_t stride = static_cast<std::uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + c;
      const std::uint32_t b = a + 1;
      const std::uint32_t d = a + stride;
      const std::uint32_t e = d + 1;
      if (flip) {
        m.indices.insert(m.indices.end(), {a, b, d, b, e, d});
      } else {
        m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
      }
    }
  }
}

// One flat face of a box: the quad spanned by axes u and v around centre c.
void addQuad(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v) {
  // The order of u and v decides both the normal and the winding, so swapping them turns the face
  // inside out. Neither may be zero, as a zero cross product cannot be normalized.
  const glm::vec3 n = glm::normalize(glm::cross(u, v));
  const std::uint32_t base = nextIndex(m);
  addVertex(m, c - u - v, n, {0.0f, 0.0f});
  addVertex(m, c + u - v, n, {1.0f, 0.0f});
  addVertex(m, c + u + v, n, {1.0f, 1.0f});
  addVertex(m, c - u + v, n, {0.0f, 1.0f});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A disc cap of a cylinder at height y facing up (+1) or down (-1).
void addCap(MeshData& m, float radius, float y, float facing, int segments) {
  const glm::vec3 n{0.0f, facing, 0.0f};
  const std::uint32_t centre = nextIndex(m);
  addVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  // Runs to segments inclusive: the last rim vertex repeats the first, so the fan below closes
  // without wrapping an index.
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    const float x = std::cos(a), z = std::sin(a);
    addVertex(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    // Rim angles run from +X towards +Z, which is clockwise seen from above, so the upward cap
    // takes the rim backwards.
    if (facing > 0.0f) {
      m.indices.insert(m.indices.end(), {centre, b, a});
    } else {
      m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
}

// A ring of vertices on a sphere-like surface between polar angles; used by
// the sphere and by the capsule's two caps (shifted by yOffset).
void addSphereBand(MeshData& m, float radius, float yOffset, float polarFrom, float polarTo,
                   int segments, int rings, float vFrom, float vTo) {
  const std::uint32_t base = nextIndex(m);
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = polarFrom + (polarTo - polarFrom) * t;
    // The extra column sits where the first one does but carries u = 1 instead of 0; sharing it
    // would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = glm::two_pi<float>() * u;
      // Exactly zero at the poles, so their vertices coincide and the fan
      // triangles there are truly degenerate rather than slivers.
      const float sinP = std::abs(std::sin(polar)) < 1e-6f ? 0.0f : std::sin(polar);
      const glm::vec3 n{sinP * std::cos(a), std::cos(polar), sinP * std::sin(a)};
      addVertex(m, n * radius + glm::vec3(0.0f, yOffset, 0.0f), n, {u, vFrom + (vTo - vFrom) * t});
    }
  }
  addGridIndices(m, base, segments, rings, true);
}

}  // namespace

MeshData makeBox(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  MeshData m;
  // Each pair of half axes is ordered so that u x v points outwards; here -Z x +Y gives +X. Four
  // vertices per face make 24 in all, which keeps the edges hard.
  addQuad(m, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
  addQuad(m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
  addQuad(m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});
  addQuad(m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
  addQuad(m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});
  addQuad(m, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});
  return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  MeshData m;
  const std::uint32_t base = nextIndex(m);
  for (int row = 0; row <= 1; ++row) {
    const float y = row == 0 ? h : -h;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = glm::two_pi<float>() * u;
      const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
      addVertex(m, {n.x * radius, y, n.z * radius}, n, {u, row == 0 ? 1.0f : 0.0f});
    }
  }
  // Rows go from top to bottom here, so the winding has to be flipped to face outwards.
  addGridIndices(m, base, segments, 1, true);
  addCap(m, radius, h, 1.0f, segments);
  addCap(m, radius, -h, -1.0f, segments);
  return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
  MeshData m;
  addSphereBand(m, radius, 0.0f, 0.0f, glm::pi<float>(), std::max(segments, 3), std::max(rings, 2),
                1.0f, 0.0f);
  return m;
}

MeshData makeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; height 0.6 would give
  // -0.2, so it becomes 0 and the result is a sphere 1 m tall.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  MeshData m;
  // The texture's v is shared out from top to bottom: 1 to 0.75 on this cap, 0.75 to 0.25 on the
  // side, 0.25 to 0 on the lower cap.
  addSphereBand(m, radius, half, 0.0f, glm::half_pi<float>(), segments, rings, 1.0f, 0.75f);
  const std::uint32_t side = nextIndex(m);
  for (int row = 0; row <= 1; ++row) {
    const float y = row == 0 ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = glm::two_pi<float>() * u;
      const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
      addVertex(m, {n.x * radius, y, n.z * radius}, n, {u, row == 0 ? 0.75f : 0.25f});
    }
  }
  addGridIndices(m, side, segments, 1, true);
  addSphereBand(m, radius, -half, glm::half_pi<float>(), glm::pi<float>(), segments, rings, 0.25f,
                0.0f);
  return m;
}

MeshData makePlane(float width, float depth, int segmentsX, int segmentsZ) {
  segmentsX = std::max(segmentsX, 1);
  segmentsZ = std::max(segmentsZ, 1);
  MeshData m;
  for (int z = 0; z <= segmentsZ; ++z) {
    const float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
    for (int x = 0; x <= segmentsX; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(segmentsX);
      addVertex(m, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0.0f, 1.0f, 0.0f}, {u, v});
    }
  }
  // Rows run towards +Z and columns towards +X, so the unflipped winding already faces +Y.
  addGridIndices(m, 0, segmentsX, segmentsZ);
  return m;
}

}  // namespace rc

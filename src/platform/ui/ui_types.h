#pragma once
// Small value types of the interface toolkit that carry no engine or render
// dependency: rectangles in a widget's local space, the vertices widgets emit,
// and the frame's draw list that the renderer bridge hands to the overlay.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace rc {

/// An axis-aligned rectangle by its corners. In a widget's local space x grows
/// to the right and y upwards (canvas units); on screen y grows downwards.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static UiRect FromSize(glm::vec2 origin, glm::vec2 size) { return {origin, origin + size}; }
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  UiRect Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
};

/// A vertex of the interface: position (local units while a widget builds its
/// mesh, screen pixels in the draw list), atlas uv and a straight-alpha colour.
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

/// A widget's triangles before they are placed on screen.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
  /// A quad with corners in local units and a uv rectangle (uv.min at the
  /// quad's lower-left corner).
  void AddQuad(const UiRect& rect, const UiRect& uv, glm::vec4 color);
  /// A quad from four corners given counter-clockwise from the lower left.
  void AddQuad(const UiVertex (&corners)[4]);
  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// Area covered by the triangles, in squared local units.
  float Area() const;
};

/// One run of indices clipped to a screen rectangle (x0, y0, x1, y1 pixels).
struct UiCommand {
  glm::vec4 clip{-1e6f, -1e6f, 1e6f, 1e6f};
  std::uint32_t indexOffset = 0;
  std::uint32_t indexCount = 0;
};

/// Everything the interface draws in one frame, in drawing order, all from
/// the one atlas texture.
struct DrawList {
  std::vector<UiVertex> vertices;  ///< screen pixels, origin top-left
  std::vector<std::uint32_t> indices;
  std::vector<UiCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  void Append(std::span<const UiVertex> verts, std::span<const std::uint32_t> idx, glm::vec4 clip);
};

}  // namespace rc

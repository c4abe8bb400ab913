#pragma once
// CPU mesh data and the primitive shapes the game is built from. Every
// primitive is centred on the origin, in metres, with outward normals, uvs
// and counter-clockwise front faces; the server uploads a MeshData to the GPU.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rc {

/// An axis-aligned box in the mesh's own space, in metres.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  /// Radius of the sphere around center() that holds the box, in metres.
  float radius() const { return glm::length(extents()); }
};

/// Triangle lists with one normal, uv and (optionally) colour per vertex.
struct MeshData {
  std::vector<glm::vec3> positions;  ///< metres
  std::vector<glm::vec3> normals;    ///< unit length
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;       ///< empty, or one per vertex (multiplies the material)
  std::vector<std::uint32_t> indices;  ///< three per triangle

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
};

/// A box of the given full size (metres) with flat faces.
MeshData makeBox(glm::vec3 size = glm::vec3(1.0f));

/// A cylinder along Y: radius and full height in metres, with capped ends.
MeshData makeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);

/// A UV sphere; segments around Y, rings from pole to pole.
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

/// A capsule along Y: total height in metres includes both half-sphere caps.
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);

/// A flat rectangle on XZ facing +Y, divided into a grid; uvs span 0..1.
MeshData makePlane(float width = 10.0f, float depth = 10.0f, int segmentsX = 1, int segmentsZ = 1);

}  // namespace rc

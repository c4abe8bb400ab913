#pragma once
// What a MeshRenderer draws, as content writes it: a primitive ("box",
// "cylinder", "sphere", "capsule", "plane") fitted to a size, or an OBJ file
// under content/ ("models/crate.obj"). Each distinct source becomes one
// server mesh, shared by every renderer that draws it.

#include <string>

#include <glm/glm.hpp>

namespace rc {

struct MeshData;

struct MeshSource {
  std::string mesh = "box";
  /// The primitive's bounding box, metres: a box's sides; a cylinder's or
  /// capsule's diameter (x) and height (y); a sphere's diameter (x); a
  /// plane's width (x) and depth (z). OBJ files keep their own size.
  glm::vec3 size{1.0f};
  /// Round shapes: segments around (0: 24); planes: cells per side (0: 1).
  int segments = 0;
};

/// Whether `name` is a primitive or a readable OBJ file; sets `error` when not.
bool checkMeshName(const std::string& name, std::string& error);
/// The cache key of a source: equal keys draw the same mesh.
std::string meshKey(const MeshSource& source);
/// The mesh data (an empty mesh, logged, for an OBJ that no longer loads).
MeshData buildMesh(const MeshSource& source);

}  // namespace rc

#pragma once
// Which instances a camera can see: the view frustum (cut at the quality
// level's draw distance) tested against each instance's bounding sphere.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace rc {

struct Sphere {
  glm::vec3 center{0.0f};  ///< metres
  float radius = 0.0f;     ///< metres
};

/// The sphere around a mesh's bounds after a world transform (scale included).
Sphere worldSphere(const Bounds& local, const glm::mat4& worldFromLocal);

class Frustum {
 public:
  /// Planes of clip space -w <= x, y, z <= w pulled back through the matrix.
  static Frustum fromMatrix(const glm::mat4& clipFromWorld);

  bool intersects(const Sphere& s) const;

 private:
  std::array<glm::vec4, 6> planes_{};  ///< normalised, inside where dot(n, p) + d >= 0
};

}  // namespace rc

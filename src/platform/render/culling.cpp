/*
 * Moves local bounds into world-space spheres and tests them against the six planes taken from a
 * camera matrix.
 */
#include "platform/render/culling.h"

#include <algorithm>

namespace rc {

Sphere worldSphere(const Bounds& local, const glm::mat4& m) {
  // The largest axis scale keeps the sphere big enough: scales 1, 3, 2 give 3.
  const float scale = std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  return {glm::vec3(m * glm::vec4(local.center(), 1.0f)), local.radius() * scale};
}

Frustum Frustum::fromMatrix(const glm::mat4& m) {
  const glm::mat4 t = glm::transpose(m);
  Frustum f;
  f.planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals make the plane test a true distance, comparable with the radius.
  for (glm::vec4& p : f.planes_) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::intersects(const Sphere& s) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius) return false;
  }
  return true;
}

}  // namespace rc

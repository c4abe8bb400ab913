/*
 * Builds a projection from the camera's lens settings and recovers its world position from the
 * view matrix.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rc {

glm::mat4 gfx::Camera::projectionMatrix(float aspect, float farDistance) const {
  if (projection == Projection::Orthographic) {
    const float h = orthographicHeight * 0.5f;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farDistance);
  }
  return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farDistance);
}

glm::vec3 gfx::Camera::position() const {
  // The inverse view is camera to world, so its last column is the eye.
  return glm::vec3(glm::inverse(view)[3]);
}

}  // namespace rc

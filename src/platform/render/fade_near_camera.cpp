/*
 * Once per late update, turns the distance between the main camera and this object into an alpha,
 * and writes it to the renderers when it has changed by 0.001 or more.
 */
#include "platform/render/fade_near_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"

namespace rc {

void FadeNearCamera::Describe(TypeBuilder<FadeNearCamera>& t) {
  t.Field("near", &FadeNearCamera::near).Field("far", &FadeNearCamera::far);
}
RC_REGISTER_COMPONENT(FadeNearCamera)

float FadeNearCamera::Visibility(float distance) const {
  if (far <= near) return distance >= near ? 1.0f : 0.0f;
  // With the default 3 and 8 m, a camera 5.5 m away gives 2.5 / 5 = 0.5.
  return std::clamp((distance - near) / (far - near), 0.0f, 1.0f);
}

void FadeNearCamera::LateUpdate() {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const float shown =
      Visibility(glm::length(camera->transform().Position() - transform().Position()));
  if (std::abs(shown - shown_) < 1e-3f) return;
  shown_ = shown;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    glm::vec4 tint = r->color();
    tint.a = shown;
    r->SetColor(tint);
    r->SetEnabled(shown > 0.0f);
  }
}

}  // namespace rc

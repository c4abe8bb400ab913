#pragma once
// DumpTruckController: a strip of asphalt stretched from where it starts to what a ray meets.
// Each frame a ray is cast from `raycastObj` along its forward axis, up to `raycastDistance`;
// where it hits, the strip `asphaltGO` is stretched along its local z to the distance from its
// own position to the hit point, and its texture is tiled as often along that length so the
// asphalt does not smear. A ray that meets nothing leaves the strip as it was. On the dumper
// it is the stream of asphalt from the open tailgate down to the road.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class DumpTruckController : public rc::Behaviour {
  RC_COMPONENT(DumpTruckController, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> raycastObj;
  rc::Ref<rc::GameObject> asphaltGO;
  float raycastDistance = 10.0f;  ///< m
  glm::vec3 initialScale{1.0f};
  rc::Ref<rc::MeshRenderer> asphaltRenderer;
  glm::vec2 textureTiling{1.0f};

  void Start() override;
  void Update() override;

 private:
  bool haveMaterial_ = false;
};

}  // namespace roadcrew

/*
 * Writes one measured distance to both the strip's scale and its texture tiling. Start captures
 * the values that Update must preserve, so it has to run first. Update then changes only the
 * length.
 */
#include "roadworks/dump_truck_controller.h"

#include <spdlog/spdlog.h>

#include "platform/physics/physics_service.h"

namespace roadcrew {

void DumpTruckController::Start() {
  if (asphaltGO) initialScale = asphaltGO->transform().LocalScale();
  if (!asphaltRenderer) return;
  textureTiling = asphaltRenderer->material().textureScale();
  haveMaterial_ = true;
}

void DumpTruckController::Update() {
  if (!raycastObj || !asphaltGO) return;
  const rc::Transform& origin = raycastObj->transform();
  rc::RaycastHit hit;
  if (!rc::Physics::Raycast(origin.Position(), origin.Forward(), hit, raycastDistance)) return;
  // Measured from the strip rather than the ray's origin, since the two objects may stand apart.
  const float d = glm::length(hit.point - asphaltGO->transform().Position());
  spdlog::debug("Distance = {}", d);
  asphaltGO->transform().SetLocalScale({initialScale.x, initialScale.y, d});
  // Without a renderer at Start the strip still stretches, but no tiling is written. With one, d =
  // 3 gives z scale 3 and y tiling 3.
  if (!haveMaterial_) return;
  textureTiling.y = d;
  asphaltRenderer->material().SetTextureScale({textureTiling.x, d});
}

void DumpTruckController::Describe(rc::TypeBuilder<DumpTruckController>& t) {
  using D = DumpTruckController;
  t.Field("raycastObj", &D::raycastObj)
      .Field("asphaltGO", &D::asphaltGO)
      .Field("raycastDistance", &D::raycastDistance)
      .Field("initialScale", &D::initialScale)
      .Field("asphaltRenderer", &D::asphaltRenderer)
      .Field("textureTiling", &D::textureTiling);
}
RC_REGISTER_COMPONENT(DumpTruckController)

}  // namespace roadcrew

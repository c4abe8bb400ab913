/*
 * Casts a rig's ray and draws it: the end point CastRigRay works out is what DrawRigRay takes as
 * the line's far end.
 */
#include "vehicles/rig_ray.h"

#include "platform/render/line_renderer.h"

namespace roadcrew {

RigRay CastRigRay(const rc::Transform& origin, float reach, std::uint32_t layers) {
  RigRay ray;
  ray.found = rc::Physics::Raycast(origin.Position(), origin.Forward(), ray.hit, reach, layers);
  // Pointing straight down from height 12 with a reach of 10, a miss ends at height 2.
  ray.end = ray.found ? ray.hit.point : origin.Position() + origin.Forward() * reach;
  return ray;
}

void DrawRigRay(rc::GameObject& origin, bool shown, const glm::vec3& end) {
  auto* line = origin.GetComponent<rc::LineRenderer>();
  if (!line) return;
  line->SetEnabled(shown);
  if (!shown) return;
  line->SetUseWorldSpace(true);
  line->SetPositions({origin.transform().Position(), end});
}

}  // namespace roadcrew

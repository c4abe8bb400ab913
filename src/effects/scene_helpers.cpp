/*
 * Applies small changes to scene objects, either once or continually. The light and the sorting
 * order are set in Start, the position is copied each time the component is enabled, and the
 * rotation is copied on every update. A missing manager, renderer or target leaves things as they
 * are.
 */
#include "effects/scene_helpers.h"

#include "core/reference_manager.h"
#include "platform/render/mesh_renderer.h"

namespace roadcrew {

void TurnOffDirLight::Start() {
  const ReferenceManager* refs = ReferenceManager::Instance();
  if (refs && refs->directionLight) refs->directionLight->SetActive(false);
}

void TurnOffDirLight::Describe(rc::TypeBuilder<TurnOffDirLight>&) {}
RC_REGISTER_COMPONENT(TurnOffDirLight)

void SetSortOrder::Start() {
  if (auto* renderer = gameObject().GetComponent<rc::MeshRenderer>()) {
    renderer->SetSortingOrder(layerID);
  }
}

void SetSortOrder::Describe(rc::TypeBuilder<SetSortOrder>& t) {
  t.Field("layerID", &SetSortOrder::layerID);
}
RC_REGISTER_COMPONENT(SetSortOrder)

void ScreenToCameraPos::OnEnable() {
  // Runs only on enabling, so a target that moves later is not followed until the component is
  // enabled again.
  if (!target) return;
  const glm::vec3 at = target->transform().Position();
  rc::Transform& own = transform();
  own.SetPosition({at.x, at.y, own.Position().z});
}

void ScreenToCameraPos::Describe(rc::TypeBuilder<ScreenToCameraPos>& t) {
  t.Field("target", &ScreenToCameraPos::target);
}
RC_REGISTER_COMPONENT(ScreenToCameraPos)

void AdoptRot::Update() {
  // Without a reference the object keeps the last rotation it was given.
  if (!ReferenceTransform) return;
  newRot = ReferenceTransform->transform().Rotation();
  transform().SetRotation(newRot);
}

void AdoptRot::Describe(rc::TypeBuilder<AdoptRot>& t) {
  t.Field("ReferenceTransform", &AdoptRot::ReferenceTransform).Field("newRot", &AdoptRot::newRot);
}
RC_REGISTER_COMPONENT(AdoptRot)

void PEDestoryTimed::Describe(rc::TypeBuilder<PEDestoryTimed>&) {}
RC_REGISTER_COMPONENT(PEDestoryTimed)

}  // namespace roadcrew

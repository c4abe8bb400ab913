/*
 * Two authoring helpers that work on the scene they sit in. CheckForComponent gathers the names of
 * objects holding a given component through NamesWith and logs them, changing nothing.
 * InspectorFuncs does change the scene: Do loads the template behind one object and adds a row of
 * copies under a parent.
 */
#include "effects/maintenance.h"

#include <spdlog/spdlog.h>

#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"

namespace roadcrew {

void CheckForComponent::Log(const std::vector<std::string>& names) {
  for (const std::string& name : names) spdlog::info("{}", name);
}

// An object with two box colliders is logged twice, as NamesWith adds one name per component.
void CheckForComponent::CheckForBoxCollider() {
  Log(NamesWith<rc::BoxCollider>(gameObject()));
}

void CheckForComponent::CheckForMeshRenderer() {
  Log(NamesWith<rc::MeshRenderer>(gameObject()));
}

void CheckForComponent::CheckForMeshCollider() {
  Log(NamesWith<rc::MeshCollider>(gameObject()));
}

void CheckForComponent::CheckForRigidbody() {
  Log(NamesWith<rc::Rigidbody>(gameObject()));
}

void CheckForComponent::Describe(rc::TypeBuilder<CheckForComponent>& t) {
  t.Operation("CheckForBoxCollider", &CheckForComponent::CheckForBoxCollider)
      .Operation("CheckForMeshRenderer", &CheckForComponent::CheckForMeshRenderer)
      .Operation("CheckForMeshCollider", &CheckForComponent::CheckForMeshCollider)
      .Operation("CheckForRigidbody", &CheckForComponent::CheckForRigidbody);
}
RC_REGISTER_COMPONENT(CheckForComponent)

void InspectorFuncs::Do() {
  if (!go || !parent) {
    spdlog::error("{}: set both the object to copy and the parent", gameObject().name());
    return;
  }
  // Copies are built from the template and not from the live object, so changes made to that
  // object in the scene do not appear in them.
  if (go->sourceTemplate().empty()) {
    spdlog::error("{}: '{}' was not built from a template, so it cannot be copied",
                  gameObject().name(), go->name());
    return;
  }
  std::string error;
  const rc::TemplateRef templ = rc::LoadTemplate(go->sourceTemplate(), error);
  if (!templ) {
    spdlog::error("{}: copying '{}': {}", gameObject().name(), go->name(), error);
    return;
  }
  const glm::vec3 start = go->transform().LocalPosition();
  // Counting from 1 leaves the start position free: copy 1 lies 0.39 beyond it and copy 50 lies
  // 19.5 beyond it.
  for (int i = 1; i <= kCopies; ++i) {
    rc::GameObject* copy = rc::Instantiate(templ, &parent->transform());
    // Copies already placed stay in the scene when a later one fails.
    if (!copy) return;
    copy->transform().SetLocalPosition({start.x, start.y, start.z + kSpacing * i});
    copy->SetName("AsphaltStages" + std::to_string(i));
  }
}

void InspectorFuncs::Describe(rc::TypeBuilder<InspectorFuncs>& t) {
  t.Field("go", &InspectorFuncs::go)
      .Field("parent", &InspectorFuncs::parent)
      .Operation("Do", &InspectorFuncs::Do);
}
RC_REGISTER_COMPONENT(InspectorFuncs)

}  // namespace roadcrew

/*
 * Builds object trees from named templates and puts them into the current world. A Template holds
 * nothing but its name, so every Instantiate builds a fresh tree from the content library, and
 * instances share no objects. Both pose variants follow the same order: build detached, set the
 * local pose, then attach. World::Current and ContentLibrary::Current must be set by the time a
 * template is loaded or instantiated.
 */
#include "platform/scene/template.h"

#include <spdlog/spdlog.h>

#include "platform/scene/content_library.h"
#include "platform/scene/object_builder.h"

namespace rc {

namespace {

// The returned tree is still detached, and the caller has to attach it. Taking front() is fine
// after the error check, because a successful BuildTemplate yields exactly one root.
GameObject* Build(const std::string& name) {
  World* world = World::Current();
  ContentLibrary* library = ContentLibrary::Current();
  if (!world || !library) {
    spdlog::error("Instantiate '{}': no world or content library is running", name);
    return nullptr;
  }
  ObjectBuilder builder(*world, *library);
  ObjectBuilder::Result result = builder.BuildTemplate(name);
  if (!result) {
    spdlog::error("{}", result.error->ToString());
    return nullptr;
  }
  return result.roots.front();
}

}  // namespace

void RegisterTemplateLoader() {
  Assets::RegisterLoader<Template>(
      [](const std::string& name, std::string& error) -> std::shared_ptr<const Template> {
        // Looked up when the loader runs, not when it is registered, so registration may come
        // before the world exists.
        World* world = World::Current();
        ContentLibrary* library = ContentLibrary::Current();
        if (!world || !library) {
          error = "no content library to load template '" + name + "' from";
          return nullptr;
        }
        ObjectBuilder builder(*world, *library);
        ObjectBuilder::Result result = builder.BuildTemplate(name);
        if (!result) {
          error = result.error->ToString();
          return nullptr;
        }
        world->Discard(*result.roots.front());
        return std::make_shared<Template>(Template{name});
      });
}

TemplateRef LoadTemplate(const std::string& name, std::string& error) {
  return Assets::Get<Template>(name, error);
}

GameObject* Instantiate(const TemplateRef& templ, Transform* parent, bool worldPositionStays) {
  if (!templ) {
    spdlog::error("Instantiate: the template reference '{}' is empty", templ.Name());
    return nullptr;
  }
  GameObject* go = Build(templ->name);
  if (!go) return nullptr;
  // Without a parent the local pose already is the world pose, so there is nothing to convert.
  if (parent && worldPositionStays) {
    // The template's own pose is taken as a world pose.
    Transform& t = go->transform();
    const glm::vec3 worldPosition = t.LocalPosition();
    const glm::quat worldRotation = t.LocalRotation();
    t.SetLocalPosition(parent->InverseTransformPoint(worldPosition));
    // World rotation is parent times local, so the parent's inverse goes on the left. With parent
    // and template both turned 90 degrees about the same axis, the local rotation becomes
    // identity. Scale is left as built.
    t.SetLocalRotation(glm::inverse(parent->Rotation()) * worldRotation);
  }
  World::Current()->Attach(*go, parent);
  return go;
}

GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
  if (!templ) {
    spdlog::error("Instantiate: the template reference '{}' is empty", templ.Name());
    return nullptr;
  }
  GameObject* go = Build(templ->name);
  if (!go) return nullptr;
  // The pose is set before the tree goes live, so Awake sees it.
  Transform& t = go->transform();
  t.SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
  t.SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
  World::Current()->Attach(*go, parent);
  return go;
}

GameObject* Instantiate(const std::string& templateName, Transform* parent) {
  std::string error;
  TemplateRef templ = LoadTemplate(templateName, error);
  // The load error is logged here because the overload below would only report an empty reference.
  if (!templ) {
    spdlog::error("{}", error);
    return nullptr;
  }
  return Instantiate(templ, parent);
}

}  // namespace rc

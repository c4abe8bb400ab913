#pragma once
// Templates: object trees stored in content files and built on demand (level
// templates, vehicles, panels, props). A Template is checked when it is first
// named by a field — it is built once and thrown away — so a broken template
// fails the load of the scene or template that names it, not the frame that
// later instantiates it.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/objects.h"
#include "platform/scene/assets.h"

namespace rc {

struct Template {
  std::string name;  // content name, "vehicles/TowTruck"
};

using TemplateRef = AssetRef<Template>;

/// Builds the template under `parent` (at the scene root when null) with its
/// own local pose, or keeping its world pose when `worldPositionStays`.
/// Returns null (and logs the content error) when it cannot be built.
GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr,
                        bool worldPositionStays = false);
/// Builds the template at a world pose, at the scene root or under `parent`.
GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);

/// Loads a template by name for code (checks it the same way a field does).
TemplateRef LoadTemplate(const std::string& name, std::string& error);

/// Registers the Template asset loader; called once by the engine.
void RegisterTemplateLoader();

}  // namespace rc

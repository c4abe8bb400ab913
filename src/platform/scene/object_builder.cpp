/*
 * Turns a content file into detached game objects: each entry of its "objects" list becomes a tree
 * with its keys, components and children applied, and a template node is built by running the same
 * process on another file. References between objects cannot be set while the trees are
 * incomplete, so they are queued in a per-file scope and resolved after the last root is built.
 * The stack of open file names is shared by nested builds and stops endless inclusion. An error
 * ends the build at once and discards the roots made so far, so a result holds either all roots or
 * an error.
 */
#include "platform/scene/object_builder.h"

#include <algorithm>

#include "platform/scene/component_registry.h"

namespace rc {

namespace {

// Counts the outermost file too: a scene may nest templates 15 deep, and the next level is
// refused.
constexpr size_t kMaxTemplateDepth = 16;

const char* const kObjectKeys[] = {"name",     "tag",      "layer",   "active",
                                   "position", "rotation", "scale",   "components",
                                   "children", "template", "override"};

bool IsObjectKey(const std::string& key) {
  return std::any_of(std::begin(kObjectKeys), std::end(kObjectKeys),
                     [&key](const char* k) { return key == k; });
}

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

/// "." is the object itself, "./a/b" a descendant, "../x" a sibling, and so on.
GameObject* ResolveRelative(GameObject& from, std::string_view path) {
  Transform* at = &from.transform();
  while (at && path.starts_with("..")) {
    // Each ".." climbs one parent and drops three characters including the slash, or two at the
    // end of the path. "../../Road" climbs twice and leaves "Road" for Find, while a plain ".."
    // leaves nothing and yields the parent itself.
    at = at->Parent();
    path.remove_prefix(path.size() >= 3 ? 3 : 2);
  }
  if (path.starts_with("./")) path.remove_prefix(2);
  if (path == ".") path = {};
  // The path climbed above the topmost object. A template's references are resolved before its
  // root gets a parent, so ".." from that root ends here and cannot reach the file that uses the
  // template.
  if (!at) return nullptr;
  if (path.empty()) return &at->gameObject();
  Transform* found = at->Find(path);
  return found ? &found->gameObject() : nullptr;
}

bool ReadVec3(const Json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

}  // namespace

ObjectBuilder::Result ObjectBuilder::BuildFile(const std::string& name) {
  return Build(name, false);
}

ObjectBuilder::Result ObjectBuilder::BuildTemplate(const std::string& name) {
  Result result = Build(name, true);
  // The single root is guaranteed by the singleRoot check in Build. Nested instances pass through
  // here as well, so they carry their template's name too.
  if (result) result.roots.front()->SetSourceTemplate(name);
  return result;
}

ObjectBuilder::Result ObjectBuilder::Build(const std::string& name, bool singleRoot) {
  Result result;
  ContentError error;
  const std::string file = ContentLibrary::FileName(name);
  // The stack holds the files being built right now, not those already finished, so using one
  // template many times side by side is allowed. If A uses B and B uses A, the second A is found
  // here.
  if (std::find(stack_.begin(), stack_.end(), name) != stack_.end() ||
      stack_.size() >= kMaxTemplateDepth) {
    result.error = ContentError{file, "", "template includes itself (directly or through others)"};
    return result;
  }
  auto doc = library_.Load(name, error);
  if (!doc) {
    result.error = error;
    return result;
  }
  // Points into the document, which the local `doc` keeps alive even if the cache is cleared
  // during the build.
  const Json* objects = doc->is_object() && doc->contains("objects") ? &(*doc)["objects"] : nullptr;
  if (!objects || !objects->is_array()) {
    result.error = ContentError{file, "", "expected an object with an \"objects\" list"};
    return result;
  }
  if (singleRoot && objects->size() != 1) {
    result.error = ContentError{
        file, "",
        "a template must have exactly one root object, found " + std::to_string(objects->size())};
    return result;
  }

  stack_.push_back(name);
  // A fresh scope per file keeps paths local: a template's references see its own roots, not those
  // of the file that uses it.
  FileScope scope{file, {}, {}};
  bool ok = true;
  for (const Json& node : *objects) {
    // Nothing to clean up for the failed node itself, since a root that fails is discarded before
    // null is returned. Earlier roots are in the scope and go through DiscardAll.
    GameObject* root = BuildNode(node, nullptr, scope, "", error);
    if (!root) {
      ok = false;
      break;
    }
    scope.roots.push_back(root);
  }
  // Must wait until all roots exist, because an object may refer to one listed later in the file.
  if (ok) ok = Resolve(scope, error);
  // Popped on success and failure alike; a name left behind would make the next build of this file
  // look like a cycle.
  stack_.pop_back();

  if (!ok) {
    DiscardAll(scope);
    result.error = error;
    return result;
  }
  result.roots = std::move(scope.roots);
  return result;
}

// Builds one node and, through ApplyObjectKeys and BuildChildren, everything below it. A null
// return always comes with `error` filled in.
GameObject* ObjectBuilder::BuildNode(const Json& node, Transform* parent, FileScope& scope,
                                     const std::string& parentPath, ContentError& error) {
  if (!node.is_object()) {
    error = {scope.file, parentPath, "expected an object node"};
    return nullptr;
  }
  if (node.contains("template")) return BuildInstance(node, parent, scope, parentPath, error);

  // Used when the node has no "name". Names need not be unique, but paths are made of them, so
  // duplicates make references ambiguous.
  std::string name = "GameObject";
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) {
      error = {scope.file, parentPath, "\"name\" must be a text"};
      return nullptr;
    }
    name = it->get<std::string>();
  }
  const std::string path = JoinPath(parentPath, name);
  GameObject* go = world_.CreateDetached(name);
  // Attached before the keys are applied, so a child that fails later already hangs under its
  // parent.
  if (parent) go->transform().SetParent(parent, false);
  if (!ApplyObjectKeys(node, *go, false, path, scope, error)) {
    // Only a root is discarded here. A failed child stays attached, and the failure travels up to
    // the call that created the root, which discards it.
    if (!parent) world_.Discard(*go);
    return nullptr;
  }
  return go;
}

GameObject* ObjectBuilder::BuildInstance(const Json& node, Transform* parent, FileScope& scope,
                                         const std::string& parentPath, ContentError& error) {
  const Json& templateName = node["template"];
  if (!templateName.is_string()) {
    error = {scope.file, parentPath, "\"template\" must be a template name"};
    return nullptr;
  }
  // The nested build is complete at this point: its references are resolved, and the keys of this
  // node are applied on top of the finished object.
  Result nested = BuildTemplate(templateName.get<std::string>());
  if (!nested) {
    error = *nested.error;
    if (error.file != ContentLibrary::FileName(templateName.get<std::string>())) {
      // An error deeper down already names its own file.
    } else if (error.objectPath.empty()) {
      // A file-level error, such as a missing template, has no object path to point at, so the
      // place that uses it is added. Errors inside a template's objects already carry their path.
      error.reason += " (used by " + scope.file + " under '" + parentPath + "')";
    }
    return nullptr;
  }
  GameObject* go = nested.roots.front();
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) {
      // Discarded regardless of `parent`, because the instance has not been attached yet and no
      // other cleanup would reach it.
      world_.Discard(*go);
      error = {scope.file, parentPath, "\"name\" must be a text"};
      return nullptr;
    }
    go->SetName(it->get<std::string>());
  }
  if (parent) go->transform().SetParent(parent, false);
  // Uses the name after a possible rename; without a "name" key the template root's own name is
  // kept.
  const std::string path = JoinPath(parentPath, go->name());
  if (!ApplyObjectKeys(node, *go, true, path, scope, error)) {
    if (!parent) world_.Discard(*go);
    return nullptr;
  }
  return go;
}

// Applies the keys shared by plain nodes and instances. Absent keys leave the object as it is, so
// an instance keeps the template's values. "name" and "template" are accepted here but handled by
// the callers.
bool ObjectBuilder::ApplyObjectKeys(const Json& node, GameObject& go, bool isInstance,
                                    const std::string& path, FileScope& scope,
                                    ContentError& error) {
  auto fail = [&](std::string reason) {
    error = {scope.file, path, std::move(reason)};
    return false;
  };
  for (auto it = node.begin(); it != node.end(); ++it) {
    // Checked before anything is changed, so a misspelt key is an error instead of being silently
    // ignored.
    if (!IsObjectKey(it.key())) return fail("unknown key \"" + it.key() + "\"");
  }
  if (!isInstance && node.contains("override")) {
    return fail("\"override\" is only for template instances");
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (!it->is_string()) return fail("\"tag\" must be a text");
    go.SetTag(it->get<std::string>());
  }
  if (auto it = node.find("layer"); it != node.end()) {
    // The integer test comes first, so text is refused before it is converted, and 3.0 is refused
    // as well.
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
      return fail("\"layer\" must be a whole number 0..31");
    }
    go.SetLayer(it->get<int>());
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) return fail("\"active\" must be true or false");
    go.SetActive(it->get<bool>());
  }
  Transform& t = go.transform();
  if (auto it = node.find("position"); it != node.end()) {
    glm::vec3 p;
    if (!ReadVec3(*it, p)) return fail("\"position\" must be [x, y, z]");
    t.SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    glm::vec3 e;
    if (!ReadVec3(*it, e)) return fail("\"rotation\" must be Euler degrees [x, y, z]");
    t.SetLocalEulerAngles(e);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    glm::vec3 s;
    if (it->is_number()) {
      // A single number scales uniformly: 2 becomes (2, 2, 2).
      s = glm::vec3(it->get<float>());
    } else if (!ReadVec3(*it, s)) {
      return fail("\"scale\" must be [x, y, z] or a number");
    }
    t.SetLocalScale(s);
  }
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) return fail("\"components\" must be a list");
    for (const Json& c : *it) {
      // On an instance these are added to the template's components and do not replace them.
      if (!BuildComponent(c, go, scope, path, error)) return false;
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!BuildChildren(*it, go, scope, path, error)) return false;
  }
  if (auto it = node.find("override"); it != node.end()) {
    // Runs last, so an override can also address components and children that this same node has
    // just added.
    if (!ApplyOverrides(*it, go, scope, path, error)) return false;
  }
  return true;
}

bool ObjectBuilder::BuildChildren(const Json& children, GameObject& go, FileScope& scope,
                                  const std::string& path, ContentError& error) {
  if (!children.is_array()) {
    error = {scope.file, path, "\"children\" must be a list"};
    return false;
  }
  for (const Json& child : children) {
    // The returned pointer serves just as a success flag, since the child is already attached to
    // its parent.
    if (!BuildNode(child, &go.transform(), scope, path, error)) return false;
  }
  return true;
}

bool ObjectBuilder::BuildComponent(const Json& node, GameObject& go, FileScope& scope,
                                   const std::string& path, ContentError& error) {
  auto fail = [&](std::string reason) {
    error = {scope.file, path, std::move(reason)};
    return false;
  };
  if (!node.is_object()) return fail("a component must be an object with a \"type\"");
  auto typeIt = node.find("type");
  if (typeIt == node.end() || !typeIt->is_string()) return fail("a component needs a \"type\"");
  const std::string typeName = typeIt->get<std::string>();
  const ComponentType* type = ComponentTypes::Find(typeName);
  if (!type) return fail("unknown component \"" + typeName + "\"");
  std::unique_ptr<Component> component = type->Create();
  if (!component) return fail("component \"" + typeName + "\" cannot be created from content");
  // Added before its fields are read, because ApplyFields needs the component's game object as the
  // start of relative references. The raw pointer stays usable after ownership has moved to the
  // object.
  Component* raw = go.AddComponent(std::move(component));
  return ApplyFields(node, *raw, *type, scope, path, error);
}

// Shared by new components and overrides. Fields are applied in the sorted key order of the JSON
// object, not in the order written in the file, so a field must not rely on another being set
// first.
bool ObjectBuilder::ApplyFields(const Json& fields, Component& component, const ComponentType& type,
                                FileScope& scope, const std::string& path, ContentError& error) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    if (key == "enabled") {
      // "enabled" is not a bound field but a Behaviour flag, so other components report an error
      // for it.
      auto* behaviour = dynamic_cast<Behaviour*>(&component);
      if (!behaviour || !it->is_boolean()) {
        error = {scope.file, path,
                 type.Name() + ".enabled: " +
                     (behaviour ? "expected true or false" : "this component has no enabled flag")};
        return false;
      }
      behaviour->SetEnabled(it->get<bool>());
      continue;
    }
    const FieldBinding* binding = ComponentFields::Find(type, key);
    if (!binding) {
      error = {scope.file, path, type.Name() + ": unknown field \"" + key + "\""};
      return false;
    }
    ReadContext ctx(scope.file, path, type.Name() + "." + key, &component.gameObject());
    if (!binding->read(component, *it, ctx)) {
      error = {scope.file, path, ctx.Field() + ": " + ctx.Error()};
      return false;
    }
    // References are queued with the file being read. One set in an override therefore resolves
    // absolute paths against the using file, while relative paths start at the overridden
    // component's own object.
    for (auto& d : ctx.TakeDeferred()) scope.deferred.push_back(std::move(d));
  }
  return true;
}

bool ObjectBuilder::ApplyOverrides(const Json& overrides, GameObject& instance, FileScope& scope,
                                   const std::string& path, ContentError& error) {
  auto fail = [&](const std::string& at, std::string reason) {
    error = {scope.file, at, std::move(reason)};
    return false;
  };
  if (!overrides.is_object()) {
    return fail(path, "\"override\" must map child paths to {component: {field: value}}");
  }
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string& relative = it.key();
    GameObject* target = &instance;
    // An empty key addresses the instance root; "Cabin/Door" would address a descendant.
    if (!relative.empty()) {
      Transform* t = instance.transform().Find(relative);
      if (!t) return fail(path, "override: no child \"" + relative + "\" in this instance");
      target = &t->gameObject();
    }
    const std::string targetPath = relative.empty() ? path : path + "/" + relative;
    if (!it->is_object()) return fail(targetPath, "override: expected {component: {field: value}}");
    for (auto c = it->begin(); c != it->end(); ++c) {
      const ComponentType* type = ComponentTypes::Find(c.key());
      if (!type) return fail(targetPath, "override: unknown component \"" + c.key() + "\"");
      Component* component = nullptr;
      for (const auto& owned : target->Components()) {
        const ComponentType* ownedType = ComponentTypes::Of(*owned);
        // The key may name a base type. The first matching component wins, so a second one of the
        // same type cannot be reached by an override.
        if (ownedType && ownedType->IsA(*type)) {
          component = owned.get();
          break;
        }
      }
      if (!component) return fail(targetPath, "override: the object has no " + c.key());
      if (!c->is_object()) return fail(targetPath, "override: expected {field: value}");
      // Looks fields up by the component's actual type, so fields of a derived type can be set
      // through a base type's key.
      if (!ApplyFields(*c, *component, *ComponentTypes::Of(*component), scope, targetPath, error)) {
        return false;
      }
    }
  }
  return true;
}

// Splits off the root name: "Level1/Road/Checkpoint2" looks for a root "Level1" and then for
// "Road/Checkpoint2" below it.
GameObject* ObjectBuilder::ResolvePath(const FileScope& scope, const std::string& path) {
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (GameObject* root : scope.roots) {
    if (root->name() != first) continue;
    if (rest.empty()) return root;
    // If this root lacks the rest of the path, the search goes on with later roots of the same
    // name.
    if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

bool ObjectBuilder::Resolve(FileScope& scope, ContentError& error) {
  for (auto& d : scope.deferred) {
    GameObject* target =
        d.path.starts_with(".") ? ResolveRelative(*d.owner, d.path) : ResolvePath(scope, d.path);
    if (!target) {
      error = {scope.file, d.objectPath, d.field + ": no object at \"" + d.path + "\""};
      return false;
    }
    // Writes the target into the waiting field. It can still fail, for example when the object
    // lacks the component type that the field needs.
    const std::string problem = d.apply(*target);
    if (!problem.empty()) {
      error = {scope.file, d.objectPath, d.field + ": " + problem};
      return false;
    }
  }
  scope.deferred.clear();
  return true;
}

void ObjectBuilder::DiscardAll(FileScope& scope) {
  for (GameObject* root : scope.roots) world_.Discard(*root);
  scope.roots.clear();
  // Dropped without being run, since the queued callbacks point at fields of the discarded
  // objects.
  scope.deferred.clear();
}

}  // namespace rc

#pragma once
// ObjectBuilder: turns a content file into a tree of detached objects. A file
// holds "objects": a list of object nodes, each with a name, tag, layer,
// active flag, transform, components (with their fields) and children, or an
// instance of another template with overrides. References between objects
// are paths inside the same file, resolved once the whole file is built.
// Any error — unknown component or field, wrong value, dangling reference,
// missing or malformed file — discards everything built so far and is
// returned with the file, the object path and the reason.

#include <optional>
#include <string>
#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/content_error.h"
#include "platform/scene/content_library.h"
#include "platform/scene/field_codec.h"

namespace rc {

class ObjectBuilder {
 public:
  struct Result {
    std::vector<GameObject*> roots;  // detached, not awake
    std::optional<ContentError> error;
    explicit operator bool() const { return !error.has_value(); }
  };

  ObjectBuilder(World& world, ContentLibrary& library) : world_(world), library_(library) {}

  /// Every root of the file (scenes).
  Result BuildFile(const std::string& name);
  /// A template: a file with exactly one root object.
  Result BuildTemplate(const std::string& name);

 private:
  struct FileScope {
    std::string file;
    std::vector<GameObject*> roots;
    std::vector<ReadContext::Deferred> deferred;
  };

  Result Build(const std::string& name, bool singleRoot);
  GameObject* BuildNode(const Json& node, Transform* parent, FileScope& scope,
                        const std::string& parentPath, ContentError& error);
  GameObject* BuildInstance(const Json& node, Transform* parent, FileScope& scope,
                            const std::string& parentPath, ContentError& error);
  bool ApplyObjectKeys(const Json& node, GameObject& go, bool isInstance, const std::string& path,
                       FileScope& scope, ContentError& error);
  bool BuildComponent(const Json& node, GameObject& go, FileScope& scope, const std::string& path,
                      ContentError& error);
  bool ApplyFields(const Json& fields, Component& component, const ComponentType& type,
                   FileScope& scope, const std::string& path, ContentError& error);
  bool ApplyOverrides(const Json& overrides, GameObject& instance, FileScope& scope,
                      const std::string& path, ContentError& error);
  bool BuildChildren(const Json& children, GameObject& go, FileScope& scope,
                     const std::string& path, ContentError& error);
  bool Resolve(FileScope& scope, ContentError& error);
  GameObject* ResolvePath(const FileScope& scope, const std::string& path);
  void DiscardAll(FileScope& scope);

  World& world_;
  ContentLibrary& library_;
  std::vector<std::string> stack_;  // templates being built, to catch cycles
};

}  // namespace rc

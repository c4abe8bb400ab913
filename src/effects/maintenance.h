#pragma once
// Authoring tools that nothing in the game calls; a maintainer runs them on a scene object by
// their operation name (a scenario's `call`, or code while editing a level):
//   CheckForComponent  logs the name of every object at or below this one that has a box
//                      collider, a mesh renderer, a mesh collider or a rigid body (one
//                      operation each), to find what slows a heavy prop down
//   InspectorFuncs     lays 50 copies of a template object one behind the other under a
//                      parent, 0.39 m apart, named "AsphaltStages1".."AsphaltStages50": the
//                      stages of a road laid by the dumper

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class CheckForComponent : public rc::Behaviour {
  RC_COMPONENT(CheckForComponent, rc::Behaviour)
 public:
  void CheckForBoxCollider();
  void CheckForMeshRenderer();
  void CheckForMeshCollider();
  void CheckForRigidbody();

  /// The names of the objects at or below `root` (inactive ones too) that hold a T, one per
  /// component, in the order the tree is walked.
  template <class T>
  static std::vector<std::string> NamesWith(const rc::GameObject& root) {
    std::vector<std::string> names;
    for (const T* found : root.GetComponentsInChildren<T>(true)) {
      names.push_back(found->gameObject().name());
    }
    return names;
  }

 private:
  static void Log(const std::vector<std::string>& names);
};

class InspectorFuncs : public rc::Behaviour {
  RC_COMPONENT(InspectorFuncs, rc::Behaviour)
 public:
  static constexpr int kCopies = 50;
  static constexpr float kSpacing = 0.39f;  ///< metres along the parent's z between copies

  rc::Ref<rc::GameObject> go;
  rc::Ref<rc::GameObject> parent;

  /// Builds the copies from the template `go` was made from; logs why when it cannot.
  void Do();
};

}  // namespace roadcrew

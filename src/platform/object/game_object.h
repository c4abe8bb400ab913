#pragma once
// GameObject: a named node of a scene with a tag, a layer, an active flag, a
// Transform and a list of components. Objects are owned by the World; game
// code creates them through the World (or by instantiating a template) and
// keeps Ref<GameObject> handles to them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/component_cast.h"
#include "platform/object/object.h"
#include "platform/object/transform.h"

namespace rc {

class Scene;
class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The template this object's tree was built from ("people/TaxiPassenger"), so that code
  /// can build another like it; empty for objects made in code and for a template's inner
  /// objects.
  const std::string& sourceTemplate() const { return sourceTemplate_; }
  void SetSourceTemplate(std::string name) { sourceTemplate_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  /// The scene the object belongs to; null while it is being built from a template.
  Scene* scene() const { return scene_; }
  World& world() const { return world_; }

  /// Adds a component; it is awake (and enabled) before this returns when the
  /// object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (T* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// This object first, then its descendants depth-first; inactive ones only
  /// with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Index among its scene's root objects (-1 when it has a parent).
  int RootIndex() const;

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children()) {
      child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
  }

  Component* Attach(std::unique_ptr<Component> component);
  void LeaveSceneRoots();
  void JoinSceneRoots();
  void MoveToScene(Scene* scene);
  void HierarchyActivityMayHaveChanged();

  World& world_;
  std::string name_;
  std::string sourceTemplate_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t storageIndex_ = 0;
};

/// Sets the object active or inactive when the handle still names one; an
/// empty handle is left alone (optional wiring of a scene).
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace rc

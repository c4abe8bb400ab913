/*
 * Covers the parts of a game object that involve its World and its Scene: attaching components,
 * reporting activity changes and keeping the scene's root list in step with the hierarchy.
 * Re-parenting a Transform drives the root-list and scene moves.
 */
#include "platform/object/game_object.h"

#include <algorithm>

#include "platform/object/component.h"
#include "platform/object/scene.h"
#include "platform/object/world.h"

namespace rc {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HierarchyActivityMayHaveChanged();
}

void GameObject::HierarchyActivityMayHaveChanged() {
  world_.ActivityChanged(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the World hears of the component, since Component::GetComponent goes through the
  // owner.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  world_.ComponentAttached(*raw);
  return raw;
}

int GameObject::RootIndex() const {
  if (transform_.Parent() || !scene_) return -1;
  const auto& roots = scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void GameObject::LeaveSceneRoots() {
  if (!scene_) return;
  auto& roots = scene_->roots_;
  // Keeps the order of the remaining roots, which RootIndex reports.
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

void GameObject::JoinSceneRoots() {
  if (!scene_) return;
  scene_->roots_.push_back(this);
}

// Recurses so that a whole subtree names the same scene. Root lists aren't touched here.
void GameObject::MoveToScene(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_.Children()) child->gameObject().MoveToScene(scene);
}

}  // namespace rc

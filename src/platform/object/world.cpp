/*
 * Owns the objects and scenes of a running world and drives component callbacks from attach to
 * destruction. Trees are built detached and then attached; activity flags settle for the whole
 * tree before Awake and OnEnable run, and OnEnable is followed by queuing Start. RunStarts and the
 * frame walks work from the lists filled by those steps and skip components that are not active.
 * Destroy only marks and queues, while FlushDestroyed does the work. Removal leaves null entries
 * in the call lists until compaction closes them. Callbacks may call back into the world, so state
 * flags are set before the callback they guard.
 */
#include "platform/object/world.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>

namespace rc {

World* World::current_ = nullptr;

// The clock and both schedulers are held by reference and must outlive the world: the destructor
// still reaches the schedulers through Forget.
World::World(const FrameClock& clock, SequenceScheduler& sequences, CallScheduler& calls)
    : clock_(clock), sequences_(sequences), calls_(calls) {
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
  persistent_ = scenes_.back().get();
}

World::~World() {
  // Everything still alive gets its OnDisable and OnDestroy, so components can
  // release what they hold in other services.
  while (scenes_.size() > 0) {
    // The keep-alive scene is last in the list, so it is unloaded after the others. The comparison
    // with persistent_ is made before UnloadScene frees the scene.
    Scene& scene = *scenes_.front();
    const bool isPersistent = &scene == persistent_;
    UnloadScene(scene);
    if (isPersistent) persistent_ = nullptr;
  }
  // What is left here belongs to no scene, such as a detached tree that was never attached. These
  // objects get no callbacks.
  for (auto& go : objects_) {
    go->transform_.children_.clear();
  }
  objects_.clear();
  if (current_ == this) current_ = nullptr;
}

// --- objects ----------------------------------------------------------------

GameObject* World::CreateDetached(std::string name) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  // The object remembers its position in objects_, so Release can remove it without a search.
  go->storageIndex_ = objects_.size();
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  GameObject* go = CreateDetached(std::move(name));
  Attach(*go, parent, nullptr);
  return go;
}

// A given parent decides the scene and `scene` is then ignored. The tree is linked, placed and
// marked dirty before ActivityChanged, because Awake and OnEnable run inside that call and must
// see the final position.
void World::Attach(GameObject& root, Transform* parent, Scene* scene) {
  if (parent) {
    root.transform_.parent_ = parent;
    parent->children_.push_back(&root.transform_);
    root.MoveToScene(parent->gameObject().scene());
  } else {
    root.MoveToScene(scene ? scene : active_ ? active_ : persistent_);
    root.JoinSceneRoots();
  }
  root.transform_.MarkDirty();
  ActivityChanged(root);
}

void World::Discard(GameObject& root) {
  assert(!root.scene_ && "Discard is for detached trees only");
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  root.transform_.DetachFromParent();
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    // Behaviours enter the call lists when they are added, even on a detached object, so they have
    // to be taken out before the memory goes.
    for (auto& c : (*it)->components_) Forget(*c);
    Release(**it);
  }
}

// A second Destroy on a marked object does nothing. A delayed one is not marked yet, so it stays
// visible and can still be destroyed earlier. With a delay of 2.5 at time 10 it is due at 12.5 and
// goes in the first flush at or after that time. A negative delay counts as none.
void World::Destroy(Object* object, double delaySeconds) {
  if (!object || object->destroying_) return;
  if (delaySeconds > 0.0) {
    delayedDestroys_.push_back({Ref<Object>(object), clock_.Time() + delaySeconds});
    return;
  }
  object->destroying_ = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    std::vector<GameObject*> tree;
    CollectSubtree(*go, tree);
    // Marking the children now hides the whole tree from searches before the flush, and a later
    // Destroy on a child is not queued again.
    for (GameObject* g : tree) g->destroying_ = true;
  }
  destroyQueue_.push_back(Ref<Object>(object));
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
}

// The whole tree moves, even when a child is passed. Detached trees and those already in the
// keep-alive scene are left as they are.
void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_.Root().gameObject();
  if (!root.scene_ || root.scene_ == persistent_) return;
  root.LeaveSceneRoots();
  root.MoveToScene(persistent_);
  root.JoinSceneRoots();
}

void World::FlushDestroyed() {
  const double now = clock_.Time();
  for (auto& d : delayedDestroys_) {
    if (d.dueAt <= now) {
      // With no delay this only appends to destroyQueue_, so delayedDestroys_ does not change
      // under the loop and the object goes in this same flush.
      if (Object* o = d.object.Get()) Destroy(o);
      d.object = nullptr;
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

  // OnDestroy handlers may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    // The batch is moved out because handlers may append to destroyQueue_ during the loop. An
    // object already destroyed with an earlier tree yields null from its Ref, which
    // DestroyImmediate ignores.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) DestroyImmediate(ref.Get());
  }
  CompactUpdateList();
}

// Works in passes over the tree: every OnDisable runs before the first OnDestroy, and no object is
// freed until all callbacks are done. Handlers can therefore still reach other objects of the
// tree.
void World::DestroyObjectNow(GameObject& go) {
  go.destroying_ = true;
  std::vector<GameObject*> tree;
  CollectSubtree(go, tree);
  for (GameObject* g : tree) g->destroying_ = true;
  for (GameObject* g : tree) {
    if (!g->activeInHierarchy_) continue;
    // Walked by index with the size read each time, since a callback may add components and
    // reallocate the list.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Disable(*g->components_[i], DisableReason::Destroyed);
    }
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      c.destroying_ = true;
      // A component whose object was never active has had no Awake, so it gets no OnDestroy
      // either.
      if (c.awoken_) c.OnDestroy();
      Forget(c);
    }
  }
  if (go.transform_.parent_) {
    go.transform_.DetachFromParent();
  } else {
    go.LeaveSceneRoots();
  }
  // The tree lists parents before children; the reverse order frees children first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) Release(**it);
}

void World::DestroyComponentNow(Component& c) {
  GameObject& owner = *c.owner_;
  // Set before OnDisable, so that a handler switching the component back on is ignored by
  // BehaviourEnabledChanged.
  c.destroying_ = true;
  Disable(c, DisableReason::Destroyed);
  if (c.awoken_) c.OnDestroy();
  Forget(c);
  auto& list = owner.components_;
  // The position is looked up after the callbacks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// Cuts the links from the schedulers and call lists to the component. List entries are nulled, not
// erased, so a walk in progress keeps its positions and the indices stored in other components
// stay right.
void World::Forget(Component& c) {
  sequences_.StopAll(&c);
  calls_.CancelAll(&c);
  for (size_t slot = 0; slot < callLists_.size(); ++slot) {
    int& index = c.callIndex_[slot];
    if (index < 0) continue;
    callLists_[slot].items[static_cast<size_t>(index)] = nullptr;
    callLists_[slot].holes = true;
    index = -1;
  }
}

void World::Release(GameObject& go) {
  go.transform_.children_.clear();
  go.transform_.parent_ = nullptr;
  const size_t index = go.storageIndex_;
  assert(objects_[index].get() == &go);
  // The last object fills the gap. Releasing index 1 of 5 moves the object at 4 to index 1 and
  // updates its storageIndex_; pop_back then frees the released one.
  if (index + 1 != objects_.size()) {
    std::swap(objects_[index], objects_.back());
    objects_[index]->storageIndex_ = index;
  }
  objects_.pop_back();
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (Transform* child : root.transform_.children_) CollectSubtree(child->gameObject(), out);
}

// --- lifecycle --------------------------------------------------------------

void World::ComponentAttached(Component& c) {
  // A behaviour joins all three lists at first, and RunFrameCall later drops it from those it does
  // not need. callIndex_ records its place in each list for Forget.
  if (dynamic_cast<Behaviour*>(&c)) {
    for (size_t slot = 0; slot < callLists_.size(); ++slot) {
      c.callIndex_[slot] = static_cast<int>(callLists_[slot].items.size());
      callLists_[slot].items.push_back(&c);
    }
  }
  // On an inactive object nothing runs yet; ActivityChanged calls Awake when the object becomes
  // active.
  if (!c.owner_->activeInHierarchy_) return;
  Awaken(c);
  // Checked after Awake, which may have disabled or destroyed the component.
  if (c.enabled() && !c.IsDestroying()) Enable(c);
}

void World::Awaken(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  c.Awake();
}

void World::Enable(Component& c) {
  if (c.enableCalled_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  // startQueued_ keeps a component that is disabled and enabled again before RunStarts from being
  // queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
  }
}

void World::Disable(Component& c, DisableReason reason) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
  // Only deactivating the object stops sequences here. Disabling just the component leaves them
  // running, and for destruction Forget stops them all.
  if (reason == DisableReason::Deactivated) sequences_.StopAll(&c, SequencePolicy::Sequence);
}

void World::BehaviourEnabledChanged(Behaviour& b) {
  // On an inactive object the new value is simply kept; RunActivityCallbacks reads it when the
  // object becomes active.
  if (!b.owner_->activeInHierarchy_ || b.IsDestroying()) return;
  if (b.enabled()) {
    Awaken(b);
    Enable(b);
  } else {
    Disable(b, DisableReason::Disabled);
  }
}

void World::ActivityChanged(GameObject& root) {
  std::vector<GameObject*> changed;
  RefreshActiveFlags(root, changed);
  RunActivityCallbacks(changed);
}

void World::RefreshActiveFlags(GameObject& root, std::vector<GameObject*>& changed) {
  const Transform* parent = root.transform_.parent_;
  // A root with no parent counts as active only inside a scene, which keeps detached trees asleep.
  const bool parentActive =
      parent ? parent->gameObject().activeInHierarchy_ : root.scene_ != nullptr;
  std::function<void(GameObject&, bool)> refresh = [&](GameObject& go, bool parentIsActive) {
    const bool active = parentIsActive && go.activeSelf_;
    // If an object's flag does not change, nothing below it can change, so the subtree is skipped.
    // When a parent is switched on, a child with activeSelf_ false stays off along with all its
    // descendants.
    if (active == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = active;
    changed.push_back(&go);
    for (Transform* child : go.transform_.children_) refresh(child->gameObject(), active);
  };
  refresh(root, parentActive);
}

void World::RunActivityCallbacks(const std::vector<GameObject*>& changed) {
  // The flags of every changed object are final before the first callback, so
  // callbacks see a consistent hierarchy; a callback that changes it again
  // re-enters ActivityChanged, and objects it destroyed are skipped here.
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& ref : refs) {
    GameObject* go = ref.Get();
    if (!go) continue;
    // Looked up by index each time: a callback may add components.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.IsDestroying()) continue;
      // The flag is read afresh for each component, since an earlier callback may have switched
      // the object again.
      if (go->activeInHierarchy_) {
        Awaken(c);
        if (go->activeInHierarchy_ && c.enabled()) Enable(c);
      } else {
        Disable(c, DisableReason::Deactivated);
      }
    }
  }
}

void World::AttachRoots(const std::vector<GameObject*>& roots, Scene& scene) {
  std::vector<GameObject*> changed;
  for (GameObject* root : roots) {
    root->MoveToScene(&scene);
    root->JoinSceneRoots();
    root->transform_.MarkDirty();
  }
  // Flags of all the trees are settled before any callback, so an Awake in the first tree already
  // finds active objects in the last.
  for (GameObject* root : roots) RefreshActiveFlags(*root, changed);
  RunActivityCallbacks(changed);
}

// --- the frame --------------------------------------------------------------

void World::RunStarts() {
  // Start may create or enable more components; the outer loop runs their Start in the same call.
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the test below, so a component that is inactive now is queued again the
      // next time it is enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

size_t World::CallSlot(uint8_t frameCall) {
  switch (frameCall) {
    case Component::kFixedUpdateCall:
      return 0;
    case Component::kUpdateCall:
      return 1;
    default:
      return 2;
  }
}

// Handlers may append to the list and reallocate it, so the walk uses an index and a count, not
// iterators.
template <class F>
void World::RunFrameCall(uint8_t frameCall, F call) {
  const size_t slot = CallSlot(frameCall);
  std::vector<Component*>& list = callLists_[slot].items;
  // Components added during the walk are appended and wait for the next frame;
  // removed ones leave a null hole until the end-of-frame compaction.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->IsStarted() || !c->isActiveAndEnabled()) continue;
    if (c->WantsFrameCall(frameCall)) call(*c);
    // One that has shown it does not override this call is not walked for it again. (A
    // handler that destroyed it at once has already emptied its slot.)
    if (list[i] == c && !c->WantsFrameCall(frameCall)) {
      list[i] = nullptr;
      c->callIndex_[slot] = -1;
      callLists_[slot].holes = true;
    }
  }
}

void World::RunFixedUpdate() {
  RunFrameCall(Component::kFixedUpdateCall, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
  RunFrameCall(Component::kUpdateCall, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
  RunFrameCall(Component::kLateUpdateCall, [](Component& c) { c.LateUpdate(); });
}

void World::CompactUpdateList() {
  for (size_t slot = 0; slot < callLists_.size(); ++slot) {
    CallList& list = callLists_[slot];
    if (!list.holes) continue;
    list.holes = false;
    size_t out = 0;
    // Packs the list in place and keeps its order: A, null, B, null, C becomes A, B, C with
    // indices 0, 1, 2. The write position never passes the read position.
    for (Component* c : list.items) {
      if (!c) continue;
      c->callIndex_[slot] = static_cast<int>(out);
      list.items[out++] = c;
    }
    list.items.resize(out);
  }
}

void World::SendApplicationPause(bool paused) {
  for (Component* c : FindObjectsOfType<Component>(true)) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
  for (Component* c : FindObjectsOfType<Component>(true)) c->OnApplicationQuit();
}

// --- scenes -----------------------------------------------------------------

Scene& World::CreateScene(std::string name, int buildIndex) {
  // New scenes go before the keep-alive scene, which stays last in the order.
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [this](const auto& s) { return s.get() == persistent_; });
  // Only the pointers shift on insertion, so references to existing scenes stay valid.
  auto inserted = scenes_.insert(it, std::make_unique<Scene>(std::move(name), buildIndex));
  if (!active_) active_ = inserted->get();
  return **inserted;
}

// Takes the first root until none is left, so roots that handlers add to this scene meanwhile are
// destroyed too. The erase then frees the scene, and `scene` must not be used after it.
void World::UnloadScene(Scene& scene) {
  while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.front());
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(scenes_, [&scene](const auto& s) { return s.get() == &scene; });
  CompactUpdateList();
}

std::vector<Scene*> World::Scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

// --- finding ----------------------------------------------------------------

void World::VisitTree(GameObject& go, const std::function<void(GameObject&)>& visit,
                      bool includeInactive) const {
  // An inactive object cannot have active descendants, so its whole subtree can be skipped.
  if (!includeInactive && !go.activeInHierarchy_) return;
  if (go.IsDestroying()) return;
  visit(go);
  for (Transform* child : go.transform_.children_) {
    VisitTree(child->gameObject(), visit, includeInactive);
  }
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit,
                          bool includeInactive) const {
  for (const auto& scene : scenes_) {
    // A copy, so that a visitor may change the scene's root list during the walk.
    const auto roots = scene->roots_;
    for (GameObject* root : roots) VisitTree(*root, visit, includeInactive);
  }
}

GameObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // The part before the first slash must name a root: "A/B/C" looks for root "A" and passes
    // "B/C" to its transform. If one root of that name lacks the path, the next one is tried.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& scene : scenes_) {
      for (GameObject* root : scene->roots_) {
        if (root->name() != rootName || !root->activeInHierarchy_) continue;
        Transform* t = root->transform_.Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& go) {
        // The walk cannot be cut short, so later matches are ignored to keep the first.
        if (!found && go.name() == nameOrPath) found = &go;
      },
      false);
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject(
      [&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
      },
      false);
  return out;
}

// --- shorthands -------------------------------------------------------------

GameObject* CreateGameObject(std::string name, Transform* parent) {
  // These shorthands use the current world without a null check, so World::Bind must have been
  // called first.
  return World::Current()->CreateGameObject(std::move(name), parent);
}
void Destroy(Object* object, double delaySeconds) {
  World::Current()->Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
  World::Current()->DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject& object) {
  World::Current()->DontDestroyOnLoad(object);
}

}  // namespace rc

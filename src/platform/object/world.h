#pragma once
// World: owns every GameObject, the loaded scenes, and the component
// lifecycle. It creates and destroys objects, runs Start/Update/LateUpdate/
// FixedUpdate for the frame, and tells the schedulers when an owner of
// sequences or scheduled calls is deactivated or destroyed.
//
// Objects built from a template are created detached (in no scene, never
// awake) and attached in one step when the whole tree is ready, so a template
// that fails to load leaves nothing behind.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/time/call_scheduler.h"
#include "platform/time/clock.h"
#include "platform/time/sequence_scheduler.h"

namespace rc {

class World {
 public:
  World(const FrameClock& clock, SequenceScheduler& sequences, CallScheduler& calls);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world game code reaches through statics; set by the engine.
  static World* Current() { return current_; }
  static void Bind(World* world) { current_ = world; }

  // --- objects --------------------------------------------------------------
  /// A new active object at the root of the active scene, or under `parent`.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  /// A new object in no scene, for building a tree before it goes live.
  GameObject* CreateDetached(std::string name);
  /// Puts a detached tree under `parent` (or at the root of `scene`, the active
  /// scene when null). Awake/OnEnable run, parent first, before this returns.
  void Attach(GameObject& root, Transform* parent, Scene* scene = nullptr);
  /// Puts several detached trees at the root of `scene` together: every object
  /// is in the scene (and found by searches) before the first Awake runs.
  void AttachRoots(const std::vector<GameObject*>& roots, Scene& scene);
  /// Deletes a detached tree without any lifecycle call.
  void Discard(GameObject& root);

  /// Marks an object (a GameObject with its children, or one component) for
  /// destruction at the end of the frame, or after `delaySeconds` of scaled time.
  void Destroy(Object* object, double delaySeconds = 0.0);
  void DestroyImmediate(Object* object);
  /// Keeps the root of `object` alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // --- scenes ---------------------------------------------------------------
  Scene& CreateScene(std::string name, int buildIndex);
  Scene* ActiveScene() const { return active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  Scene& PersistentScene() { return *persistent_; }
  /// Destroys every object of `scene` at once (OnDisable, OnDestroy) and removes it.
  void UnloadScene(Scene& scene);
  std::vector<Scene*> Scenes() const;

  // --- finding --------------------------------------------------------------
  /// Visits objects in the platform's order: scenes in load order (the
  /// keep-alive scene last), roots in order, then children depth-first.
  void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(
        [&out](GameObject& go) {
          for (const auto& c : go.Components()) {
            if (c->IsDestroying()) continue;
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
          }
        },
        includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  /// The first active object with this name, or a path "Root/Child".
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  // --- the frame ------------------------------------------------------------
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Destroys what was marked this frame and what came due.
  void FlushDestroyed();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  SequenceScheduler& Sequences() { return sequences_; }
  CallScheduler& Calls() { return calls_; }
  const FrameClock& Clock() const { return clock_; }

  // Lifecycle hooks used by GameObject and Behaviour.
  void ComponentAttached(Component& component);
  void BehaviourEnabledChanged(Behaviour& behaviour);
  void ActivityChanged(GameObject& root);

 private:
  enum class DisableReason { Disabled, Deactivated, Destroyed };

  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c, DisableReason reason);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void RefreshActiveFlags(GameObject& root, std::vector<GameObject*>& changed);
  void RunActivityCallbacks(const std::vector<GameObject*>& changed);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Release(GameObject& go);
  void Forget(Component& c);
  void CompactUpdateList();
  template <class F>
  void RunFrameCall(uint8_t frameCall, F call);
  static size_t CallSlot(uint8_t frameCall);
  void VisitTree(GameObject& go, const std::function<void(GameObject&)>& visit,
                 bool includeInactive) const;

  const FrameClock& clock_;
  SequenceScheduler& sequences_;
  CallScheduler& calls_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  // Behaviours in creation order, one list per frame call (FixedUpdate, Update, LateUpdate);
  // one that shows it does not override a call leaves that list. Null = removed.
  struct CallList {
    std::vector<Component*> items;
    bool holes = false;
  };
  std::array<CallList, 3> callLists_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> object;
    double dueAt;
  };
  std::vector<DelayedDestroy> delayedDestroys_;

  static World* current_;
};

/// Shorthands for game code, acting on the current world.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
void Destroy(Object* object, double delaySeconds = 0.0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& object);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current()->FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current()->FindObjectOfType<T>(includeInactive);
}

}  // namespace rc

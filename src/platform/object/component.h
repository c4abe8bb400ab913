#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
// Behaviour: a component with an enabled flag that the frame updates.
//
// Lifecycle, called by the World in this order: Awake (when the object is
// first active, even if the behaviour is disabled), OnEnable, Start (before the
// first Update), then every frame Update and LateUpdate, every fixed step
// FixedUpdate and the physics messages, and finally OnDisable and OnDestroy.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object/object.h"
#include "platform/time/sequence.h"
#include "platform/time/sequence_scheduler.h"

namespace rc {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  /// Defined in game_object.h (include platform/object/objects.h to use it).
  template <class T>
  T* GetComponent() const;

  /// A behaviour that is enabled on an object active in the hierarchy; plain
  /// components count as enabled.
  bool isActiveAndEnabled() const;
  virtual bool enabled() const { return true; }

  /// The registered type name (for errors and reports); "Component" if unregistered.
  std::string TypeName() const;

  // Lifecycle, called by the World. The base versions of the three per-frame
  // calls mark the component as not needing them, so the frame skips what a
  // component does not override (overrides must not call the base version).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { frameCalls_ &= static_cast<uint8_t>(~kUpdateCall); }
  virtual void LateUpdate() { frameCalls_ &= static_cast<uint8_t>(~kLateUpdateCall); }
  virtual void FixedUpdate() { frameCalls_ &= static_cast<uint8_t>(~kFixedUpdateCall); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics messages, sent after each fixed step to the components of both
  // objects of a pair (and of the rigid body's object, for compound bodies).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  bool IsAwake() const { return awoken_; }
  bool IsStarted() const { return started_; }

  static constexpr uint8_t kUpdateCall = 1;
  static constexpr uint8_t kLateUpdateCall = 2;
  static constexpr uint8_t kFixedUpdateCall = 4;
  /// False once the component showed it does not override that call.
  bool WantsFrameCall(uint8_t call) const { return (frameCalls_ & call) != 0; }

 protected:
  Component() = default;

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  int callIndex_[3] = {-1, -1, -1};  // index in each of the World's frame-call lists, or -1
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  uint8_t frameCalls_ = kUpdateCall | kLateUpdateCall | kFixedUpdateCall;
};

class Behaviour : public Component {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled);

  /// Starts a sequence now; it runs to its first wait before this returns. It
  /// stops when stopped, when the object is deactivated, or when destroyed.
  /// Returns 0 (and logs) on an inactive object, like a game engine does.
  SequenceId StartCoroutine(Sequence sequence);
  void StopCoroutine(SequenceId id);
  void StopAllCoroutines();
  /// Starts an asynchronous routine: it keeps running while the object is
  /// inactive and while the game is paused, and is dropped when the object is
  /// destroyed. Its waits are usually real-time Delay(ms).
  SequenceId RunAsync(Sequence routine);

  /// Runs the operation registered under `operation` after `seconds` of scaled
  /// time (and then every `repeatSeconds`, if positive). Unknown operations are
  /// logged and ignored.
  void Invoke(std::string_view operation, double seconds);
  void InvokeRepeating(std::string_view operation, double seconds, double repeatSeconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

 private:
  bool enabled_ = true;
};

}  // namespace rc

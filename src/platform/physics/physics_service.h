#pragma once
// PhysicsService: the engine service that runs the physics server for the scene's Rigidbody and
// collider components. In every fixed step, after FixedUpdate, it
//   1. applies what changed since the last step: new, removed and re-parented components, their
//      fields, transforms that game code moved (kinematic bodies are moved, dynamic ones
//      teleported), the objects' layers, joints whose bodies now exist;
//   2. steps the world once;
//   3. writes the dynamic bodies' poses back to their transforms;
//   4. delivers the step's trigger and contact messages (OnTriggerEnter/Stay/Exit and
//      OnCollisionEnter/Stay/Exit) to every component of both objects of each pair, and of the
//      Rigidbody's object when that is another one. Destroyed components are skipped, and a
//      message handler may destroy or deactivate anything.
// Bodies with interpolation show a blend of their last two step poses between steps: the
// service puts that on their transforms after Update and takes it off before the next fixed
// steps, so the simulation never sees it.
//
// The layer names and the layer collision matrix come from the content file "physics"
// (content/physics.json):
//   { "layers": { "Default": 0, "Vehicle": 8, ... },
//     "ignoreCollisions": [["Vehicle", "Ignore Raycast"], ...],
//     "gravity": [0, -9.81, 0] }
// Every key is optional; a missing file keeps the built-in names (Default, TransparentFX,
// Ignore Raycast, Water, UI) with every pair colliding.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/components.h"
#include "platform/physics/physics_world.h"

namespace rc {

/// Layer names and which layer pairs do not collide.
struct PhysicsSettings {
  std::array<std::string, kLayerCount> layerNames;
  std::vector<std::pair<int, int>> ignoredPairs;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²

  static PhysicsSettings Defaults();
  /// Reads the settings file's JSON; nullopt with `error` naming the field on a bad value.
  static std::optional<PhysicsSettings> Parse(const nlohmann::json& j, std::string& error);
  /// -1 when no layer has that name.
  int LayerFromName(std::string_view name) const;
};

class PhysicsService final : public EngineService {
 public:
  /// Becomes the current service; loads the "physics" content file when it exists (a broken one
  /// is logged and the defaults are used) and takes in the components already enabled.
  explicit PhysicsService(Engine& engine);
  ~PhysicsService() override;
  PhysicsService(const PhysicsService&) = delete;
  PhysicsService& operator=(const PhysicsService&) = delete;

  /// The service components register with; null when none runs.
  static PhysicsService* Current() { return current_; }

  PhysicsWorld& Server() { return world_; }
  const PhysicsSettings& Settings() const { return settings_; }
  /// Applies settings: layer names, the collision matrix (every pair not ignored collides) and
  /// gravity.
  void ApplySettings(const PhysicsSettings& settings);

  /// Brings the server up to date with the components (done before every step and query).
  void Sync();

  void BeginFrame() override;
  void FixedStep(float seconds) override;
  void AfterUpdate() override;

  // Called by the components.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Forget(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Forget(Collider& collider);
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);
  /// Creates the body now if it is not there yet (a component used before the next step).
  void EnsureBody(Rigidbody& body);
  Collider* FindCollider(uint64_t userId) const;

 private:
  void LoadSettingsFile(ContentLibrary& content);
  void TakeInExisting(World& world);
  void SyncBody(Rigidbody& rb);
  void CreateBody(Rigidbody& rb);
  void ApplyBodyFields(Rigidbody& rb, PhysicsBody body);
  void SyncCollider(Collider& c);
  Rigidbody* ResolveAttachment(Collider& c);
  void SyncJoint(CharacterJoint& joint);
  Pose ColliderPose(const Collider& c, const Rigidbody* rb) const;
  void WriteBack();
  void RestoreInterpolated();
  void DeliverTriggers();
  void DeliverContacts();

  const FrameClock& clock_;
  PhysicsWorld world_;
  PhysicsSettings settings_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<CharacterJoint*> joints_;
  std::unordered_map<uint64_t, Collider*> colliderByUser_;
  uint64_t bodyEpoch_ = 1;  // moves on whenever a Rigidbody comes or goes
  int64_t syncedFrame_ = -1;
  int64_t syncedStep_ = -1;
  std::vector<TriggerEvent> triggerEvents_;
  // What DeliverTriggers told whom this step: (receiver, the collider it heard of, phase).
  std::set<std::tuple<const Component*, const Collider*, TouchPhase>> told_;
  std::vector<ContactEvent> contactEvents_;
  static PhysicsService* current_;
};

/// A layer mask field: content writes a number or a list of layer names (["Default", "Road"]).
struct LayerMask {
  uint32_t value = ~uint32_t{0};

  /// The layer with this name in the running service's settings (or the built-in names); -1
  /// when there is none.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  /// Bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

template <>
struct FieldCodec<LayerMask> {
  static bool Read(const Json& j, LayerMask& out, ReadContext& ctx);
};

/// What a ray cast hit. The pointers stay valid until the end of the frame at most.
struct RaycastHit {
  glm::vec3 point{0.0f};   ///< m, world space
  glm::vec3 normal{0.0f};  ///< unit, facing the ray's origin side
  float distance = 0.0f;   ///< m from the origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's Rigidbody, or null when static
  Transform* transform = nullptr;  ///< the Rigidbody's transform, else the collider's
};

/// Queries and global settings of the running physics world (nothing hits while none runs).
class Physics {
 public:
  /// Every layer except "Ignore Raycast" (2).
  static constexpr uint32_t DefaultRaycastLayers = ~(uint32_t{1} << 2);
  static constexpr uint32_t AllLayers = ~uint32_t{0};
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Whether ray casts hit trigger colliders.
  static bool queriesHitTriggers;

  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers);
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);
  /// Every collider the ray crosses, nearest first.
  static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance = Infinity,
                                            uint32_t layerMask = DefaultRaycastLayers);

  static glm::vec3 gravity();  ///< m/s²
  static void SetGravity(glm::vec3 gravity);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace rc

#pragma once
// Physics components: what game objects carry to take part in the simulation. A Rigidbody makes
// its object a moving body; colliders (box, sphere, capsule, mesh) give bodies their shape, or
// stand still in the world when no Rigidbody is above them; a CharacterJoint links two bodies.
// Colliders on the object of a Rigidbody and on its children (without a Rigidbody of their own)
// are parts of one compound body, each at its pose relative to the body; their sizes follow the
// objects' lossy scale.
//
// Fields are plain members that content files set and code may change at any time: the
// PhysicsService applies them before each step (and before each query). Poses come from the
// objects' transforms: a transform moved by game code teleports a dynamic body, and moves a
// kinematic one (pushing what is in its way).
//
// Units: metres, kilograms, seconds; angles in degrees where game code sees them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"

namespace rc {

class PhysicsService;

/// Per-axis locks of a Rigidbody, combined with |. Position and rotation locks act along world
/// axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

/// Content reads constraints as one name ("FreezeAll"), a list of names
/// (["FreezePositionX", "FreezeRotationY"]) or the bit number.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static bool Read(const Json& j, RigidbodyConstraints& out, ReadContext& ctx);
};

enum class RigidbodyInterpolation { None, Interpolate };

template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr std::pair<const char*, RigidbodyInterpolation> values[] = {
      {"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}};
};

/// A moving body. Dynamic bodies are moved by the simulation and write their pose back to the
/// transform after each step; kinematic ones follow their transform (or MovePosition) and push
/// dynamic bodies out of the way.
class Rigidbody : public Component {
  RC_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1.0f;          ///< kg, > 0
  float drag = 0.0f;          ///< 1/s: each step v *= 1 / (1 + drag * dt)
  float angularDrag = 0.05f;  ///< 1/s, the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  glm::vec3 centerOfMass{0.0f};  ///< m, in the object's local axes

  /// m/s, world space. Zero while the body is not in a running physics world.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  /// rad/s, world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 angularVelocity);

  /// The body's pose as of the last step (the transform's pose before the first one).
  glm::vec3 position() const;
  glm::quat rotation() const;
  /// Teleports the body (and its transform) at once.
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  /// Kinematic bodies reach the pose at the end of the next step, pushing what is in the way;
  /// dynamic bodies are teleported.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  /// The server body, created on first use; null when no physics world runs.
  BodyId Id() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsService;
  /// The body in the running service (created if needed), or nullopt.
  std::optional<PhysicsBody> Body() const;

  PhysicsService* service_ = nullptr;  // set while registered
  size_t serviceIndex_ = 0;
  BodyId body_;
  // What the server holds, to notice field changes.
  struct Applied {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 centerOfMass{0.0f};
  } applied_;
  uint64_t syncedVersion_ = 0;  // transform version the server pose matches
  Pose writtenPose_;            // last pose written to the transform by the service
  std::optional<Pose> pendingMove_;
  bool interpolated_ = false;  // the transform holds an interpolated pose this frame
};

/// The base of every collider. `enabled` (Behaviour) adds it to the world or takes it out, with
/// the trigger exits that causes; the layer is the object's layer.
class Collider : public Behaviour {
  RC_COMPONENT(Collider, Behaviour)
 public:
  bool isTrigger = false;
  float friction = 0.6f;    ///< >= 0; a contact uses the mean of both colliders
  float bounciness = 0.0f;  ///< 0..1; a contact uses the mean of both colliders

  /// World-space box around the shape (also while disabled); empty at the object's position
  /// when no physics world runs.
  Aabb bounds() const;
  /// The Rigidbody this collider is a part of, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  ColliderId Id() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// The shape at the object's lossy scale, or nullopt (with `error`) when the fields make no
  /// valid shape.
  virtual std::optional<ColliderShape> BuildShape(glm::vec3 lossyScale,
                                                  std::string& error) const = 0;
  /// m, in the object's local axes (before scale).
  virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
  /// Mesh colliders never ride on a body.
  virtual bool StaticOnly() const { return false; }

 private:
  friend class PhysicsService;
  PhysicsService* service_ = nullptr;  // set while registered
  size_t serviceIndex_ = 0;
  ColliderId collider_;
  Ref<Rigidbody> attached_;
  uint64_t chainKey_ = 0;       // the ancestor chain when the attachment was last resolved
  uint64_t resolvedEpoch_ = 0;  // the service's body epoch at that time
  uint64_t syncedVersion_ = UINT64_MAX;
  glm::vec3 scale_{1.0f};  // lossy scale as of syncedVersion_
  struct Applied {
    std::optional<ColliderShape> shape;
    Pose pose;
    bool trigger = false;
    int layer = 0;
    float friction = 0.6f;
    float bounciness = 0.0f;
  } applied_;
  std::string lastError_;  // logged once per distinct error
};

/// Capsule and cylinder axes as content writes them.
enum class ColliderDirection { X = 0, Y = 1, Z = 2 };

template <>
struct EnumNames<ColliderDirection> {
  static constexpr std::pair<const char*, ColliderDirection> values[] = {
      {"X", ColliderDirection::X}, {"Y", ColliderDirection::Y}, {"Z", ColliderDirection::Z}};
};

class BoxCollider : public Collider {
  RC_COMPONENT(BoxCollider, Collider)
 public:
  glm::vec3 center{0.0f};  ///< m, local
  glm::vec3 size{1.0f};    ///< m, full size along local axes, each > 0

 protected:
  std::optional<ColliderShape> BuildShape(glm::vec3 lossyScale, std::string& error) const override;
  glm::vec3 LocalCenter() const override { return center; }
};

class SphereCollider : public Collider {
  RC_COMPONENT(SphereCollider, Collider)
 public:
  glm::vec3 center{0.0f};  ///< m, local
  float radius = 0.5f;     ///< m, > 0; scaled by the largest axis of the lossy scale

 protected:
  std::optional<ColliderShape> BuildShape(glm::vec3 lossyScale, std::string& error) const override;
  glm::vec3 LocalCenter() const override { return center; }
};

class CapsuleCollider : public Collider {
  RC_COMPONENT(CapsuleCollider, Collider)
 public:
  glm::vec3 center{0.0f};  ///< m, local
  float radius = 0.5f;     ///< m, > 0
  float height = 2.0f;     ///< m, end to end including the caps
  ColliderDirection direction = ColliderDirection::Y;

 protected:
  std::optional<ColliderShape> BuildShape(glm::vec3 lossyScale, std::string& error) const override;
  glm::vec3 LocalCenter() const override { return center; }
};

/// A static triangle mesh collider. `mesh` names its triangles: "plane:W:D" or
/// "plane:W:D:CX:CZ" (a flat grid on XZ facing up, W by D metres, CX by CZ cells), or the path of
/// an OBJ file under the content folder ("meshes/ground.obj"). A mesh collider below a Rigidbody
/// still stands still (moving triangle meshes are not simulated).
class MeshCollider : public Collider {
  RC_COMPONENT(MeshCollider, Collider)
 public:
  AssetRef<TriangleMesh> mesh;

 protected:
  std::optional<ColliderShape> BuildShape(glm::vec3 lossyScale, std::string& error) const override;
  bool StaticOnly() const override { return true; }

 private:
  mutable glm::vec3 scaledFor_{1.0f};
  mutable std::shared_ptr<const TriangleMesh> scaled_;
};

/// Holds its object's Rigidbody to `connectedBody` (or to the world when that is empty) at
/// `anchor`, letting it turn only within limits, as a body's joints do: a twist about `axis`
/// from `lowTwistLimit` to `highTwistLimit`, and swings of up to `swing1Limit` about
/// `swingAxis` and `swing2Limit` about the axis square to both. The limits count from the pose
/// the two bodies have when the joint is first made (the physics step after both exist); it
/// holds once either body is dynamic. A joint whose connected body is destroyed lets go for
/// good, rather than pinning its body to the world.
class CharacterJoint : public Component {
  RC_COMPONENT(CharacterJoint, Component)
 public:
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};                 ///< m, in the object's local axes
  glm::vec3 axis{1.0f, 0.0f, 0.0f};       ///< twist axis, local
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};  ///< local; made square to `axis`
  float lowTwistLimit = -20.0f;           ///< degrees, <= 0
  float highTwistLimit = 70.0f;           ///< degrees, >= 0
  float swing1Limit = 40.0f;              ///< degrees, >= 0
  float swing2Limit = 40.0f;              ///< degrees, >= 0
  bool enableCollision = false;           ///< whether the two bodies still collide

  /// The server joint, empty until the service has made it.
  JointId Id() const { return joint_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsService;
  PhysicsService* service_ = nullptr;  // set while registered
  size_t serviceIndex_ = 0;
  JointId joint_;
  bool connectedGiven_ = false;  // a connected body was named when the joint was registered
};

/// One touching point of a collision, as the receiving side sees it.
struct ContactPoint {
  glm::vec3 point{0.0f};    ///< m, world space
  glm::vec3 normal{0.0f};   ///< unit, from the other collider toward this one
  float separation = 0.0f;  ///< m, negative while penetrating
};

/// What OnCollisionEnter/Stay/Exit receive. The pointers name the other side and stay valid for
/// the call only.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< its object
  Rigidbody* rigidbody = nullptr;    ///< the other collider's Rigidbody, or null when static
  Transform* transform = nullptr;    ///< the other Rigidbody's transform, else the collider's
  glm::vec3 relativeVelocity{0.0f};  ///< m/s: the other side's velocity minus this side's
  glm::vec3 impulse{0.0f};           ///< N·s over the step, along the contact normal
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace rc

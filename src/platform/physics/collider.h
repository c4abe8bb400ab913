#pragma once
// Colliders of the physics server: shapes, the creation record (ColliderDef) and PhysicsCollider,
// a light handle to one collider. A collider is attached to a body (several colliders on one body
// make a compound, each at its own local pose) or static (no body, placed in the world). A
// trigger collider reports overlaps (trigger.h) and never pushes anything.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace rc {

namespace detail {
struct WorldImpl;
struct ColliderRecord;
}  // namespace detail

struct BoxShape {
  glm::vec3 halfExtents{0.5f};  ///< m, each > 0

  static BoxShape FromSize(glm::vec3 size) { return {size * 0.5f}; }
};

struct SphereShape {
  float radius = 0.5f;  ///< m, > 0
};

enum class Axis { kX, kY, kZ };

struct CapsuleShape {
  float radius = 0.5f;  ///< m, > 0
  float height = 2.0f;  ///< m, end to end including both caps; below 2 * radius it is a sphere
  Axis axis = Axis::kY;
};

/// Triangles for static mesh colliders, shared by every collider built from them. Indices are
/// three per triangle, counter-clockwise or not (both faces collide).
class TriangleMesh {
 public:
  /// Throws std::invalid_argument on no triangles, a count not a multiple of three, an index out
  /// of range or a vertex that is not finite.
  TriangleMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
};

/// A static triangle mesh; it cannot be attached to a body.
struct MeshShape {
  std::shared_ptr<const TriangleMesh> mesh;
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

/// Everything needed to create a collider. Fields keep their defaults unless set.
struct ColliderDef {
  ColliderShape shape = BoxShape{};
  BodyId body;  ///< null: a static collider placed at `pose` in the world
  Pose pose;    ///< local pose relative to the body's origin, or the world pose when static
  bool trigger = false;
  bool enabled = true;
  int layer = 0;             ///< 0..31
  float friction = 0.6f;     ///< >= 0; a contact uses the mean of both colliders' values
  float restitution = 0.0f;  ///< 0..1; a contact uses the mean of both colliders' values
  uint64_t userId = 0;       ///< the caller's id of the owner, handed back in events and hits
};

/// A handle to one collider. Cheap to copy; it does not own the collider. Every call on a handle
/// whose collider was destroyed throws std::logic_error. Every setter is safe at any time between
/// steps, including inside a trigger volume: the next step reports the enter or exit it causes.
class PhysicsCollider {
 public:
  PhysicsCollider(detail::WorldImpl* world, ColliderId id) : world_(world), id_(id) {}

  ColliderId Id() const { return id_; }
  uint64_t UserId() const;
  BodyId Body() const;  ///< null when static

  const ColliderShape& Shape() const;
  /// Replaces the shape (a new size, a new kind). Throws std::invalid_argument on a bad size or
  /// on a mesh for a collider on a body.
  void SetShape(const ColliderShape& shape);

  /// Local pose on the body, or world pose when static.
  Pose LocalPose() const;
  void SetLocalPose(const Pose& pose);
  Pose WorldPose() const;
  /// Moves the collider to `body` at local `pose`, or makes it static at world `pose` when `body`
  /// is null. Throws std::invalid_argument for a mesh on a body or a stale body.
  void SetBody(BodyId body, const Pose& pose);

  bool IsEnabled() const;
  void SetEnabled(bool enabled);
  bool IsTrigger() const;
  void SetTrigger(bool trigger);
  int Layer() const;
  void SetLayer(int layer);  ///< 0..31, throws std::out_of_range
  float Friction() const;
  void SetFriction(float friction);
  float Restitution() const;
  void SetRestitution(float restitution);

  /// World-space bounds of the shape at its current pose (also while disabled).
  Aabb Bounds() const;

 private:
  detail::ColliderRecord& Record() const;

  detail::WorldImpl* world_;
  ColliderId id_;
};

}  // namespace rc

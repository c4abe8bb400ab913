#pragma once
// Transform: an object's place in the hierarchy and in the world. Local
// position, rotation and scale relative to the parent; the world pose is
// derived (and cached until something above changes). World axes: x right,
// y up, z forward; Euler angles are degrees applied in the order z, x, y.

#include <cmath>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rc {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local pose (relative to the parent).
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  /// Remembered for the rotation it was computed from (layout code reads it every frame).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  /// The world scale when the hierarchy has no rotated non-uniform scale.
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, bool inWorldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  /// Turns forward toward `target` with `worldUp` as the up hint.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise
  /// the local pose is. A null parent moves the object to its scene's root.
  /// Refuses (and returns false) to make an object its own ancestor.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// A direct child by name, or a descendant by a path "a/b/c"; null when absent.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  const std::vector<Transform*>& Children() const { return children_; }
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  /// Set whenever this transform or an ancestor moves; cleared by whoever
  /// watches it (physics uses it to notice teleports).
  bool hasChanged = true;
  /// Increases with every change of this transform's world pose.
  uint64_t Version() const { return version_; }

 private:
  friend class World;
  void MarkDirty();
  void DetachFromParent();

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};  ///< valid under a parent, when clean
  mutable bool rotationDirty_ = true;
  // QuatToEuler of eulerFor_; NaN at first, so the first read computes it.
  mutable glm::quat eulerFor_{NAN, NAN, NAN, NAN};
  mutable glm::vec3 localEuler_{0.0f};
  uint64_t version_ = 0;
};

/// Euler helpers with the engine's convention (degrees, applied z, x, y).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace rc

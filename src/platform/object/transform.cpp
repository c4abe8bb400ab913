/*
 * Stores a local pose and derives the world pose from the parent chain on demand. Setters write
 * local values and call MarkDirty, which invalidates the whole subtree; the world matrix and world
 * rotation are then rebuilt separately when next read, asking the parent first. World-space
 * setters convert into the parent's frame and go through the local ones. Re-parenting must keep
 * the parent link, the parent's child list and the scene's root list in agreement.
 */
#include "platform/object/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/game_object.h"

namespace rc {

namespace {

// Wraps into [0, 360): -90 becomes 270 and 725 becomes 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod can return 360 for tiny negative inputs after the addition.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Products apply right to left, so a vector turns about z, then x, then y. QuatToEuler assumes
  // this same order, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  const float x = std::asin(sinX);
  const float y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
  dirty_ = true;
  rotationDirty_ = true;
  hasChanged = true;
  ++version_;
  // Descends even into children that are already dirty, because their version and hasChanged must
  // still record the move.
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
  // Bitwise, so that -0 and 0 (equal, but not always to atan2) are told apart.
  if (std::memcmp(&localRotation_, &eulerFor_, sizeof(glm::quat)) != 0) {
    localEuler_ = QuatToEuler(localRotation_);
    eulerFor_ = localRotation_;
  }
  return localEuler_;
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
  if (!dirty_) return world_;
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5,0,0), the local point (1,0,0) lands at (7,0,0) in the parent's frame.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->LocalToWorld() * local : local;
  dirty_ = false;
  return world_;
}

glm::vec3 Transform::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
  // A root's world rotation is its local one, so the cached value is used only under a parent.
  if (!parent_) return localRotation_;
  if (rotationDirty_) {
    worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    rotationDirty_ = false;
  }
  return worldRotation_;
}

glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  // Neither call depends on the other's result, as both convert through the parent alone.
  SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const {
  return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  // Uses rotation only, so position and scale have no effect and the length is kept.
  return glm::inverse(Rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
  const glm::quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (inWorldSpace) {
    SetRotation(r * Rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  // A near-zero axis can't be normalized, so the call leaves the pose alone.
  if (glm::length(axis) < 1e-6f) return;
  const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the point is rotated: around the origin, 90 degrees about y takes (1,0,0) to
  // (0,0,-1). The object then turns by the same rotation.
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 forward = target - Position();
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 up = worldUp;
  // Looking straight along the default up would make the cross product below vanish, so z stands
  // in as the hint.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 realUp = glm::cross(forward, right);
  // The columns are where the local x, y and z axes end up, which makes z point at the target.
  SetRotation(glm::quat_cast(glm::mat3(right, realUp, forward)));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Consumes one path segment per pass and follows the first child with that name, without
// backtracking: if two children are called "a", "a/b" searches only the first. An empty path gives
// null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->owner_.name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::SiblingIndex() const {
  // Objects without a parent are ranked among their scene's roots, or get -1 when they have no
  // scene.
  if (!parent_) return owner_.RootIndex();
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C. Values
  // out of range go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Unlinks only; the root list, the pose and the caches are left to the caller.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  // IsChildOf counts the transform itself, so this also refuses to parent an object to itself.
  if (parent && parent->IsChildOf(*this)) return false;
  // The world pose must be read before the links change, since afterwards it would be derived from
  // the new parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();

  if (parent_) {
    DetachFromParent();
  } else {
    owner_.LeaveSceneRoots();
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    owner_.MoveToScene(parent->owner_.scene());
  } else {
    // The object keeps its scene and goes to the end of that scene's roots.
    owner_.JoinSceneRoots();
  }

  if (worldPositionStays) {
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i) {
      // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis scaled to
      // about zero can't be divided by, so that axis gets 0.
      localScale_[i] = std::abs(parentScale[i]) > 1e-6f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    // Written directly, not through the setters, so that the subtree is marked once below.
    localPosition_ =
        parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(worldPos, 1.0f)) : worldPos;
    localRotation_ =
        parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
  }
  // Needed on both paths: when the local pose is kept, the new parent still changes the world
  // pose.
  MarkDirty();
  owner_.HierarchyActivityMayHaveChanged();
  return true;
}

}  // namespace rc

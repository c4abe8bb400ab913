/*
 * Hooks the collider components into the running PhysicsService and turns their content fields
 * into server shapes. OnEnable and OnDisable register and unregister a collider. Each BuildShape
 * multiplies the fields by the lossy scale, then returns a shape, or nullopt with `error` filled
 * in when the values make no valid one.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"

namespace rc {

namespace {

glm::vec3 AbsScale(glm::vec3 s) {
  return glm::abs(s);
}

float MaxOf(glm::vec3 v) {
  return std::max({v.x, v.y, v.z});
}

}  // namespace

// --- Collider -------------------------------------------------------------------------------

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}
RC_REGISTER_COMPONENT(Collider)

void Collider::OnEnable() {
  if (PhysicsService* s = PhysicsService::Current()) s->Add(*this);
}

void Collider::OnDisable() {
  if (service_) service_->Remove(*this);
}

// Asks for the current service instead of using service_, which is set only while the collider is
// registered.
void Collider::OnDestroy() {
  if (PhysicsService* s = PhysicsService::Current()) s->Forget(*this);
}

ColliderId Collider::Id() const {
  return collider_;
}

Rigidbody* Collider::attachedRigidbody() const {
  // With a live registration the resolved attachment answers; otherwise the parents are searched,
  // except for colliders that never ride on a body.
  if (service_ && !collider_.IsNull()) return attached_.Get();
  return StaticOnly() ? nullptr : gameObject().GetComponentInParent<Rigidbody>();
}

Aabb Collider::bounds() const {
  PhysicsService* s = PhysicsService::Current();
  if (!s) return Aabb{transform().Position(), transform().Position()};
  // Applies pending field and transform changes first, so collider_ is read only after this call.
  // A collider still without a live server id yields an empty box at its position.
  s->Sync();
  if (collider_.IsNull() || !s->Server().IsAlive(collider_)) {
    return Aabb{transform().Position(), transform().Position()};
  }
  return s->Server().Collider(collider_).Bounds();
}

// --- shapes ---------------------------------------------------------------------------------

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
RC_REGISTER_COMPONENT(BoxCollider)

std::optional<ColliderShape> BoxCollider::BuildShape(glm::vec3 lossyScale,
                                                     std::string& error) const {
  const glm::vec3 full = size * AbsScale(lossyScale);
  // The negated comparison also rejects NaN. With all three sizes positive, testing the largest is
  // enough to catch an infinite one.
  if (!(full.x > 0.0f && full.y > 0.0f && full.z > 0.0f) || !std::isfinite(MaxOf(full))) {
    error = "a box collider needs a positive size on every axis";
    return std::nullopt;
  }
  return BoxShape::FromSize(full);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
RC_REGISTER_COMPONENT(SphereCollider)

std::optional<ColliderShape> SphereCollider::BuildShape(glm::vec3 lossyScale,
                                                        std::string& error) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
  const float r = radius * MaxOf(AbsScale(lossyScale));
  if (!(r > 0.0f) || !std::isfinite(r)) {
    error = "a sphere collider needs a positive radius";
    return std::nullopt;
  }
  return SphereShape{r};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}
RC_REGISTER_COMPONENT(CapsuleCollider)

std::optional<ColliderShape> CapsuleCollider::BuildShape(glm::vec3 lossyScale,
                                                         std::string& error) const {
  const glm::vec3 s = AbsScale(lossyScale);
  const int axis = static_cast<int>(direction);
  // The radius grows with the larger of the two axes across the capsule, the height with its own.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = radius * across;
  const float h = height * s[axis];
  if (!(r > 0.0f) || !std::isfinite(r) || !std::isfinite(h) || h < 0.0f) {
    error = "a capsule collider needs a positive radius and a height of at least 0";
    return std::nullopt;
  }
  static constexpr Axis kAxes[] = {Axis::kX, Axis::kY, Axis::kZ};
  // The height is raised to at least the diameter: radius 0.5 and height 2 along Y at scale (3, 1,
  // 1) give r = 1.5 and h = 2, which becomes 3, a sphere. kAxes is indexed by the
  // ColliderDirection value, so both must keep the order X, Y, Z.
  return CapsuleShape{r, std::max(h, 2.0f * r), kAxes[axis]};
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  t.Field("mesh", &MeshCollider::mesh);
}
RC_REGISTER_COMPONENT(MeshCollider)

std::optional<ColliderShape> MeshCollider::BuildShape(glm::vec3 lossyScale,
                                                      std::string& error) const {
  if (!mesh) {
    error = "a mesh collider needs a mesh";
    return std::nullopt;
  }
  // At unit scale the asset's own triangles are shared and nothing is copied.
  if (lossyScale == glm::vec3(1.0f)) return MeshShape{mesh.Shared()};
  if (!scaled_ || scaledFor_ != lossyScale) {
    std::vector<glm::vec3> vertices = mesh->Vertices();
    // The sign of the scale is kept here, so a negative axis mirrors the mesh; the flipped winding
    // is harmless because both faces collide.
    for (glm::vec3& v : vertices) v *= lossyScale;
    try {
      scaled_ = std::make_shared<TriangleMesh>(std::move(vertices), mesh->Indices());
    } catch (const std::invalid_argument& e) {
      error = e.what();
      return std::nullopt;
    }
    // Recorded only after the mesh was built, so a scale that failed is tried again on the next
    // call.
    scaledFor_ = lossyScale;
  }
  return MeshShape{scaled_};
}

}  // namespace rc

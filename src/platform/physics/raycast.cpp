/*
 * Casts rays through Bullet's broadphase and turns raw hits into world-space results with collider
 * and body ids. Prepare validates and cuts the ray, FilteredRay screens objects and then single
 * colliders, and ToHit converts what is left. The same callback serves both queries: without a
 * list it keeps the closest hit, with one it collects them all.
 */
#include "platform/physics/raycast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace rc {
namespace detail {

FilteredRay::FilteredRay(const WorldImpl& world, const RayFilter& filter, const btVector3& from,
                         const btVector3& to, std::vector<RawRayHit>* all)
    : world_(world), filter_(filter), from_(from), to_(to), all_(all) {
  // Bullet's default convex ray test loses centimetres on large shapes (a level's ground box
  // hundreds of metres wide lets wheel rays miss); the GJK cast stays exact.
  m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Coarse test per object. A body's tag carries the union of its colliders' layers, so
// addSingleResult must test the collider actually hit again.
bool FilteredRay::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (tag == nullptr) return false;
  if (filter_.excludeBody != kNoSlot && tag->body == filter_.excludeBody) return false;
  if (tag->trigger && !filter_.hitTriggers) return false;
  return (tag->layers & filter_.layerMask) != 0;
}

// The returned fraction tells Bullet how far along the ray hits still matter. Returning the old
// value for a rejected collider keeps it from hiding an accepted one behind it.
btScalar FilteredRay::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                      bool normalInWorld) {
  // For a compound body Bullet reports the child's index as the "triangle" index.
  const int child =
      result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
  const ColliderId id = world_.ColliderAt(result.m_collisionObject, child);
  if (id.IsNull()) return m_closestHitFraction;
  const ColliderRecord& c = world_.colliders.At(id.index);
  const bool layerOk = (filter_.layerMask >> c.layer) & 1u;
  if (!layerOk || (c.trigger && !filter_.hitTriggers)) return m_closestHitFraction;

  RawRayHit hit;
  hit.collider = id;
  hit.fraction = result.m_hitFraction;
  // The fraction runs from 0 at `from_` to 1 at `to_`, so 0.25 on a 40 m ray is a point 10 m out.
  hit.point = from_.lerp(to_, result.m_hitFraction);
  hit.normal = normalInWorld ? result.m_hitNormalLocal
                             : result.m_collisionObject->getWorldTransform().getBasis() *
                                   result.m_hitNormalLocal;
  hit.object = result.m_collisionObject;
  // When collecting, the closest fraction is left alone so that Bullet goes on reporting farther
  // hits.
  if (all_ != nullptr) {
    all_->push_back(hit);
    return m_closestHitFraction;
  }
  m_closestHitFraction = result.m_hitFraction;
  m_collisionObject = result.m_collisionObject;
  closest = hit;
  return result.m_hitFraction;
}

namespace {

struct PreparedRay {
  btVector3 from;
  btVector3 to;
  glm::vec3 direction;
  float length;
};

std::optional<PreparedRay> Prepare(const RayCastInput& ray) {
  CheckFinite(ray.origin, "ray origin");
  CheckFinite(ray.direction, "ray direction");
  // NaN would pass the `<= 0` test below and end up as the ray length. Infinity is fine, since it
  // is cut to kMaxRayDistance.
  if (std::isnan(ray.maxDistance)) throw std::invalid_argument("physics: ray distance is NaN");
  const float directionLength = glm::length(ray.direction);
  if (directionLength <= 0.0f || ray.maxDistance <= 0.0f) return std::nullopt;
  // A direction of (0, 0, 2) with no distance limit becomes (0, 0, 1) with a length of 10000 m, so
  // fraction times length is in metres.
  const glm::vec3 direction = ray.direction / directionLength;
  const float length = std::min(ray.maxDistance, kMaxRayDistance);
  return PreparedRay{ToBt(ray.origin), ToBt(ray.origin + direction * length), direction, length};
}

RayHit ToHit(const WorldImpl& w, const RawRayHit& raw, const PreparedRay& ray) {
  RayHit hit;
  hit.point = ToGlm(raw.point);
  glm::vec3 normal = ToGlm(raw.normal);
  // Turns the normal against the ray: a downward ray that reports (0, -1, 0) gets (0, 1, 0). A
  // normal of zero length falls back to the reversed ray direction below.
  if (glm::dot(normal, ray.direction) > 0.0f) normal = -normal;
  const float normalLength = glm::length(normal);
  hit.normal = normalLength > 0.0f ? normal / normalLength : -ray.direction;
  hit.distance = raw.fraction * ray.length;
  hit.collider = raw.collider;
  const ColliderRecord& c = w.colliders.At(raw.collider.index);
  if (c.body != kNoSlot) hit.body = w.bodies.IdOf(c.body);
  hit.colliderUserId = c.userId;
  return hit;
}

}  // namespace
}  // namespace detail

std::optional<RayHit> PhysicsWorld::RayCast(const RayCastInput& ray) const {
  const auto prepared = detail::Prepare(ray);
  if (!prepared) return std::nullopt;
  const detail::RayFilter filter{ray.layerMask, ray.hitTriggers, detail::kNoSlot};
  detail::FilteredRay callback(*impl_, filter, prepared->from, prepared->to, nullptr);
  impl_->world.rayTest(prepared->from, prepared->to, callback);
  if (!callback.closest) return std::nullopt;
  return detail::ToHit(*impl_, *callback.closest, *prepared);
}

void PhysicsWorld::RayCastAll(const RayCastInput& ray, std::vector<RayHit>& hits) const {
  // Cleared before Prepare, so the list is empty even if the ray is degenerate or Prepare throws.
  hits.clear();
  const auto prepared = detail::Prepare(ray);
  if (!prepared) return;
  // Kept per thread so that its capacity is reused between calls.
  thread_local std::vector<detail::RawRayHit> raw;
  raw.clear();
  const detail::RayFilter filter{ray.layerMask, ray.hitTriggers, detail::kNoSlot};
  detail::FilteredRay callback(*impl_, filter, prepared->from, prepared->to, &raw);
  impl_->world.rayTest(prepared->from, prepared->to, callback);
  // Nearest hit per collider (a mesh or a compound can report several), then by distance.
  std::sort(raw.begin(), raw.end(), [](const detail::RawRayHit& a, const detail::RawRayHit& b) {
    // Groups hits by collider with the nearest first, so the loop keeps the first of each group.
    // Collider A at 0.2 and 0.5 and B at 0.3 leave A at 0.2 and B at 0.3.
    return std::tie(a.collider, a.fraction) < std::tie(b.collider, b.fraction);
  });
  for (size_t i = 0; i < raw.size(); ++i) {
    if (i > 0 && raw[i - 1].collider == raw[i].collider) continue;
    hits.push_back(detail::ToHit(*impl_, raw[i], *prepared));
  }
  std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
    // The collider id breaks ties, so equal distances come out in a stable order.
    return std::tie(a.distance, a.collider) < std::tie(b.distance, b.collider);
  });
}

}  // namespace rc

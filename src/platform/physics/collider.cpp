/*
 * Builds Bullet shapes from collider definitions and keeps each collider placed in the physics
 * world. An enabled solid on a body becomes a child of that body's compound shape; a static solid
 * or a trigger gets a collision object of its own. Insert chooses the form and Unplace undoes it,
 * so changes to pose, layer, shape or body go through that pair, followed by RebuildBody when a
 * body is involved. Tags stored in the records let Bullet's callbacks and queries get from a raw
 * shape or object back to its collider. PhysicsCollider is a handle that finds its record by id on
 * each call.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/physics/world_impl.h"

namespace rc {

// Checks everything up front, because Bullet later reads these arrays through raw pointers. Seven
// indices are refused, as is index 4 in a mesh of 4 vertices.
TriangleMesh::TriangleMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  if (indices_.empty() || indices_.size() % 3 != 0) {
    throw std::invalid_argument(
        "physics: a triangle mesh needs a non-zero multiple of 3 indices, got " +
        std::to_string(indices_.size()));
  }
  for (const glm::vec3& v : vertices_) detail::CheckFinite(v, "mesh vertex");
  for (uint32_t i : indices_) {
    if (i >= vertices_.size()) {
      throw std::invalid_argument("physics: mesh index " + std::to_string(i) + " is past the " +
                                  std::to_string(vertices_.size()) + " vertices");
    }
  }
}

namespace detail {
namespace {

// Bullet keeps a skin of this width inside convex shapes; small boxes get a thinner one.
constexpr float kConvexMargin = 0.04f;  // m

// Members are destroyed in reverse order, so the shape goes before the mesh data it points into.
// Keep meshData first.
struct BuiltShape {
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> shape;
};

BuiltShape BuildBox(const BoxShape& box) {
  CheckFinite(box.halfExtents, "box half extents");
  // Checking the smallest extent covers all three.
  const float smallest = std::min({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
  CheckNumber(smallest, 0.0f, true, "box half extent (m)");
  auto shape = std::make_unique<btBoxShape>(ToBt(box.halfExtents));
  // The margin is at most half the smallest half extent: 0.02 m gives a margin of 0.01 m, while
  // 0.5 m gives the full 0.04 m.
  shape->setMargin(std::min(kConvexMargin, smallest * 0.5f));
  return {nullptr, std::move(shape)};
}

BuiltShape BuildCapsule(const CapsuleShape& capsule) {
  CheckNumber(capsule.radius, 0.0f, true, "capsule radius (m)");
  CheckNumber(capsule.height, 0.0f, false, "capsule height (m)");
  // The height includes both round caps, while Bullet wants the distance between the cap centres.
  // Height 2 and radius 0.5 give 1. Height 0.8 with the same radius gives -0.2, so the capsule
  // becomes a sphere of radius 0.5.
  const float between = capsule.height - 2.0f * capsule.radius;
  if (between <= 0.0f) return {nullptr, std::make_unique<btSphereShape>(capsule.radius)};
  switch (capsule.axis) {
    case Axis::kX:
      return {nullptr, std::make_unique<btCapsuleShapeX>(capsule.radius, between)};
    case Axis::kZ:
      return {nullptr, std::make_unique<btCapsuleShapeZ>(capsule.radius, between)};
    case Axis::kY:
      break;
  }
  return {nullptr, std::make_unique<btCapsuleShape>(capsule.radius, between)};
}

BuiltShape BuildMesh(const MeshShape& meshShape, bool onBody) {
  if (!meshShape.mesh) throw std::invalid_argument("physics: a mesh collider needs a mesh");
  if (onBody) {
    throw std::invalid_argument(
        "physics: triangle meshes are static only; use boxes, spheres or capsules on a body");
  }
  const TriangleMesh& mesh = *meshShape.mesh;
  // Bullet keeps these pointers and copies nothing, so the mesh must outlive the shape. The
  // strides are 12 bytes for a triangle of three indices and the size of one glm::vec3 for a
  // vertex. The cast needs btScalar to be float; a double-precision Bullet would misread the
  // vertices.
  auto data = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.TriangleCount()),
      reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.Indices().data())), 3 * sizeof(uint32_t),
      static_cast<int>(mesh.Vertices().size()),
      reinterpret_cast<btScalar*>(const_cast<glm::vec3*>(mesh.Vertices().data())),
      sizeof(glm::vec3));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
  return {std::move(data), std::move(shape)};
}

BuiltShape BuildShape(const ColliderShape& shape, bool onBody) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) return BuildBox(*box);
  if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    CheckNumber(sphere->radius, 0.0f, true, "sphere radius (m)");
    return {nullptr, std::make_unique<btSphereShape>(sphere->radius)};
  }
  if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) return BuildCapsule(*capsule);
  return BuildMesh(std::get<MeshShape>(shape), onBody);
}

void CheckMaterial(float friction, float restitution) {
  CheckNumber(friction, 0.0f, false, "collider friction");
  CheckNumber(restitution, 0.0f, false, "collider restitution");
  if (restitution > 1.0f) throw std::invalid_argument("physics: collider restitution is above 1");
}

// The narrow phase asks this before pairing a child of a compound body with another shape, so
// colliders of one body on different layers are filtered one by one.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ShapeTag*>(s0->getUserPointer());
  const auto* b = static_cast<const ShapeTag*>(s1->getUserPointer());
  // A pair with an untagged shape is let through, as there are no layers to compare.
  if (a == nullptr || b == nullptr || a->layers == nullptr) return true;
  // The row is a bit mask of the layers that a's layer meets. With row 0b0101, layer 2 passes and
  // layer 1 is refused. Only a's row is read, so the answer does not depend on the order of the
  // pair only if the table is symmetric.
  return (a->layers->Row(a->layer) >> b->layer) & 1u;
}

const ShapeTag* ShapeTagOf(const btCollisionObjectWrapper* wrapper) {
  // For a mesh contact the innermost wrapper holds a temporary triangle without a tag; the
  // collider's shape is found further up the parents.
  for (; wrapper != nullptr; wrapper = wrapper->m_parent) {
    const void* tag = wrapper->getCollisionShape()->getUserPointer();
    if (tag != nullptr) return static_cast<const ShapeTag*>(tag);
  }
  return nullptr;
}

// Each new contact point takes the mean friction and restitution of the two colliders that
// touch (children of a compound keep their own values).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const ShapeTag* a = ShapeTagOf(w0);
  const ShapeTag* b = ShapeTagOf(w1);
  // Without both tags the values Bullet has already combined are kept.
  if (a == nullptr || b == nullptr) return false;
  // Friction 0.2 against 0.6 gives 0.4.
  point.m_combinedFriction = 0.5f * (a->friction + b->friction);
  point.m_combinedRestitution = 0.5f * (a->restitution + b->restitution);
  return false;
}

}  // namespace

// Both hooks are Bullet globals, shared by every world in the process, which is why the layer
// table is reached through the shape tag. Bullet calls the contact hook only for objects flagged
// CF_CUSTOM_MATERIAL_CALLBACK.
void InstallNarrowPhaseHooks() {
  gCompoundChildShapePairCallback = ChildPairAllowed;
  gContactAddedCallback = CombineMaterials;
}

// Bullet puts a body's origin at its centre of mass, while localPose is relative to the body's own
// origin. With the centre of mass at (0, 1, 0), a collider at (0, 1.5, 0) becomes a child at (0,
// 0.5, 0).
btTransform WorldImpl::ChildTransform(const ColliderRecord& c, const BodyRecord& body) const {
  return btTransform(btQuaternion::getIdentity(), ToBt(-body.centerOfMass)) * ToBt(c.localPose);
}

btTransform WorldImpl::ColliderWorldTransform(const ColliderRecord& c) const {
  // Without a body, localPose is already the world pose.
  if (c.body == kNoSlot) return ToBt(c.localPose);
  const BodyRecord& body = bodies.At(c.body);
  return body.rb->getWorldTransform() * ChildTransform(c, body);
}

// All checks and the shape build come before Allocate, so a bad definition throws without leaving
// a half-filled record behind.
ColliderId WorldImpl::CreateCollider(const ColliderDef& def) {
  CheckPose(def.pose, "collider pose");
  CheckLayer(def.layer);
  CheckMaterial(def.friction, def.restitution);
  uint32_t bodySlot = kNoSlot;
  if (!def.body.IsNull()) {
    if (bodies.Find(def.body) == nullptr) {
      throw std::invalid_argument("physics: the collider's body id is stale");
    }
    bodySlot = def.body.index;
  }
  BuiltShape built = BuildShape(def.shape, bodySlot != kNoSlot);

  const uint32_t slot = colliders.Allocate();
  ColliderRecord& c = colliders.At(slot);
  c.userId = def.userId;
  c.body = bodySlot;
  c.shape = def.shape;
  c.localPose = def.pose;
  c.layer = def.layer;
  c.enabled = def.enabled;
  c.trigger = def.trigger;
  c.friction = def.friction;
  c.restitution = def.restitution;
  c.meshData = std::move(built.meshData);
  c.btShape = std::move(built.shape);
  // The tag repeats the values the Bullet callbacks need. Bullet keeps its address, so the record
  // must not move while the shape is in use.
  c.shapeTag = {slot, c.layer, c.friction, c.restitution, &layers};
  c.btShape->setUserPointer(&c.shapeTag);
  if (bodySlot != kNoSlot) bodies.At(bodySlot).colliders.push_back(slot);
  Insert(slot);
  // Comes last, so the body is rebuilt with the new child already in its compound.
  if (bodySlot != kNoSlot) RebuildBody(bodySlot);
  return colliders.IdOf(slot);
}

// A stale id returns false. With rebuildBody false the body is left as it is after the removal,
// and the caller has to see to it.
bool WorldImpl::DestroyCollider(ColliderId id, bool rebuildBody) {
  ColliderRecord* c = colliders.Find(id);
  if (c == nullptr) return false;
  // Must come before Release, because Bullet still points to the shape, the object and the tags in
  // the record.
  Unplace(*c);
  const uint32_t bodySlot = c->body;
  if (bodySlot != kNoSlot) {
    std::vector<uint32_t>& list = bodies.At(bodySlot).colliders;
    list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
  }
  colliders.Release(id.index);
  if (bodySlot != kNoSlot && rebuildBody) RebuildBody(bodySlot);
  return true;
}

// Goes by inCompound and object, not by enabled or trigger. Those fields may therefore be changed
// first and the old placement is still found. c.body is different: it must still name the old
// body, whose compound holds the shape. Calling this on a collider that is not placed does
// nothing.
void WorldImpl::Unplace(ColliderRecord& c) {
  if (c.inCompound) {
    BodyRecord& body = bodies.At(c.body);
    body.compound->removeChildShape(c.btShape.get());
    c.inCompound = false;
  }
  if (c.object) {
    // Done before the removal, since Bullet drops the object's overlapping pairs along with it.
    WakeObjectsTouching(*this, c.object.get());
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    const uint32_t slot = c.shapeTag.collider;
    attachedTriggers.erase(std::remove(attachedTriggers.begin(), attachedTriggers.end(), slot),
                           attachedTriggers.end());
  }
}

void WorldImpl::Insert(uint32_t slot) {
  ColliderRecord& c = colliders.At(slot);
  if (!c.enabled) return;
  const bool onBody = c.body != kNoSlot;
  // A solid on a body has no collision object of its own; contacts are reported on the body's
  // object, and ColliderAt finds the child.
  if (onBody && !c.trigger) {
    BodyRecord& body = bodies.At(c.body);
    body.compound->addChildShape(ChildTransform(c, body), c.btShape.get());
    c.inCompound = true;
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.btShape.get());
  object->setWorldTransform(ColliderWorldTransform(c));
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Only triggers reach this point with a body. They are kinematic because their transform is set
  // from the body and not by the simulation.
  flags |= onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  object->setFriction(c.friction);
  object->setRestitution(c.restitution);
  // Static solids sleep like Bullet's static bodies; triggers stay awake so that a sleeping
  // body inside a volume keeps being seen.
  object->forceActivationState(onBody || c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.objectTag.body = c.body;
  c.objectTag.collider = slot;
  c.objectTag.trigger = c.trigger;
  // These fields are a snapshot. When the body's kinematic state or the layer table changes, the
  // object has to be inserted again to pick it up.
  c.objectTag.dynamic = onBody && !bodies.At(c.body).kinematic;
  // Layer 3 gives the mask 8.
  c.objectTag.layers = uint32_t{1} << c.layer;
  c.objectTag.collidesWith = layers.Row(c.layer);
  // Set before the object is added, since Bullet may start pairing it during addCollisionObject.
  object->setUserPointer(&c.objectTag);
  world.addCollisionObject(object.get());
  c.object = std::move(object);
  if (onBody) attachedTriggers.push_back(slot);
}

// Placement, flags and tags are fixed at insertion, so a changed field takes effect by taking the
// collider out and putting it back.
void WorldImpl::Refresh(uint32_t slot) {
  ColliderRecord& c = colliders.At(slot);
  Unplace(c);
  Insert(slot);
  if (c.body != kNoSlot) RebuildBody(c.body);
}

void WorldImpl::ReplaceShape(ColliderRecord& c, const ColliderShape& shape) {
  // Built first, so that a shape that is refused throws while the old one is still in place.
  BuiltShape built = BuildShape(shape, c.body != kNoSlot);
  // The old shape must leave Bullet before it is freed, and the compound finds its child by that
  // pointer.
  Unplace(c);
  c.shape = shape;
  // Replaced before meshData, so the old shape is gone before the array it refers to.
  c.btShape = std::move(built.shape);
  c.meshData = std::move(built.meshData);
  c.btShape->setUserPointer(&c.shapeTag);
  const uint32_t slot = c.shapeTag.collider;
  Insert(slot);
  if (c.body != kNoSlot) RebuildBody(c.body);
}

void WorldImpl::SyncAttachedTriggers() {
  for (uint32_t slot : attachedTriggers) {
    ColliderRecord& c = colliders.At(slot);
    // A slot is on this list only while its object exists, so no null check is needed. Unlike
    // SyncBodyTriggers, this leaves the bounding box alone.
    c.object->setWorldTransform(ColliderWorldTransform(c));
  }
}

void WorldImpl::SyncBodyTriggers(const BodyRecord& body) {
  for (uint32_t slot : body.colliders) {
    ColliderRecord& c = colliders.At(slot);
    // Solids live in the compound and disabled colliders are not placed, so only enabled triggers
    // get past this line.
    if (!c.object) continue;
    c.object->setWorldTransform(ColliderWorldTransform(c));
    world.updateSingleAabb(c.object.get());
  }
}

// Inserting the body's triggers again rebuilds their tags, including whether the body is dynamic.
void WorldImpl::RefreshAttachedTriggers(const BodyRecord& body) {
  const std::vector<uint32_t> owned = body.colliders;
  for (uint32_t slot : owned) {
    ColliderRecord& c = colliders.At(slot);
    if (!c.object) continue;
    Unplace(c);
    Insert(slot);
  }
}

void WorldImpl::RefreshLayers() {
  for (uint32_t i = 0; i < colliders.Size(); ++i) {
    ColliderRecord& c = colliders.At(i);
    // Only colliders with their own object store a collidesWith mask. Solids in a compound read
    // the table through their shape tag when a pair is tested.
    if (!c.alive || !c.object) continue;
    Unplace(c);
    Insert(i);
  }
  for (uint32_t i = 0; i < bodies.Size(); ++i) {
    if (bodies.At(i).alive) RebuildBody(i);
  }
}

// An object with a collider in its tag stands for that collider alone and childIndex is ignored.
// For a body's compound the index selects the child, and one out of range gives a null id.
ColliderId WorldImpl::ColliderAt(const btCollisionObject* object, int childIndex) const {
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (tag == nullptr) return {};
  if (tag->collider != kNoSlot) return colliders.IdOf(tag->collider);
  if (tag->body == kNoSlot) return {};
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return {};
    shape = compound.getChildShape(childIndex);
  }
  const auto* shapeTag = static_cast<const ShapeTag*>(shape->getUserPointer());
  return shapeTag == nullptr ? ColliderId{} : colliders.IdOf(shapeTag->collider);
}

}  // namespace detail

detail::ColliderRecord& PhysicsCollider::Record() const {
  return world_->colliders.Get(id_, "collider");
}

uint64_t PhysicsCollider::UserId() const {
  return Record().userId;
}

BodyId PhysicsCollider::Body() const {
  const detail::ColliderRecord& c = Record();
  return c.body == detail::kNoSlot ? BodyId{} : world_->bodies.IdOf(c.body);
}

const ColliderShape& PhysicsCollider::Shape() const {
  return Record().shape;
}

void PhysicsCollider::SetShape(const ColliderShape& shape) {
  world_->ReplaceShape(Record(), shape);
}

Pose PhysicsCollider::LocalPose() const {
  return Record().localPose;
}

void PhysicsCollider::SetLocalPose(const Pose& pose) {
  detail::CheckPose(pose, "collider pose");
  // The compound and the collision object each hold their own copy of the transform, so changing
  // the record alone would not move anything.
  Record().localPose = pose;
  world_->Refresh(id_.index);
}

Pose PhysicsCollider::WorldPose() const {
  return detail::ToPose(world_->ColliderWorldTransform(Record()));
}

// Moves the collider to another body, or makes it static when `body` is null; `pose` is then the
// world pose. All checks come before the first change, so a refused call leaves the collider where
// it was.
void PhysicsCollider::SetBody(BodyId body, const Pose& pose) {
  detail::CheckPose(pose, "collider pose");
  detail::ColliderRecord& c = Record();
  uint32_t newSlot = detail::kNoSlot;
  if (!body.IsNull()) {
    if (world_->bodies.Find(body) == nullptr) {
      throw std::invalid_argument("physics: SetBody got a stale body id");
    }
    // The shape is not rebuilt here, so BuildMesh would not catch a mesh being put on a body.
    if (std::holds_alternative<MeshShape>(c.shape)) {
      throw std::invalid_argument("physics: triangle meshes are static only");
    }
    newSlot = body.index;
  }
  // Has to run while c.body still names the old body.
  world_->Unplace(c);
  const uint32_t oldSlot = c.body;
  if (oldSlot != detail::kNoSlot) {
    std::vector<uint32_t>& list = world_->bodies.At(oldSlot).colliders;
    list.erase(std::remove(list.begin(), list.end(), id_.index), list.end());
    // The old body is rebuilt after it has lost both the child shape and the list entry.
    world_->RebuildBody(oldSlot);
  }
  c.body = newSlot;
  c.localPose = pose;
  if (newSlot != detail::kNoSlot) world_->bodies.At(newSlot).colliders.push_back(id_.index);
  world_->Insert(id_.index);
  if (newSlot != detail::kNoSlot) world_->RebuildBody(newSlot);
}

bool PhysicsCollider::IsEnabled() const {
  return Record().enabled;
}

void PhysicsCollider::SetEnabled(bool enabled) {
  detail::ColliderRecord& c = Record();
  // An unchanged value returns early and spares the removal and the body rebuild.
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  world_->Refresh(id_.index);
}

bool PhysicsCollider::IsTrigger() const {
  return Record().trigger;
}

void PhysicsCollider::SetTrigger(bool trigger) {
  detail::ColliderRecord& c = Record();
  if (c.trigger == trigger) return;
  c.trigger = trigger;
  // On a body this moves the collider between the compound and an object of its own.
  world_->Refresh(id_.index);
}

int PhysicsCollider::Layer() const {
  return Record().layer;
}

void PhysicsCollider::SetLayer(int layer) {
  CheckLayer(layer);
  detail::ColliderRecord& c = Record();
  if (c.layer == layer) return;
  c.layer = layer;
  // Both copies must agree: Insert takes the layer from the record, while ChildPairAllowed reads
  // it from the tag.
  c.shapeTag.layer = layer;
  world_->Refresh(id_.index);
}

float PhysicsCollider::Friction() const {
  return Record().friction;
}

void PhysicsCollider::SetFriction(float friction) {
  detail::ColliderRecord& c = Record();
  detail::CheckMaterial(friction, c.restitution);
  // The tag is what CombineMaterials reads, so the new value applies without placing the collider
  // again. A collider inside a compound has no object to update.
  c.friction = c.shapeTag.friction = friction;
  if (c.object) c.object->setFriction(friction);
}

float PhysicsCollider::Restitution() const {
  return Record().restitution;
}

void PhysicsCollider::SetRestitution(float restitution) {
  detail::ColliderRecord& c = Record();
  detail::CheckMaterial(c.friction, restitution);
  c.restitution = c.shapeTag.restitution = restitution;
  if (c.object) c.object->setRestitution(restitution);
}

Aabb PhysicsCollider::Bounds() const {
  const detail::ColliderRecord& c = Record();
  btVector3 min;
  btVector3 max;
  // Computed from the shape and the current pose, not from Bullet's world, so it also works for a
  // disabled collider.
  c.btShape->getAabb(world_->ColliderWorldTransform(c), min, max);
  return {detail::ToGlm(min), detail::ToGlm(max)};
}

}  // namespace rc

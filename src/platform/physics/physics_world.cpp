/*
 * Checks inputs, filters collision pairs and runs the simulation step behind the public world
 * class, whose methods mostly forward to a shared WorldImpl. A step has a fixed order: kinematic
 * targets, attached triggers and vehicles are set up, Bullet runs once, and then poses, vehicle
 * state and events are read back. Within the Bullet run a pre-tick callback lets wheels push and
 * forces integrate before contacts are solved. Events stay in WorldImpl until the caller drains
 * them.
 */
#include "platform/physics/physics_world.h"

#include <cmath>
#include <string>

#include "platform/physics/world_impl.h"

namespace rc {
namespace detail {

// With `strict` the bound itself is refused: a mass of 0 fails against min 0, while a drag of 0
// passes with `strict` false. Infinity and NaN fail either way.
void CheckNumber(float value, float min, bool strict, const char* what) {
  const bool ok = std::isfinite(value) && (strict ? value > min : value >= min);
  if (!ok) {
    throw std::invalid_argument(std::string("physics: ") + what + " must be finite and " +
                                (strict ? "above " : "at least ") + std::to_string(min) + ", got " +
                                std::to_string(value));
  }
}

void CheckFinite(glm::vec3 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    throw std::invalid_argument(std::string("physics: ") + what + " is not finite");
  }
}

void CheckPose(const Pose& pose, const char* what) {
  CheckFinite(pose.position, what);
  const glm::quat& q = pose.rotation;
  const float norm = glm::length(q);
  // A norm of 1.0005 passes and 1.002 throws. The isfinite test is needed because a NaN norm would
  // compare false against the tolerance and slip through.
  if (!std::isfinite(norm) || std::abs(norm - 1.0f) > 1.0e-3f) {
    throw std::invalid_argument(std::string("physics: ") + what +
                                " needs a unit rotation quaternion");
  }
}

// Bullet asks this for each candidate pair of overlapping boxes. Objects without a tag never pair,
// and neither do two objects of the same body, so a body cannot push against its own colliders.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const auto* a = static_cast<const ObjectTag*>(o0->getUserPointer());
  const auto* b = static_cast<const ObjectTag*>(o1->getUserPointer());
  if (a == nullptr || b == nullptr) return false;
  if (a->body != kNoSlot && a->body == b->body) return false;
  if (a->trigger || b->trigger) {
    // A trigger pair needs a body (dynamic or kinematic) on at least one side.
    if (a->body == kNoSlot && b->body == kNoSlot) return false;
  } else if (!a->dynamic && !b->dynamic) {
    return false;  // solids only touch when one of them can be pushed
  }
  // One direction is enough because the layer matrix is symmetric. A body's `layers` is the union
  // over its solid colliders, so a pass here means only that some of their layers may meet.
  return (a->collidesWith & b->layers) != 0;
}

namespace {

void PreTick(btDynamicsWorld* world, btScalar dt) {
  auto* impl = static_cast<WorldImpl*>(world->getWorldUserInfo());
  // Wheels push before the solver and the position update, so that a car at rest reads a zero
  // velocity after the step (as a Bullet action the push would land after them). They push
  // before gravity, so that the dampers do not read this step's fall as suspension travel.
  impl->UpdateVehicles(dt);
  impl->IntegrateForces(dt);
}

}  // namespace

WorldImpl::WorldImpl(glm::vec3 g) : gravity(g) {
  InstallNarrowPhaseHooks();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  // Gravity, forces and drag are integrated by IntegrateForces before each solve.
  world.setGravity(btVector3(0, 0, 0));
  // The last argument makes this a pre-tick callback. Run after the tick instead, the new
  // velocities would miss this step's solve.
  world.setInternalTickCallback(PreTick, this, true);
  // Boxes of inactive objects are not refreshed during a step, so code that moves an object by
  // hand must update its box, as SetPose does.
  world.setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
  // Bullet holds bare pointers, so every object leaves the world while it still exists. The loop
  // runs backwards because each removal shrinks the array.
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  }
}

void WorldImpl::Step(float dt) {
  CheckNumber(dt, 0.0f, true, "step dt (s)");
  stepDt = dt;
  // Targets go in before stepSimulation, which turns the distance moved into the kinematic body's
  // velocity for this step.
  ApplyKinematicTargets();
  SyncAttachedTriggers();
  PrepareVehicles(dt);
  // One Bullet step of exactly dt: no substeps, no interpolation of our own clock.
  world.stepSimulation(dt, 0, dt);
  // Poses are read only once the solver has moved the bodies.
  RecordPoses();
  ReadVehicles();
  GatherEvents();
}

}  // namespace detail

PhysicsWorld::PhysicsWorld(const WorldDef& def) {
  detail::CheckFinite(def.gravity, "gravity");
  impl_ = std::make_unique<detail::WorldImpl>(def.gravity);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
}

glm::vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  detail::CheckFinite(gravity, "gravity");
  impl_->gravity = gravity;
  // IntegrateForces skips sleeping bodies, so without this wake-up a resting body would ignore the
  // new gravity until something touched it.
  for (uint32_t i = 0; i < impl_->bodies.Size(); ++i) {
    detail::BodyRecord& b = impl_->bodies.At(i);
    if (b.alive && !b.kinematic) b.rb->activate(true);
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (impl_->layers.Collides(a, b) == collide) return;
  impl_->layers.Set(a, b, collide);
  impl_->RefreshLayers();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return impl_->layers.Collides(a, b);
}

const LayerMatrix& PhysicsWorld::Layers() const {
  return impl_->layers;
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  return impl_->CreateBody(def);
}

bool PhysicsWorld::DestroyBody(BodyId id) {
  return impl_->DestroyBody(id);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
  return impl_->bodies.Find(id) != nullptr;
}

PhysicsBody PhysicsWorld::Body(BodyId id) {
  // Get throws on a stale id before a handle is made. The handle stores the id and looks the
  // record up again on each call, so it can still go stale later.
  impl_->bodies.Get(id, "body");
  return PhysicsBody(impl_.get(), id);
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
  return impl_->CreateCollider(def);
}

bool PhysicsWorld::DestroyCollider(ColliderId id) {
  return impl_->DestroyCollider(id);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
  return impl_->colliders.Find(id) != nullptr;
}

PhysicsCollider PhysicsWorld::Collider(ColliderId id) {
  impl_->colliders.Get(id, "collider");
  return PhysicsCollider(impl_.get(), id);
}

VehicleId PhysicsWorld::CreateVehicle(const VehicleDef& def) {
  return impl_->CreateVehicle(def);
}

bool PhysicsWorld::DestroyVehicle(VehicleId id) {
  return impl_->DestroyVehicle(id);
}

bool PhysicsWorld::IsAlive(VehicleId id) const {
  return impl_->vehicles.Find(id) != nullptr;
}

VehicleBody PhysicsWorld::Vehicle(VehicleId id) {
  impl_->vehicles.Get(id, "vehicle");
  return VehicleBody(impl_.get(), id);
}

void PhysicsWorld::DrainTriggerEvents(std::vector<TriggerEvent>& out) {
  // The caller's buffer becomes the new pending list in the swap, so leftovers in it would come
  // back as events at the next drain.
  out.clear();
  std::swap(out, impl_->pendingTriggerEvents);
}

void PhysicsWorld::DrainContactEvents(std::vector<ContactEvent>& out) {
  out.clear();
  std::swap(out, impl_->pendingContactEvents);
}

int PhysicsWorld::BodyCount() const {
  return impl_->bodies.Live();
}

int PhysicsWorld::ColliderCount() const {
  return impl_->colliders.Live();
}

int PhysicsWorld::AwakeBodyCount() const {
  int awake = 0;
  for (uint32_t i = 0; i < impl_->bodies.Size(); ++i) {
    const detail::BodyRecord& b = impl_->bodies.At(i);
    // Kinematic bodies are left out because ApplyMass keeps them permanently active, which would
    // inflate the count.
    if (b.alive && !b.kinematic && b.rb->isActive()) ++awake;
  }
  return awake;
}

}  // namespace rc

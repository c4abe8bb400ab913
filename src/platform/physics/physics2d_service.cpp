// Physics2DService: keeps a Box2D world in step with the 2D components and delivers its
// trigger and contact messages after each step.

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics2d.h"

namespace rc {

namespace {

// Mirrors the 2D components into a Box2D world and carries the results back. Add only records a
// component; bodies and fixtures are made, updated or rebuilt by Sync, which compares what the
// components want with what was last applied. FixedStep then runs the world, writes dynamic poses
// to the transforms and delivers messages, in that order, so handlers see the new poses. Contacts
// are queued while Box2D reports them, since its world must not be changed from inside a callback.
// Entries are held by unique_ptr, which keeps their addresses stable for the owner pointers.
constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesPerRadian = 180.0f / kPi;
// Poses that differ by less than this are the same pose (rounding as bodies turn).
constexpr float kPoseTolerance = 1e-4f;

struct Pose2 {
  glm::vec2 position{0.0f};  // m
  float angle = 0.0f;        // rad, counter-clockwise
};

Pose2 WorldPose(const Transform& t) {
  const glm::vec3 p = t.Position();
  const glm::vec3 right = t.Right();
  // The angle is the direction of the object's right axis as projected onto XY, from -pi to pi.
  return {{p.x, p.y}, std::atan2(right.y, right.x)};
}

glm::vec2 Rotate(glm::vec2 v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

/// `pose` seen from `frame`.
Pose2 Relative(const Pose2& frame, const Pose2& pose) {
  // The offset is turned back by the frame's angle. A frame at (1, 0) turned 90 degrees sees a
  // pose at (1, 2) as (2, 0).
  return {Rotate(pose.position - frame.position, -frame.angle),
          std::remainder(pose.angle - frame.angle, 2.0f * kPi)};
}

bool Near(float a, float b) {
  return std::abs(a - b) <= kPoseTolerance;
}
bool Near(glm::vec2 a, glm::vec2 b) {
  return Near(a.x, b.x) && Near(a.y, b.y);
}
bool Near(const Pose2& a, const Pose2& b) {
  // The remainder makes angles a full turn apart equal. It is needed because a Box2D body's angle
  // keeps growing as it spins, while WorldPose wraps.
  return Near(a.position, b.position) && Near(std::remainder(a.angle - b.angle, 2.0f * kPi), 0.0f);
}

bool SameShape(const Collider2D::Shape& a, const Collider2D::Shape& b) {
  if (a.circle != b.circle || a.points.size() != b.points.size()) return false;
  if (a.circle) return Near(a.center, b.center) && Near(a.radius, b.radius);
  // Points are compared by index, so the same outline started from another corner counts as
  // different and causes a rebuild.
  for (size_t i = 0; i < a.points.size(); ++i) {
    if (!Near(a.points[i], b.points[i])) return false;
  }
  return true;
}

// Box2D welds corners closer than half its linear slop and replaces outlines it cannot hull
// with a 2 m box, so outlines that small are refused before it sees them.
constexpr float kMinimumEdge = 2.0f * b2_linearSlop;  // m

bool WideEnough(const std::vector<glm::vec2>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    // All pairs are tested, not only neighbours, because Box2D's welding compares a corner with
    // every one it has already kept.
    for (size_t j = i + 1; j < points.size(); ++j) {
      const glm::vec2 d = points[i] - points[j];
      if (d.x * d.x + d.y * d.y < kMinimumEdge * kMinimumEdge) return false;
    }
  }
  return true;
}

b2Vec2 ToB2(glm::vec2 v) {
  return {v.x, v.y};
}
glm::vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

}  // namespace

// One begin or end of touching between two fixtures, as Box2D reported it during the step.
struct Physics2DService::PendingEvent {
  bool begin = true;
  bool sensor = false;
  // Handles rather than raw pointers, because either collider can be destroyed between the report
  // and its delivery.
  Ref<Collider2D> a, b;
  glm::vec2 normal{0.0f};  // unit, from a toward b
  std::vector<glm::vec2> points;
  glm::vec2 velocityA{0.0f}, velocityB{0.0f};  // m/s at the first contact point
};

struct Physics2DWorld final : b2ContactListener {
  explicit Physics2DWorld(glm::vec2 gravity) : world(ToB2(gravity)) {
    world.SetContactListener(this);
  }

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

  void Record(b2Contact* contact, bool begin) {
    // The pointer was stored from a Collider2D& in SyncCollider, so it must be cast back to
    // exactly that type.
    auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    Physics2DService::PendingEvent event;
    event.begin = begin;
    event.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    event.a = a;
    event.b = b;
    // Only the start of a solid contact needs geometry; sensors have no manifold and ends carry no
    // contact data.
    if (begin && !event.sensor) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      event.normal = FromB2(manifold.normal);
      for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
        event.points.push_back(FromB2(manifold.points[i]));
      }
      // Box2D reports the beginning before it solves the contact, so these are approach
      // velocities. Taking them at the contact point includes the share from spin. The body
      // position stands in if there is no point.
      const b2Vec2 at = event.points.empty() ? contact->GetFixtureA()->GetBody()->GetPosition()
                                             : ToB2(event.points.front());
      event.velocityA =
          FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at));
      event.velocityB =
          FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    events.push_back(std::move(event));
  }

  b2World world;
  // Filled during Step, and also when Sync or a Remove destroys a touching fixture, because Box2D
  // reports an end for that as well. Deliver empties it.
  std::vector<Physics2DService::PendingEvent> events;
};

struct Physics2DService::BodyEntry {
  Rigidbody2D* component = nullptr;
  // The destructor tests this handle before it touches the component through the raw pointer.
  Ref<Rigidbody2D> handle;
  b2Body* body = nullptr;
  Pose2 written;                // the pose last written to the transform (dynamic bodies)
  uint64_t writtenVersion = 0;  // the transform's version right after that write
  bool massDirty = true;
};

struct Physics2DService::ColliderEntry {
  Collider2D* component = nullptr;
  Ref<Collider2D> handle;
  b2Fixture* fixture = nullptr;
  b2Body* ownBody = nullptr;  // the static body of a collider with no Rigidbody2D
  // Null for a collider that stands still. While a fixture exists, either this or ownBody is set,
  // not both. Remove(Rigidbody2D&) drops the fixtures before it erases the entry, so this does not
  // dangle.
  BodyEntry* owner = nullptr;
  // What the fixture was last built from. SyncCollider compares against it to decide between
  // keeping, moving and rebuilding.
  struct Applied {
    Collider2D::Shape shape;  // in the body's frame
    Pose2 pose;               // the own body's pose (colliders that stand still)
    bool sensor = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
  } applied;
  std::string lastError;  // logged once per distinct error
};

Physics2DService* Physics2DService::current_ = nullptr;

Physics2DService::Physics2DService(Engine& engine, Physics2DSettings settings)
    : settings_(settings), world_(std::make_unique<Physics2DWorld>(settings.gravity)) {
  current_ = this;
  TakeInExisting(engine.GetWorld());
}

Physics2DService::~Physics2DService() {
  for (auto& c : colliders_) {
    // Components can outlive the service; clearing their pointers keeps a later OnDisable or
    // OnDestroy from calling into it.
    if (c->handle) c->component->service_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->handle) b->component->service_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  world_->world.SetContactListener(nullptr);
  world_.reset();
  // A newer service may already have taken over as the current one, and then it stays.
  if (current_ == this) current_ = nullptr;
}

void Physics2DService::TakeInExisting(World& world) {
  for (Rigidbody2D* body : world.FindObjectsOfType<Rigidbody2D>()) Add(*body);
  for (Collider2D* collider : world.FindObjectsOfType<Collider2D>()) {
    if (collider->isActiveAndEnabled()) Add(*collider);
  }
}

void Physics2DService::Add(Rigidbody2D& body) {
  // A second Add for the same component must not create a second entry.
  if (body.service_ == this) return;
  body.service_ = this;
  auto entry = std::make_unique<BodyEntry>();
  entry->component = &body;
  entry->handle = &body;
  bodies_.push_back(std::move(entry));
}

void Physics2DService::Remove(Rigidbody2D& body) {
  body.service_ = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [&body](const auto& e) { return e->component == &body; });
  if (it == bodies_.end()) return;
  BodyEntry* entry = it->get();
  for (auto& c : colliders_) {
    // Only the fixtures go. The collider entries stay, and the next sync attaches each to another
    // body or to a static one of its own.
    if (c->owner == entry) DropFixture(*c);
  }
  if (entry->body) world_->world.DestroyBody(entry->body);
  bodies_.erase(it);
}

void Physics2DService::Add(Collider2D& collider) {
  if (collider.service_ == this) return;
  collider.service_ = this;
  auto entry = std::make_unique<ColliderEntry>();
  entry->component = &collider;
  entry->handle = &collider;
  colliders_.push_back(std::move(entry));
}

void Physics2DService::Remove(Collider2D& collider) {
  collider.service_ = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [&collider](const auto& e) { return e->component == &collider; });
  if (it == colliders_.end()) return;
  DropFixture(**it);
  colliders_.erase(it);
}

void Physics2DService::DropFixture(ColliderEntry& entry) {
  if (entry.fixture) {
    b2Body* body = entry.fixture->GetBody();
    body->DestroyFixture(entry.fixture);
    // DestroyFixture makes Box2D recompute the mass from densities, so Sync has to apply the
    // component's mass again.
    if (entry.owner) entry.owner->massDirty = true;
  }
  // The fixture goes first, because destroying a body also destroys the fixtures on it.
  if (entry.ownBody) world_->world.DestroyBody(entry.ownBody);
  entry.fixture = nullptr;
  entry.ownBody = nullptr;
  entry.owner = nullptr;
}

Physics2DService::BodyEntry* Physics2DService::EntryFor(const Rigidbody2D* body) {
  if (!body) return nullptr;
  for (auto& e : bodies_) {
    if (e->component == body) return e.get();
  }
  return nullptr;
}

glm::vec2 Physics2DService::VelocityOf(const Rigidbody2D& body) const {
  for (const auto& e : bodies_) {
    if (e->component == &body && e->body) return FromB2(e->body->GetLinearVelocity());
  }
  return glm::vec2(0.0f);
}

float Physics2DService::AngularVelocityOf(const Rigidbody2D& body) const {
  for (const auto& e : bodies_) {
    if (e->component == &body && e->body) return e->body->GetAngularVelocity() * kDegreesPerRadian;
  }
  return 0.0f;
}

int Physics2DService::FixtureCount() const {
  return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                        [](const auto& c) { return c->fixture != nullptr; }));
}

void Physics2DService::SyncBody(BodyEntry& entry, float seconds) {
  Rigidbody2D& rb = *entry.component;
  const Pose2 target = WorldPose(rb.transform());
  if (!entry.body) {
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToB2(target.position);
    def.angle = target.angle;
    entry.body = world_->world.CreateBody(&def);
    entry.written = target;
    // Recording the version here stops the dynamic case below from treating the starting pose as a
    // move from outside.
    entry.writtenVersion = rb.transform().Version();
  }
  b2Body& body = *entry.body;
  if (body.GetType() != ToB2(rb.bodyType)) {
    body.SetType(ToB2(rb.bodyType));
    entry.massDirty = true;
  }
  body.SetGravityScale(rb.gravityScale);
  body.SetLinearDamping(std::max(0.0f, rb.linearDrag));
  body.SetAngularDamping(std::max(0.0f, rb.angularDrag));
  body.SetFixedRotation(rb.freezeRotation);

  switch (rb.bodyType) {
    case RigidbodyType2D::Kinematic: {
      // Moved by velocity so that what it pushes or sweeps sees it move; snapped to the
      // exact pose after the step.
      const float dt = seconds > 0.0f ? seconds : 1.0f;
      const glm::vec2 move = target.position - FromB2(body.GetPosition());
      // The remainder picks the short way round: from 3.1 to -3.1 rad is a turn of about +0.083,
      // not -6.2.
      const float turn = std::remainder(target.angle - body.GetAngle(), 2.0f * kPi);
      // The velocity covers the whole gap in one step: 0.1 m in 0.02 s gives 5 m/s.
      body.SetLinearVelocity(ToB2(move / dt));
      body.SetAngularVelocity(turn / dt);
      break;
    }
    case RigidbodyType2D::Dynamic:
      // A version other than the one left by WriteBack means something else moved the transform,
      // so that pose wins over the simulated one.
      if (rb.transform().Version() != entry.writtenVersion) {
        body.SetTransform(ToB2(target.position), target.angle);
        // A sleeping body would otherwise hang at its new place without falling.
        body.SetAwake(true);
      }
      break;
    case RigidbodyType2D::Static:
      if (!Near(Pose2{FromB2(body.GetPosition()), body.GetAngle()}, target)) {
        body.SetTransform(ToB2(target.position), target.angle);
      }
      break;
  }
}

void Physics2DService::SyncCollider(ColliderEntry& entry) {
  Collider2D& c = *entry.component;
  const Transform& t = c.transform();
  const glm::vec3 lossy = t.LossyScale();
  std::string error;
  std::optional<Collider2D::Shape> local =
      c.BuildShape({std::abs(lossy.x), std::abs(lossy.y)}, error);
  if (!local) {
    // Sync runs every step, so an unchanged error is logged once. A valid shape clears the text,
    // and the same error is then logged again if it returns.
    if (error != entry.lastError) {
      spdlog::error("2D collider on '{}': {}", c.gameObject().name(), error);
      entry.lastError = error;
    }
    DropFixture(entry);
    return;
  }
  entry.lastError.clear();

  BodyEntry* owner = EntryFor(c.attachedRigidbody());
  const Pose2 world = WorldPose(t);
  ColliderEntry::Applied want;
  want.sensor = c.isTrigger;
  want.friction = std::max(0.0f, c.friction);
  want.bounciness = std::clamp(c.bounciness, 0.0f, 1.0f);
  want.pose = world;
  want.shape = *local;
  // On a body the outline is expressed in the body's frame. Moving the body with its children
  // leaves it unchanged, while moving a collider within its body changes it and forces a rebuild.
  if (owner) {
    const Pose2 rel = Relative(WorldPose(owner->component->transform()), world);
    want.pose = {};
    want.shape.center = Rotate(local->center, rel.angle) + rel.position;
    for (glm::vec2& p : want.shape.points) p = Rotate(p, rel.angle) + rel.position;
  }

  // A rebuild ends and restarts contacts, which would send needless exits and enters, so small
  // rounding differences are ignored. The comparison is with the applied values, so slow drift
  // adds up until it passes the tolerance.
  const bool same =
      entry.fixture && entry.owner == owner && (owner == nullptr) == (entry.ownBody != nullptr) &&
      SameShape(entry.applied.shape, want.shape) && entry.applied.sensor == want.sensor &&
      entry.applied.friction == want.friction && entry.applied.bounciness == want.bounciness;
  if (same) {
    // A collider that stands still is moved through its static body, which keeps the fixture.
    if (entry.ownBody && !Near(entry.applied.pose, want.pose)) {
      entry.ownBody->SetTransform(ToB2(want.pose.position), want.pose.angle);
      entry.applied.pose = want.pose;
    }
    return;
  }

  DropFixture(entry);
  if (owner && !owner->body) return;  // the body is made first; next sync attaches
  b2Body* body = owner ? owner->body : nullptr;
  if (!body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(want.pose.position);
    def.angle = want.pose.angle;
    entry.ownBody = world_->world.CreateBody(&def);
    body = entry.ownBody;
  }
  // These can live on the stack because CreateFixture copies the shape.
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2FixtureDef def;
  if (want.shape.circle) {
    circle.m_p = ToB2(want.shape.center);
    circle.m_radius = want.shape.radius;
    def.shape = &circle;
  } else {
    if (!WideEnough(want.shape.points)) {
      spdlog::error("2D collider on '{}': its corners lie closer than {} m", c.gameObject().name(),
                    kMinimumEdge);
      if (entry.ownBody) world_->world.DestroyBody(entry.ownBody);
      entry.ownBody = nullptr;
      return;
    }
    std::vector<b2Vec2> points;
    for (glm::vec2 p : want.shape.points) points.push_back(ToB2(p));
    polygon.Set(points.data(), static_cast<int32>(points.size()));
    def.shape = &polygon;
  }
  def.isSensor = want.sensor;
  def.friction = want.friction;
  def.restitution = want.bounciness;
  // An even density spreads mass and inertia over the colliders by area; Sync then scales the
  // total to the component's mass.
  def.density = 1.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  entry.fixture = body->CreateFixture(&def);
  entry.owner = owner;
  entry.applied = want;
  if (owner) owner->massDirty = true;
}

void Physics2DService::Sync(float seconds) {
  // Bodies come first so that colliders find a body to attach to, and mass comes last because
  // every fixture change makes Box2D recompute it.
  for (auto& b : bodies_) SyncBody(*b, seconds);
  for (auto& c : colliders_) SyncCollider(*c);
  for (auto& b : bodies_) {
    if (!b->massDirty || !b->body) continue;
    b->massDirty = false;
    b->body->ResetMassData();
    if (b->body->GetType() != b2_dynamicBody) continue;
    b2MassData mass;
    b->body->GetMassData(&mass);
    const float wanted = b->component->mass > 0.0f ? b->component->mass : 1.0f;
    const float factor = mass.mass > 0.0f ? wanted / mass.mass : 1.0f;
    // Inertia scales with mass for an unchanged shape. Colliders of 1 and 3 square metres weigh 4
    // kg at density 1; a wanted 2 kg gives a factor of 0.5 for both.
    mass.I *= factor;
    mass.mass = wanted;
    b->body->SetMassData(&mass);
  }
}

void Physics2DService::FixedStep(float seconds) {
  if (seconds <= 0.0f) return;
  Sync(seconds);
  world_->world.Step(seconds, settings_.velocityIterations, settings_.positionIterations);
  WriteBack();
  Deliver();
}

void Physics2DService::WriteBack() {
  for (auto& b : bodies_) {
    if (!b->body) continue;
    Transform& t = b->component->transform();
    if (b->component->bodyType == RigidbodyType2D::Kinematic) {
      const Pose2 target = WorldPose(t);
      // Removes the rounding left from moving by velocity, so the body ends exactly on its
      // transform.
      b->body->SetTransform(ToB2(target.position), target.angle);
      continue;
    }
    if (b->component->bodyType != RigidbodyType2D::Dynamic) continue;
    const Pose2 now{FromB2(b->body->GetPosition()), b->body->GetAngle()};
    // Measured from the last written pose, not the last step, so a slow body is still written once
    // its small moves add up.
    if (!Near(now, b->written)) {
      // The simulation knows nothing of depth, so the object keeps its own z.
      const float z = t.Position().z;
      t.SetPositionAndRotation({now.position.x, now.position.y, z},
                               glm::angleAxis(now.angle, glm::vec3(0.0f, 0.0f, 1.0f)));
      b->written = now;
    }
    // Must follow the write: otherwise the next SyncBody would take our own change for an outside
    // move, reset the body and wake it every step.
    b->writtenVersion = t.Version();
  }
}

namespace {

/// Every live component of the collider's object and of its body's object.
std::vector<Ref<Component>> Receivers(Collider2D& collider) {
  std::vector<Ref<Component>> out;
  auto addAll = [&out](GameObject& go) {
    for (Component* c : go.GetComponents<Component>()) out.emplace_back(c);
  };
  addAll(collider.gameObject());
  // When collider and body share an object, its components must not be listed twice.
  if (Rigidbody2D* body = collider.attachedRigidbody();
      body && &body->gameObject() != &collider.gameObject()) {
    addAll(body->gameObject());
  }
  return out;
}

Collision2D MakeCollision(Collider2D& self, Collider2D& other, glm::vec2 normalTowardSelf,
                          const std::vector<glm::vec2>& points, glm::vec2 selfVelocity,
                          glm::vec2 otherVelocity) {
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.gameObject = &other.gameObject();
  collision.rigidbody = other.attachedRigidbody();
  collision.relativeVelocity = otherVelocity - selfVelocity;
  // All the points of a contact share one normal.
  for (glm::vec2 p : points) collision.contacts.push_back({p, normalTowardSelf});
  return collision;
}

}  // namespace

void Physics2DService::Deliver() {
  // Handlers may add, remove or move colliders; what that reports waits for the next step.
  std::vector<PendingEvent> events;
  // Swapping gives the loop a list of its own, so events recorded by handlers cannot disturb the
  // iteration.
  events.swap(world_->events);
  for (PendingEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider2D* other = side == 0 ? e.b.Get() : e.a.Get();
      // Both colliders must still exist for either side to be told, so a pair that lost one to
      // destruction sends nothing.
      if (!self || !other) break;
      // The stored normal runs from a to b, so it already points toward b and is flipped when a is
      // the receiver.
      const glm::vec2 towardSelf = side == 0 ? -e.normal : e.normal;
      const glm::vec2 selfVelocity = side == 0 ? e.velocityA : e.velocityB;
      const glm::vec2 otherVelocity = side == 0 ? e.velocityB : e.velocityA;
      for (const Ref<Component>& receiver : Receivers(*self)) {
        Component* c = receiver.Get();
        // Checked again for each receiver, because the handler called just before may have
        // destroyed this component or either collider.
        if (!c || c->IsDestroying() || !e.a || !e.b) continue;
        if (e.sensor) {
          if (e.begin)
            c->OnTriggerEnter2D(*other);
          else
            c->OnTriggerExit2D(*other);
        } else if (e.begin) {
          c->OnCollisionEnter2D(
              MakeCollision(*self, *other, towardSelf, e.points, selfVelocity, otherVelocity));
        }
      }
    }
  }
}

}  // namespace rc

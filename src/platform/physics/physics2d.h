#pragma once
// 2D physics on Box2D: flat bodies and colliders in the XY plane of their transforms, for
// things that turn and touch on a panel (prize wheels: a pointer against pegs and segments).
//
// A Rigidbody2D makes its object a body; Collider2D components on it and on its children
// (without a Rigidbody2D of their own) are parts of that body, at their poses relative to it.
// A collider with no Rigidbody2D above it stands still. Poses come from the transforms: a
// body's position is its transform's world X and Y, its angle the world rotation about Z
// (counter-clockwise, as the interface draws a Z rotation). Kinematic bodies follow their
// transforms; dynamic ones are moved by the simulation and write their pose back.
//
// Physics2DService steps the 2D world in every fixed step and then delivers the step's
// messages: OnTriggerEnter2D/OnTriggerExit2D when a trigger collider starts or stops
// overlapping another collider, OnCollisionEnter2D when two solid colliders start touching,
// to every component of both objects and of their Rigidbody2D objects. As in Box2D, a pair
// is only ever tested when at least one of its bodies is dynamic: two kinematic or static
// bodies never touch (a fixed pointer that must see a turning wheel is a dynamic body with
// no gravity).
//
// Units: metres, kilograms, seconds; angles in degrees where game code sees them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {

class Physics2DService;
struct Physics2DWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::pair<const char*, RigidbodyType2D> values[] = {
      {"Dynamic", RigidbodyType2D::Dynamic},
      {"Kinematic", RigidbodyType2D::Kinematic},
      {"Static", RigidbodyType2D::Static}};
};

/// A body in the 2D world.
class Rigidbody2D : public Component {
  RC_COMPONENT(Rigidbody2D, Component)
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;  ///< multiplies the world's gravity
  float mass = 1.0f;          ///< kg, > 0 (dynamic bodies)
  float linearDrag = 0.0f;    ///< 1/s
  float angularDrag = 0.05f;  ///< 1/s
  bool freezeRotation = false;

  /// m/s in world X and Y; zero while the body is not in a running 2D world.
  glm::vec2 velocity() const;
  /// degrees/s, counter-clockwise positive.
  float angularVelocity() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2DService;
  Physics2DService* service_ = nullptr;
};

/// The base of every 2D collider. `enabled` adds it to the world or takes it out (with the
/// trigger exits that causes).
class Collider2D : public Behaviour {
  RC_COMPONENT(Collider2D, Behaviour)
 public:
  bool isTrigger = false;
  glm::vec2 offset{0.0f};   ///< m, in the object's local X and Y (before scale)
  float friction = 0.4f;    ///< >= 0
  float bounciness = 0.0f;  ///< 0..1

  /// The Rigidbody2D this collider is a part of, or null for a collider that stands still.
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The outline in the object's local axes at its lossy scale, as a circle (centre and
  /// radius) or a convex polygon of 3 to 8 points counter-clockwise; empty with `error` when
  /// the fields give no valid shape.
  struct Shape {
    bool circle = false;
    glm::vec2 center{0.0f};         ///< m
    float radius = 0.0f;            ///< m
    std::vector<glm::vec2> points;  ///< m
  };
  virtual std::optional<Shape> BuildShape(glm::vec2 scale, std::string& error) const = 0;

 private:
  friend class Physics2DService;
  Physics2DService* service_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  RC_COMPONENT(BoxCollider2D, Collider2D)
 public:
  glm::vec2 size{1.0f};  ///< m, full width and height, each > 0

  std::optional<Shape> BuildShape(glm::vec2 scale, std::string& error) const override;
};

class CircleCollider2D : public Collider2D {
  RC_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius = 0.5f;  ///< m, > 0; scaled by the larger of the X and Y scales

  std::optional<Shape> BuildShape(glm::vec2 scale, std::string& error) const override;
};

/// A convex outline of 3 to 8 points (m, local, around `offset`), in either winding.
class PolygonCollider2D : public Collider2D {
  RC_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  std::vector<glm::vec2> points;

  std::optional<Shape> BuildShape(glm::vec2 scale, std::string& error) const override;
};

struct ContactPoint2D {
  glm::vec2 point{0.0f};   ///< m, world
  glm::vec2 normal{0.0f};  ///< unit, from the other collider toward this one
};

/// What OnCollisionEnter2D receives; the pointers stay valid for the call only.
struct Collision2D {
  Collider2D* collider = nullptr;       ///< the other collider
  Collider2D* otherCollider = nullptr;  ///< this side's collider
  GameObject* gameObject = nullptr;     ///< the other collider's object
  Rigidbody2D* rigidbody = nullptr;     ///< the other side's body, or null when it stands still
  glm::vec2 relativeVelocity{0.0f};     ///< m/s: the other side's velocity minus this side's
  std::vector<ContactPoint2D> contacts;
};

/// Settings of the 2D world.
struct Physics2DSettings {
  glm::vec2 gravity{0.0f, -9.81f};  ///< m/s²
  int velocityIterations = 8;
  int positionIterations = 3;
};

class Physics2DService final : public EngineService {
 public:
  /// Becomes the current service and takes in the 2D components already enabled.
  explicit Physics2DService(Engine& engine, Physics2DSettings settings = {});
  ~Physics2DService() override;
  Physics2DService(const Physics2DService&) = delete;
  Physics2DService& operator=(const Physics2DService&) = delete;

  /// The service components register with; null when none runs.
  static Physics2DService* Current() { return current_; }

  void FixedStep(float seconds) override;

  /// Brings the Box2D world up to date with the components (done before every step).
  void Sync(float seconds);
  /// Colliders whose shapes Box2D holds now (for tests and diagnostics).
  int FixtureCount() const;

  // Called by the components.
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  glm::vec2 VelocityOf(const Rigidbody2D& body) const;
  float AngularVelocityOf(const Rigidbody2D& body) const;

  /// A begin or end of touching as Box2D reported it during a step (internal).
  struct PendingEvent;

 private:
  struct BodyEntry;
  struct ColliderEntry;

  void TakeInExisting(World& world);
  BodyEntry* EntryFor(const Rigidbody2D* body);
  void SyncBody(BodyEntry& entry, float seconds);
  void SyncCollider(ColliderEntry& entry);
  void DropFixture(ColliderEntry& entry);
  void WriteBack();
  void Deliver();

  Physics2DSettings settings_;
  std::unique_ptr<Physics2DWorld> world_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  uint64_t nextId_ = 1;
  static Physics2DService* current_;
};

}  // namespace rc

/*
 * Keeps a physics server in step with the engine's Rigidbody, Collider and CharacterJoint
 * components and hands the results back to game code. Sync compares each registered component with
 * the values last sent and passes on just the differences: bodies, then colliders, then joints,
 * because each stage uses ids made by the one before. FixedStep syncs, advances the server, writes
 * poses back to transforms and then delivers trigger and contact messages. Between steps,
 * AfterUpdate shows interpolated poses that RestoreInterpolated takes back before the next frame
 * or step. Transform version numbers tell the service's own writes apart from moves made by game
 * code. The static Physics and LayerMask functions at the end reach the one running service
 * through current_.
 */
#include "platform/physics/physics_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rc {

// Set by the constructor and cleared by the destructor, so it is null while no service runs. The
// static query and layer functions below have fallbacks for that case.
PhysicsService* PhysicsService::current_ = nullptr;

namespace {

BodyConstraints ToServer(RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  return {HasAny(c, RC::FreezePositionX), HasAny(c, RC::FreezePositionY),
          HasAny(c, RC::FreezePositionZ), HasAny(c, RC::FreezeRotationX),
          HasAny(c, RC::FreezeRotationY), HasAny(c, RC::FreezeRotationZ)};
}

// The comparison is exact, with no tolerance. A body at rest yields bit-identical poses and counts
// as unchanged, while the smallest drift counts as a move.
bool SamePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  // Once the indices agree, both variants hold the same alternative, so the std::get calls on b
  // below cannot throw.
  if (a.index() != b.index()) return false;
  if (auto* box = std::get_if<BoxShape>(&a))
    return box->halfExtents == std::get<BoxShape>(b).halfExtents;
  if (auto* s = std::get_if<SphereShape>(&a)) return s->radius == std::get<SphereShape>(b).radius;
  if (auto* c = std::get_if<CapsuleShape>(&a)) {
    const auto& d = std::get<CapsuleShape>(b);
    return c->radius == d.radius && c->height == d.height && c->axis == d.axis;
  }
  // What remains is a mesh shape, compared by its mesh member alone and not vertex by vertex.
  return std::get<MeshShape>(a).mesh == std::get<MeshShape>(b).mesh;
}

/// Identifies the chain of parents above a transform, to notice re-parenting cheaply.
uint64_t ChainKey(const Transform& t) {
  // A transform without a parent keeps this start value. Each step multiplies after the xor, so
  // the order of the ancestors matters as well as which ones they are. The key is built from
  // addresses, so it means something only within this run.
  uint64_t key = 1469598103934665603ull;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) {
    key = (key ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
  }
  return key;
}

// Builds translation * rotation * scale: the first three columns are the rotated axes, each
// stretched by its own scale factor, and the fourth is the position. ColliderPose multiplies these
// matrices up the parent chain.
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.LocalRotation());
  m[0] *= t.LocalScale().x;
  m[1] *= t.LocalScale().y;
  m[2] *= t.LocalScale().z;
  m[3] = glm::vec4(t.LocalPosition(), 1.0f);
  return m;
}

/// Calls `deliver` on every component of `go` that may receive physics messages, for as long
/// as `alive` holds. Components added by a handler wait for the next message.
template <class Alive, class Deliver>
void ForEachReceiver(GameObject& go, Alive alive, Deliver deliver) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  // A handler may destroy the object it is called on. This reference notices that, and the loop
  // tests it first so that `go` is not touched afterwards.
  Ref<GameObject> self(&go);
  // The count is taken before any handler runs, which keeps components added by a handler out of
  // this round. The size test inside the loop covers the opposite case, where a handler shrinks
  // the list.
  const size_t count = go.Components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!self || !alive() || !go.activeInHierarchy()) return;
    if (i >= go.Components().size()) return;
    Component& c = *go.Components()[i];
    if (c.IsDestroying()) continue;
    deliver(c);
  }
}

/// The object of `c` and, when another one, the object of its Rigidbody.
template <class Alive, class Deliver>
void ForEachSideReceiver(Collider& c, Alive alive, Deliver deliver) {
  Rigidbody* rb = c.attachedRigidbody();
  // Taken before the first round of handlers, since one of them could destroy the body's object.
  // It stays null when collider and body share an object, so that object's components are not told
  // twice.
  Ref<GameObject> bodyObject(rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject()
                                                                        : nullptr);
  ForEachReceiver(c.gameObject(), alive, deliver);
  if (GameObject* go = bodyObject.Get(); go && alive()) ForEachReceiver(*go, alive, deliver);
}

}  // namespace

// --- settings -----------------------------------------------------------------------------------

PhysicsSettings PhysicsSettings::Defaults() {
  PhysicsSettings s;
  s.layerNames[0] = "Default";
  s.layerNames[1] = "TransparentFX";
  s.layerNames[2] = "Ignore Raycast";
  s.layerNames[4] = "Water";
  s.layerNames[5] = "UI";
  return s;
}

int PhysicsSettings::LayerFromName(std::string_view name) const {
  // Unnamed layers are stored as empty strings, so without this test an empty name would match the
  // first unnamed slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (layerNames[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::optional<PhysicsSettings> PhysicsSettings::Parse(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object with layers, ignoreCollisions and gravity";
    return std::nullopt;
  }
  PhysicsSettings s = Defaults();
  // Unknown keys are refused before any value is read, so a misspelt key gives an error instead of
  // being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "layers" && key != "ignoreCollisions" && key != "gravity") {
      error = key + ": unknown key (expected layers, ignoreCollisions or gravity)";
      return std::nullopt;
    }
  }
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      error = "layers: expected an object of name: number";
      return std::nullopt;
    }
    // A "layers" object replaces the default names as a whole. A file that lists only {"Ground":
    // 8} leaves "Default" and "Water" without a layer.
    s.layerNames = {};
    for (const auto& [name, number] : it->items()) {
      if (name.empty() || !number.is_number_integer() || number.get<int64_t>() < 0 ||
          number.get<int64_t>() >= kLayerCount) {
        error = "layers." + name + ": expected a non-empty name and a whole number 0..31";
        return std::nullopt;
      }
      // Two names for one number are refused: {"A": 3, "B": 3} fails on whichever entry is visited
      // second, because slot 3 is already filled.
      auto& slot = s.layerNames[static_cast<size_t>(number.get<int>())];
      if (!slot.empty()) {
        error = "layers." + name + ": layer " + std::to_string(number.get<int>()) +
                " already has the name '" + slot + "'";
        return std::nullopt;
      }
      slot = name;
    }
  }
  // This has to come after "layers", because the pairs are looked up in the names just read.
  // Without a "layers" key they are looked up in the default names.
  if (auto it = j.find("ignoreCollisions"); it != j.end()) {
    if (!it->is_array()) {
      error = "ignoreCollisions: expected a list of [layer, layer] pairs";
      return std::nullopt;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& pair = (*it)[i];
      const std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error = where + ": expected two layer names";
        return std::nullopt;
      }
      const int a = s.LayerFromName(pair[0].get<std::string>());
      const int b = s.LayerFromName(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        error = where + ": '" + pair[a < 0 ? 0 : 1].get<std::string>() + "' is not a layer name";
        return std::nullopt;
      }
      s.ignoredPairs.emplace_back(a, b);
    }
  }
  if (auto it = j.find("gravity"); it != j.end()) {
    const bool ok =
        it->is_array() && it->size() == 3 &&
        std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); });
    if (!ok) {
      error = "gravity: expected [x, y, z] in m/s²";
      return std::nullopt;
    }
    s.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
  return s;
}

// --- the service --------------------------------------------------------------------------------

PhysicsService::PhysicsService(Engine& engine)
    : clock_(engine.Clock()), settings_(PhysicsSettings::Defaults()) {
  // Throwing here leaves current_ pointing at the running service: the destructor does not run for
  // an object whose constructor threw, so it cannot clear the pointer.
  if (current_) throw std::logic_error("only one PhysicsService runs at a time");
  current_ = this;
  LoadSettingsFile(engine.Content());
  // Components that came alive before the service are registered here. Their server objects are
  // made later, by the first Sync or EnsureBody.
  TakeInExisting(engine.GetWorld());
}

PhysicsService::~PhysicsService() {
  // The components can outlive the service, so their back pointers and server ids are cleared.
  // With service_ null they count as unregistered and can be added to a later service.
  for (Rigidbody* rb : bodies_) {
    rb->service_ = nullptr;
    rb->body_ = {};
  }
  for (Collider* c : colliders_) {
    c->service_ = nullptr;
    c->collider_ = {};
    c->attached_ = nullptr;
  }
  for (CharacterJoint* j : joints_) {
    j->service_ = nullptr;
    j->joint_ = {};
  }
  current_ = nullptr;
}

void PhysicsService::LoadSettingsFile(ContentLibrary& content) {
  if (!content.Exists("physics")) {
    ApplySettings(settings_);
    return;
  }
  ContentError error;
  auto doc = content.Load("physics", error);
  std::string reason;
  std::optional<PhysicsSettings> parsed;
  // Either step can fail: a document that did not load leaves its reason in `error`, one that
  // loaded but did not parse leaves it in `reason`. Both end with the default settings, so a bad
  // file does not stop startup.
  if (doc) parsed = PhysicsSettings::Parse(*doc, reason);
  if (!parsed) {
    spdlog::error("physics settings {}: {}; using the default layers",
                  ContentLibrary::FileName("physics"), doc ? reason : error.reason);
    ApplySettings(PhysicsSettings::Defaults());
    return;
  }
  ApplySettings(*parsed);
}

void PhysicsService::ApplySettings(const PhysicsSettings& settings) {
  settings_ = settings;
  // All pairs are switched back on first, so that pairs ignored under earlier settings do not
  // linger. Starting b at a visits each unordered pair once, including a layer with itself; three
  // layers would give six calls.
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = a; b < kLayerCount; ++b) world_.SetLayerCollision(a, b, true);
  }
  for (const auto& [a, b] : settings.ignoredPairs) world_.SetLayerCollision(a, b, false);
  world_.SetGravity(settings.gravity);
}

void PhysicsService::TakeInExisting(World& world) {
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) Add(*rb);
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    // Disabled colliders are left out here, whereas bodies and joints are taken in regardless. Add
    // ignores a component that already has a service, so nothing is registered twice.
    if (c->isActiveAndEnabled()) Add(*c);
  }
  for (CharacterJoint* j : world.FindObjectsOfType<CharacterJoint>()) Add(*j);
}

// --- registration -------------------------------------------------------------------------------

void PhysicsService::Add(Rigidbody& rb) {
  if (rb.service_) return;
  rb.service_ = this;
  rb.serviceIndex_ = bodies_.size();
  bodies_.push_back(&rb);
  // A new body may be a nearer parent for colliders that are already registered. Moving the epoch
  // on makes every collider look up its body again at the next sync.
  ++bodyEpoch_;
}

void PhysicsService::Remove(Rigidbody& rb) {
  if (rb.service_ != this) return;
  // The server destroys the body's colliders with it; they come back (static, or on a body
  // further up) at the next sync.
  for (Collider* c : colliders_) {
    // The ids must be dropped along with the body, or SyncCollider would take them for live
    // colliders and send updates to them. A null id makes it create the collider anew.
    if (c->attached_ == &rb) {
      c->collider_ = {};
      c->attached_ = nullptr;
    }
  }
  if (!rb.body_.IsNull()) world_.DestroyBody(rb.body_);
  rb.body_ = {};
  rb.pendingMove_.reset();
  // Removal in constant time: the last entry fills the gap and takes over the index. Removing B
  // from [A, B, C] gives [A, C] with C at index 1; removing the last entry just assigns it to
  // itself first.
  Rigidbody* last = bodies_.back();
  bodies_[rb.serviceIndex_] = last;
  last->serviceIndex_ = rb.serviceIndex_;
  bodies_.pop_back();
  // ResolveAttachment accepts only bodies whose service_ is this service, so from here on the body
  // is passed over even though its component is still on the object.
  rb.service_ = nullptr;
  ++bodyEpoch_;
}

void PhysicsService::Forget(Rigidbody& rb) {
  Remove(rb);
}

void PhysicsService::Add(Collider& c) {
  if (c.service_) return;
  c.service_ = this;
  c.serviceIndex_ = colliders_.size();
  c.resolvedEpoch_ = 0;
  // No real version is expected to match this value, so the first SyncCollider sees the collider
  // as moved and works out its chain key, scale and pose.
  c.syncedVersion_ = UINT64_MAX;
  colliders_.push_back(&c);
  colliderByUser_[c.InstanceId()] = &c;
}

// The entry in colliderByUser_ stays on purpose: a collider that was only taken out of the
// simulation can still be found when its last trigger or contact events are delivered. Forget is
// what erases it.
void PhysicsService::Remove(Collider& c) {
  if (c.service_ != this) return;
  if (!c.collider_.IsNull()) world_.DestroyCollider(c.collider_);
  c.collider_ = {};
  c.attached_ = nullptr;
  Collider* last = colliders_.back();
  colliders_[c.serviceIndex_] = last;
  last->serviceIndex_ = c.serviceIndex_;
  colliders_.pop_back();
  c.service_ = nullptr;
}

void PhysicsService::Forget(Collider& c) {
  // Remove returns early if the collider is no longer registered, but the map entry is erased
  // either way, so no lookup can return this pointer afterwards.
  Remove(c);
  colliderByUser_.erase(c.InstanceId());
}

void PhysicsService::Add(CharacterJoint& j) {
  if (j.service_) return;
  j.service_ = this;
  j.serviceIndex_ = joints_.size();
  // Remembers whether a connected body was set at registration. SyncJoint needs this to tell a
  // joint meant to hang from the world from one whose connected body has since gone.
  j.connectedGiven_ = static_cast<bool>(j.connectedBody);
  joints_.push_back(&j);
}

void PhysicsService::Remove(CharacterJoint& j) {
  if (j.service_ != this) return;
  if (!j.joint_.IsNull()) world_.DestroyJoint(j.joint_);
  j.joint_ = {};
  CharacterJoint* last = joints_.back();
  joints_[j.serviceIndex_] = last;
  last->serviceIndex_ = j.serviceIndex_;
  joints_.pop_back();
  j.service_ = nullptr;
}

Collider* PhysicsService::FindCollider(uint64_t userId) const {
  auto it = colliderByUser_.find(userId);
  return it == colliderByUser_.end() ? nullptr : it->second;
}

// --- applying the components to the server ------------------------------------------------------

void PhysicsService::Sync() {
  // Bodies first, so that colliders find the body they belong to.
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  // Bodies created in the loop above moved the epoch on, so their colliders resolve to them within
  // this same Sync.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(*joints_[i]);
  syncedFrame_ = clock_.FrameCount();
}

// Makes sure a single body exists on the server with its current field values, without a full
// Sync. For an existing body it does not look at the transform; moves made there wait for
// SyncBody.
void PhysicsService::EnsureBody(Rigidbody& rb) {
  if (rb.service_ != this) return;
  if (rb.body_.IsNull()) {
    CreateBody(rb);
  } else {
    ApplyBodyFields(rb, world_.Body(rb.body_));
  }
}

void PhysicsService::CreateBody(Rigidbody& rb) {
  BodyDef def;
  def.pose = {rb.transform().Position(), rb.transform().Rotation()};
  // Unusable values are replaced at creation, and applied_ records the replacement. A mass of 0 is
  // created and recorded as 1; ApplyBodyFields then sees 0 differ from 1 but skips it because it
  // is not positive.
  def.mass = rb.mass > 0.0f ? rb.mass : 1.0f;
  def.drag = std::max(rb.drag, 0.0f);
  def.angularDrag = std::max(rb.angularDrag, 0.0f);
  def.centerOfMass = rb.centerOfMass;
  def.constraints = ToServer(rb.constraints);
  def.kinematic = rb.isKinematic;
  def.useGravity = rb.useGravity;
  def.interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate;
  def.userId = rb.InstanceId();
  rb.body_ = world_.CreateBody(def);
  rb.applied_ = {def.mass,       def.drag,         def.angularDrag, rb.useGravity,
                 rb.isKinematic, rb.interpolation, rb.constraints,  rb.centerOfMass};
  // Recording the version and pose used here keeps the next SyncBody from reading the starting
  // position as a move by game code.
  rb.syncedVersion_ = rb.transform().Version();
  rb.writtenPose_ = def.pose;
  ++bodyEpoch_;
}

// Sends only the fields that differ from applied_. A mass that is not positive or a negative drag
// is ignored, so the server keeps the last accepted value until a usable one is set.
void PhysicsService::ApplyBodyFields(Rigidbody& rb, PhysicsBody body) {
  auto& a = rb.applied_;
  if (rb.mass != a.mass && rb.mass > 0.0f) body.SetMass(a.mass = rb.mass);
  if (rb.drag != a.drag && rb.drag >= 0.0f) body.SetDrag(a.drag = rb.drag);
  if (rb.angularDrag != a.angularDrag && rb.angularDrag >= 0.0f) {
    body.SetAngularDrag(a.angularDrag = rb.angularDrag);
  }
  if (rb.useGravity != a.useGravity) body.SetUseGravity(a.useGravity = rb.useGravity);
  if (rb.isKinematic != a.isKinematic) {
    body.SetKinematic(a.isKinematic = rb.isKinematic);
    // A move requested under the old mode must not take effect after the switch.
    rb.pendingMove_.reset();
  }
  if (rb.interpolation != a.interpolation) {
    a.interpolation = rb.interpolation;
    body.SetInterpolate(rb.interpolation == RigidbodyInterpolation::Interpolate);
  }
  if (rb.constraints != a.constraints) {
    a.constraints = rb.constraints;
    body.SetConstraints(ToServer(rb.constraints));
  }
  if (rb.centerOfMass != a.centerOfMass) body.SetCenterOfMass(a.centerOfMass = rb.centerOfMass);
}

void PhysicsService::SyncBody(Rigidbody& rb) {
  if (rb.body_.IsNull()) {
    CreateBody(rb);
    return;
  }
  PhysicsBody body = world_.Body(rb.body_);
  ApplyBodyFields(rb, body);
  Transform& t = rb.transform();
  if (t.Version() != rb.syncedVersion_) {
    // Game code moved the transform: a kinematic body travels there, a dynamic one jumps.
    const Pose pose{t.Position(), t.Rotation()};
    if (rb.isKinematic) {
      body.MoveKinematic(pose);
    } else {
      body.SetPose(pose);
    }
    rb.writtenPose_ = pose;
    rb.syncedVersion_ = t.Version();
    // The new transform pose is now the true one. Clearing the flag stops RestoreInterpolated from
    // overwriting it with the server's pose.
    rb.interpolated_ = false;
  }
  // Sent after the transform's own target. The request is kept until FixedStep clears it, so each
  // Sync caused by a query before the step sends it again.
  if (rb.pendingMove_ && rb.isKinematic) body.MoveKinematic(*rb.pendingMove_);
}

Rigidbody* PhysicsService::ResolveAttachment(Collider& c) {
  if (c.StaticOnly()) return nullptr;
  // The search starts at the collider's own object and goes upwards, so the nearest registered
  // body wins. With none found, the collider is static.
  for (Transform* t = &c.transform(); t; t = t->Parent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->service_ == this) {
      return rb;
    }
  }
  return nullptr;
}

// The result depends on rb: without a body it is a world pose, with one it is relative to the
// body. A given rb must sit on the collider's object or an ancestor, because the walk ends only
// when it reaches that transform.
Pose PhysicsService::ColliderPose(const Collider& c, const Rigidbody* rb) const {
  const Transform& t = c.transform();
  if (!rb) {
    return {t.TransformPoint(c.LocalCenter()), t.Rotation()};
  }
  // Relative to the body, from the local poses in between: independent of where the body is,
  // so a collider riding on a moving body keeps exactly the same local pose step after step.
  const Transform& bodyTransform = rb->transform();
  glm::mat4 chain(1.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Transform* at = &t; at != &bodyTransform; at = at->Parent()) {
    chain = LocalMatrix(*at) * chain;
    rotation = at->LocalRotation() * rotation;
  }
  // The walk stops below the body, so the body's own scale is still to be applied. With centre x =
  // 1 on a child at x = 2 with scale 2, the chain gives 2 * 1 + 2 = 4, and a body scale of 3 makes
  // that 12. The pose itself has no scale, which is why it goes into the position.
  const glm::vec3 bodyScale = bodyTransform.LossyScale();
  const glm::vec3 local = glm::vec3(chain * glm::vec4(c.LocalCenter(), 1.0f)) * bodyScale;
  return {local, glm::normalize(rotation)};
}

void PhysicsService::SyncCollider(Collider& c) {
  const bool moved = c.transform().Version() != c.syncedVersion_;
  // Re-parenting anything above moves the version on, so a still collider keeps its chain.
  const uint64_t chain = moved ? ChainKey(c.transform()) : c.chainKey_;
  // There are two reasons to look for the body again: the set of bodies changed, or the collider
  // hangs below different parents. Otherwise the attachment found earlier still holds.
  const bool resolve = c.resolvedEpoch_ != bodyEpoch_ || c.chainKey_ != chain;
  Rigidbody* rb = resolve ? ResolveAttachment(c) : c.attached_.Get();
  if (resolve) {
    c.chainKey_ = chain;
    c.resolvedEpoch_ = bodyEpoch_;
  }
  const bool bodyChanged = rb != c.attached_.Get();

  // The scale only changes with the transform's version, so a still collider skips the walk.
  if (moved || resolve || c.collider_.IsNull()) c.scale_ = c.transform().LossyScale();
  std::string error;
  const std::optional<ColliderShape> shape = c.BuildShape(c.scale_, error);
  // A collider without a valid shape is taken off the server and tried again at each sync. The
  // message is logged once per distinct error; a success clears lastError_, so the same error is
  // reported if it comes back.
  if (!shape) {
    if (error != c.lastError_) {
      spdlog::error("collider on '{}': {}", c.name(), error);
      c.lastError_ = error;
    }
    if (!c.collider_.IsNull()) world_.DestroyCollider(c.collider_);
    c.collider_ = {};
    c.applied_.shape.reset();
    return;
  }
  c.lastError_.clear();

  const Pose pose =
      (moved || resolve || c.collider_.IsNull()) ? ColliderPose(c, rb) : c.applied_.pose;
  const int layer = c.gameObject().layer();
  if (c.collider_.IsNull()) {
    ColliderDef def;
    def.shape = *shape;
    def.body = rb ? rb->body_ : BodyId{};
    def.pose = pose;
    def.trigger = c.isTrigger;
    def.layer = layer;
    def.friction = std::max(c.friction, 0.0f);
    def.restitution = std::clamp(c.bounciness, 0.0f, 1.0f);
    def.userId = c.InstanceId();
    c.collider_ = world_.CreateCollider(def);
    c.attached_ = rb;
    // The raw friction and bounciness are stored although the server got limited ones. A
    // bounciness of 1.5 is sent as 1 and stored as 1.5, so the next comparison finds no change.
    c.applied_ = {*shape, pose, c.isTrigger, layer, c.friction, c.bounciness};
    c.syncedVersion_ = c.transform().Version();
    return;
  }

  auto& a = c.applied_;
  // Negative friction counts as unchanged because it is not sent below either; without that clause
  // such a collider would miss this shortcut at every sync.
  const bool unchanged = !bodyChanged && SamePose(pose, a.pose) && a.shape &&
                         SameShape(*shape, *a.shape) && c.isTrigger == a.trigger &&
                         layer == a.layer && (c.friction == a.friction || c.friction < 0.0f) &&
                         c.bounciness == a.bounciness;
  if (unchanged) {  // the common case: nothing to tell the server
    // The version can move while the pose relative to the body stays the same, as when the body
    // carries the collider along. Recording it lets the next sync skip the matrix walk.
    c.syncedVersion_ = c.transform().Version();
    return;
  }
  PhysicsCollider server = world_.Collider(c.collider_);
  if (bodyChanged) {
    // Body and pose are sent together because the meaning of the pose changes with the body: world
    // space when static, body space when attached.
    server.SetBody(rb ? rb->body_ : BodyId{}, pose);
    c.attached_ = rb;
    a.pose = pose;
  } else if (!SamePose(pose, a.pose)) {
    server.SetLocalPose(pose);
    a.pose = pose;
  }
  if (!a.shape || !SameShape(*shape, *a.shape)) {
    server.SetShape(*shape);
    a.shape = *shape;
  }
  if (c.isTrigger != a.trigger) server.SetTrigger(a.trigger = c.isTrigger);
  if (layer != a.layer) server.SetLayer(a.layer = layer);
  if (c.friction != a.friction && c.friction >= 0.0f) server.SetFriction(a.friction = c.friction);
  if (c.bounciness != a.bounciness) {
    a.bounciness = c.bounciness;
    server.SetRestitution(std::clamp(c.bounciness, 0.0f, 1.0f));
  }
  c.syncedVersion_ = c.transform().Version();
}

void PhysicsService::SyncJoint(CharacterJoint& j) {
  // A joint goes with either of its bodies; it is made again once both exist once more.
  if (!j.joint_.IsNull() && world_.IsAlive(j.joint_)) return;
  j.joint_ = {};
  Rigidbody* rb = j.GetComponent<Rigidbody>();
  if (!rb || rb->service_ != this || rb->body_.IsNull()) return;
  Rigidbody* other = j.connectedBody.Get();
  // A joint that was given a connected body waits until that body is there again. Without this
  // test it would be pinned to the world instead.
  if (j.connectedGiven_ && (!other || other->service_ != this || other->body_.IsNull())) return;
  if (other == rb) return;

  // Builds a right-handed frame with the twist axis as x. An axis of (1,0,0) and a swingAxis of
  // (0,1,0) give z = (0,0,1) and y = (0,1,0). The swing axis need not be perpendicular, since y is
  // computed afresh from z and x.
  const glm::vec3 x = glm::normalize(j.axis);
  const glm::vec3 z = glm::normalize(glm::cross(x, j.swingAxis));
  const glm::vec3 y = glm::cross(z, x);
  // Parallel or zero axes make the cross product zero, and normalizing that gives values that are
  // not finite. One bad component spoils the whole sum, so a single test covers both vectors.
  if (!std::isfinite(z.x + z.y + z.z + x.x + x.y + x.z)) {
    spdlog::error("character joint on '{}': axis and swingAxis must be two different directions",
                  j.name());
    return;
  }
  JointDef def;
  def.body = rb->body_;
  // The anchor is multiplied by the scale because the server's body pose has only position and
  // rotation.
  def.frame = {j.anchor * rb->transform().LossyScale(), glm::quat_cast(glm::mat3(x, y, z))};
  // The server's pose is used because the transform may be showing an interpolated one at this
  // moment.
  const Pose bodyPose = world_.Body(rb->body_).GetPose();
  const glm::quat worldRotation = bodyPose.rotation * def.frame.rotation;
  const glm::vec3 worldAnchor = bodyPose.position + bodyPose.rotation * def.frame.position;
  // Without a connected body this frame stays in world space. With one it is turned into that
  // body's space: a world anchor at (0,5,0) and an unrotated body at (0,2,0) give (0,3,0). Both
  // frames coincide when the joint is made, so the current pose becomes its zero position.
  def.connectedFrame = {worldAnchor, worldRotation};
  if (other) {
    def.connected = other->body_;
    const Pose otherPose = world_.Body(other->body_).GetPose();
    const glm::quat toOther = glm::inverse(otherPose.rotation);
    def.connectedFrame = {toOther * (worldAnchor - otherPose.position),
                          glm::normalize(toOther * worldRotation)};
  }
  // The limits are in degrees and are forced to include zero, the pose the joint starts in. A
  // lowTwistLimit of 20 becomes 0, and a swing limit of 30 or -30 becomes the range -30 to 30.
  def.angularLower = glm::radians(glm::vec3(std::min(j.lowTwistLimit, 0.0f),
                                            -std::abs(j.swing1Limit), -std::abs(j.swing2Limit)));
  def.angularUpper = glm::radians(glm::vec3(std::max(j.highTwistLimit, 0.0f),
                                            std::abs(j.swing1Limit), std::abs(j.swing2Limit)));
  def.collideConnected = j.enableCollision;
  j.joint_ = world_.CreateJoint(def);
}

// --- the frame ----------------------------------------------------------------------------------

void PhysicsService::BeginFrame() {
  // Game code that runs in the frame then reads simulated poses, not the interpolated ones shown
  // last.
  RestoreInterpolated();
}

void PhysicsService::FixedStep(float seconds) {
  // The order matters. Interpolated poses are undone before Sync reads the transforms, and move
  // requests are cleared only once the step has used them. Messages come last, so handlers see the
  // transforms as the step left them.
  RestoreInterpolated();
  Sync();
  world_.Step(seconds);
  for (Rigidbody* rb : bodies_) rb->pendingMove_.reset();
  WriteBack();
  syncedStep_ = clock_.FixedStepCount();
  DeliverTriggers();
  DeliverContacts();
}

void PhysicsService::WriteBack() {
  // Parents before children: bodies register in that order when a tree comes alive, and every
  // version is read only after all poses are written.
  for (Rigidbody* rb : bodies_) {
    if (rb->body_.IsNull()) continue;
    const bool moved = !rb->isKinematic || rb->pendingMove_.has_value();
    if (!moved) continue;
    const Pose pose = world_.Body(rb->body_).GetPose();
    // Writing an unchanged pose would still count as a change to the transform, so resting bodies
    // are skipped.
    if (SamePose(pose, rb->writtenPose_)) continue;
    rb->transform().SetPositionAndRotation(pose.position, pose.rotation);
    rb->writtenPose_ = pose;
  }
  for (Rigidbody* rb : bodies_) {
    // Without this, the next SyncBody would take the service's own writes for moves by game code
    // and set the pose again. Kinematic bodies are left out, so a version change on them still
    // reaches the server as a move.
    if (!rb->body_.IsNull() && (!rb->isKinematic)) rb->syncedVersion_ = rb->transform().Version();
  }
}

void PhysicsService::AfterUpdate() {
  const float alpha = std::clamp(clock_.FixedAlpha(), 0.0f, 1.0f);
  for (Rigidbody* rb : bodies_) {
    if (rb->body_.IsNull() || rb->isKinematic ||
        rb->interpolation != RigidbodyInterpolation::Interpolate) {
      continue;
    }
    Transform& t = rb->transform();
    // syncedVersion_ holds the version of the last write by the service, so a difference means
    // game code has moved the transform since. That position is left alone for the next Sync to
    // send.
    if (t.Version() != rb->syncedVersion_) continue;  // moved by game code: a teleport
    const Pose pose = world_.Body(rb->body_).InterpolatedPose(alpha);
    t.SetPositionAndRotation(pose.position, pose.rotation);
    // Taking over the new version keeps a query's Sync from sending the interpolated pose to the
    // server as a teleport.
    rb->syncedVersion_ = t.Version();
    rb->interpolated_ = true;
  }
}

// Puts back the simulated pose where AfterUpdate wrote an interpolated one. The flag is cleared
// even when nothing is restored, so a body that game code has moved since keeps its new place.
void PhysicsService::RestoreInterpolated() {
  for (Rigidbody* rb : bodies_) {
    if (!rb->interpolated_) continue;
    rb->interpolated_ = false;
    Transform& t = rb->transform();
    if (t.Version() != rb->syncedVersion_ || rb->body_.IsNull()) continue;
    const Pose pose = world_.Body(rb->body_).GetPose();
    t.SetPositionAndRotation(pose.position, pose.rotation);
    rb->writtenPose_ = pose;
    rb->syncedVersion_ = t.Version();
  }
}

// --- messages -----------------------------------------------------------------------------------

// Each receiver hears of a collider once a step for each phase. Where both sides are triggers
// (a sensor meeting a volume) or a body carries two volumes overlapping the same collider, the
// step holds one event per trigger, and each would tell the same receiver the same thing again.
void PhysicsService::DeliverTriggers() {
  world_.DrainTriggerEvents(triggerEvents_);
  told_.clear();
  for (const TriggerEvent& e : triggerEvents_) {
    Collider* trigger = FindCollider(e.triggerUserId);
    Collider* other = FindCollider(e.otherUserId);
    if (!trigger || !other) continue;  // one side was destroyed: there is no collider to hand over
    Ref<Collider> t(trigger);
    Ref<Collider> o(other);
    auto alive = [&t, &o] { return t && o; };
    auto send = [&e, this](Component& receiver, Collider& with) {
      // The key is receiver, other collider and phase, so one receiver can still get both an enter
      // and an exit for the same collider in one step.
      if (!told_.insert({&receiver, &with, e.phase}).second) return;
      switch (e.phase) {
        case TouchPhase::kEnter:
          receiver.OnTriggerEnter(with);
          break;
        case TouchPhase::kStay:
          receiver.OnTriggerStay(with);
          break;
        case TouchPhase::kExit:
          receiver.OnTriggerExit(with);
          break;
      }
    };
    ForEachSideReceiver(*trigger, alive, [&](Component& c) { send(c, *o); });
    // Handlers on the first side may have destroyed either collider, and the references would then
    // be null when the second side is told.
    if (!alive()) continue;
    ForEachSideReceiver(*other, alive, [&](Component& c) { send(c, *t); });
  }
}

void PhysicsService::DeliverContacts() {
  world_.DrainContactEvents(contactEvents_);
  for (const ContactEvent& e : contactEvents_) {
    Collider* a = FindCollider(e.userIdA);
    Collider* b = FindCollider(e.userIdB);
    if (!a || !b) continue;
    Ref<Collider> ra(a);
    Ref<Collider> rbRef(b);
    auto alive = [&ra, &rbRef] { return ra && rbRef; };
    // What one side sees of the other; `sign` flips the pair's a-side view for the b side.
    auto collisionFor = [&e](Collider& other, float sign) {
      Collision col;
      col.collider = &other;
      col.gameObject = &other.gameObject();
      col.rigidbody = other.attachedRigidbody();
      col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
      // For a normal of (0,1,0), an impulse of 5 and a relative velocity of (0,-3,0), side a gets
      // impulse (0,5,0) and velocity (0,3,0), while side b gets (0,-5,0) and (0,-3,0).
      col.relativeVelocity = -sign * e.relativeVelocity;
      col.impulse = sign * e.normal * e.impulse;
      col.contacts.push_back({e.point, sign * e.normal, e.separation});
      return col;
    };
    auto send = [&e](Component& receiver, const Collision& col) {
      switch (e.phase) {
        case TouchPhase::kEnter:
          receiver.OnCollisionEnter(col);
          break;
        case TouchPhase::kStay:
          receiver.OnCollisionStay(col);
          break;
        case TouchPhase::kExit:
          receiver.OnCollisionExit(col);
          break;
      }
    };
    const Collision forA = collisionFor(*b, 1.0f);
    ForEachSideReceiver(*a, alive, [&](Component& c) { send(c, forA); });
    if (!alive()) continue;
    // Built only after side a's handlers have run and both colliders are known to exist, because
    // it reads a's object and its current body. Unlike triggers, contacts are not merged: a
    // receiver hears of every collider pair.
    const Collision forB = collisionFor(*a, -1.0f);
    ForEachSideReceiver(*b, alive, [&](Component& c) { send(c, forB); });
  }
}

// --- layer masks and queries ---------------------------------------------------------------------

namespace {

const PhysicsSettings& CurrentSettings() {
  // Static, because the function returns a reference that must stay valid after the call. It lets
  // layer names be looked up before a service exists.
  static const PhysicsSettings defaults = PhysicsSettings::Defaults();
  PhysicsService* s = PhysicsService::Current();
  return s ? s->Settings() : defaults;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  return CurrentSettings().LayerFromName(name);
}

std::string LayerMask::LayerToName(int layer) {
  // An out-of-range number gives an empty string, the same answer as for a layer without a name.
  if (layer < 0 || layer >= kLayerCount) return {};
  return CurrentSettings().layerNames[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Names that match no layer are skipped and add no bit. With the default names, "Default" and
    // "Water" set bits 0 and 4, which makes 17.
    if (layer >= 0) mask |= uint32_t{1} << layer;
  }
  return mask;
}

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < -1 || v > int64_t{UINT32_MAX}) return ctx.Fail("layer mask out of range");
    // -1 stands for all layers. `out` is written only on success, so a failed read leaves the
    // earlier value in place.
    out.value = v == -1 ? ~uint32_t{0} : static_cast<uint32_t>(v);
    return true;
  }
  if (!j.is_array()) return ctx.Fail("expected a layer mask number or a list of layer names");
  uint32_t mask = 0;
  for (const Json& item : j) {
    // Names are resolved with the settings in force while reading. In contrast to GetMask, an
    // unknown name is an error here, and so is a list entry that is not a string. An empty list
    // gives a mask of 0.
    const int layer = item.is_string() ? LayerMask::NameToLayer(item.get<std::string>()) : -1;
    if (layer < 0) return ctx.Fail("unknown layer " + item.dump());
    mask |= uint32_t{1} << layer;
  }
  out.value = mask;
  return true;
}

bool Physics::queriesHitTriggers = true;

namespace {

PhysicsService* QueryService() {
  PhysicsService* s = PhysicsService::Current();
  // Queries sync first so that they see objects created, moved or changed since the last step. The
  // simulation itself does not advance.
  if (s) s->Sync();
  return s;
}

RaycastHit ToHit(const PhysicsService& s, const RayHit& h) {
  RaycastHit hit;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = s.FindCollider(h.colliderUserId);
  // When the id belongs to no known collider, the point, normal and distance are still filled in
  // and the pointers are left as RaycastHit sets them up.
  if (hit.collider) {
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
  }
  return hit;
}

RayCastInput MakeRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask) {
  RayCastInput ray;
  ray.origin = origin;
  ray.direction = direction;
  ray.maxDistance = maxDistance;
  ray.layerMask = mask;
  // Read for each query, so changing the flag takes effect with the next ray.
  ray.hitTriggers = Physics::queriesHitTriggers;
  return ray;
}

}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  PhysicsService* s = QueryService();
  if (!s) return false;
  auto found = s->Server().RayCast(MakeRay(origin, direction, maxDistance, layerMask));
  // On a miss, or when no service runs, `hit` keeps what the caller had in it.
  if (!found) return false;
  hit = ToHit(*s, *found);
  return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                      uint32_t layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> out;
  PhysicsService* s = QueryService();
  if (!s) return out;
  std::vector<RayHit> hits;
  s->Server().RayCastAll(MakeRay(origin, direction, maxDistance, layerMask), hits);
  for (const RayHit& h : hits) out.push_back(ToHit(*s, h));
  return out;
}

glm::vec3 Physics::gravity() {
  PhysicsService* s = PhysicsService::Current();
  // Asks the server, not the stored settings, so a value given to SetGravity is seen here. Without
  // a service the default is returned.
  return s ? s->Server().Gravity() : PhysicsSettings::Defaults().gravity;
}

void Physics::SetGravity(glm::vec3 g) {
  // Has no effect while no service runs. The stored settings are not updated, so applying settings
  // again replaces this value.
  if (PhysicsService* s = PhysicsService::Current()) s->Server().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsService* s = PhysicsService::Current()) {
    // The server stores whether two layers collide, the opposite of `ignore`, hence the negation
    // here and in GetIgnoreLayerCollision.
    s->Server().SetLayerCollision(layer1, layer2, !ignore);
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsService* s = PhysicsService::Current();
  return s ? !s->Server().LayersCollide(layer1, layer2) : false;
}

}  // namespace rc

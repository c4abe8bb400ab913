/*
 * Ties a serialized component to a body in the physics server. Enabling hands the component to the
 * current service, and from then on velocity, force and sleep calls go through Body(), which has
 * the service ensure the body and returns a fresh handle. When there is no service or body,
 * queries fall back to zero, false or the transform's pose, and those commands do nothing. Pose
 * writes take another path: they change the transform and then sync the service, while moves of a
 * kinematic body are parked in pendingMove_. The codec at the top reads constraint flags from JSON
 * as bits, one name or a list of names.
 */
#include <spdlog/spdlog.h>

#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"

namespace rc {

namespace {

constexpr std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

bool ReadConstraintName(const Json& j, RigidbodyConstraints& out, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Fail("expected a constraint name");
  for (const auto& [name, value] : kConstraintNames) {
    if (j.get<std::string>() == name) {
      // Adds to the mask instead of replacing it, so successive calls for a list build up one
      // value. The caller has to pass in a mask that already holds a meaningful start value.
      out = out | value;
      return true;
    }
  }
  return ctx.Fail("unknown constraint '" + j.get<std::string>() +
                  "' (expected None, FreezePositionX..Z, FreezeRotationX..Z, FreezePosition, "
                  "FreezeRotation or FreezeAll)");
}

}  // namespace

bool FieldCodec<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& out,
                                            ReadContext& ctx) {
  // Names are collected in a local mask, so a bad name halfway through a list leaves `out`
  // untouched.
  RigidbodyConstraints value = RigidbodyConstraints::None;
  if (j.is_number_integer()) {
    const int64_t bits = j.get<int64_t>();
    // The mask is widened from unsigned 32 bits to 64 before it is inverted, so a stray bit above
    // bit 31 is rejected too, not cut off by the cast below.
    if (bits < 0 || (bits & ~int64_t{static_cast<uint32_t>(RigidbodyConstraints::FreezeAll)}) != 0)
      return ctx.Fail("constraint bits out of range");
    out = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  if (j.is_array()) {
    // An empty list is accepted and yields None; the first bad name ends the read.
    for (const Json& item : j) {
      if (!ReadConstraintName(item, value, ctx)) return false;
    }
  } else if (!ReadConstraintName(j, value, ctx)) {
    return false;
  }
  out = value;
  return true;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("interpolation", &Rigidbody::interpolation)
      .Field("constraints", &Rigidbody::constraints)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Operation("Sleep", &Rigidbody::Sleep)
      .Operation("WakeUp", &Rigidbody::WakeUp);
}
RC_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::OnEnable() {
  if (PhysicsService* s = PhysicsService::Current()) s->Add(*this);
}

void Rigidbody::OnDisable() {
  if (service_) service_->Remove(*this);
}

void Rigidbody::OnDestroy() {
  if (PhysicsService* s = PhysicsService::Current()) s->Forget(*this);
}

// Const so that plain getters can use it, yet it may bring the body into being; that is why the
// const_cast is needed for EnsureBody. Callers take a new handle for each call instead of keeping
// one.
std::optional<PhysicsBody> Rigidbody::Body() const {
  if (!service_) return std::nullopt;
  auto* self = const_cast<Rigidbody*>(this);
  service_->EnsureBody(*self);
  // Has to be tested after EnsureBody, which is what may fill in body_.
  if (body_.IsNull()) return std::nullopt;
  return service_->Server().Body(body_);
}

BodyId Rigidbody::Id() const {
  // Body() is called for its side effect as well: the condition is evaluated first, so body_ is
  // read only after the service had its chance to set it.
  return Body() ? body_ : BodyId{};
}

glm::vec3 Rigidbody::velocity() const {
  auto body = Body();
  return body ? body->Velocity() : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  if (auto body = Body()) body->SetVelocity(v);
}

glm::vec3 Rigidbody::angularVelocity() const {
  auto body = Body();
  return body ? body->AngularVelocity() : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  if (auto body = Body()) body->SetAngularVelocity(w);
}

glm::vec3 Rigidbody::position() const {
  auto body = Body();
  return body ? body->GetPose().position : transform().Position();
}

glm::quat Rigidbody::rotation() const {
  auto body = Body();
  return body ? body->GetPose().rotation : transform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 p) {
  // The transform is written before the sync, so the service finds the new pose there. Without a
  // service the transform alone changes.
  transform().SetPosition(p);
  if (service_) service_->Sync();
}

void Rigidbody::SetRotation(glm::quat q) {
  transform().SetRotation(q);
  if (service_) service_->Sync();
}

void Rigidbody::MovePosition(glm::vec3 p) {
  if (!isKinematic) {
    SetPosition(p);
    return;
  }
  // Starting from a pending move lets position and rotation requests combine. With the body at
  // (0,0,0), MovePosition((1,0,0)) followed by MoveRotation(q) leaves one target with position
  // (1,0,0) and rotation q; a further MovePosition((2,0,0)) replaces only the position.
  Pose target = pendingMove_.value_or(Pose{position(), rotation()});
  target.position = p;
  pendingMove_ = target;
}

void Rigidbody::MoveRotation(glm::quat q) {
  if (!isKinematic) {
    SetRotation(q);
    return;
  }
  Pose target = pendingMove_.value_or(Pose{position(), rotation()});
  // Normalized here because callers may pass a quaternion that has drifted from unit length, and
  // the target is kept as a pose.
  target.rotation = glm::normalize(q);
  pendingMove_ = target;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (auto body = Body()) body->AddForce(force, mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) {
  if (auto body = Body()) body->AddRelativeForce(localForce, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (auto body = Body()) body->AddForceAtPosition(force, worldPoint, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (auto body = Body()) body->AddTorque(torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 localTorque, ForceMode mode) {
  if (auto body = Body()) body->AddRelativeTorque(localTorque, mode);
}

void Rigidbody::Sleep() {
  if (auto body = Body()) body->Sleep();
}

void Rigidbody::WakeUp() {
  if (auto body = Body()) body->WakeUp();
}

bool Rigidbody::IsSleeping() const {
  auto body = Body();
  // A component without a body counts as not sleeping.
  return body ? !body->IsAwake() : false;
}

}  // namespace rc

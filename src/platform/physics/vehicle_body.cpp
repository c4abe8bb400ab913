/*
 * Runs cars on top of Bullet's raycast vehicle, keeping the wheel definitions and driver input in
 * a record and copying them into Bullet. The VehicleBody calls just read and write that record, or
 * read Bullet's wheel data. PrepareVehicles turns the record into Bullet's units, UpdateVehicles
 * then casts the wheel rays and pushes the chassis, and ReadVehicles places the wheels once the
 * bodies have moved. Those three depend on that order, and the first two need the same dt.
 */
#include "platform/physics/vehicle_body.h"

#include <algorithm>
#include <string>

#include "platform/physics/world_impl.h"

namespace rc {
namespace detail {

// Bullet calls this while updating a wheel. The ray is rest length plus radius long, and Bullet
// gets the suspension length back as fraction * ray length - radius: with 0.3 m rest and 0.4 m
// radius, a hit at 0.9 gives 0.63 - 0.4 = 0.23 m.
void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  const BodyRecord& chassis = world_.bodies.At(body_);
  // A chassis without solid colliders carries no layer bits, so its collidesWith says nothing
  // useful; its wheels may then stand on any layer.
  const uint32_t mask = chassis.tag.layers == 0 ? ~uint32_t{0} : chassis.tag.collidesWith;
  FilteredRay ray(world_, RayFilter{mask, false, body_}, from, to, nullptr);
  world_.world.rayTest(from, to, ray);
  if (!ray.closest) return nullptr;
  result.m_hitPointInWorld = ray.closest->point;
  btVector3 normal = ray.closest->normal;
  // The suspension pushes along this normal, so it must face the ray's start. A downward ray that
  // reports (0, -1, 0) gets (0, 1, 0) instead.
  if (normal.dot(to - from) > 0) normal = -normal;
  result.m_hitNormalInWorld = normal.safeNormalize();
  result.m_distFraction = ray.closest->fraction;
  // The vehicle only checks this for null; it treats every ground as fixed.
  return const_cast<btCollisionObject*>(ray.closest->object);
}

namespace {

const btVector3 kWheelDown(0, -1, 0);
// With these axes Bullet's wheel frame matches the chassis frame at rest and a positive engine
// force drives along +z.
const btVector3 kWheelAxle(-1, 0, 0);

// The bool passed to CheckNumber refuses zero as well as negatives; damping and roll influence may
// be 0. The index goes into the message so the caller can find the wheel.
void CheckWheel(const WheelDef& w, size_t index) {
  const std::string at = "wheel " + std::to_string(index) + " ";
  CheckFinite(w.position, (at + "position").c_str());
  CheckNumber(w.radius, 0.0f, true, (at + "radius (m)").c_str());
  CheckNumber(w.suspensionRestLength, 0.0f, true, (at + "suspension rest length (m)").c_str());
  CheckNumber(w.suspensionTravel, 0.0f, true, (at + "suspension travel (m)").c_str());
  CheckNumber(w.suspensionStiffness, 0.0f, true, (at + "suspension stiffness (N/m)").c_str());
  CheckNumber(w.suspensionDamping, 0.0f, false, (at + "suspension damping (N·s/m)").c_str());
  CheckNumber(w.maxSuspensionForce, 0.0f, true, (at + "max suspension force (N)").c_str());
  CheckNumber(w.frictionSlip, 0.0f, true, (at + "friction slip").c_str());
  CheckNumber(w.rollInfluence, 0.0f, false, (at + "roll influence").c_str());
}

// The huge negative minimum lets engine force and steering take either sign while non-finite
// values are still refused.
void CheckInput(const VehicleInput& input) {
  CheckNumber(input.engineForce, -1.0e30f, false, "engine force (N)");
  CheckNumber(input.brakeForce, 0.0f, false, "brake force (N)");
  CheckNumber(input.steering, -1.0e30f, false, "steering angle (rad)");
}

}  // namespace

// Every check on the definition comes before Allocate, so a refused one leaves no half-built slot
// and the chassis untouched.
VehicleId WorldImpl::CreateVehicle(const VehicleDef& def) {
  BodyRecord* chassis = bodies.Find(def.chassis);
  if (chassis == nullptr) throw std::invalid_argument("physics: the vehicle's chassis id is stale");
  if (chassis->vehicle != kNoSlot) {
    throw std::invalid_argument("physics: this chassis already has a vehicle");
  }
  if (def.wheels.empty())
    throw std::invalid_argument("physics: a vehicle needs at least one wheel");
  for (size_t i = 0; i < def.wheels.size(); ++i) CheckWheel(def.wheels[i], i);
  CheckNumber(def.handbrakeForce, 0.0f, false, "handbrake force (N)");

  const uint32_t slot = vehicles.Allocate();
  VehicleRecord& v = vehicles.At(slot);
  v.body = def.chassis.index;
  v.wheels = def.wheels;
  v.handbrakeForce = def.handbrakeForce;
  // Bullet keeps a raw pointer to the ray caster, so it must outlive the vehicle; the member order
  // in VehicleRecord sees to that on release.
  v.raycaster = std::make_unique<VehicleRaycaster>(*this, v.body);
  btRaycastVehicle::btVehicleTuning tuning;
  v.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis->rb.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);
  for (const WheelDef& w : def.wheels) {
    // Bullet's body frame has its origin at the centre of mass, not at the body's origin. A mount
    // at y = 0 with the centre at y = -0.5 becomes y = 0.5.
    v.vehicle->addWheel(ToBt(w.position - chassis->centerOfMass), kWheelDown, kWheelAxle,
                        w.suspensionRestLength, w.radius, tuning, w.steerable);
  }
  chassis->vehicle = slot;
  // SetInput merely stores values and wakes nothing, so a chassis that fell asleep would not
  // answer the throttle.
  chassis->rb->forceActivationState(DISABLE_DEACTIVATION);
  // addWheel received default tuning; this puts the definition's values in before the first step.
  PrepareVehicles(stepDt);
  return vehicles.IdOf(slot);
}

// The chassis link is cleared before ApplyMass, so that call sees a body without a vehicle. A
// stale id changes nothing and returns false.
bool WorldImpl::DestroyVehicle(VehicleId id) {
  VehicleRecord* v = vehicles.Find(id);
  if (v == nullptr) return false;
  BodyRecord& chassis = bodies.At(v->body);
  chassis.vehicle = kNoSlot;
  ApplyMass(chassis);
  vehicles.Release(id.index);
  return true;
}

// Rewrites all wheel settings on every call, which is how new input, tuning setters and changes of
// mass or centre of mass reach Bullet.
void WorldImpl::PrepareVehicles(float dt) {
  for (uint32_t i = 0; i < vehicles.Size(); ++i) {
    VehicleRecord& v = vehicles.At(i);
    // A released slot has body kNoSlot, so looking up its chassis would index out of range.
    if (!v.alive) continue;
    const BodyRecord& chassis = bodies.At(v.body);
    int powered = 0;
    int handbraked = 0;
    for (const WheelDef& w : v.wheels) {
      powered += w.powered ? 1 : 0;
      handbraked += w.handbrake ? 1 : 0;
    }
    const float wheelCount = static_cast<float>(v.wheels.size());
    for (size_t k = 0; k < v.wheels.size(); ++k) {
      const WheelDef& w = v.wheels[k];
      btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(k));
      // Bullet's spring and damper are per kilogram of chassis; ours are in N/m and N·s/m.
      info.m_chassisConnectionPointCS = ToBt(w.position - chassis.centerOfMass);
      // Bullet multiplies the result by the chassis mass again: 35000 N/m on 1400 kg is stored as
      // 25, and 0.1 m of compression on flat ground gives 25 * 0.1 * 1400 = 3500 N.
      info.m_suspensionStiffness = w.suspensionStiffness / chassis.mass;
      info.m_wheelsDampingCompression = w.suspensionDamping / chassis.mass;
      info.m_wheelsDampingRelaxation = w.suspensionDamping / chassis.mass;
      info.m_maxSuspensionForce = w.maxSuspensionForce;
      info.m_maxSuspensionTravelCm = w.suspensionTravel * 100.0f;
      info.m_frictionSlip = w.frictionSlip;
      info.m_rollInfluence = w.rollInfluence;
      info.m_steering = w.steerable ? v.input.steering : 0.0f;
      // The division runs just for a powered wheel, so the count is at least 1. 6000 N over two
      // powered wheels is 3000 N each.
      info.m_engineForce = w.powered ? v.input.engineForce / static_cast<float>(powered) : 0.0f;
      // With 8000 N of brake on four wheels and a 20000 N handbrake on two, a rear wheel gets 2000
      // + 10000 = 12000 N, or 240 N·s at dt 0.02.
      float brake = v.input.brakeForce / wheelCount;
      if (v.input.handbrake && w.handbrake)
        brake += v.handbrakeForce / static_cast<float>(handbraked);
      // Bullet reads the brake as the most impulse the wheel may take out in one step.
      info.m_brake = brake * dt;
    }
  }
}

// A kinematic chassis is held where game code puts it: it takes no suspension or tyre
// impulses (Bullet's friction solve divides by the masses of chassis and ground, both zero
// then), and its wheels keep their last suspension state and ride along with it.
void WorldImpl::UpdateVehicles(float dt) {
  for (uint32_t i = 0; i < vehicles.Size(); ++i) {
    VehicleRecord& v = vehicles.At(i);
    // The alive test must come first, since a free slot has no valid chassis index.
    if (v.alive && !bodies.At(v.body).kinematic) v.vehicle->updateVehicle(dt);
  }
}

void WorldImpl::ReadVehicles() {
  for (uint32_t i = 0; i < vehicles.Size(); ++i) {
    VehicleRecord& v = vehicles.At(i);
    if (!v.alive) continue;
    for (int k = 0; k < v.vehicle->getNumWheels(); ++k) {
      // Refreshing the drawn transform clears the contact flag; keep the step's answer.
      btWheelInfo& info = v.vehicle->getWheelInfo(k);
      const bool inContact = info.m_raycastInfo.m_isInContact;
      // False takes the chassis transform from the rigid body itself rather than from an
      // interpolating motion state.
      v.vehicle->updateWheelTransform(k, false);
      info.m_raycastInfo.m_isInContact = inContact;
    }
  }
}

}  // namespace detail

// Throws std::logic_error on a stale id, which gives the public calls their stale-handle check.
detail::VehicleRecord& VehicleBody::Record() const {
  return world_->vehicles.Get(id_, "vehicle");
}

// The record holds a bare slot index; IdOf adds the current generation to make a full id.
BodyId VehicleBody::Chassis() const {
  return world_->bodies.IdOf(Record().body);
}

const VehicleInput& VehicleBody::Input() const {
  return Record().input;
}

// Validated before the record is touched, so a refused input leaves the previous one in force.
// Bullet sees the new one at the next PrepareVehicles.
void VehicleBody::SetInput(const VehicleInput& input) {
  detail::CheckInput(input);
  Record().input = input;
}

// Column 2 of the basis is the chassis' z axis in world space. Facing +z with velocity (3, 0, -4),
// the sideways 3 drops out and the speed is -4.
float VehicleBody::Speed() const {
  const btRigidBody& rb = *world_->bodies.At(Record().body).rb;
  const btVector3 forward = rb.getWorldTransform().getBasis().getColumn(2);
  return forward.dot(rb.getLinearVelocity());
}

int VehicleBody::WheelCount() const {
  return static_cast<int>(Record().wheels.size());
}

// A negative index turns into a huge unsigned one, so at() throws for it too.
const WheelDef& VehicleBody::Wheel(int index) const {
  return Record().wheels.at(index);
}

WheelState VehicleBody::State(int index) const {
  detail::VehicleRecord& v = Record();
  // This bounds check has to precede getWheelInfo, which does not throw on a bad index.
  const WheelDef& def = v.wheels.at(index);
  const btWheelInfo& info = v.vehicle->getWheelInfo(index);
  WheelState s;
  s.inContact = info.m_raycastInfo.m_isInContact;
  s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
  s.compression = def.suspensionRestLength - s.suspensionLength;
  s.suspensionForce = s.inContact ? info.m_wheelsSuspensionForce : 0.0f;
  // Bullet counts the other way, with 1 as full grip: a skid info of 0.25 reads as 0.75 here. A
  // wheel in the air reports 0.
  s.skid = s.inContact ? std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f) : 0.0f;
  s.rotation = info.m_rotation;
  s.steering = info.m_steering;
  s.contactPoint = detail::ToGlm(info.m_raycastInfo.m_contactPointWS);
  s.contactNormal = detail::ToGlm(info.m_raycastInfo.m_contactNormalWS);
  s.pose = detail::ToPose(info.m_worldTransform);
  return s;
}

// Changes just the stored definition; PrepareVehicles later divides it by the chassis mass.
void VehicleBody::SetSuspensionStiffness(int index, float stiffness) {
  detail::CheckNumber(stiffness, 0.0f, true, "suspension stiffness (N/m)");
  Record().wheels.at(index).suspensionStiffness = stiffness;
}

void VehicleBody::SetSuspensionDamping(int index, float damping) {
  detail::CheckNumber(damping, 0.0f, false, "suspension damping (N·s/m)");
  Record().wheels.at(index).suspensionDamping = damping;
}

// Bullet caps a wheel's tyre force at this factor times its suspension force, so 2.0 under a 3500
// N load allows up to 7000 N.
void VehicleBody::SetFrictionSlip(int index, float frictionSlip) {
  detail::CheckNumber(frictionSlip, 0.0f, true, "friction slip");
  Record().wheels.at(index).frictionSlip = frictionSlip;
}

}  // namespace rc

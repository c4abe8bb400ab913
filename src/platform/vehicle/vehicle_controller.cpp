/*
 * Turns driver inputs into forces on a physics vehicle, then places its wheel visuals and mixes
 * its sounds. Wheel settings come from JSON, get their mount points on waking and are handed to
 * physics as one definition; Body() then gives access to the result and rebuilds it when the
 * physics world or the chassis body has changed. Update refreshes the input fields of the active
 * vehicle, the fixed step converts the fields to newtons and radians, and the late update reads
 * wheel states back. The active vehicle, the last driven one and the steer hand-over flag are
 * shared by all controllers.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"

namespace rc {

Ref<VehicleController> VehicleController::active_;

namespace {

// Physics speeds are in m/s and the tuning fields in km/h: 10 m/s becomes 36 km/h.
constexpr float kMsToKmh = 3.6f;
constexpr float kStandstillKmh = 1.0f;  // below this a held brake starts reversing
constexpr float kLimiterBand = 0.05f;   // of the top speed: the engine fades out over it
constexpr float kRunawayBand = 5.0f;    // km/h past the top speed that earn the full brake

// MakeSoundSources creates a child only where none of that name is found, so a template can bring
// its own sources. Renaming one here would leave those unused.
constexpr const char* kAudioGroup = "All Audio Sources";
constexpr const char* kIdleName = "Engine Idle AudioSource";
constexpr const char* kLowName = "Engine Low AudioSource";
constexpr const char* kHighName = "Engine High AudioSource";
constexpr const char* kSkidName = "Skid Sound AudioSource";

// A missing key is a success that leaves the default in out; only a value that is present but
// unreadable fails. The key goes in front of the error so that it names the setting.
template <class T>
bool ReadKey(const Json& j, const char* key, T& out, ReadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (FieldCodec<T>::Read(*it, out, ctx)) return true;
  ctx.PrefixError(std::string(key) + ": ");
  return false;
}

// Gives 0 at from and 1 at to, clamped outside. It also works with from above to, as a falling
// ramp: Fade(97.5, 100, 95) is -2.5 / -5 = 0.5. The two ends must differ.
float Fade(float x, float from, float to) {
  return std::clamp((x - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

// The numbers are read into a local wheel and checked before out is touched, so a bad number
// leaves out as it was.
bool FieldCodec<VehicleWheel>::Read(const Json& j, VehicleWheel& out, ReadContext& ctx) {
  static const char* const kKeys[] = {"visual",
                                      "position",
                                      "radius",
                                      "suspensionDistance",
                                      "suspensionTravel",
                                      "spring",
                                      "damper",
                                      "grip",
                                      "steer",
                                      "power",
                                      "handbrake",
                                      "axle"};
  if (!j.is_object()) return ctx.Fail("a wheel is an object of wheel settings");
  for (const auto& [key, value] : j.items()) {
    // A misspelt key would otherwise be passed over and its default used unnoticed. A new setting
    // has to be added to kKeys as well as read below.
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }))
      return ctx.Fail("unknown wheel setting \"" + key + "\"");
  }
  VehicleWheel w;
  // Position and axle stay empty when the key is absent; the empty optional is what makes MountOf
  // and AxleOf work the value out.
  if (auto it = j.find("position"); it != j.end()) {
    glm::vec3 p;
    if (!FieldCodec<glm::vec3>::Read(*it, p, ctx)) return false;
    w.position = p;
  }
  if (auto it = j.find("axle"); it != j.end()) {
    Axle a;
    if (!FieldCodec<Axle>::Read(*it, a, ctx)) return false;
    w.axle = a;
  }
  const bool ok = ReadKey(j, "radius", w.radius, ctx) &&
                  ReadKey(j, "suspensionDistance", w.suspensionDistance, ctx) &&
                  ReadKey(j, "suspensionTravel", w.suspensionTravel, ctx) &&
                  ReadKey(j, "spring", w.spring, ctx) && ReadKey(j, "damper", w.damper, ctx) &&
                  ReadKey(j, "grip", w.grip, ctx) && ReadKey(j, "steer", w.steer, ctx) &&
                  ReadKey(j, "power", w.power, ctx) && ReadKey(j, "handbrake", w.handbrake, ctx);
  if (!ok) return false;
  // The radius is a divisor in DriveForces and in the wheel spin, so 0 must not get past this
  // point.
  const bool sane = w.radius > 0.0f && w.suspensionDistance > 0.0f && w.suspensionTravel > 0.0f &&
                    w.spring > 0.0f && w.damper >= 0.0f && w.grip > 0.0f;
  if (!sane) {
    return ctx.Fail(
        "radius, suspensionDistance, suspensionTravel, spring and grip must be above 0 and "
        "damper at least 0");
  }
  out = std::move(w);
  // The visual is an object path; read it last, into the wheel's final place.
  if (auto it = j.find("visual"); it != j.end()) {
    if (!FieldCodec<Ref<GameObject>>::Read(*it, out.visual, ctx)) return false;
  }
  return true;
}

// Content is written against these keys, so a member can be renamed freely while its key has to
// stay the same.
void VehicleController::Describe(TypeBuilder<VehicleController>& t) {
  t.Field("gas", &VehicleController::gas)
      .Field("brake", &VehicleController::brake)
      .Field("steer", &VehicleController::steer)
      .Field("handbrake", &VehicleController::handbrake)
      .Field("boost", &VehicleController::boost)
      .Field("wheels", &VehicleController::wheels)
      .Field("maximumSpeed", &VehicleController::maximumSpeed)
      .Field("maximumReverseSpeed", &VehicleController::maximumReverseSpeed)
      .Field("engineTorque", &VehicleController::engineTorque)
      .Field("brakeTorque", &VehicleController::brakeTorque)
      .Field("handbrakeForce", &VehicleController::handbrakeForce)
      .Field("steerAngle", &VehicleController::steerAngle)
      .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .Field("steerSpeed", &VehicleController::steerSpeed)
      .Field("rearSteering", &VehicleController::rearSteering)
      .Field("boostTorque", &VehicleController::boostTorque)
      .Field("boostSpeed", &VehicleController::boostSpeed)
      .Field("direction", &VehicleController::direction)
      .Field("engineAudio", &VehicleController::engineAudio)
      .Field("engineIdleClip", &VehicleController::engineIdleClip)
      .Field("engineLowClip", &VehicleController::engineLowClip)
      .Field("engineHighClip", &VehicleController::engineHighClip)
      .Field("skidClip", &VehicleController::skidClip)
      .Field("engineVolume", &VehicleController::engineVolume)
      .Field("skidVolume", &VehicleController::skidVolume);
}
RC_REGISTER_COMPONENT(VehicleController)

// --- registry ---------------------------------------------------------------------------------

Ref<VehicleController> VehicleController::lastDriven_;

VehicleController* VehicleController::ActivePlayerVehicle() {
  return active_.Get();
}

void VehicleController::SetActivePlayerVehicle(VehicleController* vehicle) {
  if (!vehicle) {
    // lastDriven_ is kept, so leaving one vehicle and entering another some time later still
    // counts as a hand-over.
    active_ = nullptr;
    return;
  }
  // Has to run before lastDriven_ is overwritten below. The first vehicle driven, or the same one
  // entered again, does not set the flag.
  if (lastDriven_.Get() && vehicle != lastDriven_.Get()) steerHeldOver_ = true;
  active_ = vehicle;
  lastDriven_ = vehicle;
}

// One set of bindings serves all vehicles. It is built on the first call and returned by
// reference, so a caller's edits apply from the next input read.
DriverBindings& VehicleController::PlayerBindings() {
  static DriverBindings bindings = DriverBindings::Defaults();
  return bindings;
}

// --- lifecycle --------------------------------------------------------------------------------

void VehicleController::Awake() {
  rigidbody_ = GetComponent<Rigidbody>();
  if (!rigidbody_)
    spdlog::error("VehicleController on '{}' needs a Rigidbody on its object", name());
  // Both lists get their size once, here, and PlaceWheelVisuals stops at their end. Wheels without
  // a visual keep the identity rotation.
  visualRest_.assign(wheels.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  wheelSpin_.assign(wheels.size(), 0.0f);
  // The inverse takes the vehicle's own heading out of each visual's rotation, so the stored
  // offset does not depend on which way the vehicle faced when it woke.
  const glm::quat inverse = glm::inverse(transform().Rotation());
  for (size_t i = 0; i < wheels.size(); ++i) {
    if (GameObject* v = wheels[i].visual.Get())
      visualRest_[i] = inverse * v->transform().Rotation();
    // Fixes the mount while the visual still stands at rest. PlaceWheelVisuals moves the visual
    // later, and a mount derived from a moved wheel would wander with it.
    if (!wheels[i].position) wheels[i].position = MountOf(i);
  }
}

void VehicleController::OnEnable() {
  CreateBody();
}

void VehicleController::OnDisable() {
  DestroyBody();
  if (skid_) skid_->Stop();
  for (AudioSource* s : {idle_.Get(), low_.Get(), high_.Get()}) {
    if (s) s->Stop();
  }
}

void VehicleController::OnDestroy() {
  // Clears the registration only if it is this vehicle's own; another may have taken over already.
  if (active_ == this) active_ = nullptr;
}

// Uses the given position, else the visual, else the vehicle's origin. A visual centred at height
// 0.4 with a suspension distance of 0.3 gives a mount at 0.7.
glm::vec3 VehicleController::MountOf(size_t index) const {
  const VehicleWheel& w = wheels[index];
  if (w.position) return *w.position;
  const GameObject* v = w.visual.Get();
  if (!v) return glm::vec3(0.0f);
  const glm::vec3 centre = transform().InverseTransformPoint(v->transform().Position());
  return centre + glm::vec3(0.0f, w.suspensionDistance, 0.0f);
}

Axle VehicleController::AxleOf(size_t index) const {
  const VehicleWheel& w = wheels[index];
  if (w.axle) return *w.axle;
  // A mount exactly at z = 0 counts as front.
  return MountOf(index).z >= 0.0f ? Axle::Front : Axle::Rear;
}

// Returns false while the physics service, the Rigidbody, the wheels or the chassis id are
// missing. Body() tries again on later use, so those may turn up after OnEnable.
bool VehicleController::CreateBody() {
  PhysicsService* service = PhysicsService::Current();
  if (!service || !rigidbody_ || wheels.empty()) return false;
  service->Sync();  // the chassis with its colliders in place
  const BodyId chassis = rigidbody_->Id();
  if (chassis.IsNull()) return false;
  VehicleDef def;
  def.chassis = chassis;
  def.handbrakeForce = std::max(handbrakeForce, 0.0f);
  // Physics wheels are created in the order of the wheels list. State(i) and
  // SetSuspensionStiffness(i) elsewhere rely on both sharing one index.
  for (size_t i = 0; i < wheels.size(); ++i) {
    const VehicleWheel& w = wheels[i];
    WheelDef wd;
    wd.position = MountOf(i);
    wd.radius = w.radius;
    wd.suspensionRestLength = w.suspensionDistance;
    wd.suspensionTravel = w.suspensionTravel;
    wd.suspensionStiffness = w.spring;
    wd.suspensionDamping = w.damper;
    wd.frictionSlip = w.grip;
    wd.steerable = w.steer;
    wd.powered = w.power;
    wd.handbrake = w.handbrake;
    def.wheels.push_back(wd);
  }
  try {
    vehicle_ = service->Server().CreateVehicle(def);
  } catch (const std::invalid_argument& e) {
    spdlog::error("VehicleController on '{}': {}", name(), e.what());
    return false;
  }
  // Set only once creation has succeeded. Body() and DestroyBody() compare it with the current
  // world to tell whether vehicle_ belongs there.
  world_ = &service->Server();
  return true;
}

void VehicleController::DestroyBody() {
  PhysicsService* service = PhysicsService::Current();
  // A handle means something only in the world that issued it. After a change of world it is just
  // forgotten, not used on the new one.
  if (service && world_ == &service->Server()) service->Server().DestroyVehicle(vehicle_);
  vehicle_ = {};
  world_ = nullptr;
}

// Driving, drawing and the speed and wheel queries get the vehicle through here, so each has to
// cope with an empty result.
std::optional<VehicleBody> VehicleController::Body() {
  PhysicsService* service = PhysicsService::Current();
  if (!service) return std::nullopt;
  PhysicsWorld& world = service->Server();
  // The chassis body goes when its Rigidbody leaves the world; the vehicle then comes back with
  // the next body.
  if (world_ != &world || !world.IsAlive(vehicle_)) {
    if (!CreateBody()) return std::nullopt;
  }
  return world.Vehicle(vehicle_);
}

// --- driving ----------------------------------------------------------------------------------

void VehicleController::Update() {
  // Other vehicles keep whatever was last written to their input fields, which lets other code
  // drive them.
  if (active_ == this) ReadPlayerInputs();
}

void VehicleController::ReadPlayerInputs() {
  if (!playerInputsEnabled_) {
    // The fields are zeroed and not merely left unread: FixedUpdate goes on using them, and a gas
    // held when a menu opens would keep pulling.
    gas = brake = steer = 0.0f;
    handbrake = boost = false;
    return;
  }
  const InputState& state = Input::State();
  const DriverInputs keys = ReadDriverInputs(state, PlayerBindings());
  const MobileDriveInputs screen = MobileControls::Read(state.MousePosition().x);
  // The stronger source wins, so 1 from the keys and 0.4 from the screen give 1, not 1.4.
  gas = std::max(keys.gas, screen.gas);
  brake = std::max(keys.brake, screen.brake);
  // Steering adds up instead: full left on the keys and full right on the screen cancel to 0,
  // which also counts as letting go of a held-over steer.
  const float steering = std::clamp(keys.steer + screen.steer, -1.0f, 1.0f);
  if (steering == 0.0f) steerHeldOver_ = false;
  steer = steerHeldOver_ ? 0.0f : steering;
  handbrake = keys.handbrake || screen.handbrake;
  boost = keys.boost || screen.boost;
}

float VehicleController::Speed() const {
  // Body() may have to rebuild the vehicle, so this const query needs a mutable self.
  auto* self = const_cast<VehicleController*>(this);
  auto body = self->Body();
  return body ? body->Speed() * kMsToKmh : 0.0f;
}

WheelState VehicleController::Wheel(int index) const {
  auto* self = const_cast<VehicleController*>(this);
  auto body = self->Body();
  if (!body || index < 0 || index >= body->WheelCount()) return {};
  return body->State(index);
}

// Turns the pedals into newtons for one step from the signed speed in km/h. reversing_ carries
// over between calls, so the result also depends on earlier steps.
VehicleController::Forces VehicleController::DriveForces(float speedKmh) {
  float averageRadius = 0.0f;
  float poweredRadius = 0.0f;
  int powered = 0;
  for (const VehicleWheel& w : wheels) {
    averageRadius += w.radius / static_cast<float>(wheels.size());
    if (w.power) {
      poweredRadius += w.radius;
      ++powered;
    }
  }
  // Without a powered wheel the average radius of all wheels stands in, which avoids a division by
  // zero.
  poweredRadius = powered ? poweredRadius / static_cast<float>(powered) : averageRadius;
  const float throttle = std::clamp(gas, 0.0f, 1.0f);
  const float pedal = std::clamp(brake, 0.0f, 1.0f);
  // Force is torque over radius: 1500 N·m on 0.4 m wheels gives 3750 N, and a boost of 1.5 makes
  // it 5625 N.
  const float engineForce = engineTorque / poweredRadius * (boost ? boostTorque : 1.0f);
  const float brakeForce = brakeTorque / averageRadius;
  const float topSpeed = maximumSpeed * (boost ? boostSpeed : 1.0f);

  // The brake pedal brakes while rolling forward and drives backward from a standstill; gas
  // brakes while rolling backward.
  if (pedal > 0.0f && throttle <= 0.0f && speedKmh < kStandstillKmh) reversing_ = true;
  if (throttle > 0.0f || pedal <= 0.0f) reversing_ = false;

  Forces f;
  if (reversing_) {
    // Speed is negated because it is below 0 in reverse. With a limit of 25 km/h the engine pulls
    // fully up to 23.75, at half force at 24.375 and not at all at 25.
    const float limit =
        Fade(-speedKmh, maximumReverseSpeed, maximumReverseSpeed * (1.0f - kLimiterBand));
    f.engine = -pedal * engineForce * limit;
  } else if (throttle > 0.0f && speedKmh < -kStandstillKmh) {
    // Gas brakes only beyond 1 km/h backward. Nearer to standstill the branch below drives
    // forward, so the vehicle is not held by its own brake.
    f.brake = throttle * brakeForce;
  } else {
    // Boost raises the top speed as well as the force: with the defaults the fade then runs from
    // 114 to 120 km/h.
    const float limit = Fade(speedKmh, topSpeed, topSpeed * (1.0f - kLimiterBand));
    f.engine = throttle * engineForce * limit;
    f.brake = pedal * brakeForce;
  }
  // Past the top speed (lowered at run time, or downhill) the vehicle slows down to it.
  const float over = reversing_ ? -speedKmh - maximumReverseSpeed : speedKmh - topSpeed;
  // At 103 km/h with a top speed of 100, over is 3 and the brake gets 3 / 5 = 0.6 of its full
  // force. Taking the larger value keeps a harder press of the pedal in effect.
  if (over > 1.0f) f.brake = std::max(f.brake, brakeForce * std::min(over / kRunawayBand, 1.0f));
  return f;
}

float VehicleController::SteeringAngle(float speedKmh, float dt) {
  const float atSpeed =
      maximumSpeed > 0.0f ? std::clamp(std::abs(speedKmh) / maximumSpeed, 0.0f, 1.0f) : 0.0f;
  // Full lock shrinks in a straight line with speed: at 50 of 100 km/h the defaults give 35 - 23 *
  // 0.5 = 23.5 degrees. Past the maximum, as under boost, it stays at the high-speed angle.
  const float lock = steerAngle + (highSpeedSteerAngle - steerAngle) * atSpeed;
  const float target = std::clamp(steer, -1.0f, 1.0f) * lock;
  const float step = steerSpeed * dt;
  // Moves toward the target by at most one step, so a key that jumps from 0 to 1 still turns the
  // wheels gradually.
  steering_ += std::clamp(target - steering_, -step, step);
  // Only the returned angle is flipped; steering_ keeps the sign of the input, so the next step
  // continues from the right side.
  return rearSteering ? -steering_ : steering_;
}

void VehicleController::FixedUpdate() {
  auto body = Body();
  if (!body) return;
  const float speedKmh = body->Speed() * kMsToKmh;
  const Forces f = DriveForces(speedKmh);
  VehicleInput input;
  // With a top speed of 0 the limiter can divide 0 by 0 at standstill. A force that is not finite
  // becomes 0 here before it reaches physics.
  input.engineForce = std::isfinite(f.engine) ? f.engine : 0.0f;
  input.brakeForce = std::isfinite(f.brake) ? std::max(f.brake, 0.0f) : 0.0f;
  input.steering = glm::radians(SteeringAngle(speedKmh, FrameClock::kFixedDeltaTime));
  input.handbrake = handbrake;
  body->SetInput(input);
}

void VehicleController::SetSuspensionSpringForce(Axle axle, float force) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(force > 0.0f) || !std::isfinite(force)) {
    spdlog::error("VehicleController on '{}': spring force must be above 0 N/m, got {}", name(),
                  force);
    return;
  }
  auto body = Body();
  for (size_t i = 0; i < wheels.size(); ++i) {
    if (AxleOf(i) != axle) continue;
    // The field is updated even without a body, since CreateBody builds the next one from it.
    wheels[i].spring = force;
    if (body) body->SetSuspensionStiffness(static_cast<int>(i), force);
  }
}

// --- drawing and sound ------------------------------------------------------------------------

void VehicleController::LateUpdate() {
  PlaceWheelVisuals();
  UpdateSound(Speed());
}

void VehicleController::PlaceWheelVisuals() {
  auto body = Body();
  if (!body) return;
  const float dt = Time::deltaTime();
  const float speed = body->Speed();  // m/s
  const glm::quat chassis = transform().Rotation();
  for (size_t i = 0; i < wheels.size() && i < visualRest_.size(); ++i) {
    GameObject* visual = wheels[i].visual.Get();
    if (!visual) continue;
    const WheelState s = body->State(static_cast<int>(i));
    // Rolling forward turns the wheel's top toward +z: a positive turn about +x.
    wheelSpin_[i] = std::fmod(wheelSpin_[i] + speed / wheels[i].radius * dt, glm::two_pi<float>());
    // At rest the suspension length cancels the raise made in MountOf, and the wheel sits where
    // the template placed it.
    const glm::vec3 centre = MountOf(i) - glm::vec3(0.0f, s.suspensionLength, 0.0f);
    const glm::quat turn = glm::angleAxis(s.steering, glm::vec3(0, 1, 0));
    const glm::quat roll = glm::angleAxis(wheelSpin_[i], glm::vec3(1, 0, 0));
    // The rotations apply from right to left: rest pose, roll, steering, chassis. With roll and
    // turn swapped, the steering axis would tip over as the wheel rolls.
    visual->transform().SetPositionAndRotation(transform().TransformPoint(centre),
                                               chassis * turn * roll * visualRest_[i]);
  }
}

// The worst wheel decides, so a single sliding wheel is enough for the skid sound.
float VehicleController::MaxSkid() const {
  auto* self = const_cast<VehicleController*>(this);
  auto body = self->Body();
  if (!body) return 0.0f;
  float skid = 0.0f;
  for (int i = 0; i < body->WheelCount(); ++i) skid = std::max(skid, body->State(i).skid);
  return skid;
}

AudioSource* VehicleController::SoundSource(const char* childName) const {
  Transform* group = transform().Find(kAudioGroup);
  Transform* child = group ? group->Find(childName) : nullptr;
  return child ? child->gameObject().GetComponent<AudioSource>() : nullptr;
}

void VehicleController::MakeSoundSources() {
  Transform* group = transform().Find(kAudioGroup);
  if (!group)
    group = &gameObject().world().CreateGameObject(kAudioGroup, &transform())->transform();
  auto make = [&](const char* childName, const AssetRef<AudioClip>& clip) -> AudioSource* {
    Transform* child = group->Find(childName);
    if (!child) child = &gameObject().world().CreateGameObject(childName, group)->transform();
    AudioSource* source = child->gameObject().GetComponent<AudioSource>();
    if (!source) source = child->gameObject().AddComponent<AudioSource>();
    // An empty clip field keeps the clip the source already has, and an equal name avoids setting
    // the same clip again.
    if (clip && source->clip.Name() != clip.Name()) source->SetClip(clip);
    source->loop = true;
    source->volume = 0.0f;
    return source;
  };
  idle_ = make(kIdleName, engineIdleClip);
  low_ = make(kLowName, engineLowClip);
  high_ = make(kHighName, engineHighClip);
  skid_ = make(kSkidName, skidClip);
}

void VehicleController::UpdateSound(float speedKmh) {
  // Checked before any source is made, so a vehicle that starts with its audio off gets no sound
  // children.
  if (engineAudio == EngineAudioMode::Off) {
    for (AudioSource* s : {idle_.Get(), low_.Get(), high_.Get(), skid_.Get()}) {
      if (s && s->isPlaying()) s->Stop();
    }
    return;
  }
  // If one source is missing all four are looked up again; children that exist are reused.
  if (!idle_ || !low_ || !high_ || !skid_) MakeSoundSources();
  // Idle fades into low and low into high as the speed rises; gas lifts the pitch a little.
  const float t =
      maximumSpeed > 0.0f ? std::clamp(std::abs(speedKmh) / maximumSpeed, 0.0f, 1.0f) : 0.0f;
  // The three weights add up to 1 at any speed. At t = 0.125 idle and low have 0.5 each, from 0.25
  // to 0.45 low plays alone, and at 0.575 low and high have 0.5 each.
  const float mix[3] = {1.0f - Fade(t, 0.0f, 0.25f),
                        Fade(t, 0.0f, 0.25f) * (1.0f - Fade(t, 0.45f, 0.7f)), Fade(t, 0.45f, 0.7f)};
  // Runs from 0.8 at standstill without gas to 1.85 at top speed with full gas.
  const float pitch = 0.8f + 0.9f * t + 0.15f * std::clamp(gas, 0.0f, 1.0f);
  AudioSource* engine[3] = {idle_.Get(), low_.Get(), high_.Get()};
  for (int i = 0; i < 3; ++i) {
    AudioSource* s = engine[i];
    if (!s->isActiveAndEnabled()) continue;
    s->volume = mix[i] * engineVolume;
    s->pitch = pitch;
    // Sources at volume 0 keep playing as well, so a fade only has to change volumes.
    if (s->clip && !s->isPlaying()) s->Play();
  }
  AudioSource* skid = skid_.Get();
  if (!skid->isActiveAndEnabled()) return;  // switched off by the game (a quiet tool job)
  // Needs both slip and speed, which keeps a nearly standing vehicle quiet: a skid of 0.55 at 5
  // km/h gives 0.5 * 0.5 = 0.25.
  const float slide = Fade(MaxSkid(), 0.3f, 0.8f) * Fade(std::abs(speedKmh), 2.0f, 8.0f);
  skid->volume = slide * skidVolume;
  if (slide > 0.0f && skid->clip && !skid->isPlaying()) skid->Play();
  if (slide <= 0.0f && skid->isPlaying()) skid->Stop();
}

}  // namespace rc

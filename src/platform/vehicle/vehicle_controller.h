#pragma once
// VehicleController: a drivable vehicle on the raycast vehicle of the physics server, on the
// object's Rigidbody. Whoever drives writes the driver inputs (gas, brake, steer, handbrake,
// boost); the one vehicle registered as the active player vehicle reads them every frame from
// the keyboard and gamepads (DriverBindings) together with the on-screen controls the global
// mobile control mode selects. Each fixed step the inputs become engine, brake and steering
// forces, with a top speed and a brake that reverses once the vehicle stands. The wheels, the
// tuning and the engine sound are fields of the vehicle's template.

#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/input/driver_inputs.h"
#include "platform/object/objects.h"
#include "platform/physics/components.h"
#include "platform/physics/vehicle_body.h"
#include "platform/scene/component_registry.h"
#include "platform/vehicle/mobile_controls.h"

namespace rc {

class PhysicsWorld;

enum class Axle { Front, Rear };

template <>
struct EnumNames<Axle> {
  static constexpr std::pair<const char*, Axle> values[] = {{"Front", Axle::Front},
                                                            {"Rear", Axle::Rear}};
};

enum class EngineAudioMode { Off, ThreeSource };

template <>
struct EnumNames<EngineAudioMode> {
  static constexpr std::pair<const char*, EngineAudioMode> values[] = {
      {"Off", EngineAudioMode::Off}, {"ThreeSource", EngineAudioMode::ThreeSource}};
};

/// One wheel as content describes it:
///   {"visual": "Wheels/FL", "radius": 0.35, "suspensionDistance": 0.3, "spring": 35000,
///    "damper": 4500, "grip": 2, "steer": true, "power": false, "handbrake": false,
///    "axle": "Front", "position": [-0.8, 0.2, 1.3]}
/// Without "position" the mount point is taken from the visual: its rest position in the
/// vehicle's frame, raised by the suspension distance. Without "axle", wheels ahead of the
/// vehicle's origin are front wheels.
struct VehicleWheel {
  Ref<GameObject> visual;             ///< the object that shows the wheel (no collider)
  std::optional<glm::vec3> position;  ///< m, vehicle-local suspension mount
  float radius = 0.4f;                ///< m
  float suspensionDistance = 0.3f;    ///< m, mount to wheel centre at rest
  float suspensionTravel = 0.2f;      ///< m each way from rest
  float spring = 35000.0f;            ///< N/m
  float damper = 4500.0f;             ///< N·s/m
  float grip = 2.0f;                  ///< tyre friction coefficient
  bool steer = false;
  bool power = false;
  bool handbrake = false;
  std::optional<Axle> axle;
};

template <>
struct FieldCodec<VehicleWheel> {
  static bool Read(const Json& j, VehicleWheel& out, ReadContext& ctx);
};

class VehicleController : public Behaviour {
  RC_COMPONENT(VehicleController, Behaviour)
 public:
  // --- driver inputs: written by whoever drives, read each fixed step ------------------------
  float gas = 0.0f;    ///< 0..1
  float brake = 0.0f;  ///< 0..1; reverses once the vehicle stands
  float steer = 0.0f;  ///< -1 full left .. 1 full right
  bool handbrake = false;
  bool boost = false;

  // --- tuning -----------------------------------------------------------------------------
  std::vector<VehicleWheel> wheels;
  float maximumSpeed = 100.0f;        ///< km/h forward
  float maximumReverseSpeed = 25.0f;  ///< km/h
  float engineTorque = 1500.0f;       ///< N·m shared by the powered wheels
  float brakeTorque = 3000.0f;        ///< N·m shared by all wheels at full brake
  float handbrakeForce = 8000.0f;     ///< N on the handbrake wheels
  float steerAngle = 35.0f;           ///< degrees of full lock at standstill
  float highSpeedSteerAngle = 12.0f;  ///< degrees of full lock at top speed
  float steerSpeed = 180.0f;          ///< degrees per second the wheels turn toward the input
  bool rearSteering = false;          ///< the steering wheels are at the back (forklifts)
  float boostTorque = 1.5f;           ///< engine torque multiplier while boosting
  float boostSpeed = 1.2f;            ///< top speed multiplier while boosting

  /// Which way the vehicle is meant to travel: 1 forward, 0 backward (a level that starts in
  /// reverse). The driving camera looks from the front while it is 0.
  int direction = 1;

  // --- sound ------------------------------------------------------------------------------
  EngineAudioMode engineAudio = EngineAudioMode::ThreeSource;
  AssetRef<AudioClip> engineIdleClip;
  AssetRef<AudioClip> engineLowClip;
  AssetRef<AudioClip> engineHighClip;
  AssetRef<AudioClip> skidClip;
  float engineVolume = 0.8f;  ///< 0..1 at the loudest mix
  float skidVolume = 0.8f;    ///< 0..1 at full slide

  /// The vehicle the player drives: the only one that reads the player's inputs. A vehicle
  /// that takes over from another ignores a steer still held from the one before until it is let
  /// go, so a key held to turn one vehicle does not swing the next one off its line.
  static VehicleController* ActivePlayerVehicle();
  static void SetActivePlayerVehicle(VehicleController* vehicle);
  /// Keys and pad controls of the player's driver inputs (defaults: W/A/S/D, arrows, pads).
  static DriverBindings& PlayerBindings();
  /// Whether the player's inputs reach the player's vehicle (default true). While they do
  /// not — a menu or a panel has the player's attention — it is driven with no gas, brake,
  /// steering, handbrake or boost.
  static bool PlayerInputsEnabled() { return playerInputsEnabled_; }
  static void SetPlayerInputsEnabled(bool enabled) { playerInputsEnabled_ = enabled; }
  static MobileControlMode mobileControlMode() { return MobileControls::Mode(); }
  static void SetMobileControlMode(MobileControlMode mode) { MobileControls::SetMode(mode); }

  void SetEngineAudio(EngineAudioMode mode) { engineAudio = mode; }
  /// Spring stiffness (N/m) of every wheel on the axle.
  void SetSuspensionSpringForce(Axle axle, float force);
  /// km/h along the vehicle's forward axis; negative while reversing.
  float Speed() const;
  /// The wheel's state as of the last step; a default state without physics.
  WheelState Wheel(int index) const;
  bool IsReversing() const { return reversing_; }
  /// The physics server's vehicle behind this controller; null while it has none.
  VehicleId PhysicsVehicle() const { return vehicle_; }
  /// The source of a sound by its child name under "All Audio Sources" (null before it is
  /// made or when missing).
  AudioSource* SoundSource(const char* childName) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  struct Forces {
    float engine = 0.0f;  // N
    float brake = 0.0f;   // N
  };

  std::optional<VehicleBody> Body();
  bool CreateBody();
  void DestroyBody();
  void ReadPlayerInputs();
  Forces DriveForces(float speedKmh);
  float SteeringAngle(float speedKmh, float dt);
  void PlaceWheelVisuals();
  void UpdateSound(float speedKmh);
  void MakeSoundSources();
  float MaxSkid() const;
  Axle AxleOf(size_t index) const;
  glm::vec3 MountOf(size_t index) const;

  Ref<Rigidbody> rigidbody_;
  VehicleId vehicle_;
  const PhysicsWorld* world_ = nullptr;  // the world vehicle_ lives in
  std::vector<glm::quat> visualRest_;    // each visual's rotation in the vehicle frame at rest
  std::vector<float> wheelSpin_;         // radians rolled, for drawing
  float steering_ = 0.0f;                // degrees applied to the steering wheels
  bool reversing_ = false;
  Ref<AudioSource> idle_, low_, high_, skid_;
  static Ref<VehicleController> active_;
  static Ref<VehicleController>
      lastDriven_;  // the last vehicle the player drove, kept while parked
  static inline bool steerHeldOver_ = false;  // the steer held at the hand-over, until let go
  static inline bool playerInputsEnabled_ = true;
};

}  // namespace rc

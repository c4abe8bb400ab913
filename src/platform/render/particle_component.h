#pragma once
// ParticleSystem: smoke, sparks, water, confetti and the like, from a preset
// name with any of its values refined in content, or from values alone. It
// plays when its object becomes active (playOnAwake) and stops and clears
// when the object goes inactive. Particles live in the world (a trail stays
// behind a moving emitter) or, with simulationSpace "local", move with it.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/handle.h"
#include "platform/render/render_component.h"

namespace rc {

enum class SimulationSpace { World, Local };

template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::pair<const char*, SimulationSpace> values[] = {
      {"world", SimulationSpace::World},
      {"local", SimulationSpace::Local},
  };
};

class ParticleSystem final : public RenderComponent {
  RC_COMPONENT(ParticleSystem, RenderComponent)

 public:
  bool playOnAwake = true;

  /// Starts emitting (with the preset's burst); particles already alive stay.
  void Play();
  /// Stops emitting; live particles finish unless `clear`.
  void Stop(bool clear = false);
  /// Stop() for content and scheduled calls (operations take no arguments).
  void StopEmitting();
  /// Emits `count` particles at once.
  void Emit(int count);
  /// Emitting, or particles still alive.
  bool isPlaying() const;
  bool isEmitting() const;
  int particleCount() const;

  const std::string& preset() const { return preset_; }

  void OnEnable() override;
  void OnDisable() override;

  ParticlesId ServerParticles() const { return particles_; }

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;
  template <class F>
  void OnServerSystem(F&& f) const;

  std::string preset_;
  SimulationSpace space_ = SimulationSpace::World;
  std::uint32_t seed_ = 1;
  // Refinements of the preset; unset ones keep its values.
  std::optional<float> rate_, duration_, spread_, startSize_, endSize_, shapeRadius_, drag_;
  std::optional<int> burst_, maxParticles_;
  std::optional<bool> loop_, additive_;
  std::optional<glm::vec2> lifetime_, speed_;  ///< min, max: seconds; metres per second
  std::optional<glm::vec3> gravity_, direction_;
  std::optional<glm::vec4> startColor_, endColor_;

  ParticlesId particles_;
  /// What game code asked for before the server system existed.
  enum class Pending { None, Play, Stop, StopClear } pending_ = Pending::None;
  int pendingEmit_ = 0;
  std::uint64_t syncedTransform_ = 0;
};

}  // namespace rc

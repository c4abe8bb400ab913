#pragma once
// CPU particle systems: an emitter with rate, bursts, lifetime, speed, spread,
// gravity, size and colour over life and a shape; particles live in world
// space and are drawn as camera-facing quads, one batched draw per system.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/lines.h"
#include "platform/render/types.h"

namespace rc {

enum class EmitterShape {
  Point,
  Sphere,  ///< anywhere inside shapeRadius
  Box,     ///< anywhere inside shapeBox (full size)
  Disc,    ///< on a disc of shapeRadius across the emit direction
};

struct EmitterParams {
  float rate = 10.0f;                     ///< particles per second while emitting
  int burst = 0;                          ///< particles emitted at once when playing starts
  float duration = 5.0f;                  ///< seconds of emission per cycle
  bool loop = true;                       ///< start a new cycle (and burst) when one ends
  float lifetimeMin = 1.0f;               ///< seconds
  float lifetimeMax = 2.0f;               ///< seconds
  float speedMin = 1.0f;                  ///< metres per second
  float speedMax = 2.0f;                  ///< metres per second
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  ///< emitter space
  float spreadDegrees = 15.0f;            ///< half-angle of the cone around direction
  glm::vec3 gravity{0.0f};                ///< metres per second squared, world space
  float drag = 0.0f;                      ///< fraction of speed lost per second
  float startSize = 0.2f;                 ///< metres
  float endSize = 0.2f;                   ///< metres
  gfx::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  gfx::Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<gfx::Color>
      palette;           ///< if set, each particle's colour is multiplied by one of these
  float spinMin = 0.0f;  ///< radians per second
  float spinMax = 0.0f;  ///< radians per second
  EmitterShape shape = EmitterShape::Point;
  float shapeRadius = 0.0f;  ///< metres
  glm::vec3 shapeBox{0.0f};  ///< metres
  int maxParticles = 500;
  bool additive = false;    ///< adds light (sparks, fire) instead of blending over
  bool roundShape = true;   ///< soft round spots; false draws plain squares (confetti)
  bool localSpace = false;  ///< live particles move with the emitter (a jet on a turning nozzle)
};

EmitterParams smokePreset();
EmitterParams sparksPreset();
EmitterParams waterJetPreset();
EmitterParams firePreset();   ///< flames licking up from a disc, adding light
EmitterParams steamPreset();  ///< white clouds rising and spreading
EmitterParams confettiPreset();

struct Particle {
  glm::vec3 position;  ///< metres, world
  glm::vec3 velocity;  ///< metres per second
  float age;           ///< seconds
  float lifetime;      ///< seconds
  float rotation;      ///< radians
  float spin;          ///< radians per second
  gfx::Color tint;
};

namespace gfx {
class ParticleSystem {
 public:
  explicit ParticleSystem(EmitterParams params = {}, std::uint32_t seed = 1);

  /// Starts a cycle: emits the burst and emission runs for duration seconds.
  void play();
  /// Stops emitting; live particles finish their lives unless `clear` is set.
  void stop(bool clear = false);
  /// Emits n particles now, whether playing or not.
  void emit(int n);
  /// Advances the simulation by dt seconds.
  void update(float dt);

  /// Where the emitter is: position and orientation of its shape, in the world.
  /// With localSpace, live particles are carried along by the move.
  void setTransform(const glm::mat4& worldFromEmitter);
  const glm::mat4& transform() const { return transform_; }

  bool isPlaying() const { return playing_ || !particles_.empty(); }
  bool isEmitting() const { return playing_; }
  bool isStopped() const { return !isPlaying(); }

  const std::vector<Particle>& particles() const { return particles_; }
  EmitterParams& params() { return params_; }
  const EmitterParams& params() const { return params_; }

  bool visible = true;
  std::uint32_t layer = 1;

 private:
  float random01();
  float randomRange(float a, float b) { return a + (b - a) * random01(); }
  glm::vec3 randomShapePoint();
  glm::vec3 randomDirection();
  void emitOne();

  EmitterParams params_;
  std::uint32_t rng_;
  glm::mat4 transform_{1.0f};
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;  ///< seconds into the current emission cycle
  float emitCarry_ = 0.0f;  ///< fraction of a particle owed from the last update
};
}  // namespace gfx

/// Appends one camera-facing quad per live particle. `right` and `up` are the
/// camera's unit axes in world space.
void appendBillboards(const gfx::ParticleSystem& system, glm::vec3 right, glm::vec3 up,
                      std::vector<ColorVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace rc

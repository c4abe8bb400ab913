/*
 * Simulates and draws particles on the CPU. The preset functions fill an EmitterParams, and a
 * ParticleSystem built from one starts with play(). Each update() first ages, moves and removes
 * the live particles, then emits new ones, so freed slots count towards maxParticles in the same
 * step and newborns stay at age 0 until the next. All randomness comes from the one rng_ state, so
 * a seed repeats its sequence only while the order of draws stays the same. appendBillboards()
 * then reads the particles and turns each into a textured quad.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace rc {

// Rate times longest lifetime bounds the steady count: 12 * 4 = 48, under the cap of 80. Raising
// either without maxParticles can make emission drop particles. The upward gravity acts as lift,
// and against the drag it settles near 0.3 / 0.3 = 1 metre per second.
EmitterParams smokePreset() {
  EmitterParams p;
  p.rate = 12.0f;
  p.lifetimeMin = 2.5f;
  p.lifetimeMax = 4.0f;
  p.speedMin = 0.6f;
  p.speedMax = 1.2f;
  p.spreadDegrees = 20.0f;
  p.gravity = {0.0f, 0.3f, 0.0f};
  p.drag = 0.3f;
  p.startSize = 0.4f;
  p.endSize = 2.2f;
  p.startColor = {0.55f, 0.55f, 0.55f, 0.55f};
  p.endColor = {0.75f, 0.75f, 0.75f, 0.0f};
  p.spinMin = -0.5f;
  p.spinMax = 0.5f;
  p.shape = EmitterShape::Sphere;
  p.shapeRadius = 0.3f;
  p.maxParticles = 80;
  return p;
}

// With rate 0 the burst is the sole source: 40 particles from play(), after which the 0.2 second
// cycle just runs out and playing_ goes false.
EmitterParams sparksPreset() {
  EmitterParams p;
  p.rate = 0.0f;
  p.burst = 40;
  p.duration = 0.2f;
  p.loop = false;
  p.lifetimeMin = 0.3f;
  p.lifetimeMax = 0.8f;
  p.speedMin = 3.0f;
  p.speedMax = 7.0f;
  p.spreadDegrees = 70.0f;
  p.gravity = {0.0f, -9.81f, 0.0f};
  p.startSize = 0.08f;
  p.endSize = 0.02f;
  p.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
  p.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
  p.maxParticles = 100;
  p.additive = true;
  return p;
}

EmitterParams waterJetPreset() {
  EmitterParams p;
  p.rate = 120.0f;
  p.lifetimeMin = 1.0f;
  p.lifetimeMax = 1.4f;
  p.speedMin = 11.0f;
  p.speedMax = 13.0f;
  p.direction = {0.0f, 0.0f, -1.0f};
  p.spreadDegrees = 3.0f;
  p.gravity = {0.0f, -9.81f, 0.0f};
  p.startSize = 0.12f;
  p.endSize = 0.45f;
  p.startColor = {0.75f, 0.88f, 1.0f, 0.8f};
  p.endColor = {0.9f, 0.95f, 1.0f, 0.0f};
  p.maxParticles = 250;
  return p;
}

EmitterParams firePreset() {
  EmitterParams p;
  p.rate = 70.0f;
  p.lifetimeMin = 0.45f;
  p.lifetimeMax = 0.9f;
  p.speedMin = 0.8f;
  p.speedMax = 1.8f;
  p.spreadDegrees = 12.0f;
  p.gravity = {0.0f, 2.5f, 0.0f};
  p.drag = 0.6f;
  p.startSize = 0.9f;
  p.endSize = 0.25f;
  p.startColor = {1.0f, 0.78f, 0.3f, 0.9f};
  p.endColor = {0.9f, 0.2f, 0.03f, 0.0f};
  p.spinMin = -1.5f;
  p.spinMax = 1.5f;
  p.shape = EmitterShape::Disc;
  p.shapeRadius = 0.5f;
  p.maxParticles = 90;
  p.additive = true;
  return p;
}

EmitterParams steamPreset() {
  EmitterParams p;
  p.rate = 16.0f;
  p.lifetimeMin = 1.8f;
  p.lifetimeMax = 3.0f;
  p.speedMin = 1.0f;
  p.speedMax = 1.8f;
  p.spreadDegrees = 25.0f;
  p.gravity = {0.0f, 0.4f, 0.0f};
  p.drag = 0.5f;
  p.startSize = 0.5f;
  p.endSize = 2.6f;
  p.startColor = {0.95f, 0.96f, 0.98f, 0.6f};
  p.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  p.spinMin = -0.4f;
  p.spinMax = 0.4f;
  p.shape = EmitterShape::Disc;
  p.shapeRadius = 0.6f;
  p.maxParticles = 70;
  return p;
}

// Start and end colours are white so that the palette tint shows unaltered. Drag 1.2 against
// gravity -3 limits the fall to about 2.5 metres per second.
EmitterParams confettiPreset() {
  EmitterParams p;
  p.rate = 0.0f;
  p.burst = 120;
  p.duration = 0.1f;
  p.loop = false;
  p.lifetimeMin = 2.5f;
  p.lifetimeMax = 4.0f;
  p.speedMin = 4.0f;
  p.speedMax = 8.0f;
  p.spreadDegrees = 35.0f;
  p.gravity = {0.0f, -3.0f, 0.0f};
  p.drag = 1.2f;
  p.startSize = 0.12f;
  p.endSize = 0.12f;
  p.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
  p.endColor = {1.0f, 1.0f, 1.0f, 0.6f};
  p.palette = {{0.95f, 0.26f, 0.21f, 1.0f},
               {1.0f, 0.76f, 0.03f, 1.0f},
               {0.3f, 0.69f, 0.31f, 1.0f},
               {0.13f, 0.59f, 0.95f, 1.0f},
               {0.61f, 0.15f, 0.69f, 1.0f}};
  p.spinMin = -6.0f;
  p.spinMax = 6.0f;
  p.shape = EmitterShape::Disc;
  p.shapeRadius = 0.3f;
  p.maxParticles = 150;
  p.roundShape = false;
  return p;
}

// Xorshift never leaves zero, so a seed of 0 is replaced by 1; seeds 0 and 1 therefore give the
// same sequence.
gfx::ParticleSystem::ParticleSystem(EmitterParams params, std::uint32_t seed)
    : params_(std::move(params)), rng_(seed ? seed : 1) {}

float gfx::ParticleSystem::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The low 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

glm::vec3 gfx::ParticleSystem::randomShapePoint() {
  switch (params_.shape) {
    case EmitterShape::Point:
      return glm::vec3(0.0f);
    case EmitterShape::Sphere: {
      glm::vec3 p;
      // Rejection sampling: points from the enclosing cube are redrawn until one falls in the unit
      // ball, which keeps the density even. About 52% of tries pass, so the number of random draws
      // varies.
      do {
        p = {randomRange(-1, 1), randomRange(-1, 1), randomRange(-1, 1)};
      } while (glm::dot(p, p) > 1.0f);
      return p * params_.shapeRadius;
    }
    case EmitterShape::Box:
      return (glm::vec3(random01(), random01(), random01()) - 0.5f) * params_.shapeBox;
    case EmitterShape::Disc: {
      const float a = glm::two_pi<float>() * random01();
      // The square root evens out the density over the area: a draw of 0.25 gives half the radius,
      // and the inner half of the radius holds a quarter of the disc. Without it points would
      // crowd the centre.
      const float r = params_.shapeRadius * std::sqrt(random01());
      const glm::vec3 d = glm::normalize(params_.direction);
      // The helper axis must not be parallel to d, or the cross product would be zero and could
      // not be normalized. A direction near vertical therefore switches to the X axis.
      const glm::vec3 helper = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
      const glm::vec3 u = glm::normalize(glm::cross(d, helper));
      const glm::vec3 v = glm::cross(d, u);
      return (u * std::cos(a) + v * std::sin(a)) * r;
    }
  }
  return glm::vec3(0.0f);
}

// A direction inside the spread cone, uniformly over the cone's cap.
glm::vec3 gfx::ParticleSystem::randomDirection() {
  const glm::vec3 d = glm::normalize(params_.direction);
  const float cosMax = std::cos(glm::radians(std::clamp(params_.spreadDegrees, 0.0f, 180.0f)));
  // Equal steps in the cosine cover equal areas of a sphere, so the cosine is drawn evenly rather
  // than the angle. With a spread of 90 degrees cosMax is 0, and a draw of 0.5 gives cosT 0.5, or
  // 60 degrees off the axis.
  const float cosT = 1.0f - random01() * (1.0f - cosMax);
  // Rounding could push the difference slightly below zero, and the square root would then give
  // NaN.
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = glm::two_pi<float>() * random01();
  const glm::vec3 helper = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(d, helper));
  const glm::vec3 v = glm::cross(d, u);
  return d * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

void gfx::ParticleSystem::emitOne() {
  // At the cap the request is dropped, not queued, and no random numbers are used.
  if (static_cast<int>(particles_.size()) >= params_.maxParticles) return;
  Particle p;
  p.position = glm::vec3(transform_ * glm::vec4(randomShapePoint(), 1.0f));
  // Normalizing after the transform keeps a scaled emitter from changing the launch speed.
  const glm::vec3 dir = glm::normalize(glm::mat3(transform_) * randomDirection());
  p.velocity = dir * randomRange(params_.speedMin, params_.speedMax);
  p.age = 0.0f;
  // The floor keeps lifetime above zero, because appendBillboards() divides by it.
  p.lifetime = std::max(randomRange(params_.lifetimeMin, params_.lifetimeMax), 1e-3f);
  p.rotation = glm::two_pi<float>() * random01();
  p.spin = randomRange(params_.spinMin, params_.spinMax);
  p.tint = Color(1.0f);
  if (!params_.palette.empty()) {
    // Truncation picks the entry: a draw of 0.5 with five colours gives 2.5, so index 2. The min
    // keeps the index inside the palette.
    const auto i =
        static_cast<std::size_t>(random01() * static_cast<float>(params_.palette.size()));
    p.tint = params_.palette[std::min(i, params_.palette.size() - 1)];
  }
  particles_.push_back(p);
}

void gfx::ParticleSystem::setTransform(const glm::mat4& worldFromEmitter) {
  if (params_.localSpace && !particles_.empty()) {
    // Undoes the old transform and applies the new one, so this must run before transform_ is
    // overwritten. The old matrix has to be invertible. Velocities take only the 3x3 part, since
    // translation must not alter them.
    const glm::mat4 move = worldFromEmitter * glm::inverse(transform_);
    const glm::mat3 turn(move);
    for (Particle& p : particles_) {
      p.position = glm::vec3(move * glm::vec4(p.position, 1.0f));
      p.velocity = turn * p.velocity;
    }
  }
  transform_ = worldFromEmitter;
}

// Restarting keeps live particles, which still count against the cap when the new burst is
// emitted.
void gfx::ParticleSystem::play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
  emit(params_.burst);
}

void gfx::ParticleSystem::stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void gfx::ParticleSystem::emit(int n) {
  for (int i = 0; i < n; ++i) emitOne();
}

void gfx::ParticleSystem::update(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += params_.gravity * dt;
    // The clamp stops a long step from reversing the motion: drag 1.2 with dt 1 would otherwise
    // give a factor of -0.2.
    p.velocity *= std::max(0.0f, 1.0f - params_.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  // Emission in this step covers only the part of dt inside the cycle; a
  // looping emitter carries the rest into the next cycle with a new burst.
  float remaining = dt;
  while (remaining > 0.0f && playing_) {
    const float step = std::min(remaining, params_.duration - cycleTime_);
    // The fraction left after truncation carries over, so low rates still emit at high frame
    // rates. At rate 12 and dt 0.125 the sum is 1.5: one particle now, 0.5 kept.
    emitCarry_ += params_.rate * std::max(step, 0.0f);
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += std::max(step, 0.0f);
    remaining -= std::max(step, 0.0f);
    // Frame times summed in floats fall a hair short of the duration.
    constexpr float kTimeEpsilon = 1e-5f;  // seconds
    // Below the duration the step has used up all of dt. Otherwise the cycle ends here: with
    // duration 5, cycleTime_ 4.9 and dt 0.3, 0.1 finishes this cycle and 0.2 goes to the next.
    if (cycleTime_ < params_.duration - kTimeEpsilon) break;
    if (!params_.loop) {
      playing_ = false;
    } else {
      cycleTime_ = 0.0f;
      emit(params_.burst);
      // A cycle of no length never reduces remaining, so without this exit the loop would not end.
      // Such an emitter gives one burst per update.
      if (params_.duration <= 0.0f) break;
    }
  }
}

void appendBillboards(const ParticleSystem& system, glm::vec3 right, glm::vec3 up,
                      std::vector<ColorVertex>& vertices, std::vector<std::uint32_t>& indices) {
  const EmitterParams& params = system.params();
  for (const Particle& p : system.particles()) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Half the size, since the corners lie at plus and minus the axes: sizes 0.4 to 2.2 at t 0.5
    // give 1.3, so 0.65.
    const float half = 0.5f * (params.startSize + (params.endSize - params.startSize) * t);
    const Color color = (params.startColor + (params.endColor - params.startColor) * t) * p.tint;
    const float c = std::cos(p.rotation), s = std::sin(p.rotation);
    const glm::vec3 ax = (right * c + up * s) * half;
    const glm::vec3 ay = (up * c - right * s) * half;
    // Indices are offset by the vertices already present, so several calls can append to the same
    // buffers.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({p.position - ax - ay, {0.0f, 0.0f}, color});
    vertices.push_back({p.position + ax - ay, {1.0f, 0.0f}, color});
    vertices.push_back({p.position + ax + ay, {1.0f, 1.0f}, color});
    vertices.push_back({p.position - ax + ay, {0.0f, 1.0f}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace rc

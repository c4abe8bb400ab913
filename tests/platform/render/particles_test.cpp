/*
 * Steps particle systems by hand and checks emission, lifetime, motion and the quads built for
 * drawing. Most tests start from one plain emitter and change only the fields they need. Particles
 * come either from play() followed by updates or directly from emit(), which works without
 * playing. Equal minimum and maximum values remove chance from the results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/particles.h"

namespace rc {
namespace {

// Emits 10 particles a second for one second. Their 10 s lifetime outlasts the tests that keep it,
// so a count changes only through emission or an explicit clear.
EmitterParams steadyEmitter() {
  EmitterParams p;
  p.rate = 10.0f;
  p.duration = 1.0f;
  p.loop = false;
  p.lifetimeMin = p.lifetimeMax = 10.0f;
  p.speedMin = p.speedMax = 1.0f;
  p.maxParticles = 1000;
  return p;
}

TEST(RenderParticles, RateEmitsOverTheDurationThenStopsEmitting) {
  ParticleSystem ps(steadyEmitter());
  EXPECT_TRUE(ps.isStopped());
  ps.play();
  EXPECT_TRUE(ps.isEmitting());
  // Sixty steps of 1/60 s may not add up to exactly one second in floating point, so the count may
  // be off by one.
  for (int i = 0; i < 60; ++i) ps.update(1.0f / 60.0f);
  EXPECT_NEAR(static_cast<int>(ps.particles().size()), 10, 1);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying()) << "live particles keep the system playing";
  // Another half second at this rate would add about five particles if emission were still
  // running.
  ps.update(0.5f);
  EXPECT_NEAR(static_cast<int>(ps.particles().size()), 10, 1) << "no emission after the duration";
}

TEST(RenderParticles, LoopingEmitterBurstsEveryCycle) {
  EmitterParams p = steadyEmitter();
  p.rate = 0.0f;
  p.burst = 5;
  p.loop = true;
  p.duration = 0.5f;
  ParticleSystem ps(p);
  ps.play();
  EXPECT_EQ(ps.particles().size(), 5u);
  // play() already released the first five. A cycle lasts 0.5 s, so 0.6 s crosses one boundary,
  // and the next update, ending at 1.6 s, crosses those at 1.0 and 1.5. One long update must
  // therefore fire a burst for each cycle it passes.
  ps.update(0.6f);  // one cycle boundary crossed
  EXPECT_EQ(ps.particles().size(), 10u);
  ps.update(1.0f);  // two more
  EXPECT_EQ(ps.particles().size(), 20u);
}

TEST(RenderParticles, ParticlesDieAtTheirLifetimeAndTheSystemStops) {
  EmitterParams p = steadyEmitter();
  p.rate = 0.0f;
  p.burst = 8;
  p.lifetimeMin = p.lifetimeMax = 0.5f;
  ParticleSystem ps(p);
  ps.play();
  ps.update(0.4f);
  EXPECT_EQ(ps.particles().size(), 8u);
  // Brings the clock to 1.1 s, past both the 0.5 s lifetime and the 1 s duration; the system
  // counts as stopped once it has neither particles nor emission left.
  ps.update(0.7f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_TRUE(ps.isStopped());
}

TEST(RenderParticles, StopKeepsOrClearsLiveParticles) {
  ParticleSystem ps(steadyEmitter());
  ps.play();
  ps.update(0.5f);
  const std::size_t live = ps.particles().size();
  ASSERT_GT(live, 0u);
  ps.stop();
  // Long enough for about one more particle at 10 a second, had stop() not ended emission.
  ps.update(0.1f);
  EXPECT_EQ(ps.particles().size(), live);
  EXPECT_FALSE(ps.isEmitting());
  // Passing true also discards the live particles, so the system is stopped at once.
  ps.stop(true);
  EXPECT_TRUE(ps.isStopped());
}

TEST(RenderParticles, MotionFollowsGravityFromTheEmitterTransform) {
  EmitterParams p = steadyEmitter();
  p.rate = 0.0f;
  p.gravity = {0.0f, -10.0f, 0.0f};
  p.direction = {1.0f, 0.0f, 0.0f};
  p.spreadDegrees = 0.0f;
  p.speedMin = p.speedMax = 2.0f;
  ParticleSystem ps(p);
  // Set before emit() so that the particle starts at a height of 5.
  ps.setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0)));
  ps.emit(1);
  for (int i = 0; i < 100; ++i) ps.update(0.01f);
  const Particle& q = ps.particles().front();
  // Semi-implicit Euler over one second: x = 2 m, y = 5 - 10 * (1 * 1.01 / 2) m.
  EXPECT_NEAR(q.position.x, 2.0f, 1e-3f);
  EXPECT_NEAR(q.position.y, 5.0f - 5.05f, 1e-2f);
}

TEST(RenderParticles, SpreadKeepsDirectionsInsideTheCone) {
  EmitterParams p = steadyEmitter();
  p.spreadDegrees = 20.0f;
  p.direction = {0.0f, 0.0f, -1.0f};
  ParticleSystem ps(p, 7);
  ps.emit(300);
  // The small allowance covers rounding for directions on the cone's edge.
  const float cosLimit = std::cos(glm::radians(20.0f)) - 1e-4f;
  float minCos = 1.0f;
  for (const Particle& q : ps.particles()) {
    // The smallest cosine belongs to the direction farthest from the axis. It must stay within 20
    // degrees yet exceed 15, so a narrow bundle fails as well.
    minCos = std::min(minCos, glm::dot(glm::normalize(q.velocity), glm::vec3(0, 0, -1)));
  }
  EXPECT_GE(minCos, cosLimit);
  EXPECT_LT(minCos, std::cos(glm::radians(15.0f))) << "directions should fill the cone";
}

TEST(RenderParticles, MaxParticlesCapsEmission) {
  EmitterParams p = steadyEmitter();
  p.maxParticles = 25;
  ParticleSystem ps(p);
  ps.emit(100);
  EXPECT_EQ(ps.particles().size(), 25u);
}

TEST(RenderParticles, SameSeedSameParticles) {
  ParticleSystem a(smokePreset(), 42), b(smokePreset(), 42);
  a.play();
  b.play();
  // The two systems are updated in turn, so a random generator shared between them would make
  // their positions drift apart.
  for (int i = 0; i < 30; ++i) {
    a.update(1 / 30.0f);
    b.update(1 / 30.0f);
  }
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  }
}

TEST(RenderParticles, PresetsProduceParticles) {
  for (const EmitterParams& preset :
       {smokePreset(), sparksPreset(), waterJetPreset(), confettiPreset()}) {
    ParticleSystem ps(preset);
    ps.play();
    ps.update(0.25f);
    EXPECT_FALSE(ps.particles().empty());
    EXPECT_LE(static_cast<int>(ps.particles().size()), preset.maxParticles);
  }
}

TEST(RenderParticles, BillboardsFaceTheCameraAndFollowSizeAndColourOverLife) {
  EmitterParams p = steadyEmitter();
  p.rate = 0.0f;
  p.speedMin = p.speedMax = 0.0f;
  p.lifetimeMin = p.lifetimeMax = 2.0f;
  p.startSize = 1.0f;
  p.endSize = 3.0f;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  ParticleSystem ps(p);
  ps.emit(1);
  // Halfway through life the size is 2, between 1 and 3, and the colour and alpha are midway too.
  // The diagonal between opposite corners is then 2 x sqrt(2), about 2.83.
  ps.update(1.0f);  // half its life
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 right{1, 0, 0}, up{0, 1, 0};
  appendBillboards(ps, right, up, v, idx);
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(idx.size(), 6u);
  // Quad in the camera's plane (no depth along the view axis), 2 m across.
  for (const ColorVertex& c : v) EXPECT_NEAR(c.position.z, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(v[0].position - v[2].position), 2.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(v[0].color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(v[0].color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(v[0].color.a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace rc

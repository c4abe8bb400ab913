/*
 * Turns the state of a fire's flames into glow and steam. Each frame Update compares the flames'
 * height and burning state with the last frame's; sinking flames or a fire just gone out top up a
 * steam timer, and the particles play while it runs. Enabled spots share one list, which
 * NearestBurning searches.
 */
#include "vehicles/fire_spot.h"

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_component.h"
#include "platform/time/clock.h"

namespace roadcrew {

namespace {
// A douse shows as steam for this long after the flames last sank.
constexpr float kSizzleSeconds = 0.4f;
}  // namespace

// Measures on the ground plane, leaving height out, and returns null when nothing burns. On a tie
// the spot enabled earlier wins.
const FireSpot* FireSpot::NearestBurning(const glm::vec3& from) {
  const FireSpot* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const FireSpot* spot : enabled_) {
    if (!spot->Burning()) continue;
    const glm::vec3 at = spot->transform().Position();
    const float d = glm::length(glm::vec2(at.x - from.x, at.z - from.z));
    if (d < best) best = d, nearest = spot;
  }
  return nearest;
}

void FireSpot::OnEnable() {
  enabled_.push_back(this);
}

void FireSpot::OnDisable() {
  std::erase(enabled_, this);
}

void FireSpot::Start() {
  // Start from the real height, so the first frame does not take a difference for a douse.
  if (flames) lastHeight_ = flames->transform().LocalPosition().y;
  const glm::vec3 at = transform().Position();
  // The starting phase comes from the position, so spots in different places tend to flicker out
  // of step: x 10 and z 5 give 28.5, wrapped to 8.5.
  phase_ = std::fmod(std::abs(at.x * 1.7f + at.z * 2.3f), 10.0f);
  SetSteaming(false);
}

void FireSpot::Update() {
  const bool burning = Burning();
  if (burning) {
    const float height = flames->transform().LocalPosition().y;
    // Taking the larger value keeps a longer steam time that is already running.
    if (height < lastHeight_) steamLeft_ = std::max(steamLeft_, kSizzleSeconds);
    lastHeight_ = height;
    // Runs only while burning; the frame the fire goes out sets the glow to nought once.
    Flicker();
  } else if (wasBurning_) {
    steamLeft_ = steamSeconds;
    SetGlow(0.0f);
  }
  wasBurning_ = burning;
  steamLeft_ = std::max(0.0f, steamLeft_ - rc::Time::deltaTime());
  SetSteaming(steamLeft_ > 0.0f);
}

// Three unrelated waves make a flicker that never visibly repeats.
void FireSpot::Flicker() {
  phase_ += rc::Time::deltaTime();
  // The weights add up to 1, so the wave stays within -1 and 1 and the glow between half and full
  // glowIntensity.
  const float wave = 0.5f * std::sin(phase_ * 11.0f) + 0.3f * std::sin(phase_ * 23.7f + 1.3f) +
                     0.2f * std::sin(phase_ * 5.1f + 0.4f);
  SetGlow(glowIntensity * (0.75f + 0.25f * wave));
}

void FireSpot::SetGlow(float intensity) {
  auto* renderer = glow ? glow->GetComponent<rc::MeshRenderer>() : nullptr;
  if (renderer) renderer->material().SetEmission(glowColor, intensity);
}

void FireSpot::SetSteaming(bool on) {
  // Update calls this every frame; the check lets Play and Stop through only on a change.
  if (on == steaming_ || !steam) return;
  steaming_ = on;
  auto* particles = steam->GetComponent<rc::ParticleSystem>();
  if (!particles) return;
  if (on) {
    particles->Play();
  } else {
    particles->Stop();
  }
}

void FireSpot::Describe(rc::TypeBuilder<FireSpot>& t) {
  using F = FireSpot;
  t.Field("flames", &F::flames)
      .Field("glow", &F::glow)
      .Field("steam", &F::steam)
      .Field("glowColor", &F::glowColor)
      .Field("glowIntensity", &F::glowIntensity)
      .Field("steamSeconds", &F::steamSeconds);
}
RC_REGISTER_COMPONENT(FireSpot)

}  // namespace roadcrew

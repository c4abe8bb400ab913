/*
 * Connects a particle component to a particle system owned by the render server. The server system
 * is created in the first SyncRender, from the preset with the content's refinements laid over it;
 * those values are not read again while that system exists. Play, Stop and Emit act on the server
 * system directly when there is one, and otherwise leave a request that the next SyncRender
 * carries out. ReleaseRender drops the system and its handle, so a later sync builds a new one.
 */
#include "platform/render/particle_component.h"

#include <array>

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

namespace {

struct NamedPreset {
  const char* name;
  EmitterParams (*make)();
};

// The error text in checkPreset repeats these names by hand, so a new preset has to be added in
// both places.
constexpr std::array<NamedPreset, 6> kPresets{{
    {"smoke", smokePreset},
    {"sparks", sparksPreset},
    {"water", waterJetPreset},
    {"fire", firePreset},
    {"steam", steamPreset},
    {"confetti", confettiPreset},
}};

// An empty name is valid: presetParams finds no match for it and returns default parameters, to be
// shaped by the inline values alone.
bool checkPreset(const std::string& name, std::string& error) {
  if (name.empty()) return true;
  for (const NamedPreset& p : kPresets) {
    if (name == p.name) return true;
  }
  error =
      "unknown particle preset '" + name + "' (known: smoke, sparks, water, fire, steam, confetti)";
  return false;
}

EmitterParams presetParams(const std::string& name) {
  for (const NamedPreset& p : kPresets) {
    if (name == p.name) return p.make();
  }
  return {};
}

}  // namespace

void rc::ParticleSystem::Describe(TypeBuilder<rc::ParticleSystem>& t) {
  namespace f = render_fields;
  f::checked(t, "preset", &rc::ParticleSystem::preset_, checkPreset);
  t.Field("playOnAwake", &rc::ParticleSystem::playOnAwake)
      .Field("simulationSpace", &rc::ParticleSystem::space_)
      .Field("seed", &rc::ParticleSystem::seed_);
  f::optional(t, "rate", &rc::ParticleSystem::rate_);
  f::optional(t, "burst", &rc::ParticleSystem::burst_);
  f::optional(t, "duration", &rc::ParticleSystem::duration_);
  f::optional(t, "loop", &rc::ParticleSystem::loop_);
  f::optional(t, "lifetime", &rc::ParticleSystem::lifetime_);
  f::optional(t, "speed", &rc::ParticleSystem::speed_);
  f::optional(t, "direction", &rc::ParticleSystem::direction_);
  f::optional(t, "spread", &rc::ParticleSystem::spread_);
  f::optional(t, "gravity", &rc::ParticleSystem::gravity_);
  f::optional(t, "drag", &rc::ParticleSystem::drag_);
  f::optional(t, "startSize", &rc::ParticleSystem::startSize_);
  f::optional(t, "endSize", &rc::ParticleSystem::endSize_);
  f::optional(t, "startColor", &rc::ParticleSystem::startColor_);
  f::optional(t, "endColor", &rc::ParticleSystem::endColor_);
  f::optional(t, "shapeRadius", &rc::ParticleSystem::shapeRadius_);
  f::optional(t, "maxParticles", &rc::ParticleSystem::maxParticles_);
  f::optional(t, "additive", &rc::ParticleSystem::additive_);
  t.Operation("Play", &rc::ParticleSystem::Play);
  t.Operation("Stop", &rc::ParticleSystem::StopEmitting);
}
[[maybe_unused]] static const bool registeredParticleSystem =
    RegisterComponent<rc::ParticleSystem>("ParticleSystem");

// Runs f at most once, and not at all when there is no current service or the handle has no system
// yet. Callers that must not lose a request set a flag inside f to find out whether it ran.
template <class F>
void rc::ParticleSystem::OnServerSystem(F&& f) const {
  RenderService* service = RenderService::Current();
  gfx::ParticleSystem* system = service ? service->Server().particles(particles_) : nullptr;
  if (system) f(*system);
}

void rc::ParticleSystem::Play() {
  bool done = false;
  OnServerSystem([&](gfx::ParticleSystem& s) {
    s.play();
    done = true;
  });
  // One slot holds the request, so the latest call wins: Play followed by Stop before the first
  // sync leaves only the Stop.
  if (!done) pending_ = Pending::Play;
}

void rc::ParticleSystem::Stop(bool clear) {
  bool done = false;
  OnServerSystem([&](gfx::ParticleSystem& s) {
    s.stop(clear);
    done = true;
  });
  if (!done) pending_ = clear ? Pending::StopClear : Pending::Stop;
}

void rc::ParticleSystem::StopEmitting() {
  Stop(false);
}

void rc::ParticleSystem::Emit(int count) {
  bool done = false;
  OnServerSystem([&](gfx::ParticleSystem& s) {
    s.emit(count);
    done = true;
  });
  // Early bursts add up, so Emit(10) and Emit(5) reach the server as one burst of 15. Negative
  // counts add nothing and can't cancel earlier ones.
  if (!done) pendingEmit_ += std::max(count, 0);
}

bool rc::ParticleSystem::isPlaying() const {
  // The answer before a server system exists, based on what is waiting to be applied; the system's
  // own state replaces it when there is one.
  bool playing = pending_ == Pending::Play || pendingEmit_ > 0;
  OnServerSystem([&](const gfx::ParticleSystem& s) { playing = s.isPlaying(); });
  return playing;
}

bool rc::ParticleSystem::isEmitting() const {
  bool emitting = pending_ == Pending::Play;
  OnServerSystem([&](const gfx::ParticleSystem& s) { emitting = s.isEmitting(); });
  return emitting;
}

int rc::ParticleSystem::particleCount() const {
  int count = 0;
  OnServerSystem(
      [&](const gfx::ParticleSystem& s) { count = static_cast<int>(s.particles().size()); });
  return count;
}

void rc::ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// Clears live particles as well, whatever playOnAwake says, so nothing stays in the air after the
// object goes inactive.
void rc::ParticleSystem::OnDisable() {
  Stop(true);
}

void rc::ParticleSystem::SyncRender(RenderService& service) {
  RenderServer& server = service.Server();
  gfx::ParticleSystem* system = server.particles(particles_);
  if (!system) {
    EmitterParams p = presetParams(preset_);
    if (rate_) p.rate = *rate_;
    if (burst_) p.burst = *burst_;
    if (duration_) p.duration = *duration_;
    if (loop_) p.loop = *loop_;
    // The x of the pair is the minimum and y the maximum; both ends are replaced together, here
    // and for the speed.
    if (lifetime_) p.lifetimeMin = lifetime_->x, p.lifetimeMax = lifetime_->y;
    if (speed_) p.speedMin = speed_->x, p.speedMax = speed_->y;
    if (direction_) p.direction = *direction_;
    if (spread_) p.spreadDegrees = *spread_;
    if (gravity_) p.gravity = *gravity_;
    if (drag_) p.drag = *drag_;
    if (startSize_) p.startSize = *startSize_;
    if (endSize_) p.endSize = *endSize_;
    if (startColor_) p.startColor = *startColor_;
    if (endColor_) p.endColor = *endColor_;
    if (shapeRadius_) {
      p.shapeRadius = *shapeRadius_;
      // A point has no extent for a radius to act on, so giving one turns a point emitter into a
      // sphere. Any other shape from the preset is kept.
      if (p.shape == EmitterShape::Point) p.shape = EmitterShape::Sphere;
    }
    if (maxParticles_) p.maxParticles = *maxParticles_;
    if (additive_) p.additive = *additive_;
    p.localSpace = space_ == SimulationSpace::Local;
    particles_ = server.createParticles(p, seed_);
    system = server.particles(particles_);
    // The new system is placed before pending requests run below, so its first particles start at
    // the object and not at the origin.
    system->setTransform(transform().LocalToWorld());
    syncedTransform_ = transform().Version();
  }
  // The matrix is sent only when the transform's version has changed since the last sync.
  if (transform().Version() != syncedTransform_) {
    system->setTransform(transform().LocalToWorld());
    syncedTransform_ = transform().Version();
  }
  // Requests made before the system existed are applied after the transform, then reset so they
  // don't repeat on every sync. The waiting burst comes last, so a pending StopClear doesn't wipe
  // it out.
  switch (pending_) {
    case Pending::Play:
      system->play();
      break;
    case Pending::Stop:
      system->stop(false);
      break;
    case Pending::StopClear:
      system->stop(true);
      break;
    case Pending::None:
      break;
  }
  pending_ = Pending::None;
  if (pendingEmit_ > 0) system->emit(pendingEmit_);
  pendingEmit_ = 0;
  system->visible = Shown();
  // Turns the layer number into a bit mask: layer 0 gives 1 and layer 3 gives 8.
  system->layer = 1u << gameObject().layer();
}

void rc::ParticleSystem::ReleaseRender(RenderService& service) {
  service.Server().destroyParticles(particles_);
  // With the handle emptied, Play, Stop and Emit go back to being stored until the next SyncRender
  // creates a system.
  particles_ = {};
}

}  // namespace rc

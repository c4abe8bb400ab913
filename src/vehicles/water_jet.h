#pragma once
// WaterJet: the fire truck's water jet, on the `water` object at the nozzle's
// tip. While the object is active the stream (its ParticleSystem) leaves the
// tip along its forward axis at `speed` and falls under gravity. Each frame the
// jet follows that arc through the world in short flights; where it first meets
// something solid the splash plays and the water volume (the
// FireTruckWaterTrigger's object) stands, so a fire is put out where the water
// lands, not where the stream passes over it.

#include <glm/vec3.hpp>

#include "platform/scene/component_registry.h"

namespace rc {
class Rigidbody;
}

namespace roadcrew {

/// Where a stream leaving `origin` with `velocity` under `gravity` first meets what `hit`
/// finds along each flight of `stepSeconds`, within `maxSeconds` of flight.
struct ArcLanding {
  glm::vec3 point{0.0f};
  bool landed = false;  ///< false: the arc ran out of time in the air and `point` is its end
};

template <class SegmentHit>
ArcLanding FollowArc(glm::vec3 origin, glm::vec3 velocity, glm::vec3 gravity, float stepSeconds,
                     float maxSeconds, SegmentHit hit) {
  glm::vec3 at = origin;
  for (float t = stepSeconds; t <= maxSeconds + 1e-4f; t += stepSeconds) {
    const glm::vec3 next = origin + velocity * t + 0.5f * gravity * t * t;
    glm::vec3 point;
    if (hit(at, next, point)) return {point, true};
    at = next;
  }
  return {at, false};
}

class WaterJet : public rc::Behaviour {
  RC_COMPONENT(WaterJet, rc::Behaviour)
 public:
  /// The volume the water puts fires out in (carries FireTruckWaterTrigger).
  rc::Ref<rc::GameObject> volume;
  /// Spray where the water lands.
  rc::Ref<rc::GameObject> splash;
  float speed = 14.0f;       ///< m/s, the water leaving the tip (the stream's own speed)
  float flightStep = 0.05f;  ///< s of flight per ray cast along the arc
  float maxFlight = 3.0f;    ///< s of flight followed before the water counts as lost

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Where the water lands now (the arc's end when it lands nowhere).
  glm::vec3 LandingPoint() const { return landing_.point; }
  bool Landed() const { return landing_.landed; }

 private:
  void ShowWhereItLands();
  static bool HitSolid(glm::vec3 from, glm::vec3 to, const rc::Rigidbody* truck, glm::vec3& point);

  ArcLanding landing_;
};

}  // namespace roadcrew

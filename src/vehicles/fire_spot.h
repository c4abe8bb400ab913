#pragma once
// FireSpot: one fire of a fire level, on the object that holds it. Its
// `flames` child is what the water puts out (the flames' and smoke's
// particles and the collider tagged "Fire", which the water volume sinks and
// switches off). While the flames burn, the glow under them flickers like
// firelight; while they sink in the water, and for `steamSeconds` after they
// go out, steam rises from the spot.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class FireSpot : public rc::Behaviour {
  RC_COMPONENT(FireSpot, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> flames;
  /// A surface lit by the flames: its emission flickers while they burn and dies with them.
  rc::Ref<rc::GameObject> glow;
  /// A ParticleSystem: steam while the flames are doused and after.
  rc::Ref<rc::GameObject> steam;
  glm::vec4 glowColor{1.0f, 0.45f, 0.1f, 1.0f};
  float glowIntensity = 1.4f;
  float steamSeconds = 6.0f;  ///< s the spot steams on once the flames are out

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  bool Burning() const { return flames && flames->activeSelf(); }
  bool Steaming() const { return steaming_; }
  /// Burning and sinking in the water: the water is on it.
  bool Doused() const { return Burning() && steaming_; }

  /// The burning fire nearest `from` across the ground, or null when all are out.
  static const FireSpot* NearestBurning(const glm::vec3& from);

 private:
  void Flicker();
  void SetGlow(float intensity);
  void SetSteaming(bool on);

  static inline std::vector<const FireSpot*> enabled_;  // every spot, for NearestBurning
  float lastHeight_ = 0.0f;
  bool wasBurning_ = true;
  float steamLeft_ = 0.0f;  ///< s
  bool steaming_ = false;
  float phase_ = 0.0f;  ///< s of flicker, offset per spot so fires do not pulse together
};

}  // namespace roadcrew

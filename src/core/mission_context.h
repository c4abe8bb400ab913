#pragma once
// MissionContext: what a level hands to the parts that play its mission — its
// script on the level root, the tools and the mission trigger dispatchers on
// the vehicles — in place of looking things up through the scene's
// singletons: the player's vehicle, the driving and cut-scene cameras, the
// driving controls' canvas, the objective banner, the player's tool controls
// with their joystick, the level and the HUD's operations.
//
// LevelControl makes it on the level root as soon as it has spawned the
// player's vehicle, and hands it to every MissionContextUser in the level and
// on that vehicle; a vehicle made the player's later (SetPlayer) has it handed
// then. A part whose look-up is timed (a call scheduled 4 s in) keeps its
// timing and reads the context then.

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"

namespace rc {
class Joystick;
}

namespace roadcrew {

class Hud;
class LevelControl;
class MissionContext;
class ToolControls;

/// A component that plays a part in the level's mission.
class MissionContextUser {
 public:
  /// The level hands its context, once, when the player's vehicle exists.
  virtual void OnMissionContext(MissionContext& context) = 0;

 protected:
  ~MissionContextUser() = default;
};

class MissionContext : public rc::Behaviour {
  RC_COMPONENT(MissionContext, rc::Behaviour)
 public:
  rc::Ref<LevelControl> levelControl;
  /// The vehicle the player drives now.
  rc::Ref<rc::GameObject> player;
  rc::Ref<rc::GameObject> driveCamera;
  rc::Ref<rc::GameObject> cutsceneCamera;
  rc::Ref<rc::GameObject> driveCanvas;
  /// Where tools show their own on-screen controls.
  rc::Ref<rc::GameObject> toolLayer;

  /// The level's root (this context's object).
  rc::GameObject& level() const { return gameObject(); }
  /// The HUD's operations; null in a scene without a HUD.
  Hud* hud() const;
  void SetHud(Hud* hud);
  /// The banner the level's objectives show on (on the vehicle the level spawned), or null.
  rc::GameObject* ObjectiveBanner() const;
  /// The on-screen controls of the player's tool, and their joystick; null when it shows none.
  ToolControls* PlayerToolControls() const;
  rc::Joystick* Joystick() const;
  /// The level's objective text on the banner, `delay` seconds from now.
  void ShowObjective(const std::string& text, float delay) const;

  /// Fills the context from the scene (its cameras, the HUD) with `vehicle` as the
  /// player's, and hands it to the level and the vehicle.
  void Open(LevelControl& control, rc::GameObject& vehicle);
  /// Makes `vehicle` the player's: the game manager names it, its tool-input record
  /// takes the keys and pads, and its parts get this context if they have not yet.
  void SetPlayer(rc::GameObject& vehicle);
  /// Hands the context to every user on `root` and below (inactive ones too) that
  /// has not had it.
  void Hand(rc::GameObject& root);

 private:
  rc::Ref<rc::Component> hud_;
  std::vector<rc::Ref<rc::Component>> handed_;
};

}  // namespace roadcrew

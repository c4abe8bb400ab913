#pragma once
// SpinWheelController: the coin wheel of the main menu. A granted rewarded video (reward
// kind 4) turns the disc for 5 seconds along its easing curve to the middle of a segment drawn
// at random (8 segments of `anglePerReward` degrees, each with probability 1/8); the knob
// (SpinWheelKnob, a 2D trigger) reads the prize of the segment it rests on
// (PrizeComponents.prizeMoney) and, after a 3-second celebration, the amount goes to the
// gameplay interface's congratulations panel, which credits it.
//
// One spin runs at a time: a second grant while the wheel turns or rests is ignored (logged),
// so a prize is never paid twice.
//
// The segments are named "Prize0" to "Prize7"; segment a is under the knob when the disc has
// turned by a × anglePerReward + 23 degrees (plus whole turns), which the wheel's content lays
// out.

#include <vector>

#include <glm/glm.hpp>

#include "core/scene_singleton.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class SpinWheelController : public SceneSingleton<SpinWheelController> {
  RC_COMPONENT(SpinWheelController, rc::Behaviour)
 public:
  static constexpr int kSegments = 8;
  static constexpr float kSpinSeconds = 5.0f;
  static constexpr float kRestSeconds = 5.0f;
  static constexpr float kCelebrationSeconds = 3.0f;
  static constexpr float kStopOffsetDegrees = 23.0f;

  rc::Ref<rc::GameObject> wheel;
  rc::Ref<rc::GameObject> knob;
  rc::Ref<rc::GameObject> spinWheelPanel;
  rc::Ref<rc::GameObject> spinWheelButton;
  float speedMultiplier = 5.0f;  ///< whole turns added to every spin
  std::vector<glm::vec2> animationCurve;
  rc::Ref<rc::GameObject> congratulationsPanel;
  std::vector<rc::Ref<rc::GameObject>> winParticles;
  float anglePerReward = 45.0f;  ///< degrees
  float targetToStopOn = 0.0f;
  static inline bool wheelStopped = false;

  void OnEnable() override;

  void OnSpinWheelButtonClicked();
  void OnSpinBackClicked();
  void OnSpinNowClicked();
  void RotateWheel();

  /// A spin is turning, resting or waiting for its payout.
  bool Spinning() const { return spinning_; }

 private:
  rc::Sequence Rotation(float seconds, float targetDegrees);
  rc::Sequence Celebration();
  void SetWinParticles(bool on);

  bool spinning_ = false;
};

/// On the knob: reads the prize of the segment under it once the wheel has stopped.
class SpinWheelKnob : public rc::Behaviour {
  RC_COMPONENT(SpinWheelKnob, rc::Behaviour)
 public:
  static inline int prizeMoney = 0;
  static inline bool isOnce = false;

  void FixedUpdate() override;
  void OnTriggerEnter2D(rc::Collider2D& other) override;
  void OnTriggerExit2D(rc::Collider2D& other) override;
  void OnDisable() override;

 private:
  std::vector<rc::Ref<rc::Collider2D>> overlapping_;
  bool steppedSinceStop_ = false;
};

}  // namespace roadcrew

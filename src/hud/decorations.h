#pragma once
// Small moving pieces of the interface that carry no game logic: the
// loading bar that fills while a loading overlay is up, the confetti that
// rains behind the outcome and reward panels, and sparkles that fade away.

#include <random>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

/// Fills the UiImage on its object from empty to full over `seconds` of
/// scaled time, starting again each time it is shown.
class LoadingBar : public rc::Behaviour {
  RC_COMPONENT(LoadingBar, rc::Behaviour)
 public:
  float seconds = 3.0f;  ///< scaled seconds from empty to full

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0.0f;  ///< seconds
};

/// A burst of confetti over its rectangle each time it is shown: `pieces`
/// small images in bright colours drop in from above, drift down and sway;
/// for `burstSeconds` they start again at the top, then they fall out of
/// sight. No burst while `quietWhileShown` is up (the level-failed panel
/// shares the celebration canvas). Moves in real time, so it keeps falling
/// while the game is paused.
class UiConfetti : public rc::Behaviour {
  RC_COMPONENT(UiConfetti, rc::Behaviour)
 public:
  int pieces = 50;
  rc::AssetRef<rc::Sprite> sprite;
  float fallSpeed = 260.0f;   ///< canvas units per second
  float burstSeconds = 4.0f;  ///< real seconds pieces keep coming after it is shown
  rc::Ref<rc::GameObject> quietWhileShown;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    rc::Ref<rc::RectTransform> rect;
    glm::vec2 at{0.0f};  ///< fraction of the rectangle, (0, 0) lower left
    float speed = 1.0f;  ///< times fallSpeed
    float phase = 0.0f;  ///< radians of the sway
    float spin = 0.0f;   ///< degrees per second
  };
  std::vector<Piece> pieces_;
  float elapsed_ = 0.0f;        ///< real seconds since shown
  std::minstd_rand random_{7};  // its own stream: decoration never shifts the game's draws
};

/// Shows its CanvasGroup at full strength each time it is shown, holds it
/// for `holdSeconds`, then fades it out over `fadeSeconds` (real time).
class UiFadeAway : public rc::Behaviour {
  RC_COMPONENT(UiFadeAway, rc::Behaviour)
 public:
  float holdSeconds = 1.0f;  ///< real seconds
  float fadeSeconds = 0.5f;  ///< real seconds

  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0.0f;  ///< real seconds since shown
};

}  // namespace roadcrew

#pragma once
// TouchControlsFade: the on-screen driving controls give way to the keyboard and the pad.
// After a few seconds of driving by keys or pad they fade out of sight; the mouse or a
// finger on the screen brings them straight back. Faded, they still take a touch, so the
// first press on a hidden pedal works as well as shows it.

#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/ui/canvas.h"

namespace roadcrew {

class TouchControlsFade : public rc::Behaviour {
  RC_COMPONENT(TouchControlsFade, rc::Behaviour)
 public:
  /// The groups of the controls that fade (pedals, arrows, wheel, nitro).
  std::vector<rc::Ref<rc::CanvasGroup>> controls;
  float hideAfter = 4.0f;    ///< s of driving by keys or pad before they fade
  float fadeSeconds = 0.4f;  ///< s the fade takes, either way

  /// 1 shown .. 0 faded out.
  float Shown() const { return shown_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  float keyDriving_ = 0.0f;  // s of driving by keys or pad since the screen was last touched
  float shown_ = 1.0f;
};

}  // namespace roadcrew

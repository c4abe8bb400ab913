#pragma once
// FadeNearCamera: fades the renderers of its object and its children out as the main camera
// comes close, so a marker floating over the road never fills the view as the camera passes
// through it: fully shown beyond `far`, gone within `near` (metres from the object). The
// fade is the renderers' own tint, so their batches stay whole; an opaque material only
// shows or hides.

#include "platform/scene/component_registry.h"

namespace rc {

class FadeNearCamera : public Behaviour {
  RC_COMPONENT(FadeNearCamera, Behaviour)
 public:
  float near = 3.0f;  ///< m: hidden closer than this
  float far = 8.0f;   ///< m: fully shown farther than this

  /// 0 (hidden) .. 1 (shown) for a camera `distance` metres away.
  float Visibility(float distance) const;

  void LateUpdate() override;

 private:
  float shown_ = 1.0f;
};

}  // namespace rc

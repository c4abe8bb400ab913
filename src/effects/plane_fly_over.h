#pragma once
// PlayPlaneAnimation: an aeroplane crosses the sky when a tuk-tuk's last passenger is set
// down. While enabled it listens for the drop at the route's end and plays the
// "AeroplaneAnimation" state on the aeroplane's animator; the clip (content) carries the
// flight path and shows the aeroplane only while it flies.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class PlayPlaneAnimation : public rc::Behaviour {
  RC_COMPONENT(PlayPlaneAnimation, rc::Behaviour)
 public:
  static constexpr const char* kState = "AeroplaneAnimation";

  rc::Ref<rc::GameObject> aeroplane;

  void OnEnable() override;
  void OnDisable() override;
  void PlaneAnimation();
};

}  // namespace roadcrew

#pragma once
// PostFxToggle: the settings page's post-processing button. Each click moves the setting on
// (AUTO, ON, OFF, AUTO...), stores it and applies it to the scene at once; the button's label
// reads "GLOW: AUTO", "GLOW: ON" or "GLOW: OFF".

#include <string>

#include "core/post_fx_setting.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"

namespace roadcrew {

class PostFxToggle : public rc::Behaviour {
  RC_COMPONENT(PostFxToggle, rc::Behaviour)
 public:
  rc::Ref<rc::Text> label;

  void OnEnable() override;
  void Cycle();
  static std::string LabelFor(PostFxMode mode);

 private:
  void ShowMode();
};

}  // namespace roadcrew

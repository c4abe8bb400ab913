#pragma once
// BindingHint: an on-screen button's name for the control that works it, drawn by the game.
// With the keyboard in use its label reads the caption and the action's keys ("PICK  E");
// once the pad is used, the caption alone beside a glyph of the pad's button — a coloured
// disc with its letter for A, B, X and Y, a grey cap for the shoulders, triggers and the
// rest — and back to the keys when a key is pressed. Rebound keys and buttons show at once.

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"

namespace roadcrew {

class BindingHint : public rc::Behaviour {
  RC_COMPONENT(BindingHint, rc::Behaviour)
 public:
  std::string action;   ///< the control's action ("pick_drop")
  std::string caption;  ///< "PICK"; empty for a label of the key alone
  rc::Ref<rc::Text> label;
  rc::Ref<rc::GameObject> glyph;
  rc::Ref<rc::UiImage> glyphImage;
  rc::Ref<rc::Text> glyphText;
  float padShift = 0.0f;  ///< how far the label moves over for the glyph, canvas units

  void Awake() override;
  void Update() override;

 private:
  void ShowKeys();
  void ShowPad(const std::string& button);

  std::string shown_;
  glm::vec2 labelAt_{0.0f};
};

}  // namespace roadcrew

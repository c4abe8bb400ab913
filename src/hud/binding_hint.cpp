/*
 * Shows the control for an action as key text or as a pad glyph, following the input in use. Awake
 * remembers where the label was laid out. Update describes each frame what should be on show and
 * calls ShowKeys or ShowPad only when that differs from the last description. Both place the label
 * from the remembered position, so shifts never add up.
 */
#include "hud/binding_hint.h"

#include <algorithm>
#include <cctype>

#include "core/control_bindings.h"
#include "core/input_in_use.h"
#include "platform/scene/assets.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace roadcrew {

namespace {

constexpr float kDiscWidth = 64.0f;  // canvas units; a cap of two letters is wider
constexpr float kCapWidth = 96.0f;

std::string Upper(std::string text) {
  // Taking the character as unsigned keeps toupper defined for bytes above 127, which can be
  // negative as plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The face buttons' own colours, as on the pad; every other button a grey cap.
rc::Color GlyphColour(const std::string& button) {
  if (button == "A") return {0.24f, 0.69f, 0.16f, 1.0f};
  if (button == "B") return {0.90f, 0.28f, 0.23f, 1.0f};
  if (button == "X") return {0.18f, 0.50f, 0.88f, 1.0f};
  if (button == "Y") return {0.95f, 0.72f, 0.03f, 1.0f};
  return {0.23f, 0.27f, 0.38f, 1.0f};
}

rc::RectTransform* RectOf(rc::Component* component) {
  return component ? component->gameObject().GetComponent<rc::RectTransform>() : nullptr;
}

}  // namespace

void BindingHint::Awake() {
  if (rc::RectTransform* rect = RectOf(label.Get())) labelAt_ = rect->anchoredPosition;
}

void BindingHint::Update() {
  const std::string button = InputInUse::Pad() ? ControlBindings::PadGlyph(action) : "";
  // The prefix keeps the two modes apart, so a key and a pad button with the same name still count
  // as a change. A pad in use with no glyph for the action falls back to the keys.
  const std::string wanted =
      button.empty() ? "keys " + ControlBindings::KeysText(action) : "pad " + button;
  // The caption is not part of the comparison, so a new one shows only at the next change of input
  // or binding.
  if (wanted == shown_) return;
  shown_ = wanted;
  if (button.empty()) {
    ShowKeys();
  } else {
    ShowPad(button);
  }
}

void BindingHint::ShowKeys() {
  const std::string keys = Upper(ControlBindings::KeysText(action));
  if (label) label->SetText(caption.empty() ? keys : caption + "  " + keys);
  if (rc::RectTransform* rect = RectOf(label.Get())) rect->anchoredPosition = labelAt_;
  rc::SetActive(glyph, false);
}

void BindingHint::ShowPad(const std::string& button) {
  if (label) label->SetText(caption);
  if (rc::RectTransform* rect = RectOf(label.Get())) {
    // Without a caption there is nothing to make room for, so the label stays put.
    rect->anchoredPosition = labelAt_ + glm::vec2(caption.empty() ? 0.0f : padShift, 0.0f);
  }
  rc::SetActive(glyph, true);
  if (glyphText) glyphText->SetText(button);
  // One character makes a circle 64 units wide; a longer name such as LB makes a 96-unit pill.
  const bool disc = button.size() == 1;
  std::string error;
  const char* name = disc ? "circle" : "pill";
  const rc::AssetRef<rc::Sprite> sprite(name, rc::Assets::Load<rc::Sprite>(name, error));
  if (glyph) {
    if (auto* rim = glyph->GetComponent<rc::UiImage>()) rim->SetSprite(sprite);
    if (auto* rect = glyph->GetComponent<rc::RectTransform>()) {
      rect->sizeDelta.x = disc ? kDiscWidth : kCapWidth;
    }
  }
  if (glyphImage) {
    glyphImage->SetSprite(sprite);
    glyphImage->color = GlyphColour(button);
  }
}

void BindingHint::Describe(rc::TypeBuilder<BindingHint>& t) {
  using B = BindingHint;
  t.Field("action", &B::action)
      .Field("caption", &B::caption)
      .Field("label", &B::label)
      .Field("glyph", &B::glyph)
      .Field("glyphImage", &B::glyphImage)
      .Field("glyphText", &B::glyphText)
      .Field("padShift", &B::padShift);
}
RC_REGISTER_COMPONENT(BindingHint)

}  // namespace roadcrew

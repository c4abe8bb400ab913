/*
 * Derives how a widget looks from the pointers over it and pressing it. The pointer handlers edit
 * two sets of pointer ids, CurrentState computes the state from those sets and the interactable
 * checks, and ApplyState shows it on the target graphic. Update compares the computed state with
 * the one last shown, which catches changes that come without a pointer event, and it also
 * advances the tint fade. Button and Toggle build on this by handling the click event as well.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace rc {

template <>
struct EnumNames<Transition> {
  static constexpr std::pair<const char*, Transition> values[] = {
      {"None", Transition::None},
      {"ColorTint", Transition::ColorTint},
      {"SpriteSwap", Transition::SpriteSwap}};
};

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("colorMultiplier", &Selectable::colorMultiplier)
      .Field("fadeDuration", &Selectable::fadeDuration)
      .Field("highlightedSprite", &Selectable::highlightedSprite)
      .Field("pressedSprite", &Selectable::pressedSprite)
      .Field("disabledSprite", &Selectable::disabledSprite);
}
RC_REGISTER_COMPONENT(Selectable)

bool Selectable::IsInteractable() const {
  return interactable && GroupsAllowInteraction(gameObject());
}

// The order of the tests is the priority: Disabled hides the pointers entirely. Pressed needs one
// id in both sets, so with pointer 1 pressing from outside and pointer 2 hovering, the result is
// Highlighted.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  for (std::int64_t id : pressing_) {
    if (inside_.count(id)) return SelectionState::Pressed;
  }
  if (!inside_.empty()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::Awake() {
  // A graphic set by content is kept; Target() repeats this fallback when the reference yields
  // nothing.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyState(true);
}

void Selectable::OnDisable() {
  inside_.clear();
  pressing_.clear();
  // A widget switched off mid-press must not come back looking pressed.
  ApplyState(true);
}

void Selectable::ApplyState(bool instant) {
  Graphic* g = Target();
  const SelectionState state = CurrentState();
  // Recorded before the return for a missing graphic, so Update does not reapply the same state
  // each frame.
  shown_ = state;
  shownOnce_ = true;
  if (!g) return;
  if (transition == Transition::ColorTint) {
    // Indexed by SelectionState, so the order must match the enumerators; the sprite table below
    // follows the same rule.
    const Color* colours[4] = {&normalColor, &highlightedColor, &pressedColor, &disabledColor};
    const glm::vec4 target = *colours[static_cast<int>(state)] * colorMultiplier;
    // Starting from the tint now on show lets a new state interrupt a fade without a jump.
    fadeFrom_ = g->Tint();
    fadeTo_ = glm::clamp(target, 0.0f, 1.0f);
    // A fade time equal to the duration means finished, and Update then leaves the tint alone; 0
    // starts a fade.
    fadeTime_ = instant || fadeDuration <= 0 ? fadeDuration : 0.0f;
    if (instant || fadeDuration <= 0) g->SetTint(fadeTo_);
  } else if (transition == Transition::SpriteSwap) {
    auto* image = dynamic_cast<UiImage*>(g);
    if (!image) return;
    // Normal has no entry, so it passes a null override, as does a state whose sprite is unset.
    const AssetRef<Sprite>* sprites[4] = {nullptr, &highlightedSprite, &pressedSprite,
                                          &disabledSprite};
    const AssetRef<Sprite>* chosen = sprites[static_cast<int>(state)];
    image->SetOverrideSprite(chosen && *chosen ? chosen->Shared() : nullptr);
  }
}

void Selectable::Update() {
  if (!shownOnce_ || CurrentState() != shown_) ApplyState(false);
  Graphic* g = Target();
  if (!g || transition != Transition::ColorTint || fadeTime_ >= fadeDuration) return;
  // Capped so that the last step mixes at exactly 1: with a duration of 0.1 and frames of 0.04 s
  // the fractions are 0.4, 0.8 and 1.
  fadeTime_ = std::min(fadeTime_ + Time::unscaledDeltaTime(), fadeDuration);
  g->SetTint(glm::mix(fadeFrom_, fadeTo_, fadeTime_ / fadeDuration));
}

std::uint32_t Selectable::HandledPointerEvents() const {
  return kPointerEnter | kPointerExit | kPointerDown | kPointerUp;
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
  inside_.insert(e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData& e) {
  // The id stays in pressing_, so a held pointer that slides back in shows Pressed again.
  inside_.erase(e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  pressing_.insert(e.pointerId);
  // Pressed requires the pointer to be inside too, so a press counts even when no enter event came
  // first.
  inside_.insert(e.pointerId);
  ApplyState(true);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  // Not guarded by IsInteractable, so a widget disabled during a press still forgets the pointer.
  pressing_.erase(e.pointerId);
  ApplyState(false);
}

// --- Button --------------------------------------------------------------------

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick).Field("isDefault", &Button::isDefault);
}
RC_REGISTER_COMPONENT(Button)

std::uint32_t Button::HandledPointerEvents() const {
  return Selectable::HandledPointerEvents() | kPointerClick;
}

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

// --- Toggle --------------------------------------------------------------------

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
}
RC_REGISTER_COMPONENT(Toggle)

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic.Get()) g->SetActive(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  // Setting the present value again neither notifies nor touches the graphic.
  if (on == isOn) return;
  // The flag and the graphic change before the event runs, so listeners see the new state.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

std::uint32_t Toggle::HandledPointerEvents() const {
  return Selectable::HandledPointerEvents() | kPointerClick;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace rc

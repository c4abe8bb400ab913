#pragma once
// Selectable: the base of widgets a pointer operates (buttons, toggles,
// sliders). It tracks the pointers over it and pressing it, and shows its
// state — normal, highlighted (a pointer over it), pressed, disabled (not
// interactable, or a CanvasGroup above says so) — on its target graphic by a
// colour tint that fades in `fadeDuration` real seconds, or by swapping
// sprites. Button: runs `onClick` when a pointer that went down on it comes
// up over it. Toggle: flips `isOn` on a click and shows its check graphic.

#include <memory>
#include <set>

#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace rc {

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour, public PointerHandler {
  RC_COMPONENT(Selectable, Behaviour)

 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  /// The graphic the transition acts on; the object's own graphic when unset.
  Ref<Graphic> targetGraphic;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  ///< seconds, real time
  AssetRef<Sprite> highlightedSprite;
  AssetRef<Sprite> pressedSprite;
  AssetRef<Sprite> disabledSprite;

  /// interactable here and in every CanvasGroup above.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  SelectionState CurrentState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  std::uint32_t HandledPointerEvents() const override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  Graphic* Target() const;
  /// Applies the state's look, instantly or as a fade.
  void ApplyState(bool instant);

 private:
  std::set<std::int64_t> inside_;
  std::set<std::int64_t> pressing_;
  glm::vec4 fadeFrom_{1.0f}, fadeTo_{1.0f};
  float fadeTime_ = 0.0f;
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
};

class Button : public Selectable {
  RC_COMPONENT(Button, Selectable)

 public:
  UiEvent<> onClick;
  /// The button Enter presses on the topmost panel that shows one.
  bool isDefault = false;

  /// Runs onClick as a click would, if the button is active and interactable;
  /// returns whether it ran.
  bool Press();

  std::uint32_t HandledPointerEvents() const override;
  void OnPointerClick(const PointerEventData& e) override;
};

class Toggle : public Selectable {
  RC_COMPONENT(Toggle, Selectable)

 public:
  bool isOn = true;
  /// Shown while on (a check tick).
  Ref<GameObject> graphic;
  UiEvent<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void Awake() override;

  std::uint32_t HandledPointerEvents() const override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ShowGraphic();
};

}  // namespace rc

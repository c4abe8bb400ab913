// Pointer dispatch: what is hit, who receives down/up/click/drag, several
// fingers at once, and the keyboard's default button.

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

using E = InputEvent;

class Dispatch : public UiTest {
 protected:
  // The base class is set up first, since MakeCanvas is one of its helpers. Each test then starts
  // with one empty canvas.
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas();
  }
  Transform* root() { return &canvas_->transform(); }
  GameObject* canvas_ = nullptr;
};

TEST_F(Dispatch, TopmostRaycastTargetWins) {
  GameObject* back = MakeImage("Back", root(), {100, 100}, {200, 200});
  GameObject* front = MakeImage("Front", root(), {150, 150}, {200, 200});
  // Created last but sorted at -5, so the canvas order has to outweigh the order of creation.
  GameObject* later = MakeCanvas("Below", -5);
  GameObject* under = MakeImage("Under", &later->transform(), {0, 0}, {1920, 1080});
  // Raycasts are made against laid-out rectangles, so each change in this test is followed by a
  // Layout before the next query.
  ui_->Layout();
  // Back covers 100 to 300 and Front 150 to 350 on both axes, so (175, 175) lies in both and (120,
  // 120) only in Back.
  EXPECT_EQ(ui_->Raycast({175, 175}), front) << "later sibling on top";
  EXPECT_EQ(ui_->Raycast({120, 120}), back);
  EXPECT_EQ(ui_->Raycast({1000, 900}), under) << "the lower canvas still takes what nothing covers";

  struct Case {
    const char* name;
    std::function<void()> change;
    GameObject* expected;
  };
  // Each case changes one thing from the same starting state, which is why the loop undoes every
  // possible change after each case. A leftover would hide Front in the following cases and let
  // them pass for the wrong reason.
  const Case cases[] = {
      {"inactive objects are ignored", [&] { front->SetActive(false); }, back},
      {"non-raycast graphics are ignored",
       [&] { front->GetComponent<UiImage>()->raycastTarget = false; }, back},
      {"disabled graphics are ignored", [&] { front->GetComponent<UiImage>()->SetEnabled(false); },
       back},
      {"a group that blocks no raycasts",
       [&] { front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, back},
      {"a higher canvas covers a lower one",
       [&] { later->GetComponent<Canvas>()->sortingOrder = 5; }, under},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    ui_->Layout();
    EXPECT_EQ(ui_->Raycast({175, 175}), c.expected);
    // Undo for the next case.
    front->SetActive(true);
    front->GetComponent<UiImage>()->raycastTarget = true;
    front->GetComponent<UiImage>()->SetEnabled(true);
    // Only one case adds a group, so it may be absent. It is destroyed at once so that the next
    // case does not meet it.
    if (auto* g = front->GetComponent<CanvasGroup>()) world().DestroyImmediate(g);
    later->GetComponent<Canvas>()->sortingOrder = -5;
  }
  EXPECT_TRUE(ui_->BlocksPointer({175, 175}));
  // Under is the only thing at (1500, 900), so without it the pointer is free.
  under->SetActive(false);
  ui_->Layout();
  EXPECT_FALSE(ui_->BlocksPointer({1500, 900}));
}

TEST_F(Dispatch, NestedCanvasWithItsOwnSortingDrawsAndHitsAboveItsParent) {
  GameObject* inner = world().CreateGameObject("Popup", root());
  inner->AddComponent<RectTransform>()->Stretch();
  auto* c = inner->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = 100;
  GameObject* popup = MakeImage("PopupImage", &inner->transform(), {0, 0}, {300, 300});
  // Made after the popup's canvas, so by plain sibling order it would be on top. The popup wins
  // only through its own sorting order, and loses again once overrideSorting is off although
  // sortingOrder is still 100.
  GameObject* sibling = MakeImage("Sibling", root(), {0, 0}, {300, 300});
  ui_->Layout();
  EXPECT_EQ(ui_->Raycast({10, 10}), popup);
  c->overrideSorting = false;
  ui_->Layout();
  EXPECT_EQ(ui_->Raycast({10, 10}), sibling);
}

TEST_F(Dispatch, ButtonClicksOnReleaseOverTheSameButtonOnly) {
  Button* a = MakeButton("A", root(), {100, 100}, {200, 100});
  Button* b = MakeButton("B", root(), {400, 100}, {200, 100});
  int clicksA = 0, clicksB = 0;
  a->onClick.AddListener([&] { ++clicksA; });
  b->onClick.AddListener([&] { ++clicksB; });
  // A spans x 100 to 300 and B 400 to 600, both with y 100 to 200. The third point is over
  // neither.
  const glm::vec2 inA{150, 150}, inB{450, 150}, outside{1000, 800};

  Tap(inA);
  EXPECT_EQ(clicksA, 1);

  // Press, move and release come in separate frames, so the state can be checked in between.
  Frame({E::MouseDown(MouseButton::Left, inA)});
  EXPECT_EQ(a->CurrentState(), SelectionState::Pressed);
  Frame({E::MouseMove(inB)});
  EXPECT_EQ(a->CurrentState(), SelectionState::Normal) << "pressed look only while over it";
  Frame({E::MouseUp(MouseButton::Left, inB)});
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0) << "B never went down";

  Frame({E::MouseDown(MouseButton::Left, outside)});
  Frame({E::MouseMove(inA)});
  Frame({E::MouseUp(MouseButton::Left, inA)});
  EXPECT_EQ(clicksA, 1) << "a press that started elsewhere is no click";

  Frame({E::MouseDown(MouseButton::Left, inA)});
  Frame({E::MouseMove(outside)});
  Frame({E::MouseMove(inA)});
  Frame({E::MouseUp(MouseButton::Left, inA)});
  EXPECT_EQ(clicksA, 2) << "leaving and coming back before release still clicks";

  // Down and up within one frame is a tap too.
  Frame({E::MouseDown(MouseButton::Left, inB), E::MouseUp(MouseButton::Left, inB)});
  EXPECT_EQ(clicksB, 1);
}

TEST_F(Dispatch, NonInteractableAndDisabledButtonsDoNotClick) {
  Button* button = MakeButton("Button", root(), {100, 100}, {200, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
  // Each obstacle is lifted before the next is set, so every tap that does nothing has exactly one
  // cause. The last tap, with none left, shows that the button still works.
  button->interactable = true;
  auto* group = canvas_->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 0) << "a CanvasGroup above turns interaction off";
  group->interactable = true;
  button->SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, ColourTintFollowsTheButtonsState) {
  Button* button = MakeButton("Button", root(), {100, 100}, {200, 100});
  // With no fade the tint reaches its target within the frame, so exact colours can be compared.
  button->fadeDuration = 0.0f;
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  auto* image = button->GetComponent<UiImage>();
  Frame();
  EXPECT_EQ(image->Tint(), glm::vec4(1.0f));
  Frame({E::MouseDown(MouseButton::Left, {150, 150})});
  EXPECT_EQ(image->Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  Frame({E::MouseUp(MouseButton::Left, {150, 150})});
  Frame();
  EXPECT_EQ(image->Tint(), glm::vec4(1.0f));
  button->interactable = false;
  Frame();
  EXPECT_EQ(image->Tint(), button->disabledColor);
}

TEST_F(Dispatch, PersistentCallsAndListenersAndRemoveAllListeners) {
  Button* button = MakeButton("Button", root(), {100, 100}, {200, 100});
  auto* counter = canvas_->AddComponent<ClickCounter>();
  std::string error;
  // The call is found by component and method name on the canvas object. A name that does not
  // resolve is reported through error.
  button->onClick.AddPersistent(MakePersistentCall(*canvas_, "ClickCounter", "Count", error));
  ASSERT_TRUE(error.empty()) << error;
  std::vector<std::string> order;
  button->onClick.AddListener(
      [&] { order.push_back(counter->clicks == 1 ? "listener after call" : "listener first"); });
  Tap({150, 150});
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(order, std::vector<std::string>{"listener after call"});

  // The counts show the two lists apart: the listener is gone while the persistent call stays and
  // runs on the next tap.
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
  EXPECT_EQ(button->onClick.PersistentCount(), 1u);
  Tap({150, 150});
  EXPECT_EQ(counter->clicks, 2) << "persistent calls survive RemoveAllListeners";
  EXPECT_EQ(order.size(), 1u);

  // A listener that clears the list while it runs does not disturb this click.
  int runs = 0;
  button->onClick.AddListener([&] {
    ++runs;
    button->onClick.RemoveAllListeners();
  });
  button->onClick.AddListener([&] { ++runs; });
  Tap({150, 150});
  // The second listener still runs in this click although the first has already cleared the list.
  // The next tap finds no listeners, so the count stays at 2.
  EXPECT_EQ(runs, 2);
  Tap({150, 150});
  EXPECT_EQ(runs, 2);

  // A target destroyed later is skipped, not called through a dangling pointer.
  world().DestroyImmediate(counter);
  // Nothing is compared here: the click only has to finish while the button still holds a call to
  // the destroyed component.
  Tap({150, 150});
}

TEST_F(Dispatch, EventTriggerAndJoystickWorkWithTwoFingersAtOnce) {
  GameObject* pedal = MakeImage("Gas", root(), {1600, 700}, {200, 200});
  auto* trigger = pedal->AddComponent<EventTrigger>();
  bool gas = false;
  int enters = 0;
  trigger->AddListener(EventTriggerType::PointerDown, [&] { gas = true; });
  trigger->AddListener(EventTriggerType::PointerUp, [&] { gas = false; });
  trigger->AddListener(EventTriggerType::PointerEnter, [&] { ++enters; });

  GameObject* base = MakeImage("Stick", root(), {200, 700}, {200, 200});
  auto* stick = base->AddComponent<Joystick>();
  GameObject* knob = world().CreateGameObject("Knob", &base->transform());
  stick->handle = knob->AddComponent<RectTransform>();
  // The middle of the stick's image: 200 + 200 / 2 and 700 + 200 / 2.
  const glm::vec2 centre{300, 800};

  // Both fingers land in the same frame. Each keeps its own target by its id, so later moves of
  // finger 1 must not reach the pedal.
  Frame({E::TouchDown(1, centre), E::TouchDown(2, {1700, 800})});
  EXPECT_TRUE(gas);
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(stick->IsHeld());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

  struct Move {
    glm::vec2 to;
    glm::vec2 expected;
  };
  // Offsets from the centre are divided by half the image's size, 100, and y is turned over
  // because the screen's y grows downwards: (350, 750) gives (0.5, 0.5). Anything longer than 1 is
  // cut to length 1. So 300 to the right gives 1, and the corner (-1, 1), of length 1.414, becomes
  // (-0.70711, 0.70711).
  const Move moves[] = {{{400, 800}, {1, 0}},
                        {{350, 750}, {0.5f, 0.5f}},
                        {{300, 900}, {0, -1}},
                        {{600, 800}, {1, 0}},
                        {{200, 700}, {-0.70711f, 0.70711f}}};
  for (const Move& m : moves) {
    Frame({E::TouchMove(1, m.to)});
    EXPECT_NEAR(stick->Horizontal(), m.expected.x, 1e-4f) << m.to.x << "," << m.to.y;
    EXPECT_NEAR(stick->Vertical(), m.expected.y, 1e-4f) << m.to.x << "," << m.to.y;
    EXPECT_TRUE(gas) << "the other finger still holds the pedal";
  }
  // The knob stops at the same limit as the direction: -0.70711 * 100.
  EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition.x, -70.711f, 1e-2f);

  // Lifting one finger releases only what that finger held.
  Frame({E::TouchUp(2, {1700, 800})});
  EXPECT_FALSE(gas);
  EXPECT_TRUE(stick->IsHeld());
  Frame({E::TouchUp(1, {200, 700})});
  EXPECT_FALSE(stick->IsHeld());
  // On release both the direction and the knob return to the centre, so no steering is left over.
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(Dispatch, ALostFingerReleasesWithoutClicking) {
  Button* button = MakeButton("Button", root(), {100, 100}, {200, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame({E::TouchDown(7, {150, 150})});
  EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
  // No TouchUp arrives for finger 7. The press must end all the same, or the button would stay
  // pressed, but it must not count as a click.
  Frame({E::FocusLost()});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
}

TEST_F(Dispatch, SliderFollowsThePointerAlongItsTrack) {
  GameObject* go = MakeImage("Slider", root(), {100, 500}, {1000, 40});
  auto* slider = go->AddComponent<Slider>();
  GameObject* fill = world().CreateGameObject("Fill", &go->transform());
  slider->fillRect = fill->AddComponent<RectTransform>();
  GameObject* handle = world().CreateGameObject("Handle", &go->transform());
  slider->handleRect = handle->AddComponent<RectTransform>();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The track runs from x = 100 to 1100, so the value is (350 - 100) / 1000 = 0.25. A press alone
  // already sets it.
  Frame({E::MouseDown(MouseButton::Left, {350, 520})});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
  Frame({E::MouseMove({850, 900})});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "dragging off the track keeps following along it";
  // (2000 - 100) / 1000 = 1.9, which is held at the maximum.
  Frame({E::MouseMove({2000, 520})});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Frame({E::MouseUp(MouseButton::Left, {2000, 520})});
  // One notification per change; the release at the same place adds none.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // (880 - 100) / 1000 = 0.78 of the range 0 to 10 is 7.8, which rounds to 8.
  Frame({E::MouseDown(MouseButton::Left, {880, 520})});
  Frame({E::MouseUp(MouseButton::Left, {880, 520})});
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  // Values set by code are held to the range as well: -3 becomes the minimum, 0.
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(Dispatch, EnterPressesTheTopmostPanelsDefaultButton) {
  GameObject* hud = MakeImage("Hud", root(), {0, 0}, {10, 10});
  Button* play = MakeButton("Play", &hud->transform(), {100, 100}, {200, 100});
  play->isDefault = true;
  // A later sibling than Hud and so above it. It does not cover Play, which ends at x = 300, yet
  // its default button is chosen first.
  GameObject* popup = MakeImage("Popup", root(), {500, 300}, {800, 500});
  Button* yes = MakeButton("Yes", &popup->transform(), {600, 600}, {200, 100});
  yes->isDefault = true;
  int plays = 0, yeses = 0;
  play->onClick.AddListener([&] { ++plays; });
  yes->onClick.AddListener([&] { ++yeses; });

  EXPECT_TRUE(ui_->PressDefaultButton());
  EXPECT_EQ(yeses, 1);
  // With the popup hidden the search falls back to Hud's default.
  popup->SetActive(false);
  EXPECT_TRUE(ui_->PressDefaultButton());
  EXPECT_EQ(plays, 1);

  // A full-screen panel with no default of its own: Enter does nothing.
  GameObject* modal = MakeImage("Modal", root(), {0, 0}, {1920, 1080});
  EXPECT_FALSE(ui_->PressDefaultButton());
  EXPECT_EQ(plays, 1);
  modal->SetActive(false);
  // Modal is hidden again, so this time only Play's own state stands in the way.
  play->interactable = false;
  EXPECT_FALSE(ui_->PressDefaultButton());
}

TEST_F(Dispatch, ToggleFlipsAndShowsItsTick) {
  GameObject* box = MakeImage("Box", root(), {100, 100}, {80, 80});
  auto* toggle = box->AddComponent<Toggle>();
  GameObject* tick = MakeImage("Tick", &box->transform(), {100, 100}, {80, 80});
  // The tick lies exactly over the box, so it must let pointers through for the taps to reach the
  // toggle.
  tick->GetComponent<UiImage>()->raycastTarget = false;
  toggle->graphic = tick;
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Tap({140, 140});
  // The toggle starts switched on, so the first tap turns it off and hides the tick.
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(tick->activeSelf());
  Tap({140, 140});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(tick->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace rc::test

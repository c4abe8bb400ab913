/*
 * Steps an InputState through frames and checks what it reports for keys, mouse, pointers and
 * pads. Frame starts a new frame and applies its events; held state carries over between calls on
 * the same object, while pressed and released last a single frame. Read gathers a key's three
 * flags so they can be compared at once. The last test sends the same events through an
 * InjectedInput queue and expects the same state as applying them directly.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include "platform/input/injected_input.h"

namespace rc {
namespace {

using E = InputEvent;

// Runs one frame: clears the edges, applies the events.
void Frame(InputState& s, std::initializer_list<InputEvent> events = {}) {
  // Has to come before the events: called after them, it would wipe the edges they had just set.
  s.BeginFrame();
  for (const InputEvent& e : events) s.Apply(e);
}

// Comparing the three flags together makes a failure print the key's whole state, through the
// stream operator below.
struct KeyRead {
  bool held, pressed, released;
  friend bool operator==(const KeyRead&, const KeyRead&) = default;
};
KeyRead Read(const InputState& s, Key k) {
  return {s.KeyHeld(k), s.KeyPressed(k), s.KeyReleased(k)};
}
std::ostream& operator<<(std::ostream& o, const KeyRead& r) {
  return o << "{held " << r.held << ", pressed " << r.pressed << ", released " << r.released << "}";
}

// An edge needs a change of the held state, so a second down while held gives no press, and an up
// on a key that is not held gives no release.
TEST(InputStateTest, KeyEdgesLastOneFrameAndHeldKeysDoNotPressAgain) {
  InputState s;
  Frame(s, {E::KeyDown(Key::W)});
  EXPECT_EQ(Read(s, Key::W), (KeyRead{true, true, false}));
  Frame(s);
  EXPECT_EQ(Read(s, Key::W), (KeyRead{true, false, false}));
  Frame(s, {E::KeyDown(Key::W)});  // a repeat while held
  EXPECT_EQ(Read(s, Key::W), (KeyRead{true, false, false}));
  Frame(s, {E::KeyUp(Key::W)});
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, true}));
  Frame(s);
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, false}));
  Frame(s, {E::KeyUp(Key::W)});  // an up without a down is no release
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, false}));
}

// A tap shorter than a frame still shows both edges, so code that polls once per frame doesn't
// miss it.
TEST(InputStateTest, PressAndReleaseInOneFrameShowBothAndLeaveTheKeyUp) {
  InputState s;
  Frame(s, {E::KeyDown(Key::F), E::KeyUp(Key::F)});
  EXPECT_EQ(Read(s, Key::F), (KeyRead{false, true, true}));
  Frame(s);
  EXPECT_EQ(Read(s, Key::F), (KeyRead{false, false, false}));
}

// The presses and the release are in separate frames, so S reads as held with no press edge left
// over.
TEST(InputStateTest, ReleasingOneOfTwoHeldKeysLeavesTheOtherHeld) {
  InputState s;
  Frame(s, {E::KeyDown(Key::W), E::KeyDown(Key::S)});
  Frame(s, {E::KeyUp(Key::W)});
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, true}));
  EXPECT_EQ(Read(s, Key::S), (KeyRead{true, false, false}));
}

// Losing focus acts as a release of each key, button and finger that was down, edges included,
// because the real release events may never arrive.
TEST(InputStateTest, FocusLossReleasesEverythingHeld) {
  InputState s;
  Frame(s, {E::KeyDown(Key::W), E::KeyDown(Key::Left), E::MouseDown(MouseButton::Left, {5, 5}),
            E::TouchDown(3, {10, 10}), E::PadAdded(7), E::PadDown(7, PadButton::A),
            E::PadAxisTo(7, PadAxis::TriggerRight, 1.0f)});
  Frame(s, {E::FocusLost()});
  EXPECT_FALSE(s.Focused());
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, true}));
  EXPECT_EQ(Read(s, Key::Left), (KeyRead{false, false, true}));
  EXPECT_TRUE(s.MouseReleased(MouseButton::Left));
  EXPECT_FALSE(s.MouseHeld(MouseButton::Left));
  // Let-go pointers are still listed in the frame of their release.
  for (const Pointer& p : s.Pointers()) EXPECT_TRUE(p.released && !p.down) << p.id;
  EXPECT_FALSE(s.PadHeld(7, PadButton::A));
  EXPECT_TRUE(s.PadReleased(7, PadButton::A));
  // A pulled trigger goes back to zero without an axis event of its own.
  EXPECT_EQ(s.PadAxisValue(7, PadAxis::TriggerRight), 0.0f);
  // The key-up that arrives after focus comes back changes nothing.
  Frame(s, {E::FocusGained(), E::KeyUp(Key::W)});
  EXPECT_TRUE(s.Focused());
  // W was already let go by the focus loss, so its late key-up must not give a second release.
  EXPECT_EQ(Read(s, Key::W), (KeyRead{false, false, false}));
  EXPECT_TRUE(s.Pointers().empty());
}

TEST(InputStateTest, TheMouseActsAsAFingerBesideRealTouches) {
  InputState s;
  // Touch id 0 is used on purpose beside the mouse: the two must not share an entry, so
  // kMousePointer has to be a different id.
  Frame(s, {E::TouchDown(0, {100, 200}), E::MouseMove({40, 50}),
            E::MouseDown(MouseButton::Left, {40, 50})});
  ASSERT_EQ(s.Pointers().size(), 2u);
  const Pointer* mouse = s.FindPointer(InputState::kMousePointer);
  ASSERT_TRUE(mouse);
  EXPECT_TRUE(mouse->down && mouse->pressed);
  EXPECT_EQ(mouse->position, glm::vec2(40, 50));

  Frame(s, {E::MouseMove({60, 70}), E::TouchMove(0, {110, 210})});
  EXPECT_EQ(s.FindPointer(InputState::kMousePointer)->position, glm::vec2(60, 70));
  // Moving while down updates the position but is no new press.
  EXPECT_FALSE(s.FindPointer(InputState::kMousePointer)->pressed);
  EXPECT_EQ(s.FindPointer(0)->position, glm::vec2(110, 210));

  Frame(s, {E::MouseUp(MouseButton::Left, {61, 71}), E::TouchUp(0, {111, 211})});
  // Both pointers can still be found in the frame of their release; the next frame drops them.
  EXPECT_TRUE(s.FindPointer(InputState::kMousePointer)->released);
  EXPECT_TRUE(s.FindPointer(0)->released);
  Frame(s, {E::MouseMove({0, 0})});  // a mouse moving with no button down is no finger
  EXPECT_TRUE(s.Pointers().empty());
  EXPECT_EQ(s.MousePosition(), glm::vec2(0, 0));
}

// Only the left button makes a pointer. Wheel steps within a frame add up, 2 + 1 = 3, and start
// from zero in the next, while the right button stays held.
TEST(InputStateTest, RightAndMiddleButtonsAreMouseButtonsOnly) {
  InputState s;
  Frame(s,
        {E::MouseDown(MouseButton::Right, {1, 1}), E::MouseWheel({0, 2}), E::MouseWheel({0, 1})});
  EXPECT_TRUE(s.MousePressed(MouseButton::Right));
  EXPECT_TRUE(s.Pointers().empty());
  EXPECT_EQ(s.WheelThisFrame(), glm::vec2(0, 3));
  Frame(s);
  EXPECT_EQ(s.WheelThisFrame(), glm::vec2(0, 0));
  EXPECT_TRUE(s.MouseHeld(MouseButton::Right));
}

TEST(InputStateTest, PadsAreKeptApartByInstanceIdAcrossHotPlug) {
  InputState s;
  Frame(s, {E::PadAdded(3), E::PadAdded(5), E::PadDown(3, PadButton::A),
            E::PadAxisTo(5, PadAxis::LeftX, -1.0f)});
  EXPECT_EQ(s.Pads(), (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(s.PadPressed(3, PadButton::A));
  EXPECT_FALSE(s.PadHeld(5, PadButton::A));
  EXPECT_FLOAT_EQ(s.PadAxisValue(5, PadAxis::LeftX), -1.0f);
  EXPECT_TRUE(s.AnyPadHeld(PadButton::A));

  // Pad 3 is unplugged and comes back as a new instance: nothing carries over.
  Frame(s, {E::PadRemoved(3), E::PadAdded(6)});
  EXPECT_EQ(s.Pads(), (std::vector<int32_t>{5, 6}));
  // A was held on pad 3 when it was unplugged, and that hold must vanish with the pad instead of
  // passing to pad 6.
  EXPECT_FALSE(s.AnyPadHeld(PadButton::A));
  EXPECT_FALSE(s.PadHeld(6, PadButton::A));
  EXPECT_FALSE(s.HasPad(3));
  Frame(s, {E::PadDown(6, PadButton::Start)});
  EXPECT_TRUE(s.PadPressed(6, PadButton::Start));
  EXPECT_FLOAT_EQ(s.AnyPadAxis(PadAxis::LeftX), -1.0f);  // pad 5 is untouched
}

// The stick's dead zone is measured on the length of (x, y), and the rest is rescaled by (length -
// 0.15) / 0.85. For (0.12, 0.12) the length is 0.1697, which scales to 0.0232, and its x share is
// about 0.0164. A check on each axis alone would give 0 there, since 0.12 is below 0.15.
TEST(InputStateTest, DeadZonesAreRoundForSticksAndRescaled) {
  struct Case {
    float x, y;     // raw left stick
    float expectX;  // left X after the dead zone
  } cases[] = {
      {0.10f, 0.0f, 0.0f},   // inside 0.15
      {0.10f, 0.10f, 0.0f},  // diagonal, length 0.14: still inside
      {0.12f, 0.12f, 0.12f / 0.1697f * (0.1697f - 0.15f) / 0.85f},  // just outside
      {1.0f, 0.0f, 1.0f},      // full travel still reaches full
      {-0.575f, 0.0f, -0.5f},  // halfway past the dead zone
  };
  for (const Case& c : cases) {
    InputState s;
    // No PadAdded is sent: an axis event from a new pad id is enough for its values to be read.
    Frame(s, {E::PadAxisTo(1, PadAxis::LeftX, c.x), E::PadAxisTo(1, PadAxis::LeftY, c.y)});
    EXPECT_NEAR(s.PadAxisValue(1, PadAxis::LeftX), c.expectX, 1e-3) << c.x << "," << c.y;
  }
  InputState s;
  Frame(s, {E::PadAxisTo(1, PadAxis::TriggerLeft, 0.04f),
            E::PadAxisTo(1, PadAxis::TriggerRight, 0.525f)});
  // The trigger values fit a smaller dead zone of 0.05: 0.04 falls inside it, and (0.525 - 0.05) /
  // 0.95 = 0.5.
  EXPECT_EQ(s.PadAxisValue(1, PadAxis::TriggerLeft), 0.0f);
  EXPECT_NEAR(s.PadAxisValue(1, PadAxis::TriggerRight), 0.5f, 1e-4);
}

// Unknown keys and axes read as not held and zero, while a known trigger pushed to 5.0 is limited
// to 1.0.
TEST(InputStateTest, OutOfRangeValuesFromScriptsAreIgnoredOrClamped) {
  InputState s;
  Frame(s, {E::KeyDown(static_cast<Key>(9999)), E::MouseDown(static_cast<MouseButton>(40), {1, 1}),
            E::PadDown(1, static_cast<PadButton>(99)), E::PadAxisTo(1, PadAxis::TriggerLeft, 5.0f),
            E::PadAxisTo(1, static_cast<PadAxis>(42), 1.0f)});
  EXPECT_FALSE(s.KeyHeld(static_cast<Key>(9999)));
  EXPECT_FLOAT_EQ(s.PadAxisValue(1, PadAxis::TriggerLeft), 1.0f);
  EXPECT_EQ(s.PadAxisValue(1, static_cast<PadAxis>(42)), 0.0f);
}

// D goes down and up among the events, so the queue must keep their order: reversed, the up would
// be ignored and D would end held.
TEST(InjectedInputTest, InjectedEventsGiveTheSameStateAsDirectOnes) {
  const InputEvent events[] = {E::KeyDown(Key::D), E::TouchDown(2, {5, 6}), E::KeyUp(Key::D),
                               E::PadDown(4, PadButton::X)};
  InputState direct;
  direct.BeginFrame();
  for (const InputEvent& e : events) direct.Apply(e);

  InputState injected;
  InjectedInput queue;
  for (const InputEvent& e : events) queue.Push(e);
  injected.BeginFrame();
  // Applied after BeginFrame, as direct events are, so the new edges are not cleared. This also
  // empties the queue.
  queue.ApplyTo(injected);

  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(Read(injected, Key::D), Read(direct, Key::D));
  EXPECT_EQ(injected.FindPointer(2)->pressed, direct.FindPointer(2)->pressed);
  EXPECT_EQ(injected.PadPressed(4, PadButton::X), direct.PadPressed(4, PadButton::X));
  // Checks the actual flags too, because two states that had both ignored the key would still
  // compare equal.
  EXPECT_EQ(Read(injected, Key::D), (KeyRead{false, true, true}));
}

}  // namespace
}  // namespace rc

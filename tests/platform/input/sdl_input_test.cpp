/*
 * Checks how raw SDL events become the program's own input events, at two levels. The first tests
 * hand-built events straight to SdlInput::Translate and compare the result, or its absence, with
 * what is expected. The queue tests start SDL, let events travel through its real queue and drain
 * them with Handle into an InputState, which is then queried. The small builder functions supply
 * zeroed events with only the relevant fields set, so a translator that reads another field sees
 * zero.
 */
#include "platform/input/sdl_input.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/injected_input.h"

namespace rc {
namespace {

using E = InputEvent;

TEST(SdlInputTest, KeysMatchSdlScancodes) {
  const std::pair<Key, SDL_Scancode> pairs[] = {
      {Key::A, SDL_SCANCODE_A},
      {Key::W, SDL_SCANCODE_W},
      {Key::Z, SDL_SCANCODE_Z},
      {Key::Num1, SDL_SCANCODE_1},
      {Key::Num0, SDL_SCANCODE_0},
      {Key::Space, SDL_SCANCODE_SPACE},
      {Key::Escape, SDL_SCANCODE_ESCAPE},
      {Key::F1, SDL_SCANCODE_F1},
      {Key::F11, SDL_SCANCODE_F11},
      {Key::Up, SDL_SCANCODE_UP},
      {Key::Right, SDL_SCANCODE_RIGHT},
      {Key::Delete, SDL_SCANCODE_DELETE},
      {Key::LeftCtrl, SDL_SCANCODE_LCTRL},
      {Key::RightGui, SDL_SCANCODE_RGUI},
  };
  // Key values are SDL scancode numbers, which is what lets a scancode be turned into a Key by a
  // plain cast. Reordering or renumbering the enum breaks that.
  for (const auto& [key, code] : pairs) EXPECT_EQ(static_cast<int>(key), code) << KeyName(key);
  // Every SDL scancode has to be below kKeyCount, so that a count-sized range covers them all.
  EXPECT_LE(SDL_NUM_SCANCODES, kKeyCount);
}

// From here on the plain name Key means this function, because it hides the enum of the enclosing
// namespace. Later code therefore writes rc::Key. The same goes for MouseButton and PadAxis below.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// A mouse event that SDL makes from a touch carries SDL_TOUCH_MOUSEID in which; the default of 0
// stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not pixels. The default touch
// id of 1 keeps the event distinct from those SDL makes from the mouse, which carry
// SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

// Its name differs from the enum's, so PadButton can still be used unqualified in the tables
// below.
SDL_Event PadButtonEvent(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(SdlInputTest, TranslatesInputEvents) {
  const glm::vec2 window(800, 600);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 12;
  motion.motion.y = 34;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise field is set and y stays 0, so the test also shows which of the two is read.
  // The flipped direction reverses the sign, hence -2 is expected as +2.
  wheel.wheel.preciseY = -2.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 9;

  // Pairs one SDL event with the single InputEvent it must become.
  struct Case {
    SDL_Event in;
    InputEvent out;
  } cases[] = {
      {Key(SDL_KEYDOWN, SDL_SCANCODE_W), E::KeyDown(rc::Key::W)},
      {Key(SDL_KEYUP, SDL_SCANCODE_LEFT), E::KeyUp(rc::Key::Left)},
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4),
       E::MouseDown(rc::MouseButton::Left, {3, 4})},
      {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6),
       E::MouseUp(rc::MouseButton::Right, {5, 6})},
      {motion, E::MouseMove({12, 34})},
      {wheel, E::MouseWheel({0, 2})},
      {Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f), E::TouchDown(4, {400, 150})},
      {Finger(SDL_FINGERMOTION, 4, 1.0f, 1.0f), E::TouchMove(4, {800, 600})},
      {Finger(SDL_FINGERUP, 4, 0.0f, 0.0f), E::TouchUp(4, {0, 0})},
      {PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 9, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
       E::PadDown(9, PadButton::RightShoulder)},
      {PadButtonEvent(SDL_CONTROLLERBUTTONUP, 9, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
       E::PadUp(9, PadButton::DpadLeft)},
      {PadAxis(9, SDL_CONTROLLER_AXIS_LEFTX, 32767), E::PadAxisTo(9, rc::PadAxis::LeftX, 1.0f)},
      {PadAxis(9, SDL_CONTROLLER_AXIS_LEFTX, -32768), E::PadAxisTo(9, rc::PadAxis::LeftX, -1.0f)},
      {PadAxis(9, SDL_CONTROLLER_AXIS_LEFTY, -32767), E::PadAxisTo(9, rc::PadAxis::LeftY, 1.0f)},
      {PadAxis(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
       E::PadAxisTo(9, rc::PadAxis::TriggerRight, 1.0f)},
      {removed, E::PadRemoved(9)},
      {Window(SDL_WINDOWEVENT_FOCUS_LOST), E::FocusLost()},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), E::FocusGained()},
  };
  // Fingers are scaled by the window: 0.5 of 800 and 0.25 of 600 give (400, 150). Stick values are
  // divided down to -1..1, and -32768 must give exactly -1 although its magnitude is one more than
  // 32767. The vertical stick axis changes sign, so SDL's -32767 (up) becomes +1.
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto out = SdlInput::Translate(cases[i].in, window);
    // Stops the test when nothing was translated, since the next line dereferences the optional.
    ASSERT_TRUE(out) << "case " << i;
    EXPECT_EQ(*out, cases[i].out) << "case " << i;
  }
}

TEST(SdlInputTest, DropsRepeatsAndEventsSynthesisedFromTheOtherDevice) {
  // Apart from which, this is an ordinary motion event, so the touch marker alone must cause it to
  // be dropped.
  SDL_Event fromTouchMotion{};
  fromTouchMotion.type = SDL_MOUSEMOTION;
  fromTouchMotion.motion.which = SDL_TOUCH_MOUSEID;
  // SDL can report one touch as both finger and mouse events, and one click likewise. Accepting
  // both would count a single action twice, so the copy is dropped in each direction. Key repeats
  // go too, as does a window event with no InputEvent counterpart.
  const SDL_Event dropped[] = {
      Key(SDL_KEYDOWN, SDL_SCANCODE_W, /*repeat=*/1),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
      fromTouchMotion,
      Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
      Window(SDL_WINDOWEVENT_RESIZED),
  };
  for (size_t i = 0; i < std::size(dropped); ++i) {
    EXPECT_FALSE(SdlInput::Translate(dropped[i], {800, 600})) << "case " << i;
  }
}

// Runs SDL with its dummy video driver so events go through SDL's real queue.
class SdlQueueTest : public ::testing::Test {
 protected:
  // The driver variable has to be set before SDL_Init, which is when SDL picks its video driver.
  // With the dummy driver no display is needed.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  // Shutting SDL down after each test discards queued events and devices, so the next test starts
  // without them.
  void TearDown() override { SDL_Quit(); }

  // Drains SDL's queue the way the program's loop does.
  static int Pump(SdlInput& input, InputState& state) {
    // Sums what Handle returns, so the total counts the events that were taken and leaves out the
    // dropped ones.
    int handled = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handled += input.Handle(e, state);
    return handled;
  }
};

TEST_F(SdlQueueTest, EventsThroughSdlsQueueEqualInjectedOnes) {
  SdlInput input;
  // Six events go in, but the key repeat and the touch-made click must be dropped, which leaves
  // the four expected from Pump.
  SDL_Event pushed[] = {
      Key(SDL_KEYDOWN, SDL_SCANCODE_W),
      Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 99, 99, SDL_TOUCH_MOUSEID),
      Key(SDL_KEYDOWN, SDL_SCANCODE_F),
      Key(SDL_KEYUP, SDL_SCANCODE_F),
  };
  InputState viaSdl;
  viaSdl.BeginFrame();
  for (SDL_Event& e : pushed) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  EXPECT_EQ(Pump(input, viaSdl), 4);

  // The script holds just the four events that should survive, in the same order, so both states
  // should end up equal.
  InjectedInput script;
  script.Push(E::KeyDown(rc::Key::W));
  script.Push(E::MouseDown(rc::MouseButton::Left, {10, 20}));
  script.Push(E::KeyDown(rc::Key::F));
  script.Push(E::KeyUp(rc::Key::F));
  InputState viaScript;
  viaScript.BeginFrame();
  script.ApplyTo(viaScript);

  // W stays down while F goes down and up within one frame. Comparing pressed and released as well
  // as held covers the quick tap, which the held state alone would not show.
  for (rc::Key k : {rc::Key::W, rc::Key::F}) {
    EXPECT_EQ(viaSdl.KeyHeld(k), viaScript.KeyHeld(k)) << KeyName(k);
    EXPECT_EQ(viaSdl.KeyPressed(k), viaScript.KeyPressed(k)) << KeyName(k);
    EXPECT_EQ(viaSdl.KeyReleased(k), viaScript.KeyReleased(k)) << KeyName(k);
  }
  // One pointer means the second click at (99, 99) left no trace, and the check also guards the
  // indexing that follows.
  ASSERT_EQ(viaSdl.Pointers().size(), 1u);
  EXPECT_EQ(viaSdl.Pointers()[0].position, glm::vec2(10, 20));
  EXPECT_EQ(viaSdl.Pointers()[0].id, viaScript.Pointers()[0].id);
}

// A virtual game controller plugged in, pressed and unplugged through SDL itself.
TEST_F(SdlQueueTest, GamepadHotPlugIsKeyedByInstanceId) {
  SdlInput input;
  InputState state;
  // Drains whatever SDL queued at start-up, so later pumps see only what this test causes.
  Pump(input, state);

  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The device index is just a position in SDL's current list and can shift as devices come and
  // go. The instance id stays with one connection, so pads are looked up by it.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  state.BeginFrame();
  Pump(input, state);
  ASSERT_EQ(state.Pads(), (std::vector<int32_t>{id}));
  EXPECT_EQ(input.OpenPadCount(), 1u);

  // The virtual setters need a joystick handle, so the test opens its own. SDL counts opens per
  // device, so closing this one later does not close the one held by SdlInput.
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  ASSERT_TRUE(joystick) << SDL_GetError();
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
  // The setters only store values on the virtual device. Polling inside Pump makes SDL read them
  // and queue the button and axis events.
  state.BeginFrame();
  Pump(input, state);
  EXPECT_TRUE(state.PadPressed(id, PadButton::A));
  EXPECT_FLOAT_EQ(state.PadAxisValue(id, rc::PadAxis::TriggerRight), 1.0f);

  SDL_JoystickClose(joystick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  state.BeginFrame();
  Pump(input, state);
  // The test never releases the button, so the unplugging itself has to clear it, drop the pad
  // from the state and close the handle in SdlInput.
  EXPECT_TRUE(state.Pads().empty());
  EXPECT_FALSE(state.AnyPadHeld(PadButton::A));
  EXPECT_EQ(input.OpenPadCount(), 0u);
}

}  // namespace
}  // namespace rc

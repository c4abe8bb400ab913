#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rc {

// A key by its physical position, numbered as USB HID usages (the numbering SDL scancodes
// use too), so W/A/S/D sit under the left hand on any layout. Values not named here are
// still valid keys; they just have no name.
enum class Key : uint16_t {
  Unknown = 0,
  A = 4,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num1 = 30,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Num0,
  Enter = 40,
  Escape,
  Backspace,
  Tab,
  Space,
  Minus = 45,
  Equals,
  LeftBracket,
  RightBracket,
  Backslash,
  Semicolon = 51,
  Apostrophe,
  Grave,
  Comma,
  Period,
  Slash,
  F1 = 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Insert = 73,
  Home,
  PageUp,
  Delete,
  End,
  PageDown,
  Right = 79,
  Left,
  Down,
  Up,
  LeftCtrl = 224,
  LeftShift,
  LeftAlt,
  LeftGui,
  RightCtrl,
  RightShift,
  RightAlt,
  RightGui,
};

// Keys are indexed below this in the per-frame key state.
inline constexpr int kKeyCount = 512;

// "W", "Up", "Space", "F11", "LeftShift"...; the empty text for a key with no name.
std::string_view KeyName(Key key);
// The key with that name (as KeyName writes it, any letter case), or Key::Unknown.
Key KeyFromName(std::string_view name);

// Mouse buttons, numbered as SDL numbers them.
enum class MouseButton : uint8_t { Left = 1, Middle, Right, X1, X2 };
inline constexpr int kMouseButtonCount = 6;

// Gamepad buttons and axes in the layout of SDL's game-controller database (an Xbox-style
// pad: A is the bottom face button), numbered as SDL numbers them.
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
inline constexpr int kPadButtonCount = 15;

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kPadAxisCount = 6;

std::string_view PadButtonName(PadButton button);
// The button with that name ("A", "LeftShoulder", "DpadUp"...), false if there is none.
bool PadButtonFromName(std::string_view name, PadButton& out);
std::string_view PadAxisName(PadAxis axis);
bool PadAxisFromName(std::string_view name, PadAxis& out);

}  // namespace rc

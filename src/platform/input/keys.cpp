/*
 * Translates keys, pad buttons and pad axes to text and back. Keys have gaps in their numbering,
 * so they are searched for in a table of pairs; pad buttons and axes are numbered without gaps
 * from 0, so their value is the index of their name. Lookups by name ignore letter case and scan
 * the table from the start. The returned names view string literals, so they stay valid for the
 * whole run.
 */
#include "platform/input/keys.h"

#include <array>
#include <utility>

namespace rc {

namespace {

struct NamedKey {
  Key key;
  std::string_view name;
};

// A key missing here still works as input but has no name in either direction. Key::Unknown is
// left out on purpose of the lookups: its name is empty, and no text finds it except by failing to
// match.
constexpr NamedKey kNamedKeys[] = {
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Num0, "0"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::Space, "Space"},
    {Key::Minus, "Minus"},
    {Key::Equals, "Equals"},
    {Key::LeftBracket, "LeftBracket"},
    {Key::RightBracket, "RightBracket"},
    {Key::Backslash, "Backslash"},
    {Key::Semicolon, "Semicolon"},
    {Key::Apostrophe, "Apostrophe"},
    {Key::Grave, "Grave"},
    {Key::Comma, "Comma"},
    {Key::Period, "Period"},
    {Key::Slash, "Slash"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::Insert, "Insert"},
    {Key::Home, "Home"},
    {Key::PageUp, "PageUp"},
    {Key::Delete, "Delete"},
    {Key::End, "End"},
    {Key::PageDown, "PageDown"},
    {Key::Right, "Right"},
    {Key::Left, "Left"},
    {Key::Down, "Down"},
    {Key::Up, "Up"},
    {Key::LeftCtrl, "LeftCtrl"},
    {Key::LeftShift, "LeftShift"},
    {Key::LeftAlt, "LeftAlt"},
    {Key::LeftGui, "LeftGui"},
    {Key::RightCtrl, "RightCtrl"},
    {Key::RightShift, "RightShift"},
    {Key::RightAlt, "RightAlt"},
    {Key::RightGui, "RightGui"},
};

// The order must follow the PadButton enum, since the index is the value: "LeftShoulder" is at 9,
// as PadButton::LeftShoulder is 9. A list that is too short would still compile and leave empty
// names at the end.
constexpr std::string_view kPadButtonNames[kPadButtonCount] = {"A",
                                                               "B",
                                                               "X",
                                                               "Y",
                                                               "Back",
                                                               "Guide",
                                                               "Start",
                                                               "LeftStick",
                                                               "RightStick",
                                                               "LeftShoulder",
                                                               "RightShoulder",
                                                               "DpadUp",
                                                               "DpadDown",
                                                               "DpadLeft",
                                                               "DpadRight"};

// Indexed by PadAxis in the same way, so "TriggerLeft" is at 4.
constexpr std::string_view kPadAxisNames[kPadAxisCount] = {"LeftX",  "LeftY",       "RightX",
                                                           "RightY", "TriggerLeft", "TriggerRight"};

// Folds only the letters A to Z, independent of the locale; other bytes must match exactly. "f11"
// equals "F11", but "F1" does not, as the lengths are compared first. That check also keeps the
// index inside both texts.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// N is taken from the array itself, so the scan always covers the whole table. The result is the
// enum value as a number, or -1, which callers must test before casting.
template <size_t N>
int IndexOf(const std::string_view (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (SameIgnoringCase(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// A valid key with no entry, such as one numbered 100, gives an empty view whose data() is null,
// so use its size rather than treating it as a C string.
std::string_view KeyName(Key key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return k.name;
  }
  return {};
}

// The whole name must match: "leftshift" gives Key::LeftShift, while "shift" and the empty text
// give Key::Unknown.
Key KeyFromName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (SameIgnoringCase(k.name, name)) return k.key;
  }
  return Key::Unknown;
}

// The bound check keeps a value cast from an outside number from reading past the table; it gets
// the empty text instead.
std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < kPadButtonCount ? kPadButtonNames[i] : std::string_view{};
}

// On failure out is left untouched, so a caller can set a default beforehand. "dpadup" is found at
// index 11 and becomes PadButton::DpadUp.
bool PadButtonFromName(std::string_view name, PadButton& out) {
  const int i = IndexOf(kPadButtonNames, name);
  if (i < 0) return false;
  out = static_cast<PadButton>(i);
  return true;
}

std::string_view PadAxisName(PadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kPadAxisCount ? kPadAxisNames[i] : std::string_view{};
}

// Keeps the same contract as PadButtonFromName: out is written only when the name is found.
bool PadAxisFromName(std::string_view name, PadAxis& out) {
  const int i = IndexOf(kPadAxisNames, name);
  if (i < 0) return false;
  out = static_cast<PadAxis>(i);
  return true;
}

}  // namespace rc

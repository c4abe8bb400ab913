#pragma once
// ControlBindings: the player's keys and gamepad buttons for every action the game has —
// driving, the work tools' aim, pick and lift, the train's throttle — read from and written
// to controls.json in the config folder, and set into the bindings the vehicle controller
// and the tool inputs read, so a change is used at once. Each action has a context (the road
// vehicles, or the train): a key is in conflict when two actions of one context share it.
// Esc (back), Enter (a panel's main button), F11 (fullscreen) and F3 (the frame rate) are
// kept for themselves.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/driver_inputs.h"

namespace roadcrew {

struct ControlAction {
  const char* id;     ///< as stored: "accelerate", "pick_drop"...
  const char* label;  ///< as shown: "Accelerate", "Pick or drop"...
  const char* context;
  const char* stick = nullptr;  ///< the stick that also does it ("Left stick"), not rebindable
};

class ControlBindings {
 public:
  /// Every action that can be rebound, in the order the controls page lists them.
  static const std::vector<ControlAction>& Actions();

  /// The bindings in force (the vehicle controller's and the tool inputs' own).
  static rc::InputBinding& Binding(const std::string& action);

  /// Reads controls.json from `configFolder` into the bindings in force, over the defaults;
  /// a missing file leaves the defaults, an unreadable one is logged and leaves them too.
  static void Load(const std::filesystem::path& configFolder);
  /// Back to the defaults, kept nowhere: changes are no longer stored.
  static void Unload();
  /// Where the bindings are kept; set by Load. Empty: changes are not stored.
  static const std::filesystem::path& Folder();
  /// Writes every action's keys and buttons to controls.json; false (logged) on failure.
  static bool Save();

  /// Puts every action back to its default keys and buttons, and saves.
  static void ResetToDefaults();
  /// Binds `action` to `key` alone (its other keys are dropped; its pad buttons stay), and
  /// saves.
  static void BindKey(const std::string& action, rc::Key key);
  /// Binds `action` to `button` alone (its keys and pad axes stay), and saves.
  static void BindPadButton(const std::string& action, rc::PadButton button);

  /// Why `key` cannot be bound ("Esc is kept for back and pause"); empty when it can be.
  static std::string Refusal(rc::Key key);
  /// The other actions of `action`'s context that `key` or `button` also triggers.
  static std::vector<std::string> ConflictsOf(const std::string& action);

  /// "W / Up", "Space"; "—" when the action has no key.
  static std::string KeysText(const std::string& action);
  /// "A", "RT"; "—" when the action has no pad button or trigger.
  static std::string PadText(const std::string& action);
  /// The short name of the action's first pad button or trigger ("A", "LB", "RT"), as its
  /// glyph shows it; empty when the action has none.
  static std::string PadGlyph(const std::string& action);
  /// The action's label.
  static std::string Label(const std::string& action);
};

}  // namespace roadcrew

/*
 * Keeps the player's key and gamepad choices for a fixed list of actions. The bindings themselves
 * live in the vehicle controller and the tool inputs; Binding maps an action's id to the live
 * entry there, so a change made through it counts at once. Load sets the defaults, lays
 * controls.json over them and remembers the folder, which later saves write to. The text methods
 * turn the same bindings into words for display.
 */
#include "core/control_bindings.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/tool_inputs.h"
#include "platform/net/data_folder.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {

constexpr const char* kFileName = "controls.json";
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Shared by Load, Save and Unload. An empty path means no folder is loaded, and Save then writes
// nothing.
std::filesystem::path& StoredFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Null for an unknown id. The pointer stays valid, as it points into the static list that Actions
// returns.
const ControlAction* Find(const std::string& id) {
  for (const ControlAction& action : ControlBindings::Actions()) {
    if (action.id == id) return &action;
  }
  return nullptr;
}

// The train's handbrake is the road vehicles' one: one key for both.
void MirrorHandbrake() {
  // Copies one way only, from the vehicle's binding to the tool's. The tool's handbrake has no id
  // in Binding's table, so a change to the vehicle's has to be carried over here.
  ToolInputs::PlayerBindings().handbrake = rc::VehicleController::PlayerBindings().handbrake;
}

template <typename T>
bool Shares(const std::vector<T>& a, const std::vector<T>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](T x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

std::string ShortPadName(rc::PadButton button) {
  switch (button) {
    case rc::PadButton::LeftShoulder:
      return "LB";
    case rc::PadButton::RightShoulder:
      return "RB";
    case rc::PadButton::DpadUp:
      return "D-pad up";
    case rc::PadButton::DpadDown:
      return "D-pad down";
    case rc::PadButton::DpadLeft:
      return "D-pad left";
    case rc::PadButton::DpadRight:
      return "D-pad right";
    case rc::PadButton::LeftStick:
      return "LS";
    case rc::PadButton::RightStick:
      return "RS";
    default:
      return std::string(rc::PadButtonName(button));
  }
}

std::string ShortAxisName(rc::PadAxis axis) {
  switch (axis) {
    case rc::PadAxis::TriggerLeft:
      return "LT";
    case rc::PadAxis::TriggerRight:
      return "RT";
    case rc::PadAxis::LeftX:
    case rc::PadAxis::LeftY:
      return "Left stick";
    case rc::PadAxis::RightX:
    case rc::PadAxis::RightY:
      return "Right stick";
  }
  return {};
}

// "A" and "Left stick" become "A / Left stick"; an empty list becomes a dash, so the display is
// never blank.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " / ") + part;
  return text.empty() ? "\u2014" : text;
}

// One action's entry of controls.json, or false when a name in it is not a key or button.
bool ReadEntry(const nlohmann::json& entry, rc::InputBinding& binding, std::string& error) {
  if (!entry.is_object()) return error = "not an object", false;
  if (auto keys = entry.find("keys"); keys != entry.end()) {
    if (!keys->is_array()) return error = "\"keys\" is not a list", false;
    binding.keys.clear();
    for (const auto& name : *keys) {
      const rc::Key key =
          name.is_string() ? rc::KeyFromName(name.get<std::string>()) : rc::Key::Unknown;
      if (key == rc::Key::Unknown) return error = "\"" + name.dump() + "\" is not a key", false;
      binding.keys.push_back(key);
    }
  }
  if (auto buttons = entry.find("pad_buttons"); buttons != entry.end()) {
    if (!buttons->is_array()) return error = "\"pad_buttons\" is not a list", false;
    binding.padButtons.clear();
    for (const auto& name : *buttons) {
      rc::PadButton button{};
      if (!name.is_string() || !rc::PadButtonFromName(name.get<std::string>(), button)) {
        return error = "\"" + name.dump() + "\" is not a gamepad button", false;
      }
      binding.padButtons.push_back(button);
    }
  }
  return true;
}

}  // namespace

// The ids are also the keys in controls.json and must match the table in Binding. A renamed id
// makes Load leave out the player's saved entry with a warning. The third value groups the actions
// that ConflictsOf compares with each other.
const std::vector<ControlAction>& ControlBindings::Actions() {
  static const std::vector<ControlAction> actions = {
      {"accelerate", "Accelerate", "road"},
      {"brake", "Brake and reverse", "road"},
      {"steer_left", "Steer left", "road", "Left stick"},
      {"steer_right", "Steer right", "road", "Left stick"},
      {"handbrake", "Handbrake", "road"},
      {"boost", "Boost", "road"},
      {"aim_up", "Tool up", "road", "Right stick"},
      {"aim_down", "Tool down", "road", "Right stick"},
      {"aim_left", "Tool left", "road", "Right stick"},
      {"aim_right", "Tool right", "road", "Right stick"},
      {"pick_drop", "Pick or drop", "road"},
      {"lift_up", "Lift up", "road"},
      {"lift_down", "Lift down", "road"},
      {"throttle_up", "Train throttle open", "train"},
      {"throttle_down", "Train throttle close", "train"},
  };
  return actions;
}

rc::InputBinding& ControlBindings::Binding(const std::string& action) {
  rc::DriverBindings& drive = rc::VehicleController::PlayerBindings();
  ToolBindings& tool = ToolInputs::PlayerBindings();
  const std::pair<const char*, rc::InputBinding*> table[] = {{"accelerate", &drive.gas},
                                                             {"brake", &drive.brake},
                                                             {"steer_left", &drive.steerLeft},
                                                             {"steer_right", &drive.steerRight},
                                                             {"handbrake", &drive.handbrake},
                                                             {"boost", &drive.boost},
                                                             {"aim_up", &tool.aimUp},
                                                             {"aim_down", &tool.aimDown},
                                                             {"aim_left", &tool.aimLeft},
                                                             {"aim_right", &tool.aimRight},
                                                             {"pick_drop", &tool.pickDrop},
                                                             {"lift_up", &tool.liftUp},
                                                             {"lift_down", &tool.liftDown},
                                                             {"throttle_up", &tool.throttleUp},
                                                             {"throttle_down", &tool.throttleDown}};
  for (const auto& [id, binding] : table) {
    if (action == id) return *binding;
  }
  // An unknown id gets a shared scratch binding, emptied on each such call, so writing to it
  // changes no control and the caller needs no null check.
  static rc::InputBinding none;
  none = {};
  return none;
}

void ControlBindings::Load(const std::filesystem::path& configFolder) {
  // Set before anything is read, so a first run with no file still knows where to save.
  StoredFolder() = configFolder;
  // Defaults go in first: an action the file does not mention keeps them, and so does everything
  // on an early return.
  rc::VehicleController::PlayerBindings() = rc::DriverBindings::Defaults();
  ToolInputs::PlayerBindings() = ToolBindings::Defaults();
  const rc::FileReadResult read = rc::DataFolder(configFolder).Read(kFileName, kMaxFileBytes);
  if (!read.bytes) {
    // A missing file is normal and passes silently; other read failures are logged.
    if (!read.missing) spdlog::warn("Key bindings: {}; the defaults are used", read.error);
    return;
  }
  const auto json = nlohmann::json::parse(*read.bytes, nullptr, false);
  // The lookup is made only on an object, and a discarded parse is not one, so it falls to end()
  // and is turned away below.
  const auto actions = json.is_object() ? json.find("actions") : json.end();
  if (json.is_discarded() || actions == json.end() || !actions->is_object()) {
    spdlog::warn("Key bindings: {} is not a bindings file; the defaults are used",
                 (configFolder / kFileName).string());
    return;
  }
  for (const auto& [id, entry] : actions->items()) {
    if (!Find(id)) {
      spdlog::warn("Key bindings: no action \"{}\" (left out)", id);
      continue;
    }
    // Works on a copy so that an entry counts whole or not at all: with good keys but an unknown
    // pad button, neither list is applied.
    rc::InputBinding binding = Binding(id);
    std::string error;
    if (!ReadEntry(entry, binding, error)) {
      spdlog::warn("Key bindings: {}: {}; its defaults are kept", id, error);
      continue;
    }
    Binding(id) = binding;
  }
  MirrorHandbrake();
}

void ControlBindings::Unload() {
  // With the folder cleared, later changes stay in memory; the file on disk is left as it was.
  StoredFolder().clear();
  rc::VehicleController::PlayerBindings() = rc::DriverBindings::Defaults();
  ToolInputs::PlayerBindings() = ToolBindings::Defaults();
}

const std::filesystem::path& ControlBindings::Folder() {
  return StoredFolder();
}

bool ControlBindings::Save() {
  // Having nowhere to save counts as success, not as an error.
  if (StoredFolder().empty()) return true;
  nlohmann::json actions = nlohmann::json::object();
  // Writes every action, changed or not, in the form {"actions": {"boost": {"keys": [...],
  // "pad_buttons": [...]}}}. Axes are left out, so after a Load they come from the defaults.
  for (const ControlAction& action : Actions()) {
    const rc::InputBinding& binding = Binding(action.id);
    nlohmann::json keys = nlohmann::json::array(), buttons = nlohmann::json::array();
    for (rc::Key key : binding.keys) keys.push_back(std::string(rc::KeyName(key)));
    for (rc::PadButton button : binding.padButtons)
      buttons.push_back(std::string(rc::PadButtonName(button)));
    actions[action.id] = {{"keys", keys}, {"pad_buttons", buttons}};
  }
  const nlohmann::json json = {{"actions", actions}};
  const std::string error =
      rc::DataFolder(StoredFolder()).WriteAtomic(kFileName, json.dump(2) + "\n");
  if (!error.empty()) spdlog::warn("Cannot save the key bindings: {}", error);
  return error.empty();
}

void ControlBindings::ResetToDefaults() {
  rc::VehicleController::PlayerBindings() = rc::DriverBindings::Defaults();
  ToolInputs::PlayerBindings() = ToolBindings::Defaults();
  // The defaults are written over the player's file rather than the file being removed.
  Save();
}

void ControlBindings::BindKey(const std::string& action, rc::Key key) {
  // An unknown action or a reserved key is dropped without a word; Refusal gives the reason to
  // show.
  if (!Find(action) || !Refusal(key).empty()) return;
  // Replaces the whole list, so an action with two keys is left with one. Its pad buttons and axes
  // stay.
  Binding(action).keys = {key};
  MirrorHandbrake();
  Save();
}

void ControlBindings::BindPadButton(const std::string& action, rc::PadButton button) {
  // No button is reserved, so only the action's id is checked.
  if (!Find(action)) return;
  Binding(action).padButtons = {button};
  MirrorHandbrake();
  Save();
}

// An empty answer means the key may be bound; otherwise the text says why not.
std::string ControlBindings::Refusal(rc::Key key) {
  switch (key) {
    case rc::Key::Escape:
      return "Esc is kept for back and pause";
    case rc::Key::Enter:
      return "Enter is kept for a panel's main button";
    case rc::Key::F11:
      return "F11 is kept for fullscreen";
    case rc::Key::Unknown:
      return "that key has no name";
    default:
      return {};
  }
}

std::vector<std::string> ControlBindings::ConflictsOf(const std::string& action) {
  std::vector<std::string> others;
  const ControlAction* self = Find(action);
  if (!self) return others;
  const rc::InputBinding& mine = Binding(action);
  for (const ControlAction& other : Actions()) {
    // Actions of different contexts may share a key: "boost" and "throttle_up" on the same one is
    // no conflict, but "boost" and "brake" is.
    if (other.id == action || std::string(other.context) != self->context) continue;
    const rc::InputBinding& theirs = Binding(other.id);
    // Only keys and buttons are compared, so two actions on the same stick are not reported.
    if (Shares(mine.keys, theirs.keys) || Shares(mine.padButtons, theirs.padButtons)) {
      others.push_back(other.id);
    }
  }
  return others;
}

std::string ControlBindings::KeysText(const std::string& action) {
  std::vector<std::string> names;
  // For an unknown action the list is empty and the result is the dash.
  for (rc::Key key : Binding(action).keys) names.emplace_back(rc::KeyName(key));
  return Joined(names);
}

std::string ControlBindings::PadText(const std::string& action) {
  const rc::InputBinding& binding = Binding(action);
  std::vector<std::string> names;
  for (rc::PadButton button : binding.padButtons) names.push_back(ShortPadName(button));
  for (rc::PadAxis axis : binding.padAxes) names.push_back(ShortAxisName(axis));
  // The stick named in the action list is not part of the binding, so it is added last and stays
  // after a rebind.
  if (const ControlAction* found = Find(action); found && found->stick)
    names.push_back(found->stick);
  return Joined(names);
}

// One short name for a small space: the first button, else the first axis. It gives an empty
// string rather than a dash, and ignores the action list's stick.
std::string ControlBindings::PadGlyph(const std::string& action) {
  const rc::InputBinding& binding = Binding(action);
  if (!binding.padButtons.empty()) return ShortPadName(binding.padButtons.front());
  if (!binding.padAxes.empty()) return ShortAxisName(binding.padAxes.front());
  return {};
}

std::string ControlBindings::Label(const std::string& action) {
  const ControlAction* found = Find(action);
  // An unknown id is returned as its own label, so there is still something to show.
  return found ? found->label : action;
}

}  // namespace roadcrew

/*
 * Turns SDL events into the engine's InputEvents and applies them to an InputState, and owns the
 * gamepads it has opened. Handle is the way in: a newly attached pad goes to OpenPad, and any
 * other event goes through Translate, which picks a converter by type. A converter returns nothing
 * for an event that should not count as input, and Handle then reports false. Pads must be opened
 * before SDL sends their button and axis events, and are closed on removal or in the destructor.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace rc {

namespace {

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so it is clamped.
// Triggers pass through here too, and their 0 to 32767 becomes 0 to 1.
float StickValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Auto-repeats are dropped, as a held key is already known to be down. Scancodes outside 1 to
// kKeyCount - 1 are refused before the cast, which works because Key uses SDL's numbering.
std::optional<InputEvent> KeyEvent(const SDL_KeyboardEvent& k) {
  if (k.repeat) return std::nullopt;
  const int code = k.keysym.scancode;
  if (code <= 0 || code >= kKeyCount) return std::nullopt;
  const Key key = static_cast<Key>(code);
  return k.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
}

// SDL can also report a finger as a mouse. Those copies are dropped here, and for motion and the
// wheel, because the finger already arrives as a touch event and would count twice.
std::optional<InputEvent> MouseButtonEvent(const SDL_MouseButtonEvent& m) {
  if (m.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  if (m.button < 1 || m.button >= kMouseButtonCount) return std::nullopt;
  const auto button = static_cast<MouseButton>(m.button);
  const glm::vec2 at(static_cast<float>(m.x), static_cast<float>(m.y));
  return m.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, at)
                                       : InputEvent::MouseUp(button, at);
}

std::optional<InputEvent> WheelEvent(const SDL_MouseWheelEvent& w) {
  if (w.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  glm::vec2 steps(w.preciseX, w.preciseY);
  // A flipped direction means the system has reversed the values, as with natural scrolling;
  // negating them gives the same sign on every setup.
  if (w.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  return InputEvent::MouseWheel(steps);
}

// SDL gives finger positions as fractions of the window, so (0.5, 0.25) in a 1280 by 720 window
// becomes (640, 180). Touches that SDL makes up from the mouse are dropped, as the mouse has its
// own events. Translate passes only finger events, so the default case is the finger going up.
std::optional<InputEvent> TouchEvent(const SDL_TouchFingerEvent& t, glm::vec2 windowSize) {
  if (t.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  const glm::vec2 at(t.x * windowSize.x, t.y * windowSize.y);
  switch (t.type) {
    case SDL_FINGERDOWN:
      return InputEvent::TouchDown(t.fingerId, at);
    case SDL_FINGERMOTION:
      return InputEvent::TouchMove(t.fingerId, at);
    default:
      return InputEvent::TouchUp(t.fingerId, at);
  }
}

std::optional<InputEvent> PadButtonEvent(const SDL_ControllerButtonEvent& b) {
  // SDL knows more buttons than PadButton names; the extra ones are dropped before the cast.
  if (b.button >= kPadButtonCount) return std::nullopt;
  const auto button = static_cast<PadButton>(b.button);
  return b.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::PadDown(b.which, button)
                                            : InputEvent::PadUp(b.which, button);
}

std::optional<InputEvent> PadAxisEvent(const SDL_ControllerAxisEvent& a) {
  if (a.axis >= kPadAxisCount) return std::nullopt;
  const auto axis = static_cast<PadAxis>(a.axis);
  float value = StickValue(a.value);
  // SDL's stick Y grows downwards; ours grows upwards like every other "up" in the game.
  if (axis == PadAxis::LeftY || axis == PadAxis::RightY) value = -value;
  return InputEvent::PadAxisTo(a.which, axis, value);
}

std::optional<InputEvent> WindowEvent(const SDL_WindowEvent& w) {
  if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent::FocusLost();
  if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED) return InputEvent::FocusGained();
  return std::nullopt;
}

}  // namespace

// A failure here costs only gamepad support: it is logged, and the flag keeps the destructor from
// quitting a subsystem that never started.
SdlInput::SdlInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    subsystemStarted_ = true;
  } else {
    spdlog::warn("Gamepads are not available: {}", SDL_GetError());
  }
}

SdlInput::~SdlInput() {
  // Pads are closed first, while the subsystem that owns them is still running.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Uses only its arguments and opens or closes nothing. A pad being added therefore falls to the
// default case; Handle deals with it, as it needs an open device.
std::optional<InputEvent> SdlInput::Translate(const SDL_Event& e, glm::vec2 windowSize) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return KeyEvent(e.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return MouseButtonEvent(e.button);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::MouseMove(
          glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    case SDL_MOUSEWHEEL:
      return WheelEvent(e.wheel);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return TouchEvent(e.tfinger, windowSize);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return PadButtonEvent(e.cbutton);
    case SDL_CONTROLLERAXISMOTION:
      return PadAxisEvent(e.caxis);
    case SDL_CONTROLLERDEVICEREMOVED:
      return InputEvent::PadRemoved(e.cdevice.which);
    case SDL_WINDOWEVENT:
      return WindowEvent(e.window);
    default:
      return std::nullopt;
  }
}

// Falls back to the focused window when the event's window is unknown. With neither, a size of 1
// by 1 leaves the finger's fractions as they are.
glm::vec2 SdlInput::WindowSize(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return glm::vec2(1.0f);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

std::optional<InputEvent> SdlInput::OpenPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    spdlog::warn("A gamepad was plugged in but could not be opened: {}", SDL_GetError());
    return std::nullopt;
  }
  // The device index is only good for opening; the instance id stays with the pad while it is
  // connected, and later events carry it, so pads_ is keyed by it.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);  // SDL announces some pads twice; the first open holds
    return std::nullopt;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  spdlog::info("Gamepad {} connected: {}", id, name ? name : "unnamed");
  return InputEvent::PadAdded(id);
}

// An id that is not in pads_, such as a pad that failed to open, is ignored.
void SdlInput::ClosePad(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  spdlog::info("Gamepad {} disconnected", id);
}

// Returns true when an InputEvent was applied, even if the state ignored it, and false for
// repeats, duplicates and events that are not input.
bool SdlInput::Handle(const SDL_Event& event, InputState& state) {
  std::optional<InputEvent> input;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // For this event, which is a device index; in the other controller events it is the instance
    // id.
    input = OpenPad(event.cdevice.which);
  } else {
    // Only finger events need the window's size, so it is not looked up for the rest.
    const glm::vec2 size =
        event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP
            ? WindowSize(event.tfinger.windowID)
            : glm::vec2(1.0f);
    input = Translate(event, size);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) ClosePad(event.cdevice.which);
  }
  if (!input) return false;
  state.Apply(*input);
  return true;
}

}  // namespace rc

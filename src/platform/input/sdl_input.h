#pragma once

#include <map>
#include <optional>

#include <SDL.h>

#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace rc {

// The window-mode input backend: turns SDL events into InputEvents and applies them.
// InputService's input step owns SDL_PollEvent and hands every event to Handle, which
// ignores what is not input (window, quit and other events stay the service's business).
//
// - Keys by scancode; key repeats are dropped (a held key is pressed once).
// - Mouse events SDL makes up from touches (SDL_TOUCH_MOUSEID) are dropped, and so are
//   touch events made up from the mouse (SDL_MOUSE_TOUCHID): each device is read once.
// - Gamepads through SDL's game-controller mapping, opened when plugged in and keyed by
//   their instance id, so several pads and re-plugging work.
// - Focus loss releases everything held (see InputState).
class SdlInput {
 public:
  // Starts SDL's game-controller subsystem; pads already plugged in announce themselves
  // with device-added events.
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Applies the event if it is input; true when it was.
  bool Handle(const SDL_Event& event, InputState& state);

  // The translation alone: the InputEvent for an SDL event, or nothing for events that are
  // not input or are dropped. Touch positions come normalised from SDL and are scaled by
  // `windowSize` (pixels). A device-added event needs the pad opened first, so only Handle
  // turns it into PadAdded.
  static std::optional<InputEvent> Translate(const SDL_Event& event, glm::vec2 windowSize);

  size_t OpenPadCount() const { return pads_.size(); }

 private:
  std::optional<InputEvent> OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID id);
  static glm::vec2 WindowSize(Uint32 windowId);

  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool subsystemStarted_ = false;
};

}  // namespace rc

#pragma once
// InputService: the input step of the frame. Each frame it clears last frame's
// pressed/released edges, then applies this frame's events: SDL's queue in a window, then
// the injected events (scenario scripts and the autopilot push them between frames). A
// headless run has only the injected ones. Game code reads the result through the static
// Input facade. The program adds it to the engine first of the services, so input is read
// before anything else of the frame; it takes itself out of the engine when destroyed.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/input/injected_input.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/keys.h"

union SDL_Event;

namespace rc {

class SdlInput;

class InputService final : public EngineService {
 public:
  /// Headless reads injected events only; otherwise SDL's event queue is polled too (SDL's
  /// video subsystem, started by the window, must be running for window events to arrive).
  explicit InputService(bool headless);
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  /// The service of the running program; null when none runs.
  static InputService* Current() { return current_; }

  const InputState& State() const { return state_; }
  /// For settings such as dead zones.
  InputState& MutableState() { return state_; }

  /// Queues an event for the next input step, after that frame's device events. Events
  /// pushed while the input step applies them wait for the frame after.
  void Inject(const InputEvent& event) { injected_.Push(event); }
  size_t PendingInjected() const { return injected_.Pending(); }

  /// The player asked to quit (window closed, Ctrl-C in the terminal). The game decides what
  /// happens; with no handler the request is logged and ignored.
  std::function<void()> onQuit;
  /// The window gained (true) or lost (false) the keyboard focus. On a loss every held key,
  /// button and finger has already been released, so nothing stays stuck down.
  std::function<void(bool focused)> onFocusChanged;
  /// Every SDL event that is not input (window moved, resized, exposed ...), and every
  /// window event, for the window's owner.
  std::function<void(const SDL_Event&)> onWindowEvent;

  /// 1. BeginFrame on the state, then SDL's events, then the injected ones.
  void BeginFrame() override;

 private:
  void PollSdl();
  void Dispatch(const SDL_Event& event);

  InputState state_;
  InjectedInput injected_;
  std::unique_ptr<SdlInput> sdl_;  // null headless
  static InputService* current_;
};

// Input for game code, read from the running InputService; with none running it reads as
// an empty state (nothing held, no pointers, no pads).
class Input {
 public:
  /// Held now.
  static bool GetKey(Key key);
  /// Went down this frame.
  static bool GetKeyDown(Key key);
  /// Went up this frame.
  static bool GetKeyUp(Key key);

  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);
  static glm::vec2 mousePosition();     // pixels from the window's top-left corner
  static glm::vec2 mouseScrollDelta();  // scroll steps this frame

  /// Fingers down now or lifted this frame, and the mouse as a finger while its left
  /// button is down.
  static const std::vector<Pointer>& Pointers();
  static const Pointer* FindPointer(int64_t id);

  /// Any connected pad.
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);
  /// Sticks -1..1 (up and right positive), triggers 0..1, dead zones applied; the
  /// strongest deflection over every connected pad.
  static float GetPadAxis(PadAxis axis);
  static std::vector<int32_t> Pads();

  static bool focused();
  static const InputState& State();

  /// For scenario scripts and the autopilot: the event is applied in the next frame's input
  /// step. Dropped (with a warning) when no InputService runs.
  static void Inject(const InputEvent& event);
};

}  // namespace rc

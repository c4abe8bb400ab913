/*
 * Runs the input step of each frame and answers game code's input queries. BeginFrame prepares the
 * shared InputState, feeds it SDL events unless the service is headless, and then applies the
 * injected events. The static Input functions read that same state through the current service, or
 * an empty state when there is none. Quit, focus and window events also reach the owner through
 * optional callbacks.
 */
#include "platform/input/input_service.h"

#include <algorithm>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/input/sdl_input.h"

namespace rc {

InputService* InputService::current_ = nullptr;

InputService::InputService(bool headless) {
  // In a headless service sdl_ stays null, and BeginFrame then skips SDL polling.
  if (!headless) sdl_ = std::make_unique<SdlInput>();
  if (current_) spdlog::warn("A second input service starts; the first one is no longer read");
  current_ = this;
}

InputService::~InputService() {
  // An engine that outlives the service must not call it again.
  if (Engine* engine = Engine::Current()) engine->RemoveService(this);
  // A newer service may have taken over, and destroying the older one must not unhook it.
  // Destroying the newer one leaves no current service; the older is not restored.
  if (current_ == this) current_ = nullptr;
}

void InputService::BeginFrame() {
  // Must come first: presses and releases last one frame, so clearing them after the events were
  // applied would lose them. Injected events follow SDL's and so have the last word on the same
  // key.
  state_.BeginFrame();
  if (sdl_) PollSdl();
  injected_.ApplyTo(state_);
}

void InputService::PollSdl() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

void InputService::Dispatch(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    if (onQuit) {
      onQuit();
    } else {
      spdlog::info("Quit requested, but nothing handles it");
    }
    return;
  }
  // Focus is compared before and after Handle, so the callback runs only on a real change.
  // Injected focus events do not pass through here and change the state without calling it.
  const bool wasFocused = state_.Focused();
  const bool isInput = sdl_->Handle(event, state_);
  if (state_.Focused() != wasFocused && onFocusChanged) onFocusChanged(state_.Focused());
  // A window event is passed on even when Handle took it as input; other events are passed on only
  // when it did not.
  if ((!isInput || event.type == SDL_WINDOWEVENT) && onWindowEvent) onWindowEvent(event);
}

// --- the facade ---------------------------------------------------------------

namespace {

const InputState& Current() {
  // Static because it is returned by reference; it lets queries run before a service starts or
  // after it ends.
  static const InputState empty;
  const InputService* service = InputService::Current();
  return service ? service->State() : empty;
}

}  // namespace

bool Input::GetKey(Key key) {
  return Current().KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
  return Current().KeyPressed(key);
}
bool Input::GetKeyUp(Key key) {
  return Current().KeyReleased(key);
}

bool Input::GetMouseButton(MouseButton button) {
  return Current().MouseHeld(button);
}
bool Input::GetMouseButtonDown(MouseButton button) {
  return Current().MousePressed(button);
}
bool Input::GetMouseButtonUp(MouseButton button) {
  return Current().MouseReleased(button);
}
glm::vec2 Input::mousePosition() {
  return Current().MousePosition();
}
glm::vec2 Input::mouseScrollDelta() {
  return Current().WheelThisFrame();
}

const std::vector<Pointer>& Input::Pointers() {
  return Current().Pointers();
}
const Pointer* Input::FindPointer(int64_t id) {
  return Current().FindPointer(id);
}

bool Input::GetPadButton(PadButton button) {
  return Current().AnyPadHeld(button);
}
bool Input::GetPadButtonDown(PadButton button) {
  return Current().AnyPadPressed(button);
}

bool Input::GetPadButtonUp(PadButton button) {
  // True as soon as one listed pad reports the release, even if another pad still holds the
  // button.
  const InputState& state = Current();
  const std::vector<int32_t> pads = state.Pads();
  return std::any_of(pads.begin(), pads.end(),
                     [&](int32_t pad) { return state.PadReleased(pad, button); });
}

float Input::GetPadAxis(PadAxis axis) {
  return Current().AnyPadAxis(axis);
}
std::vector<int32_t> Input::Pads() {
  return Current().Pads();
}

bool Input::focused() {
  return Current().Focused();
}
const InputState& Input::State() {
  return Current();
}

void Input::Inject(const InputEvent& event) {
  InputService* service = InputService::Current();
  // Queries can fall back to an empty state, but an event has nowhere to go without a service.
  if (!service) {
    spdlog::warn("An injected input event is dropped: no input service is running");
    return;
  }
  service->Inject(event);
}

}  // namespace rc

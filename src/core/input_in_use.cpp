#include "core/input_in_use.h"

#include <cmath>

#include "platform/input/input_service.h"
#include "platform/time/clock.h"

namespace roadcrew {

namespace {

// A stick or trigger counts as used well past its dead zone, so a pad resting on the desk
// with a worn stick does not take the hints from the keyboard.
constexpr float kAxisUsed = 0.5f;

bool KeyboardOrMouseUsed(const rc::InputState& state) {
  for (int code = 1; code < rc::kKeyCount; ++code) {
    if (state.KeyHeld(static_cast<rc::Key>(code))) return true;
  }
  for (int b = 1; b < rc::kMouseButtonCount; ++b) {
    if (state.MouseHeld(static_cast<rc::MouseButton>(b))) return true;
  }
  return false;
}

bool PadUsed(const rc::InputState& state) {
  for (int b = 0; b < rc::kPadButtonCount; ++b) {
    if (state.AnyPadHeld(static_cast<rc::PadButton>(b))) return true;
  }
  for (int a = 0; a < rc::kPadAxisCount; ++a) {
    if (std::abs(state.AnyPadAxis(static_cast<rc::PadAxis>(a))) > kAxisUsed) return true;
  }
  return false;
}

}  // namespace

bool InputInUse::Pad() {
  const int64_t frame = rc::Time::frameCount();
  if (frame == readAt_) return pad_;
  readAt_ = frame;
  const rc::InputState& state = rc::Input::State();
  if (KeyboardOrMouseUsed(state)) {
    pad_ = false;
  } else if (PadUsed(state)) {
    pad_ = true;
  }
  return pad_;
}

}  // namespace roadcrew

#pragma once

#include <vector>

#include "platform/input/input_state.h"

namespace rc {

// Input from inside the program: scenario scripts and the autopilot push events here, and
// the frame applies them in its input step right after the device events, through the same
// InputState::Apply, so an injected key press is indistinguishable from a real one. This is
// the whole input backend of a headless run.
class InjectedInput {
 public:
  void Push(const InputEvent& event) { pending_.push_back(event); }
  // Applies every pushed event in order and forgets them.
  void ApplyTo(InputState& state);
  size_t Pending() const { return pending_.size(); }

 private:
  std::vector<InputEvent> pending_;
};

}  // namespace rc

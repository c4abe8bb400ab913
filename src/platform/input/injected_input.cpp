#include "platform/input/injected_input.h"

#include <utility>

namespace rc {

void InjectedInput::ApplyTo(InputState& state) {
  // Swapped out first: an event pushed while these are applied waits for the next frame.
  std::vector<InputEvent> events;
  events.swap(pending_);
  for (const InputEvent& e : events) state.Apply(e);
}

}  // namespace rc

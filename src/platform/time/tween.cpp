/*
 * Drives a blend from elapsed time held in the coroutine itself.
 */
#include "platform/time/tween.h"

#include "platform/time/clock.h"

namespace rc {

Sequence Tween(float seconds, std::function<void(float)> apply, TweenPace pace) {
  // With zero or negative `seconds`, `apply` never runs, so nothing divides by zero.
  for (float t = 0.0f; t < seconds; t += Time::deltaTime()) {
    apply(t / seconds);
    if (pace == TweenPace::EndOfFrame) {
      co_await EndOfFrame();
    } else {
      co_await NextFrame();
    }
  }
}

}  // namespace rc

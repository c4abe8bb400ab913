#pragma once
// Tween: a sequence that plays a blend over a number of scaled seconds, calling
// `apply(f)` once a frame with f = elapsed / seconds (from 0, always below 1) and
// waiting between calls for the next frame, or for the end of the frame. The
// last call falls short of 1: the caller sets the end pose if it wants it exact.
//
//   const std::function<void(float)> swing = [&](float f) { arm.SetLocalPosition(Lerp(a, b, f)); };
//   co_await Tween(kSwing, swing);
//   arm.SetLocalPosition(b);
//
// Name the function before the co_await (see WaitUntil on g++ 12 and lambda temporaries).

#include <functional>

#include "platform/time/sequence.h"

namespace rc {

enum class TweenPace { NextFrame, EndOfFrame };

Sequence Tween(float seconds, std::function<void(float)> apply,
               TweenPace pace = TweenPace::NextFrame);

}  // namespace rc

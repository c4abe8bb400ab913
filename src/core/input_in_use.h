#pragma once
// InputInUse: whether the player plays with a gamepad or with the keyboard and mouse, by the
// last of them held — a pad button or a stick or trigger pushed well over, against a key or a
// mouse button — so the on-screen buttons can name the controls at hand.

#include <cstdint>

namespace roadcrew {

class InputInUse {
 public:
  /// True when the pad was used last; read from the input state once a frame.
  static bool Pad();

 private:
  static inline bool pad_ = false;
  static inline int64_t readAt_ = -1;
};

}  // namespace roadcrew

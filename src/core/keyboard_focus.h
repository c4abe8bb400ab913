#pragma once
// KeyboardFocus: a page that reads the keyboard and the pad for itself (the controls page,
// waiting for a new key) takes the focus while it is open, and the panels' own Esc, Enter
// and back handling leaves those keys to it — also in the frame the page closes, so one
// press of Esc closes the page without going back a panel as well.

#include <cstdint>

#include "platform/time/clock.h"

namespace roadcrew {

class KeyboardFocus {
 public:
  static void Take() { ++holders_; }
  static void Give() {
    if (holders_ > 0) --holders_;
    givenAt_ = rc::Time::frameCount();
  }
  static bool Taken() { return holders_ > 0 || givenAt_ == rc::Time::frameCount(); }

 private:
  static inline int holders_ = 0;
  static inline int64_t givenAt_ = -1;
};

}  // namespace roadcrew

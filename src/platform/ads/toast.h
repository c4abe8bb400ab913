#pragma once
// Toast: a short message shown to the player over everything for a few
// seconds of real time, as a phone's system toast is, then gone. One at a
// time: a new one replaces the one on screen. The ad overlay draws it; the
// text is logged too, so headless runs record it.

#include <optional>
#include <string>

namespace rc {

struct ToastMessage {
  std::string text;
  double shownAt = 0.0;  // unscaled seconds of the engine's clock
  double seconds = 0.0;  // how long it stays
};

class Toast {
 public:
  /// Seconds a short toast stays on screen.
  static constexpr double kShortSeconds = 2.0;

  static void Show(std::string text, double seconds = kShortSeconds);
  /// The toast on screen now, if any.
  static std::optional<ToastMessage> Visible();
  /// The last toast shown, even if gone (tests and reports).
  static const std::optional<ToastMessage>& Last();
  static void Clear();
};

}  // namespace rc

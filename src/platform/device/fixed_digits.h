// Internal to platform/device: reading the fixed-width numbers of date-time texts written by
// the program itself ("2026-12-23T18:02:22", "12/23/2026 18:02:22").
#pragma once

#include <cstddef>
#include <string_view>

namespace rc::device_detail {

// Reads exactly `count` ASCII digits at `text[at]`, moving `at` past them. Nothing else
// (signs, spaces, other scripts' digits) is accepted.
inline bool ReadDigits(std::string_view text, std::size_t& at, int count, int& value) {
  if (text.size() < at + static_cast<std::size_t>(count)) return false;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  at += static_cast<std::size_t>(count);
  value = result;
  return true;
}

inline bool ReadChar(std::string_view text, std::size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

}  // namespace rc::device_detail

// Internal to platform/device: number texts built from a culture's symbols, for the formats
// ICU has no direct equivalent of (zero-padded decimals, the general format of a float).
#pragma once

#include <cstdint>
#include <string>

namespace rc::device_detail {

struct NumberSymbols {
  std::string decimal_separator = ".";
  std::string minus_sign = "-";
  std::string plus_sign = "+";
  std::string infinity = "Infinity";
  std::string nan = "NaN";
};

// At least `digits` ASCII digits (clamped to 1..32), zero-padded, after the minus sign.
std::string MinimumDigits(int64_t value, int digits, const NumberSymbols& symbols);
// Seven significant digits, fixed-point for decimal exponents -4 to 6, else scientific.
std::string GeneralFloat(float value, const NumberSymbols& symbols);
// Thousands grouped with ',': the invariant culture's grouped integer.
std::string GroupedInvariant(int64_t value);

}  // namespace rc::device_detail

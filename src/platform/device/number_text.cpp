/*
 * Turns integers and floats into text, with signs and separators taken from NumberSymbols where a
 * function accepts one. A float is rounded to seven significant digits, split into sign, digits
 * and decimal exponent, and then laid out in fixed-point or scientific form depending on that
 * exponent. The integer functions work straight from fmt output. No state is kept between calls.
 */
#include "platform/device/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace rc::device_detail {
namespace {

constexpr int kGeneralPrecision = 7;

// A nonzero finite value as its significant digits (no trailing zeros) and the decimal
// exponent of the first one: 123456.7 is "1234567" and 5.
struct Significand {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Significand RoundedToPrecision(float value) {
  // "d.dddddde+XX", rounded from the exact binary value.
  char buffer[32];
  // In scientific form the precision counts the digits after the point, so 6 gives seven in all.
  // The longest text a float can give, such as "-1.234567e-38", has 13 characters, so the buffer
  // cannot run out.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                     std::chars_format::scientific, kGeneralPrecision - 1);
  std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  Significand result;
  result.negative = text.front() == '-';
  if (result.negative) text.remove_prefix(1);
  const std::size_t e = text.find('e');
  // Index 1 holds the point, which is skipped: "1.234567e+05" gives "1" and "234567".
  result.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  std::string_view exponent = text.substr(e + 1);
  // std::from_chars accepts a minus sign but stops at a plus, which would leave the exponent at 0.
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

std::string FixedPoint(std::string digits, int exponent, const NumberSymbols& symbols) {
  if (exponent < 0) {
    // The "0" before the separator stands for one place already: digits "12" with exponent -3 need
    // two more zeros, giving 0.0012.
    const std::size_t zeros = static_cast<std::size_t>(-exponent - 1);
    return "0" + symbols.decimal_separator + std::string(zeros, '0') + digits;
  }
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  // Digits that end before the units place are padded: "12" with exponent 3 has four whole places
  // and becomes "1200", with no separator.
  if (digits.size() <= whole) return digits.append(whole - digits.size(), '0');
  return digits.substr(0, whole) + symbols.decimal_separator + digits.substr(whole);
}

std::string Scientific(const std::string& digits, int exponent, const NumberSymbols& symbols) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += symbols.decimal_separator + digits.substr(1);
  const std::string& sign = exponent < 0 ? symbols.minus_sign : symbols.plus_sign;
  return text + "E" + sign + fmt::format("{:02}", std::abs(exponent));
}

}  // namespace

std::string MinimumDigits(int64_t value, int digits, const NumberSymbols& symbols) {
  digits = std::clamp(digits, 1, 32);
  // The magnitude as unsigned, so the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The width covers the magnitude alone, so -5 with three digits gives "-005".
  const std::string text = fmt::format("{:0{}}", magnitude, digits);
  return value < 0 ? symbols.minus_sign + text : text;
}

std::string GeneralFloat(float value, const NumberSymbols& symbols) {
  if (std::isnan(value)) return symbols.nan;
  if (std::isinf(value))
    return value < 0 ? symbols.minus_sign + symbols.infinity : symbols.infinity;
  if (value == 0.0f) return "0";  // negative zero too
  const Significand rounded = RoundedToPrecision(value);
  // The exponent is tested after rounding. 12345678 has exponent 7 and becomes "1.234568E+07".
  const bool fixed = rounded.exponent > -5 && rounded.exponent < kGeneralPrecision;
  const std::string text = fixed ? FixedPoint(rounded.digits, rounded.exponent, symbols)
                                 : Scientific(rounded.digits, rounded.exponent, symbols);
  return rounded.negative ? symbols.minus_sign + text : text;
}

std::string GroupedInvariant(int64_t value) {
  const std::string digits = fmt::format("{}", value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  // The sign is left out of the count; otherwise -123456 would come out as "-,123,456".
  const std::size_t count = digits.size() - sign;
  for (std::size_t i = 0; i < count; ++i) {
    // A comma goes in where a multiple of three digits remains: 1234567 gets one at i = 1 and i =
    // 4.
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += digits[sign + i];
  }
  return out;
}

}  // namespace rc::device_detail

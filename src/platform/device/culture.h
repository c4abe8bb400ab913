// The culture: how dates and numbers are written for the player's locale.
//
// The locale comes from the environment the way the C library picks it (LC_ALL, then
// LC_TIME for dates or LC_NUMERIC for numbers, then LANG). The machines may have no locales
// installed beyond C, so the formats come from ICU's own data. When no variable is set, the
// value is "C"/"POSIX", or ICU does not know the culture, the invariant culture is used:
// "MM/dd/yyyy HH:mm:ss" dates, "1,234,567" numbers, "." decimals.
//
// Culture::Current() is the process's culture, chosen on first use and logged once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/clock.h"

namespace rc {

// The locale variables the culture comes from; an empty value counts as unset.
struct LocaleEnvironment {
  std::string lc_all;
  std::string lc_time;
  std::string lc_numeric;
  std::string lang;

  static LocaleEnvironment FromProcess();
};

enum class LocaleCategory { kTime, kNumeric };

// The variable that decides `category` and its value; both empty when none is set.
struct LocaleChoice {
  std::string variable;  // "LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG" or ""
  std::string value;     // such as "de_DE.UTF-8"
};
LocaleChoice ChooseLocale(const LocaleEnvironment& environment, LocaleCategory category);

// The culture a locale value names, as a BCP 47 tag: "de_DE.UTF-8" and "de-DE" give "de-DE",
// "sr_RS@latin" gives "sr-Latn-RS". Empty for an empty value, "C", "POSIX" (and their
// ".codeset" forms), a malformed value, or a culture ICU has no data for.
std::string CultureNameForLocale(std::string_view value);

inline constexpr std::string_view kInvariantCultureName = "invariant";
// Longer texts are never date-times; ParseDateTime() refuses them unread. Bytes of UTF-8.
inline constexpr std::size_t kMaxDateTimeTextLength = 128;

class Culture {
 public:
  // Both categories from one culture name or locale value (see CultureNameForLocale());
  // anything that names no known culture gives the invariant culture.
  explicit Culture(std::string_view name = {});
  Culture(std::string_view date_culture, std::string_view number_culture);
  ~Culture();
  Culture(Culture&&) noexcept;
  Culture& operator=(Culture&&) noexcept;

  // The culture the environment chooses, with one log line saying which and why.
  static Culture FromEnvironment(const LocaleEnvironment& environment);
  // The culture for the whole process; nullptr goes back to the one chosen from this
  // process's environment. The bound culture must outlive its binding.
  static void Bind(const Culture* culture);
  static const Culture& Current();

  // "de-DE", or kInvariantCultureName.
  const std::string& date_name() const;
  const std::string& number_name() const;

  // The general date-time form: the short date with a four-digit year, a space, and the
  // time of day to the second ("12/23/2026 6:02:22 PM", "23.12.2026 18:02:22"). The
  // milliseconds are not written.
  std::string FormatDateTime(LocalDateTime time) const;
  // Reads a text in this culture's general form (as FormatDateTime writes it, with any
  // kind of space and either letter case), else in the invariant form, else in the ISO
  // form of FormatIso(). A text that is none of these exactly, such as one written under
  // another culture with a different order of fields, gives empty: it is never guessed.
  std::optional<LocalDateTime> ParseDateTime(std::string_view text) const;

  // Grouped in thousands with the culture's separators, no decimals: "1,234,567",
  // "1.234.567", "-1 234 567" (the spaces as ICU has them, often U+202F).
  std::string FormatNumberN0(int64_t value) const;
  // At least `digits` digits, zero-padded, with the culture's minus sign: D2 of 5 is "05",
  // of -5 "-05", of 123 "123". `digits` is clamped to 1..32.
  std::string FormatDecimal(int64_t value, int digits) const;
  std::string FormatD2(int64_t value) const { return FormatDecimal(value, 2); }
  // "first:second", each as FormatD2 writes it: a countdown's "14:59".
  std::string FormatD2Pair(int64_t first, int64_t second) const;
  // The general format of a single-precision number: rounded to 7 significant digits,
  // trailing zeros dropped; fixed-point when the decimal exponent is -4 to 6, otherwise
  // scientific with a sign and at least two exponent digits ("1E+07", "1E-05", "1.5E-06").
  // Negative zero is written as "0"; NaN and infinities with the culture's symbols.
  std::string FormatGeneral(float value) const;

 private:
  struct DateForm;
  struct NumberForm;
  std::unique_ptr<DateForm> dates_;
  std::unique_ptr<NumberForm> numbers_;
};

}  // namespace rc

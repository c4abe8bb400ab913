#include "platform/device/culture.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "platform/device/fixed_digits.h"

namespace rc {
namespace {

// ICU counts milliseconds from 1970-01-01; LocalDateTime from 0001-01-01.
const int64_t kUnixEpochSinceMin = LocalDateTime::FromParts(1970, 1, 1)->MillisecondsSinceMin();

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The culture's own data with Latin digits and the Gregorian calendar: the texts stay
// readable by the invariant parser's digits and the years stay those of LocalDateTime.
icu::Locale IcuLocale(const std::string& culture_name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(culture_name, status);
  locale.setKeywordValue("calendar", "gregorian", status);
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

std::string PatternOf(const icu::DateFormat* format) {
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
  if (simple == nullptr) return "";
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return ToUtf8(pattern);
}

// Every year field of a date pattern becomes "yyyy": a two-digit year ("yy") loses the
// century, and a plain "y" writes year 50 as "50", which ICU reads back as 1950 or 2050.
std::string WithFourDigitYear(const std::string& pattern) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != 'y') {
      out += c;
      ++i;
      continue;
    }
    while (i < pattern.size() && pattern[i] == 'y') ++i;
    out += "yyyy";
  }
  return out;
}

// The text with every run of white space (any kind: U+0020, U+00A0, U+202F...) as one
// space, none at the ends, and letters case-folded: two writings of one date-time that a
// reader cannot tell apart compare equal.
icu::UnicodeString Normalized(const icu::UnicodeString& text) {
  icu::UnicodeString out;
  bool space_pending = false;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      space_pending = !out.isEmpty();
      continue;
    }
    if (space_pending) out.append(static_cast<UChar>(' '));
    space_pending = false;
    out.append(c);
  }
  return out.foldCase();
}

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string_view TrimmedAscii(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string FormatInvariantDateTime(LocalDateTime time) {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", time.month(), time.day(), time.year(),
                     time.hour(), time.minute(), time.second());
}

// "MM/dd/yyyy HH:mm:ss" exactly.
std::optional<LocalDateTime> ParseInvariantDateTime(std::string_view text) {
  using device_detail::ReadChar;
  using device_detail::ReadDigits;
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const bool read =
      ReadDigits(text, at, 2, month) && ReadChar(text, at, '/') && ReadDigits(text, at, 2, day) &&
      ReadChar(text, at, '/') && ReadDigits(text, at, 4, year) && ReadChar(text, at, ' ') &&
      ReadDigits(text, at, 2, hour) && ReadChar(text, at, ':') && ReadDigits(text, at, 2, minute) &&
      ReadChar(text, at, ':') && ReadDigits(text, at, 2, second) && at == text.size();
  if (!read) return std::nullopt;
  return LocalDateTime::FromParts(year, month, day, hour, minute, second);
}

// Groups of three with ',' (the invariant culture's N0).
std::string GroupedInvariant(int64_t value) {
  const std::string digits = fmt::format("{}", value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  const std::size_t count = digits.size() - sign;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += digits[sign + i];
  }
  return out;
}

std::string SymbolOf(const icu::DecimalFormatSymbols& symbols,
                     icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
  return ToUtf8(symbols.getConstSymbol(which));
}

// Shown once in the log line of the culture choice; environment values are outside input.
std::string Printable(std::string_view value) {
  std::string out;
  for (char c : value.substr(0, 64)) out += c >= 0x20 && c < 0x7f ? c : '?';
  return out;
}

std::string DescribeChoice(const LocaleChoice& choice, const std::string& culture) {
  if (choice.variable.empty()) return fmt::format("{} (no locale variable set)", culture);
  const std::string setting = fmt::format("{}={}", choice.variable, Printable(choice.value));
  if (culture != kInvariantCultureName) return fmt::format("{} ({})", culture, setting);
  const std::string base = choice.value.substr(0, choice.value.find('.'));
  if (base == "C" || base == "POSIX") return fmt::format("{} ({})", culture, setting);
  return fmt::format("{} ({} is not a culture ICU knows)", culture, setting);
}

std::string CultureOrInvariant(std::string_view name) {
  std::string culture = CultureNameForLocale(name);
  return culture.empty() ? std::string(kInvariantCultureName) : culture;
}

}  // namespace

struct Culture::DateForm {
  std::string name;
  std::unique_ptr<icu::SimpleDateFormat> format;  // null: the invariant form
  std::mutex mutex;  // ICU date formats must not be used by two threads at once

  explicit DateForm(std::string culture) : name(std::move(culture)) {
    if (name == kInvariantCultureName) return;
    format = CreateGeneralFormat(IcuLocale(name));
    if (format) return;
    spdlog::warn("culture: ICU has no date-time formats for {}; using the invariant form", name);
    name = kInvariantCultureName;
  }

  static std::unique_ptr<icu::SimpleDateFormat> CreateGeneralFormat(const icu::Locale& locale) {
    const std::unique_ptr<icu::DateFormat> date(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    const std::unique_ptr<icu::DateFormat> time(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    const std::string date_pattern = PatternOf(date.get());
    const std::string time_pattern = PatternOf(time.get());
    if (date_pattern.empty() || time_pattern.empty()) return nullptr;
    const std::string pattern = WithFourDigitYear(date_pattern) + " " + time_pattern;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                          locale, status);
    if (U_FAILURE(status)) return nullptr;
    // The readings are wall-clock readings without a zone: formatting them as UTC keeps
    // every reading, including those a daylight-saving change skips.
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    auto* calendar =
        dynamic_cast<icu::GregorianCalendar*>(const_cast<icu::Calendar*>(format->getCalendar()));
    if (calendar == nullptr) return nullptr;
    // Gregorian rules back to year 1, as LocalDateTime counts (ICU switches to the Julian
    // calendar before October 1582 unless told otherwise).
    const double year_one = -static_cast<double>(kUnixEpochSinceMin);
    calendar->setGregorianChange(year_one - 400.0 * TimeSpan::kMillisecondsPerDay, status);
    if (U_FAILURE(status)) return nullptr;
    return format;
  }

  std::string Format(LocalDateTime time) {
    if (!format) return FormatInvariantDateTime(time);
    const int64_t since_epoch =
        time.TruncatedToSecond().MillisecondsSinceMin() - kUnixEpochSinceMin;
    icu::UnicodeString text;
    const std::lock_guard lock(mutex);
    format->format(static_cast<UDate>(since_epoch), text);
    return ToUtf8(text);
  }

  // ICU reads leniently (other spaces, letter case, and also rolled-over fields and
  // trailing text); the reading counts only when writing it again gives back the text.
  std::optional<LocalDateTime> Parse(std::string_view text) {
    if (!format) return ParseInvariantDateTime(text);
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    icu::UnicodeString rewritten;
    UDate parsed = 0;
    {
      const std::lock_guard lock(mutex);
      parsed = format->parse(input, position);
      if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
      format->format(parsed, rewritten);
    }
    if (Normalized(rewritten) != Normalized(input)) return std::nullopt;
    const double since_min = parsed + static_cast<double>(kUnixEpochSinceMin);
    if (!(since_min >= 0.0 && since_min <= 1e15)) return std::nullopt;
    return LocalDateTime::FromMillisecondsSinceMin(static_cast<int64_t>(since_min));
  }
};

struct Culture::NumberForm {
  std::string name;
  std::optional<icu::number::LocalizedNumberFormatter> grouped;  // empty: invariant
  std::string decimal_separator = ".";
  std::string minus_sign = "-";
  std::string plus_sign = "+";
  std::string infinity = "Infinity";
  std::string nan = "NaN";

  explicit NumberForm(std::string culture) : name(std::move(culture)) {
    if (name == kInvariantCultureName) return;
    const icu::Locale locale = IcuLocale(name);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
      spdlog::warn("culture: ICU has no number formats for {}; using the invariant form", name);
      name = kInvariantCultureName;
      return;
    }
    grouped = icu::number::NumberFormatter::withLocale(locale)
                  .precision(icu::number::Precision::integer())
                  .grouping(UNUM_GROUPING_AUTO);
    decimal_separator = SymbolOf(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    minus_sign = SymbolOf(symbols, icu::DecimalFormatSymbols::kMinusSignSymbol);
    plus_sign = SymbolOf(symbols, icu::DecimalFormatSymbols::kPlusSignSymbol);
    infinity = SymbolOf(symbols, icu::DecimalFormatSymbols::kInfinitySymbol);
    nan = SymbolOf(symbols, icu::DecimalFormatSymbols::kNaNSymbol);
  }
};

Culture::Culture(std::string_view name) : Culture(name, name) {}

Culture::Culture(std::string_view date_culture, std::string_view number_culture)
    : dates_(std::make_unique<DateForm>(CultureOrInvariant(date_culture))),
      numbers_(std::make_unique<NumberForm>(CultureOrInvariant(number_culture))) {}

Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

Culture Culture::FromEnvironment(const LocaleEnvironment& environment) {
  const LocaleChoice time = ChooseLocale(environment, LocaleCategory::kTime);
  const LocaleChoice numeric = ChooseLocale(environment, LocaleCategory::kNumeric);
  Culture culture(time.value, numeric.value);
  spdlog::info("culture: dates {}, numbers {}", DescribeChoice(time, culture.date_name()),
               DescribeChoice(numeric, culture.number_name()));
  return culture;
}

namespace {
std::atomic<const Culture*> boundCulture{nullptr};
}

void Culture::Bind(const Culture* culture) {
  boundCulture.store(culture);
}

const Culture& Culture::Current() {
  if (const Culture* culture = boundCulture.load()) return *culture;
  static const Culture process = FromEnvironment(LocaleEnvironment::FromProcess());
  return process;
}

const std::string& Culture::date_name() const {
  return dates_->name;
}
const std::string& Culture::number_name() const {
  return numbers_->name;
}

std::string Culture::FormatDateTime(LocalDateTime time) const {
  return dates_->Format(time);
}

std::optional<LocalDateTime> Culture::ParseDateTime(std::string_view text) const {
  if (text.size() > kMaxDateTimeTextLength || !IsValidUtf8(text)) return std::nullopt;
  text = TrimmedAscii(text);
  if (text.empty()) return std::nullopt;
  if (auto parsed = dates_->Parse(text)) return parsed;
  if (dates_->format) {
    if (auto parsed = ParseInvariantDateTime(text)) return parsed;
  }
  return ParseIso(text);
}

std::string Culture::FormatNumberN0(int64_t value) const {
  if (!numbers_->grouped) return GroupedInvariant(value);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = numbers_->grouped->formatInt(value, status).toString(status);
  return U_SUCCESS(status) ? ToUtf8(text) : GroupedInvariant(value);
}

std::string Culture::FormatDecimal(int64_t value, int digits) const {
  digits = std::clamp(digits, 1, 32);
  // The magnitude as unsigned, so the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text = fmt::format("{:0{}}", magnitude, digits);
  return value < 0 ? numbers_->minus_sign + text : text;
}

std::string Culture::FormatD2Pair(int64_t first, int64_t second) const {
  return FormatD2(first) + ":" + FormatD2(second);
}

std::string Culture::FormatGeneral(float value) const {
  const NumberForm& form = *numbers_;
  if (std::isnan(value)) return form.nan;
  if (std::isinf(value)) return value < 0 ? form.minus_sign + form.infinity : form.infinity;
  if (value == 0.0f) return "0";
  // Seven significant digits, rounded from the exact value: "d.dddddde+XX".
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                     std::chars_format::scientific, 6);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const bool negative = scientific.front() == '-';
  const std::string_view unsigned_text = scientific.substr(negative ? 1 : 0);
  std::string digits =
      std::string(unsigned_text.substr(0, 1)) + std::string(unsigned_text.substr(2, 6));
  int exponent = 0;
  const std::string_view exponent_text = unsigned_text.substr(unsigned_text.find('e') + 1);
  std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  if (exponent > -5 && exponent < 7) {
    if (exponent < 0) {
      text = "0" + form.decimal_separator +
             std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() < whole) digits.append(whole - digits.size(), '0');
      text = digits.substr(0, whole);
      if (digits.size() > whole) text += form.decimal_separator + digits.substr(whole);
    }
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += form.decimal_separator + digits.substr(1);
    text += "E" + (exponent < 0 ? form.minus_sign : form.plus_sign) +
            fmt::format("{:02}", std::abs(exponent));
  }
  return negative ? form.minus_sign + text : text;
}

}  // namespace rc

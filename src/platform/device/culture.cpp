/*
 * Writes and reads date-times and numbers in the manner of a culture, with ICU supplying the
 * patterns and symbols. A Culture holds two independent halves, DateForm and NumberForm, each
 * built from a resolved culture name and each falling back to a fixed invariant form when ICU
 * cannot serve it. Dates pass through ICU as UTC instants, so that wall-clock readings survive
 * unchanged, and parsing accepts a text only if formatting the result reproduces it. The process
 * culture is read from the environment on first use unless another one is bound.
 */
#include "platform/device/culture.h"

#include <atomic>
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
#include "platform/device/number_text.h"

namespace rc {
namespace {

// ICU counts milliseconds from 1970-01-01, LocalDateTime from 0001-01-01: 719,162 days
// earlier.
constexpr int64_t kUnixEpochSinceMin = 719'162 * TimeSpan::kMillisecondsPerDay;

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The culture's own data, but with Latin digits and the Gregorian calendar whatever the
// culture's default: the day, month and year in a text are those of the LocalDateTime.
icu::Locale IcuLocale(const std::string& culture_name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(culture_name, status);
  locale.setKeywordValue("calendar", "gregorian", status);
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

// A failed cast and a null format both give an empty pattern, which CreateGeneralFormat() takes as
// a sign to use the invariant form.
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
    // Letters between apostrophes are literal text, so a quoted y is kept. A doubled apostrophe
    // flips the flag twice and leaves it as it was. Outside quotes, "dd.MM.yy" becomes
    // "dd.MM.yyyy".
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
  // Steps by code point: a character outside the basic plane takes two UTF-16 units and must not
  // be split.
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      // A space is only remembered here and is written when a further character follows. That
      // drops white space at the end, and the emptiness test drops it at the start.
      space_pending = !out.isEmpty();
      continue;
    }
    if (space_pending) out.append(static_cast<UChar>(' '));
    space_pending = false;
    out.append(c);
  }
  return out.foldCase();
}

// U8_NEXT moves the index forward and yields a negative value for an ill-formed sequence. The
// length is narrowed to 32 bits, which is why ParseDateTime() limits the size before calling this.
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

// Returns a view into the caller's text, not a copy. The invariant and ISO readers need this step
// because they accept no blanks around the text.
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
  // The chain stops at the first part that does not match, and the final comparison refuses
  // trailing text. Ranges are left to FromParts(), so 02/30/2026 matches the shape but gives an
  // empty result.
  const bool read =
      ReadDigits(text, at, 2, month) && ReadChar(text, at, '/') && ReadDigits(text, at, 2, day) &&
      ReadChar(text, at, '/') && ReadDigits(text, at, 4, year) && ReadChar(text, at, ' ') &&
      ReadDigits(text, at, 2, hour) && ReadChar(text, at, ':') && ReadDigits(text, at, 2, minute) &&
      ReadChar(text, at, ':') && ReadDigits(text, at, 2, second) && at == text.size();
  if (!read) return std::nullopt;
  return LocalDateTime::FromParts(year, month, day, hour, minute, second);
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

// The log line separates an invariant form that was asked for from one used for lack of a known
// culture.
std::string DescribeChoice(const LocaleChoice& choice, const std::string& culture) {
  if (choice.variable.empty()) return fmt::format("{} (no locale variable set)", culture);
  const std::string setting = fmt::format("{}={}", choice.variable, Printable(choice.value));
  if (culture != kInvariantCultureName) return fmt::format("{} ({})", culture, setting);
  // Drops the codeset, so "C.UTF-8" is recognized as "C". Without a dot, find() returns npos and
  // the whole value is kept.
  const std::string base = choice.value.substr(0, choice.value.find('.'));
  if (base == "C" || base == "POSIX") return fmt::format("{} ({})", culture, setting);
  return fmt::format("{} ({} is not a culture ICU knows)", culture, setting);
}

// Replaces an unresolved name by the invariant one, so DateForm and NumberForm have a single name
// to test for.
std::string CultureOrInvariant(std::string_view name) {
  std::string culture = CultureNameForLocale(name);
  return culture.empty() ? std::string(kInvariantCultureName) : culture;
}

}  // namespace

// The date half of a Culture. A null format stands for the invariant form, and name is reset with
// it, so date_name() reports the form in use and not the one requested. The format is set in the
// constructor and not replaced afterwards, so testing it for null needs no lock; using it does.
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

  // Takes the culture's short date and medium time patterns separately and joins them with one
  // space, so "dd.MM.yy" and "HH:mm:ss" give "dd.MM.yyyy HH:mm:ss". A null result at any step
  // makes the constructor choose the invariant form.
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
    // The format gives out its calendar as const and still owns it; the cast allows the changeover
    // date to be set in place.
    auto* calendar =
        dynamic_cast<icu::GregorianCalendar*>(const_cast<icu::Calendar*>(format->getCalendar()));
    if (calendar == nullptr) return nullptr;
    // Gregorian rules back to year 1, as LocalDateTime counts (ICU switches to the Julian
    // calendar before October 1582 unless told otherwise).
    const double year_one = -static_cast<double>(kUnixEpochSinceMin);
    // The changeover is put 400 days before year 1, so even the earliest reading falls under
    // Gregorian rules with room to spare.
    calendar->setGregorianChange(year_one - 400.0 * TimeSpan::kMillisecondsPerDay, status);
    if (U_FAILURE(status)) return nullptr;
    return format;
  }

  std::string Format(LocalDateTime time) {
    if (!format) return FormatInvariantDateTime(time);
    // Shifts the count to ICU's epoch: 1970-01-01 at midnight becomes 0 and earlier readings are
    // negative. Milliseconds are dropped because the pattern shows only seconds.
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
      // Parsing and rewriting share one lock because both work on the calendar inside the format.
      // The comparison below uses only local strings and runs after the lock is released.
      const std::lock_guard lock(mutex);
      parsed = format->parse(input, position);
      if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
      format->format(parsed, rewritten);
    }
    // Catches what ICU tolerates: with a day-first pattern, 32.01.2026 rolls over to 01.02.2026,
    // which differs from the input and is refused. A missing leading zero is refused too when the
    // pattern writes one.
    if (Normalized(rewritten) != Normalized(input)) return std::nullopt;
    const double since_min = parsed + static_cast<double>(kUnixEpochSinceMin);
    const double max = static_cast<double>(LocalDateTime::Max().MillisecondsSinceMin());
    // Written as a negated range so that NaN also fails. It must come before the cast, which is
    // undefined for a double outside the integer's range.
    if (!(since_min >= 0.0 && since_min <= max)) return std::nullopt;
    return LocalDateTime::FromMillisecondsSinceMin(static_cast<int64_t>(since_min));
  }
};

// The number half of a Culture. An empty grouped formatter means the invariant form, and symbols
// then keep their default values. FormatNumberN0() uses the formatter, while FormatDecimal() and
// FormatGeneral() use the symbols.
struct Culture::NumberForm {
  std::string name;
  std::optional<icu::number::LocalizedNumberFormatter> grouped;  // empty: invariant
  device_detail::NumberSymbols symbols;

  explicit NumberForm(std::string culture) : name(std::move(culture)) {
    if (name == kInvariantCultureName) return;
    const icu::Locale locale = IcuLocale(name);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols icu_symbols(locale, status);
    if (U_FAILURE(status)) {
      spdlog::warn("culture: ICU has no number formats for {}; using the invariant form", name);
      name = kInvariantCultureName;
      return;
    }
    // Integer precision leaves no fraction digits; the grouping is the locale's own.
    grouped = icu::number::NumberFormatter::withLocale(locale).precision(
        icu::number::Precision::integer());
    using Symbol = icu::DecimalFormatSymbols;
    symbols.decimal_separator = SymbolOf(icu_symbols, Symbol::kDecimalSeparatorSymbol);
    symbols.minus_sign = SymbolOf(icu_symbols, Symbol::kMinusSignSymbol);
    symbols.plus_sign = SymbolOf(icu_symbols, Symbol::kPlusSignSymbol);
    symbols.infinity = SymbolOf(icu_symbols, Symbol::kInfinitySymbol);
    symbols.nan = SymbolOf(icu_symbols, Symbol::kNaNSymbol);
  }
};

Culture::Culture(std::string_view name) : Culture(name, name) {}

// The two names are resolved separately, so dates may follow one culture and numbers another, and
// one half can fall back to the invariant form without the other.
Culture::Culture(std::string_view date_culture, std::string_view number_culture)
    : dates_(std::make_unique<DateForm>(CultureOrInvariant(date_culture))),
      numbers_(std::make_unique<NumberForm>(CultureOrInvariant(number_culture))) {}

// The destructor and the moves are defined here, where DateForm and NumberForm are complete types.
// A Culture that was moved from has no forms left and can only be assigned to or destroyed.
Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

Culture Culture::FromEnvironment(const LocaleEnvironment& environment) {
  const LocaleChoice time = ChooseLocale(environment, LocaleCategory::kTime);
  const LocaleChoice numeric = ChooseLocale(environment, LocaleCategory::kNumeric);
  // Built before the log line is written, so the names logged already include any fallback made by
  // the two forms.
  Culture culture(time.value, numeric.value);
  spdlog::info("culture: dates {}, numbers {}", DescribeChoice(time, culture.date_name()),
               DescribeChoice(numeric, culture.number_name()));
  return culture;
}

namespace {
std::atomic<const Culture*> boundCulture{nullptr};
}

// Only the pointer is kept, so the culture must live for as long as it is bound; nullptr goes back
// to the one from the environment.
void Culture::Bind(const Culture* culture) {
  boundCulture.store(culture);
}

const Culture& Culture::Current() {
  if (const Culture* culture = boundCulture.load()) return *culture;
  // Built once, on the first call that finds nothing bound; later changes to the environment
  // variables are not seen.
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
  // The length is tested first, which bounds the work below and keeps the 32-bit lengths in range;
  // invalid UTF-8 is refused before the text is converted for ICU.
  if (text.size() > kMaxDateTimeTextLength || !IsValidUtf8(text)) return std::nullopt;
  text = TrimmedAscii(text);
  if (text.empty()) return std::nullopt;
  // The culture's own form goes first because a text may fit two forms: 03/04/2026 is 3 April
  // where the day leads, but 4 March in the invariant form.
  if (auto parsed = dates_->Parse(text)) return parsed;
  // Without an ICU format, Parse() has already tried the invariant form, so a second attempt is
  // skipped.
  if (dates_->format) {
    if (auto parsed = ParseInvariantDateTime(text)) return parsed;
  }
  return ParseIso(text);
}

std::string Culture::FormatNumberN0(int64_t value) const {
  if (!numbers_->grouped) return device_detail::GroupedInvariant(value);
  UErrorCode status = U_ZERO_ERROR;
  // ICU calls do nothing once status holds a failure, so one test after the chain covers both, and
  // a failure still yields a number in the invariant grouping.
  const icu::UnicodeString text = numbers_->grouped->formatInt(value, status).toString(status);
  return U_SUCCESS(status) ? ToUtf8(text) : device_detail::GroupedInvariant(value);
}

std::string Culture::FormatDecimal(int64_t value, int digits) const {
  return device_detail::MinimumDigits(value, digits, numbers_->symbols);
}

// The colon is fixed and does not follow the culture's time pattern, which keeps count-downs in
// one shape.
std::string Culture::FormatD2Pair(int64_t first, int64_t second) const {
  return FormatD2(first) + ":" + FormatD2(second);
}

std::string Culture::FormatGeneral(float value) const {
  return device_detail::GeneralFloat(value, numbers_->symbols);
}

}  // namespace rc

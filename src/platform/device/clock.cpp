/*
 * Does date and time arithmetic on plain millisecond counts and reads the machine's clock. A
 * LocalDateTime is turned into milliseconds since year 1, moved or subtracted as an integer, and
 * turned back through the day-count helpers, so month lengths and leap years matter in those
 * helpers and in the range check of FromParts(). Spans saturate through two shared helpers. The
 * time zone enters only in FromUnixSeconds() and ToUnixSeconds(), and the process-wide clock is
 * one atomic pointer with a system clock behind it.
 */
#include "platform/device/clock.h"

#include <time.h>

#include <atomic>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/device/fixed_digits.h"

namespace rc {
namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
constexpr int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysFromMinToUnixEpoch = 719'162;

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// end was passed.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kInt64Max : kInt64Min;
}

// Zero cannot overflow, so on overflow equal signs mean a product too large and different signs
// one too small.
int64_t SaturatingMultiply(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? kInt64Max : kInt64Min;
}

// NaN has to be caught first: it fails both limit comparisons and would reach the integer cast,
// which is undefined for it. Halves round away from zero, so 2.5 ms becomes 3 and -2.5 ms becomes
// -3.
TimeSpan FromScaledDouble(double value, double milliseconds_per_unit) {
  if (std::isnan(value)) return TimeSpan();
  const double milliseconds = std::round(value * milliseconds_per_unit);
  // 2^63 is exactly representable; anything at or past it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (milliseconds >= kLimit) return TimeSpan::FromMilliseconds(kInt64Max);
  // Strictly less, because -2^63 itself fits in an int64_t while +2^63 does not.
  if (milliseconds < -kLimit) return TimeSpan::FromMilliseconds(kInt64Min);
  return TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to be 1-12, since it indexes the table unchecked; FromParts()
// tests it first for this reason.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls at its very end, where it shifts no other month.
  year -= month <= 2 ? 1 : 0;
  // Integer division truncates toward zero; subtracting 399 first makes it round down for negative
  // years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  // Months run from March = 0, and (153 * m + 2) / 5 gives the days before month m: 0 for March,
  // 31 for April, 61 for May. For 2000-03-01 the era is 5 and both the year of era and day of year
  // are 0, so the result is 5 * 146097 - 719468 = 11017.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

struct CivilDate {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil(): it splits the count into 400-year eras of 146097 days, then into
// a March-based year, month and day.
CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  // Takes the leap days out before dividing by 365. Day 1460 of an era is the 29 February closing
  // year 3: 1460 - 1 = 1459, and 1459 / 365 = 3, where a plain division would give 4.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Undoes the month formula: day of year 31 gives (155 + 2) / 153 = 1, which is April, and the
  // day is 31 - 31 + 1 = 1.
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  // January and February were counted with the previous March-based year, so the calendar year is
  // one higher.
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  return FromScaledDouble(seconds, static_cast<double>(kMillisecondsPerSecond));
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
  return FromScaledDouble(minutes, static_cast<double>(kMillisecondsPerMinute));
}

TimeSpan TimeSpan::FromHours(double hours) {
  return FromScaledDouble(hours, static_cast<double>(kMillisecondsPerHour));
}

// The parts are summed, not range-checked: 25 h and -90 s give 90,000,000 - 90,000 = 89,910,000
// ms. Products and sums saturate separately, so a huge part cannot wrap around.
TimeSpan TimeSpan::FromParts(int64_t hours, int64_t minutes, int64_t seconds) {
  int64_t total = SaturatingMultiply(hours, kMillisecondsPerHour);
  total = SaturatingAdd(total, SaturatingMultiply(minutes, kMillisecondsPerMinute));
  total = SaturatingAdd(total, SaturatingMultiply(seconds, kMillisecondsPerSecond));
  return TimeSpan(total);
}

// The remainder removes the larger unit before dividing: 49 h 30 min leaves 5,400,000 ms after
// whole days, so this gives 1. In C++ the remainder takes the sign of the span, and so do the
// components.
int TimeSpan::Hours() const {
  return static_cast<int>(milliseconds_ % kMillisecondsPerDay / kMillisecondsPerHour);
}

int TimeSpan::Minutes() const {
  return static_cast<int>(milliseconds_ % kMillisecondsPerHour / kMillisecondsPerMinute);
}

int TimeSpan::Seconds() const {
  return static_cast<int>(milliseconds_ % kMillisecondsPerMinute / kMillisecondsPerSecond);
}

int TimeSpan::Milliseconds() const {
  return static_cast<int>(milliseconds_ % kMillisecondsPerSecond);
}

// The most negative count has no positive counterpart, so it becomes the largest one instead of
// overflowing.
TimeSpan TimeSpan::operator-() const {
  return TimeSpan(milliseconds_ == kInt64Min ? kInt64Max : -milliseconds_);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
  return TimeSpan(SaturatingAdd(a.milliseconds_, b.milliseconds_));
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
  return a + -b;
}

// The gate for parts that come from outside, as the private constructor checks nothing. The order
// of tests matters: year and month come before DaysInMonth(). 2024-02-29 passes and 2023-02-29 is
// empty.
std::optional<LocalDateTime> LocalDateTime::FromParts(int year, int month, int day, int hour,
                                                      int minute, int second, int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  if (second < 0 || second > 59 || millisecond < 0 || millisecond > 999) return std::nullopt;
  return LocalDateTime(year, month, day, hour, minute, second, millisecond);
}

LocalDateTime LocalDateTime::TruncatedToSecond() const {
  LocalDateTime copy = *this;
  copy.millisecond_ = 0;
  return copy;
}

// The offset makes 0001-01-01 day 0. Even the last day of 9999 gives about 3.2e14 ms, far inside
// int64_t.
int64_t LocalDateTime::MillisecondsSinceMin() const {
  const int64_t days = DaysFromCivil(year_, month_, day_) + kDaysFromMinToUnixEpoch;
  return days * TimeSpan::kMillisecondsPerDay + hour_ * kMillisecondsPerHour +
         minute_ * kMillisecondsPerMinute + second_ * kMillisecondsPerSecond + millisecond_;
}

// Once the range is checked the count is not negative, so division and remainder split it cleanly
// into day and time of day, and the parts can go straight to the unchecked constructor.
std::optional<LocalDateTime> LocalDateTime::FromMillisecondsSinceMin(int64_t milliseconds) {
  if (milliseconds < 0 || milliseconds > Max().MillisecondsSinceMin()) return std::nullopt;
  const int64_t days = milliseconds / TimeSpan::kMillisecondsPerDay;
  const int64_t of_day = milliseconds % TimeSpan::kMillisecondsPerDay;
  const CivilDate date = CivilFromDays(days - kDaysFromMinToUnixEpoch);
  return LocalDateTime(date.year, date.month, date.day,
                       static_cast<int>(of_day / kMillisecondsPerHour),
                       static_cast<int>(of_day % kMillisecondsPerHour / kMillisecondsPerMinute),
                       static_cast<int>(of_day % kMillisecondsPerMinute / kMillisecondsPerSecond),
                       static_cast<int>(of_day % kMillisecondsPerSecond));
}

LocalDateTime operator+(LocalDateTime time, TimeSpan span) {
  const int64_t moved = SaturatingAdd(time.MillisecondsSinceMin(), span.TotalMilliseconds());
  // FromMillisecondsSinceMin() is empty beyond either end, so the low side must be told apart
  // here; what is still empty afterwards lies past Max().
  if (moved < 0) return LocalDateTime::Min();
  return LocalDateTime::FromMillisecondsSinceMin(moved).value_or(LocalDateTime::Max());
}

LocalDateTime operator-(LocalDateTime time, TimeSpan span) {
  return time + -span;
}

TimeSpan operator-(LocalDateTime later, LocalDateTime earlier) {
  return TimeSpan::FromMilliseconds(later.MillisecondsSinceMin() - earlier.MillisecondsSinceMin());
}

std::string FormatIso(LocalDateTime time) {
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.year(), time.month(),
                                 time.day(), time.hour(), time.minute(), time.second());
  if (time.millisecond() != 0) text += fmt::format(".{:03}", time.millisecond());
  return text;
}

// One position runs through the whole text. The fraction is optional, but a '.' must be followed
// by three digits, and text left over at the end is refused. Well-formed but impossible dates such
// as 2026-02-30 are turned down by FromParts().
std::optional<LocalDateTime> ParseIso(std::string_view text) {
  using device_detail::ReadChar;
  using device_detail::ReadDigits;
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  const bool date = ReadDigits(text, at, 4, year) && ReadChar(text, at, '-') &&
                    ReadDigits(text, at, 2, month) && ReadChar(text, at, '-') &&
                    ReadDigits(text, at, 2, day);
  if (!date || !(ReadChar(text, at, 'T') || ReadChar(text, at, ' '))) return std::nullopt;
  const bool time_of_day = ReadDigits(text, at, 2, hour) && ReadChar(text, at, ':') &&
                           ReadDigits(text, at, 2, minute) && ReadChar(text, at, ':') &&
                           ReadDigits(text, at, 2, second);
  if (!time_of_day) return std::nullopt;
  if (ReadChar(text, at, '.') && !ReadDigits(text, at, 3, millisecond)) return std::nullopt;
  if (at != text.size()) return std::nullopt;
  return LocalDateTime::FromParts(year, month, day, hour, minute, second, millisecond);
}

std::optional<LocalDateTime> FromUnixSeconds(int64_t seconds, int milliseconds) {
  if (milliseconds < 0 || milliseconds > 999) return std::nullopt;
  const time_t instant = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&instant, &local) == nullptr) return std::nullopt;
  // A zone with leap seconds ("right/...") can show second 60; the reading stays on 59.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  // Widened before adding 1900 because tm_year may be close to the int limit; the range test then
  // makes the cast back to int harmless.
  const int64_t year = static_cast<int64_t>(local.tm_year) + 1900;
  if (year < 1 || year > 9999) return std::nullopt;
  return LocalDateTime::FromParts(static_cast<int>(year), local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, second, milliseconds);
}

std::optional<int64_t> ToUnixSeconds(LocalDateTime time) {
  tm local{};
  // The C struct counts years from 1900 and months from 0.
  local.tm_year = time.year() - 1900;
  local.tm_mon = time.month() - 1;
  local.tm_mday = time.day();
  local.tm_hour = time.hour();
  local.tm_min = time.minute();
  local.tm_sec = time.second();
  local.tm_isdst = -1;  // let the zone's rules say whether summer time applies
  // mktime() returns -1 both on failure and for one valid instant; it only fills in the
  // weekday when it succeeds.
  local.tm_wday = -1;
  const time_t instant = mktime(&local);
  if (local.tm_wday < 0) return std::nullopt;
  return static_cast<int64_t>(instant);
}

namespace {
std::atomic<WallClock*> boundClock{nullptr};
}

// Stores the pointer without taking ownership.
void WallClock::Bind(WallClock* clock) {
  boundClock.store(clock);
}

WallClock& WallClock::Current() {
  // Loaded once into a local, so a Bind(nullptr) on another thread cannot slip in between the test
  // and the use.
  if (WallClock* clock = boundClock.load()) return *clock;
  static SystemClock system;
  return system;
}

LocalDateTime SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds are below one second, so this is 0-999, the range FromUnixSeconds() accepts.
  const int milliseconds = static_cast<int>(now.tv_nsec / 1'000'000);
  // The real-time clock of a running machine is always within years 1-9999.
  return FromUnixSeconds(now.tv_sec, milliseconds).value_or(LocalDateTime::Min());
}

}  // namespace rc

// The wall clock: local date-times, time spans and the clock the program reads them from.
//
// LocalDateTime is what the machine's wall clock shows (proleptic Gregorian calendar, years
// 1 to 9999, to the millisecond), with no time zone attached. Adding a TimeSpan moves the
// reading and subtracting two readings gives the span between them as a wall clock counts
// it; across a daylight-saving change the wall clock jumps, and so do these differences.
// ToUnixSeconds()/FromUnixSeconds() convert through the machine's time zone (TZ) when real
// elapsed time is wanted.
//
// WallClock::Current() is the process's clock: the system clock unless a program or test
// binds another, such as a TestClock that stands still until it is set or advanced.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// A signed span of time, stored in whole milliseconds. Arithmetic saturates at the
// representable range instead of overflowing.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;

  static constexpr TimeSpan FromMilliseconds(int64_t milliseconds) {
    return TimeSpan(milliseconds);
  }
  // Rounded to the nearest millisecond; NaN gives zero, huge values saturate.
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  // hours:minutes:seconds, each of any sign and size (25 h, -90 s...).
  static TimeSpan FromParts(int64_t hours, int64_t minutes, int64_t seconds);

  constexpr int64_t TotalMilliseconds() const { return milliseconds_; }
  double TotalSeconds() const { return static_cast<double>(milliseconds_) / 1e3; }
  double TotalMinutes() const { return static_cast<double>(milliseconds_) / 6e4; }
  double TotalHours() const { return static_cast<double>(milliseconds_) / 3.6e6; }

  // Components of the span, all with the span's sign: 1 h 5 min 3 s has Hours() 1,
  // Minutes() 5, Seconds() 3; its negative has -1, -5, -3. Hours() is below 24 in size
  // (whole days are in Days()), Minutes() and Seconds() below 60.
  int64_t Days() const { return milliseconds_ / kMillisecondsPerDay; }
  int Hours() const;
  int Minutes() const;
  int Seconds() const;
  int Milliseconds() const;

  TimeSpan operator-() const;
  friend TimeSpan operator+(TimeSpan a, TimeSpan b);
  friend TimeSpan operator-(TimeSpan a, TimeSpan b);
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

  static constexpr int64_t kMillisecondsPerDay = 86'400'000;

 private:
  constexpr explicit TimeSpan(int64_t milliseconds) : milliseconds_(milliseconds) {}
  int64_t milliseconds_ = 0;
};

class LocalDateTime {
 public:
  // Midnight of 1 January of year 1, the earliest reading (also what a default-constructed
  // value holds).
  constexpr LocalDateTime() = default;

  // Empty when any part is out of range (month 1-12, day within the month, hour 0-23,
  // minute and second 0-59, millisecond 0-999, year 1-9999).
  static std::optional<LocalDateTime> FromParts(int year, int month, int day, int hour = 0,
                                                int minute = 0, int second = 0,
                                                int millisecond = 0);
  static constexpr LocalDateTime Min() { return LocalDateTime(); }
  static constexpr LocalDateTime Max() { return LocalDateTime(9999, 12, 31, 23, 59, 59, 999); }

  int year() const { return year_; }
  int month() const { return month_; }  // 1-12
  int day() const { return day_; }      // 1-31
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }
  int millisecond() const { return millisecond_; }

  // The same reading without its milliseconds: what a text written to the second keeps.
  LocalDateTime TruncatedToSecond() const;

  // Milliseconds since LocalDateTime::Min(): a plain count for arithmetic and storage.
  int64_t MillisecondsSinceMin() const;
  // Empty outside Min()..Max().
  static std::optional<LocalDateTime> FromMillisecondsSinceMin(int64_t milliseconds);

  // Wall-clock arithmetic; results beyond Min()..Max() saturate at the nearer end.
  friend LocalDateTime operator+(LocalDateTime time, TimeSpan span);
  friend LocalDateTime operator-(LocalDateTime time, TimeSpan span);
  friend TimeSpan operator-(LocalDateTime later, LocalDateTime earlier);
  LocalDateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  LocalDateTime& operator-=(TimeSpan span) { return *this = *this - span; }

  // Earlier readings compare less (the members are declared from year down).
  friend constexpr auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  constexpr LocalDateTime(int year, int month, int day, int hour, int minute, int second,
                          int millisecond)
      : year_(year),
        month_(month),
        day_(day),
        hour_(hour),
        minute_(minute),
        second_(second),
        millisecond_(millisecond) {}

  int year_ = 1;
  int month_ = 1;
  int day_ = 1;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  int millisecond_ = 0;
};

// "2026-12-23T18:02:22", with ".123" added when the milliseconds are not zero. The same
// in every culture: for logs, reports, scenario scripts and command-line options.
std::string FormatIso(LocalDateTime time);
// Reads what FormatIso writes; a space may stand for the 'T'. Empty for anything else.
std::optional<LocalDateTime> ParseIso(std::string_view text);

// The reading of this machine's wall clock (time zone from TZ) at an instant given as
// seconds and milliseconds since 1970-01-01 00:00:00 UTC. Empty outside years 1-9999.
std::optional<LocalDateTime> FromUnixSeconds(int64_t seconds, int milliseconds = 0);
// The instant at which this machine's wall clock shows `time`, in whole seconds since
// 1970-01-01 00:00:00 UTC (milliseconds dropped). A reading skipped by a daylight-saving
// change is taken as the instant the same span after the change began; a reading shown
// twice gives one of its two instants. Empty when the C library cannot convert it.
std::optional<int64_t> ToUnixSeconds(LocalDateTime time);

// Where the program reads the local date-time from.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime Now() const = 0;

  // The clock for the whole process; nullptr goes back to the system clock. The bound clock
  // must outlive its binding.
  static void Bind(WallClock* clock);
  static WallClock& Current();
};

// The machine's real-time clock shown in its local time zone.
class SystemClock final : public WallClock {
 public:
  LocalDateTime Now() const override;
};

// A clock that stands still at the reading it was given until it is set or advanced, so
// tests and scenario scripts can jump across waits ("quit, wait 10 minutes, start again").
class TestClock final : public WallClock {
 public:
  explicit TestClock(LocalDateTime start) : now_(start) {}

  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime time) { now_ = time; }
  // A negative span sets the clock back, as a player changing the device clock would.
  void Advance(TimeSpan span) { now_ += span; }
  void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }

 private:
  LocalDateTime now_;
};

}  // namespace rc

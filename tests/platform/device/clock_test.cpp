// Local date-times, time spans, time-zone conversions and the clocks.
#include "platform/device/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace rc {
namespace {

// A reading that does not exist is recorded as a failure and replaced by Min(), so the test goes
// on without reading an empty optional.
LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0) {
  const auto time = LocalDateTime::FromParts(year, month, day, hour, minute, second, millisecond);
  EXPECT_TRUE(time) << year << "-" << month << "-" << day;
  return time.value_or(LocalDateTime::Min());
}

// Seconds since 1970 of a reading taken as UTC, worked out by the C library.
int64_t Utc(LocalDateTime time) {
  // tm counts years from 1900 and months from 0. timegm() ignores TZ, so the result is the same in
  // any zone; milliseconds are dropped.
  tm fields{};
  fields.tm_year = time.year() - 1900;
  fields.tm_mon = time.month() - 1;
  fields.tm_mday = time.day();
  fields.tm_hour = time.hour();
  fields.tm_min = time.minute();
  fields.tm_sec = time.second();
  return static_cast<int64_t>(timegm(&fields));
}

// 719,162 days lie between 1 January of year 1 and 1 January 1970, and 719,162 * 86,400 gives this
// number.
constexpr int64_t kSecondsFromMinToUnixEpoch = 62'135'596'800;

// Sets TZ for one test and puts the previous value back afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied into a string at once, because the setenv() below may invalidate the pointer getenv()
    // returned.
    if (const char* old = getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ; not every conversion function is required to look at
    // the variable again by itself.
    tzset();
  }
  // A variable that was not set before is removed again rather than set to some text, which is why
  // the old value is held in an optional.
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST(LocalDateTime, AcceptsOnlyRealCalendarReadings) {
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    bool valid;
  };
  // The February rows cover the leap-year rule: 2024 is divisible by 4, 1900 by 100 but not by
  // 400, and 2000 by 400. The other rows sit on or just beyond the limit of a field, including
  // second 60, which is refused although a leap second would show it.
  const Case cases[] = {
      {2024, 2, 29, 12, 0, 0, 0, true},      {2023, 2, 29, 12, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, 0, true},       {1900, 2, 29, 0, 0, 0, 0, false},
      {2026, 4, 31, 0, 0, 0, 0, false},      {2026, 12, 31, 23, 59, 59, 999, true},
      {2026, 13, 1, 0, 0, 0, 0, false},      {2026, 0, 1, 0, 0, 0, 0, false},
      {2026, 1, 0, 0, 0, 0, 0, false},       {2026, 1, 1, 24, 0, 0, 0, false},
      {2026, 1, 1, 0, 60, 0, 0, false},      {2026, 1, 1, 0, 0, 60, 0, false},
      {2026, 1, 1, 0, 0, 0, 1000, false},    {2026, 1, 1, -1, 0, 0, 0, false},
      {1, 1, 1, 0, 0, 0, 0, true},           {0, 12, 31, 0, 0, 0, 0, false},
      {9999, 12, 31, 23, 59, 59, 999, true}, {10000, 1, 1, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto time =
        LocalDateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    EXPECT_EQ(time.has_value(), c.valid) << c.year << "-" << c.month << "-" << c.day << " "
                                         << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(LocalDateTime, CountsDaysAsTheProlepticGregorianCalendarDoes) {
  // timegm() is an independent count of the same calendar, back to year 1.
  for (int year = 1; year <= 9999; year += 7) {
    for (int month : {1, 2, 3, 12}) {
      // January, March and December have 31 days, and 28 February exists in every year. The dates
      // in February and March lie on either side of a possible leap day.
      const int day = month == 2 ? 28 : 31;
      const LocalDateTime time = At(year, month, day, 13, 14, 15, 16);
      // Utc() counts from 1970 and drops the milliseconds, so the distance from year 1 and the 16
      // ms are added here.
      const int64_t expected_ms = (Utc(time) + kSecondsFromMinToUnixEpoch) * 1000 + 16;
      ASSERT_EQ(time.MillisecondsSinceMin(), expected_ms) << FormatIso(time);
      ASSERT_EQ(LocalDateTime::FromMillisecondsSinceMin(expected_ms), time) << FormatIso(time);
    }
  }
  EXPECT_EQ(LocalDateTime::Min().MillisecondsSinceMin(), 0);
  // One millisecond before the first reading, and below one after the last, there is no reading,
  // so the result is empty.
  EXPECT_FALSE(LocalDateTime::FromMillisecondsSinceMin(-1));
  EXPECT_FALSE(
      LocalDateTime::FromMillisecondsSinceMin(LocalDateTime::Max().MillisecondsSinceMin() + 1));
}

TEST(LocalDateTime, ComparesByReading) {
  // 999 ms is still less than the next full second, so a larger field outweighs all the smaller
  // ones.
  EXPECT_LT(At(2026, 1, 1, 0, 0, 0, 999), At(2026, 1, 1, 0, 0, 1));
  EXPECT_LT(At(1969, 12, 31, 23, 59, 59), At(1970, 1, 1));
  EXPECT_GT(At(2026, 2, 1), At(2026, 1, 31, 23, 59, 59));
  EXPECT_EQ(At(2026, 5, 5, 5, 5, 5), At(2026, 5, 5, 5, 5, 5));
  EXPECT_LT(LocalDateTime::Min(), At(1, 1, 1, 0, 0, 0, 1));
  EXPECT_GT(LocalDateTime::Max(), At(9999, 12, 31, 23, 59, 59));
}

TEST(LocalDateTime, AddsSpansAsTheWallClockMoves) {
  struct Case {
    LocalDateTime start;
    TimeSpan span;
    LocalDateTime expected;
  };
  const Case cases[] = {
      {At(2026, 12, 23, 18, 2, 22), TimeSpan::FromMinutes(15), At(2026, 12, 23, 18, 17, 22)},
      {At(2026, 12, 31, 23, 50), TimeSpan::FromMinutes(15), At(2027, 1, 1, 0, 5)},
      {At(2024, 2, 28, 23, 50), TimeSpan::FromMinutes(15), At(2024, 2, 29, 0, 5)},
      {At(2023, 2, 28, 23, 50), TimeSpan::FromMinutes(15), At(2023, 3, 1, 0, 5)},
      {At(1970, 1, 1, 0, 5), TimeSpan::FromMinutes(-15), At(1969, 12, 31, 23, 50)},
      {At(2026, 1, 1), TimeSpan::FromSeconds(0.25), At(2026, 1, 1, 0, 0, 0, 250)},
      {At(2026, 3, 1), TimeSpan::FromHours(-24), At(2026, 2, 28)},
      // Beyond the representable readings the result stops at the end.
      {At(9999, 12, 31, 23, 50), TimeSpan::FromMinutes(15), LocalDateTime::Max()},
      {At(1, 1, 1, 0, 5), TimeSpan::FromMinutes(-15), LocalDateTime::Min()},
      {At(2026, 1, 1), TimeSpan::FromMilliseconds(std::numeric_limits<int64_t>::max()),
       LocalDateTime::Max()},
      {At(2026, 1, 1), TimeSpan::FromMilliseconds(std::numeric_limits<int64_t>::min()),
       LocalDateTime::Min()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatIso(c.start + c.span), FormatIso(c.expected)) << FormatIso(c.start);
    // Subtracting the negated span must give the same result. This holds even for the smallest
    // int64 span: its negation saturates at the largest value, and subtracting that still stops at
    // Min().
    EXPECT_EQ(FormatIso(c.start - -c.span), FormatIso(c.expected)) << FormatIso(c.start);
  }
}

TEST(LocalDateTime, DifferencesAreSignedSpans) {
  // 2024 has a 29 February between the two dates and 2023 does not, hence 48 hours against 24.
  EXPECT_EQ(At(2024, 3, 1) - At(2024, 2, 28), TimeSpan::FromHours(48));
  EXPECT_EQ(At(2023, 3, 1) - At(2023, 2, 28), TimeSpan::FromHours(24));
  EXPECT_EQ(At(2026, 1, 1, 0, 0, 0) - At(2026, 1, 1, 0, 15, 0), TimeSpan::FromMinutes(-15));
  // The widest possible difference must fit into a span and lead back from Min() to Max() without
  // losing a millisecond.
  const TimeSpan whole = LocalDateTime::Max() - LocalDateTime::Min();
  EXPECT_EQ(whole.TotalMilliseconds(), LocalDateTime::Max().MillisecondsSinceMin());
  EXPECT_EQ(LocalDateTime::Min() + whole, LocalDateTime::Max());
}

TEST(TimeSpan, ComponentsCarryTheSpansSign) {
  struct Case {
    TimeSpan span;
    int64_t days;
    int hours, minutes, seconds, milliseconds;
    double total_seconds;
  };
  // The parts are cut towards zero and each keeps the sign: -90 seconds become -1 minute and -30
  // seconds, not -2 minutes and +30. Parts given beyond their range carry over, so 65 minutes
  // become 1 hour and 5, and 25 hours become 1 day and 1.
  const Case cases[] = {
      {TimeSpan::FromParts(0, 14, 59), 0, 0, 14, 59, 0, 899.0},
      {TimeSpan::FromParts(1, 5, 0), 0, 1, 5, 0, 0, 3900.0},
      {TimeSpan::FromParts(0, 65, 0), 0, 1, 5, 0, 0, 3900.0},
      {TimeSpan::FromParts(25, 0, 1), 1, 1, 0, 1, 0, 90001.0},
      {TimeSpan::FromParts(0, 0, -90), 0, 0, -1, -30, 0, -90.0},
      {-TimeSpan::FromParts(0, 14, 59), 0, 0, -14, -59, 0, -899.0},
      {TimeSpan::FromMilliseconds(-1), 0, 0, 0, 0, -1, -0.001},
      {TimeSpan::FromSeconds(1.5), 0, 0, 0, 1, 500, 1.5},
      {TimeSpan(), 0, 0, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.TotalMilliseconds());
    EXPECT_EQ(c.span.Days(), c.days);
    EXPECT_EQ(c.span.Hours(), c.hours);
    EXPECT_EQ(c.span.Minutes(), c.minutes);
    EXPECT_EQ(c.span.Seconds(), c.seconds);
    EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
    EXPECT_DOUBLE_EQ(c.span.TotalSeconds(), c.total_seconds);
  }
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(15).TotalMinutes(), 15.0);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
}

TEST(TimeSpan, ConversionsRoundAndSaturate) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // Rounding is to the nearest millisecond: 0.4 ms gives 0, 0.6 ms gives 1 and -0.6 ms gives -1.
  EXPECT_EQ(TimeSpan::FromSeconds(0.0004).TotalMilliseconds(), 0);
  EXPECT_EQ(TimeSpan::FromSeconds(0.0006).TotalMilliseconds(), 1);
  EXPECT_EQ(TimeSpan::FromSeconds(-0.0006).TotalMilliseconds(), -1);
  EXPECT_EQ(TimeSpan::FromMinutes(15).TotalMilliseconds(), 900'000);
  EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan());
  // Converting a double this large to int64 is undefined in C++, so the value has to be limited
  // before the conversion.
  EXPECT_EQ(TimeSpan::FromSeconds(1e300).TotalMilliseconds(), kMax);
  EXPECT_EQ(TimeSpan::FromHours(-1e300).TotalMilliseconds(), kMin);
  // Here the overflow would come from multiplying whole hours by 3,600,000, not from a
  // floating-point value.
  EXPECT_EQ(TimeSpan::FromParts(kMax, 0, 0).TotalMilliseconds(), kMax);
  EXPECT_EQ((TimeSpan::FromMilliseconds(kMax) + TimeSpan::FromMilliseconds(1)).TotalMilliseconds(),
            kMax);
  EXPECT_EQ((TimeSpan::FromMilliseconds(kMin) - TimeSpan::FromMilliseconds(1)).TotalMilliseconds(),
            kMin);
  // The smallest int64 has no positive counterpart, so its negation stops at the maximum, one
  // short of the exact value.
  EXPECT_EQ((-TimeSpan::FromMilliseconds(kMin)).TotalMilliseconds(), kMax);
}

TEST(IsoText, RoundTripsAndRefusesAnythingElse) {
  for (const LocalDateTime time : {At(2026, 12, 23, 18, 2, 22), At(1, 1, 1), LocalDateTime::Max(),
                                   At(2024, 2, 29, 0, 0, 0, 7), At(1969, 7, 20, 20, 17, 40)}) {
    EXPECT_EQ(ParseIso(FormatIso(time)), time) << FormatIso(time);
  }
  EXPECT_EQ(FormatIso(At(2026, 1, 5, 3, 4, 5)), "2026-01-05T03:04:05");
  // Milliseconds are written only when they are not zero, and then with three digits, so 60
  // becomes .060. Reading back relies on that: a single digit is among the refused texts below.
  EXPECT_EQ(FormatIso(At(2026, 1, 5, 3, 4, 5, 60)), "2026-01-05T03:04:05.060");
  EXPECT_EQ(ParseIso("2026-01-05 03:04:05"), At(2026, 1, 5, 3, 4, 5));
  // Some of these would pass a lenient number parser, such as the year with a plus sign or the
  // trailing space. Others have the right shape but name no real reading, like 30 February, year 0
  // or hour 24. The digits in the second-last text are full-width characters, not ASCII.
  for (const char* junk : {"", "2026-01-05", "2026-01-05T03:04", "2026-1-5T03:04:05",
                           "2026-01-05T03:04:05Z", "2026-01-05T03:04:05.1", "2026-02-30T00:00:00",
                           "0000-01-01T00:00:00", "+026-01-05T03:04:05", "2026-01-05T24:00:00",
                           "２０２６-01-05T03:04:05", "2026-01-05T03:04:05 "}) {
    EXPECT_FALSE(ParseIso(junk)) << junk;
  }
}

// The zones under test: a POSIX rule string the C library reads with no zone files, and
// the same rules from the system's zone files when tzdata is installed.
class DaylightSavingChange : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string zone = GetParam();
    // A leading colon makes the C library look for a zone file. Without that file it would quietly
    // use UTC and the tests would fail for the wrong reason, so they are skipped.
    if (zone.front() == ':' && !std::filesystem::exists("/usr/share/zoneinfo/" + zone.substr(1))) {
      GTEST_SKIP() << "no zone file for " << zone.substr(1) << " (tzdata is not installed)";
    }
    // Creating the object changes the environment, so it is held back until the skip has been
    // decided. After a skip the optional is empty, and resetting it in TearDown() does nothing.
    zone_.emplace(GetParam());
  }
  void TearDown() override { zone_.reset(); }

  std::optional<ScopedTimeZone> zone_;
};

TEST_P(DaylightSavingChange, TheWallClockJumpsForwardInSpring) {
  // Central Europe, 29 March 2026: at 01:00 UTC the clocks go from 02:00 to 03:00.
  const int64_t change = Utc(At(2026, 3, 29, 1, 0, 0));
  // The last second before the change reads 01:59:59 and the next one 03:00:00; the hour between
  // them is not shown.
  EXPECT_EQ(FromUnixSeconds(change - 1), At(2026, 3, 29, 1, 59, 59));
  EXPECT_EQ(FromUnixSeconds(change), At(2026, 3, 29, 3, 0, 0));
  EXPECT_EQ(FromUnixSeconds(change, 250), At(2026, 3, 29, 3, 0, 0, 250));

  // One real second apart, an hour and a second apart on the wall.
  const LocalDateTime before = *FromUnixSeconds(change - 1);
  const LocalDateTime after = *FromUnixSeconds(change);
  // Subtracting readings measures what the wall clock shows. Elapsed time across a change has to
  // be taken from the Unix seconds, as in the next check.
  EXPECT_EQ(after - before, TimeSpan::FromParts(1, 0, 1));
  EXPECT_EQ(*ToUnixSeconds(after) - *ToUnixSeconds(before), 1);

  // 02:30 is never shown that night: it stands for 30 minutes into the change.
  EXPECT_EQ(ToUnixSeconds(At(2026, 3, 29, 2, 30, 0)), change + 30 * 60);
}

TEST_P(DaylightSavingChange, TheWallClockFallsBackInAutumn) {
  // 25 October 2026: at 01:00 UTC the clocks go from 03:00 back to 02:00.
  const int64_t change = Utc(At(2026, 10, 25, 1, 0, 0));
  EXPECT_EQ(FromUnixSeconds(change - 1), At(2026, 10, 25, 2, 59, 59));
  EXPECT_EQ(FromUnixSeconds(change), At(2026, 10, 25, 2, 0, 0));
  // The later instant has the earlier reading, so the order of two readings does not prove the
  // order of the instants behind them.
  EXPECT_LT(*FromUnixSeconds(change), *FromUnixSeconds(change - 1));

  // 02:30 is shown twice; either instant is a right answer.
  const int64_t twice = *ToUnixSeconds(At(2026, 10, 25, 2, 30, 0));
  // The first 02:30 is in summer time, 00:30 UTC, 30 minutes before the change. The second is in
  // winter time, 01:30 UTC, 30 minutes after it.
  EXPECT_TRUE(twice == change - 30 * 60 || twice == change + 30 * 60) << twice - change;
}

TEST_P(DaylightSavingChange, ReadingsAwayFromAChangeConvertBothWays) {
  // Each of these readings is shown exactly once, so converting there and back must return it.
  // Three of them touch the edges of a change: both ends of the missing hour in March, and 03:00
  // in October, just after the repeated hour.
  for (const LocalDateTime time :
       {At(2026, 1, 15, 12, 0, 0), At(2026, 7, 15, 12, 0, 0), At(2026, 3, 29, 1, 59, 59),
        At(2026, 3, 29, 3, 0, 0), At(2026, 10, 25, 3, 0, 0), At(2024, 2, 29, 23, 59, 59)}) {
    const auto seconds = ToUnixSeconds(time);
    ASSERT_TRUE(seconds) << FormatIso(time);
    EXPECT_EQ(FromUnixSeconds(*seconds), time) << FormatIso(time);
  }
  // Summer time is two hours ahead of UTC and winter time one, so noon is 10:00 UTC in July and
  // 11:00 UTC in January.
  EXPECT_EQ(ToUnixSeconds(At(2026, 7, 15, 12, 0, 0)), Utc(At(2026, 7, 15, 10, 0, 0)));
  EXPECT_EQ(ToUnixSeconds(At(2026, 1, 15, 12, 0, 0)), Utc(At(2026, 1, 15, 11, 0, 0)));
}

// In a POSIX rule the sign is reversed: -1 means one hour ahead of UTC. M3.5.0 is the last Sunday
// in March, at the default 02:00, and M10.5.0/3 the last Sunday in October at 03:00.
INSTANTIATE_TEST_SUITE_P(CentralEurope, DaylightSavingChange,
                         ::testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", ":Europe/Berlin"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the zone
                           // strings cannot be used as names themselves.
                           return info.index == 0 ? std::string("PosixRule")
                                                  : std::string("ZoneFile");
                         });

TEST(TimeZoneConversion, CoversReadingsBefore1970AndTheEndsOfTheRange) {
  // With the zone set to UTC, local readings equal UTC readings, so Utc() gives the expected
  // values directly.
  const ScopedTimeZone utc("UTC0");
  // -1 is also mktime()'s failure value; here it is a real instant.
  EXPECT_EQ(FromUnixSeconds(-1), At(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(ToUnixSeconds(At(1969, 12, 31, 23, 59, 59)), -1);
  EXPECT_EQ(ToUnixSeconds(At(1950, 6, 1, 12, 0, 0)), Utc(At(1950, 6, 1, 12, 0, 0)));
  EXPECT_EQ(FromUnixSeconds(-kSecondsFromMinToUnixEpoch), LocalDateTime::Min());
  EXPECT_EQ(ToUnixSeconds(LocalDateTime::Min()), -kSecondsFromMinToUnixEpoch);
  EXPECT_EQ(FromUnixSeconds(Utc(At(9999, 12, 31, 23, 59, 59)), 999), LocalDateTime::Max());
  // One second beyond either end of the range yields no reading. Unlike adding a span, which stops
  // at the end, a conversion reports the failure.
  EXPECT_FALSE(FromUnixSeconds(-kSecondsFromMinToUnixEpoch - 1));
  EXPECT_FALSE(FromUnixSeconds(Utc(At(9999, 12, 31, 23, 59, 59)) + 1));
  // The millisecond argument must be below 1000; it is refused and not carried into the seconds.
  EXPECT_FALSE(FromUnixSeconds(0, 1000));
  EXPECT_FALSE(FromUnixSeconds(std::numeric_limits<int64_t>::max()));
}

TEST(SystemClock, ShowsTheMachinesTimeInItsZone) {
  const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Read around it from the same clock it reads: time() may read a coarser clock that
  // crosses a second boundary a little later.
  const auto realSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
  };
  // The clock is read between two readings of the real time, so its value has to lie between them
  // however long the calls take. Whole seconds are compared, since ToUnixSeconds() returns no
  // fraction.
  const time_t before = realSeconds();
  const LocalDateTime now = SystemClock().Now();
  const time_t after = realSeconds();
  const auto seconds = ToUnixSeconds(now);
  ASSERT_TRUE(seconds);
  EXPECT_GE(*seconds, static_cast<int64_t>(before));
  EXPECT_LE(*seconds, static_cast<int64_t>(after));
}

TEST(TestClock, StandsStillUntilSetOrAdvanced) {
  TestClock clock(At(2026, 12, 23, 18, 2, 22));
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 18, 2, 22));
  // A second look gives the same reading, because real time passing does not move this clock.
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 18, 2, 22));
  clock.Advance(TimeSpan::FromMinutes(10));
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 18, 12, 22));
  clock.AdvanceSeconds(0.5);
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 18, 12, 22, 500));
  // The half second added above is taken off again together with the hour: 18:12:22.500 becomes
  // 17:12:22.
  clock.AdvanceSeconds(-3600.5);  // the player sets the device clock back an hour
  EXPECT_EQ(clock.Now(), At(2026, 12, 23, 17, 12, 22));
  clock.Set(At(2024, 2, 29, 23, 59, 59));
  clock.AdvanceSeconds(1);
  EXPECT_EQ(clock.Now(), At(2024, 3, 1));
  // Advancing past the last reading stops there, as adding a span does.
  clock.Set(LocalDateTime::Max());
  clock.AdvanceSeconds(60);
  EXPECT_EQ(clock.Now(), LocalDateTime::Max());
}

TEST(WallClock, TheBoundClockIsTheCurrentOneUntilUnbound) {
  // With nothing bound the system clock is current. This also relies on earlier tests in the same
  // process having unbound theirs.
  EXPECT_NE(dynamic_cast<SystemClock*>(&WallClock::Current()), nullptr);
  TestClock clock(At(2030, 6, 1, 8, 0, 0));
  WallClock::Bind(&clock);
  // The addresses are compared because the clock is bound by pointer, not copied; that is why
  // advancing the local clock shows up through Current().
  EXPECT_EQ(&WallClock::Current(), &clock);
  clock.Advance(TimeSpan::FromMinutes(10));
  EXPECT_EQ(WallClock::Current().Now(), At(2030, 6, 1, 8, 10, 0));
  // Must come before `clock` goes out of scope, or the binding would be left pointing at a
  // destroyed object.
  WallClock::Bind(nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(&WallClock::Current()), nullptr);
}

}  // namespace
}  // namespace rc

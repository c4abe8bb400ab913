// Date-time texts and number formats of the cultures.
#include "platform/device/culture.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace rc {
namespace {

// Checks that a culture can read back the date-times it writes, that it refuses what it cannot
// read for certain, and that its number formats match fixed texts. Most date tests push a reading
// through FormatDateTime and ParseDateTime and compare the result with the reading cut to whole
// seconds, since the text holds no milliseconds. The shared list from Readings supplies the
// awkward dates for the round trips and the thread test. Numbers are compared with literal texts,
// including the separators, signs and special values of each culture.
LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0) {
  const auto time = LocalDateTime::FromParts(year, month, day, hour, minute, second, millisecond);
  EXPECT_TRUE(time) << year << "-" << month << "-" << day;
  return time.value_or(LocalDateTime::Min());
}

// The readings every culture must write and read back to the second.
std::vector<LocalDateTime> Readings() {
  return {
      At(2026, 1, 1, 0, 0, 0),         // midnight
      At(2026, 6, 15, 12, 0, 0),       // noon
      At(2026, 12, 31, 23, 59, 59),    // last second of the year
      At(2024, 2, 29, 13, 30, 0),      // leap day
      At(2026, 1, 5, 3, 4, 5),         // single-digit day, month and fields
      At(2026, 12, 23, 18, 2, 22),     // a fuel target
      At(1969, 7, 20, 20, 17, 40),     // before 1970
      At(1582, 10, 10, 10, 10, 10),    // in the days the Julian calendar skipped
      At(50, 3, 4, 5, 6, 7),           // a two-digit year
      At(1, 1, 1, 0, 0, 0),            // the first reading
      At(9999, 12, 31, 23, 59, 59),    // the last whole second
      At(2026, 8, 9, 10, 11, 12, 999)  // milliseconds are not written
  };
}

constexpr const char* kCultures[] = {"en-US", "de-DE", "fr-FR", "ja-JP", "invariant",
                                     "ar-EG", "zh-TW", "ko-KR", "en-GB", "hi-IN"};

TEST(CultureDateTime, EachCultureReadsBackWhatItWrites) {
  for (const char* name : kCultures) {
    const Culture culture(name);
    // Shows that the culture was really found. A silent fallback to the invariant one would pass
    // the round trip without testing the named culture.
    EXPECT_EQ(culture.date_name(), name);
    for (const LocalDateTime time : Readings()) {
      const std::string text = culture.FormatDateTime(time);
      EXPECT_EQ(culture.ParseDateTime(text), time.TruncatedToSecond())
          << name << ": " << FormatIso(time) << " written as \"" << text << '"';
    }
  }
}

// Widens the round trip to every locale in the installed ICU data, and so to digits, day periods
// and field orders that the fixed tables do not list.
TEST(CultureDateTime, EveryCultureIcuKnowsReadsBackWhatItWrites) {
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  // With missing or cut-down ICU data the loop would have little or nothing to check and would
  // pass, so a low count fails at once.
  ASSERT_GT(count, 100);
  const std::vector<LocalDateTime> readings = Readings();
  for (int32_t i = 0; i < count; ++i) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's own names use underscores, as in de_DE, and this turns them into the tag form de-DE.
    const std::string tag = locales[i].toLanguageTag<std::string>(status);
    const Culture culture(tag);
    for (const LocalDateTime time : readings) {
      const std::string text = culture.FormatDateTime(time);
      ASSERT_EQ(culture.ParseDateTime(text), time.TruncatedToSecond())
          << tag << " (" << culture.date_name() << "): " << FormatIso(time) << " written as \""
          << text << '"';
    }
  }
}

// The year has four digits even where it is small, so year 50 is written 0050 and cannot be taken
// for 1950 or 2050. Other fields follow the culture: 5 January is 1/5 in en-US and 05.01 in de-DE.
// Milliseconds are cut and not rounded, so 05.999 seconds stays 05.
TEST(CultureDateTime, WritesTheGeneralFormWithAFourDigitYear) {
  struct Case {
    const char* culture;
    LocalDateTime time;
    const char* text;
  };
  const Case cases[] = {
      // ICU puts a narrow no-break space (U+202F) before the English day period.
      {"en-US", At(2026, 12, 23, 18, 2, 22), "12/23/2026 6:02:22\u202FPM"},
      {"en-US", At(2026, 1, 5, 3, 4, 5), "1/5/2026 3:04:05\u202FAM"},
      {"en-US", At(50, 3, 4, 0, 0, 0), "3/4/0050 12:00:00\u202FAM"},
      {"de-DE", At(2026, 12, 23, 18, 2, 22), "23.12.2026 18:02:22"},
      {"de-DE", At(2026, 1, 5, 3, 4, 5), "05.01.2026 03:04:05"},
      // Gregorian days before October 1582, not the Julian ones ICU defaults to there.
      {"de-DE", At(1582, 10, 10, 10, 10, 10), "10.10.1582 10:10:10"},
      {"fr-FR", At(2026, 12, 23, 18, 2, 22), "23/12/2026 18:02:22"},
      {"ja-JP", At(2026, 1, 5, 3, 4, 5), "2026/01/05 3:04:05"},
      {"invariant", At(2026, 12, 23, 18, 2, 22), "12/23/2026 18:02:22"},
      {"invariant", At(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
      {"invariant", At(2026, 1, 5, 3, 4, 5, 999), "01/05/2026 03:04:05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture(c.culture).FormatDateTime(c.time), c.text) << c.culture;
  }
}

TEST(CultureDateTime, ReadsTheSameTextWithOtherSpacesAndLetterCase) {
  const Culture english("en-US");
  const LocalDateTime expected = At(2026, 12, 23, 18, 2, 22);
  // The writer puts U+202F before PM. A plain space, a no-break space, doubled spaces, space
  // around the text and lower case must all read the same.
  for (const char* text :
       {"12/23/2026 6:02:22 PM", "12/23/2026 6:02:22 pm", "12/23/2026 6:02:22\u00A0PM",
        "  12/23/2026 6:02:22\u202FPM\n", "12/23/2026  6:02:22 PM"}) {
    EXPECT_EQ(english.ParseDateTime(text), expected) << text;
  }
}

// Besides its own form, each culture accepts the invariant and the ISO form, so a text stored
// under one of those stays readable after the player changes language.
TEST(CultureDateTime, ReadsInvariantAndIsoTextsWrittenElsewhere) {
  const LocalDateTime expected = At(2026, 12, 23, 18, 2, 22);
  for (const char* name : {"de-DE", "en-US", "ja-JP", "fr-FR", "invariant"}) {
    const Culture culture(name);
    EXPECT_EQ(culture.ParseDateTime("12/23/2026 18:02:22"), expected) << name;
    EXPECT_EQ(culture.ParseDateTime("2026-12-23T18:02:22"), expected) << name;
    EXPECT_EQ(culture.ParseDateTime("2026-12-23 18:02:22"), expected) << name;
  }
}

TEST(CultureDateTime, NeverGuessesATextFromACultureWithOtherFields) {
  struct Case {
    const char* reader;
    const char* writer;
  };
  // No row has the invariant culture as the writer, because its texts are accepted everywhere. The
  // en-US text is still refused by the others, since its PM fits neither their own form nor the
  // invariant one.
  const Case cases[] = {
      {"de-DE", "en-US"},     {"en-US", "de-DE"},     {"ja-JP", "en-US"}, {"en-US", "ja-JP"},
      {"invariant", "de-DE"}, {"invariant", "en-US"}, {"fr-FR", "en-US"},
  };
  // An evening hour on the 23rd makes the forms differ clearly: the English text needs its PM, and
  // 23 cannot be a month.
  const LocalDateTime time = At(2026, 12, 23, 18, 2, 22);
  for (const Case& c : cases) {
    const std::string text = Culture(c.writer).FormatDateTime(time);
    EXPECT_FALSE(Culture(c.reader).ParseDateTime(text))
        << c.reader << " reading \"" << text << "\" written by " << c.writer;
  }
}

TEST(CultureDateTime, JunkGivesEmptyAtOnce) {
  // Strings with a length are needed because one entry has a zero byte in the middle, and a C
  // string would end there and test only the date. The entry padded with spaces would be readable
  // in en-US but for its length, as leading space is otherwise ignored. The ten million digits
  // must be turned away without long work.
  const std::vector<std::string> junk = {
      "",
      "   ",
      "abc",
      "12/23/2026",                   // the date alone
      "6:02:22 PM",                   // the time alone
      "2/30/2026 6:02:22 PM",         // no 30 February (ICU alone would roll it over)
      "12/23/26 6:02:22 PM",          // two-digit year
      "12/23/2026 6:02:22 PM extra",  // trailing text
      "12/23/2026 6:02:22PM",         // a missing space is a different text
      "12/23/2026 18:02:22 PM",
      "13/01/2026 00:00:00",
      "99/99/9999 99:99:99",
      "12/23/10000 6:02:22 PM",
      "00/00/0000 00:00:00",
      "12/31/9999 11:59:60 PM",
      std::string("12/23/2026\0 6:02:22 PM", 22),
      "\xff\xfe\xfd",
      "12/23/2026 6:02:22\xc0\xaf"
      "PM",  // an over-long UTF-8 form of '/'
      std::string(kMaxDateTimeTextLength + 1, ' ') + "12/23/2026 6:02:22 PM",
      std::string(10'000'000, '1'),
  };
  for (const char* name : {"en-US", "de-DE", "invariant"}) {
    const Culture culture(name);
    for (const std::string& text : junk) {
      // Only the first 40 bytes go into the message, or a failure on the longest entry would print
      // ten million characters.
      EXPECT_FALSE(culture.ParseDateTime(text)) << name << ": \"" << text.substr(0, 40) << '"';
    }
  }
}

// All threads share one const object, so formatting and parsing must not disturb each other
// through state kept inside the culture.
TEST(CultureDateTime, OneCultureServesSeveralThreads) {
  const Culture culture("de-DE");
  const std::vector<LocalDateTime> readings = Readings();
  std::vector<std::thread> threads;
  // Each thread counts in its own element and the totals are read only after the joins, so the
  // counters need no lock.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value, because the loop changes t while earlier threads are still
    // running. The rest is captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const LocalDateTime time = readings[static_cast<std::size_t>(round) % readings.size()];
        if (culture.ParseDateTime(culture.FormatDateTime(time)) != time.TruncatedToSecond()) {
          ++failures[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int failed : failures) EXPECT_EQ(failed, 0);
}

TEST(CultureDateTime, ACountdownSurvivesAQuitAndARestartTenMinutesLater) {
  TestClock clock(At(2026, 12, 23, 18, 2, 22, 640));
  std::string stored;
  {
    const Culture culture("de-DE");
    // The target is 18:17:22.640, but the text holds only 18:17:22.
    stored = culture.FormatDateTime(clock.Now() + TimeSpan::FromMinutes(15));
  }
  clock.Advance(TimeSpan::FromMinutes(10));
  // A new culture object stands for the restarted game, so the stored text is all that carries
  // over.
  const Culture restarted("de-DE");
  const auto target = restarted.ParseDateTime(stored);
  ASSERT_TRUE(target) << stored;
  const TimeSpan left = *target - clock.Now();
  // The stored target lost its 640 ms, so 4:59.360 are left.
  EXPECT_EQ(left.TotalMilliseconds(), (4 * 60 + 59) * 1000 + 360);
  // The components are truncated, so 4:59.360 shows as 04:59 and the fraction is not rounded up to
  // 05:00.
  EXPECT_EQ(restarted.FormatD2Pair(left.Minutes(), left.Seconds()), "04:59");
}

TEST(CultureNumbers, N0GroupsThousandsWithTheCulturesSeparator) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* culture;
    int64_t value;
    const char* text;
  };
  // Group sizes belong to the culture as much as the separator does: hi-IN takes three digits and
  // then pairs, giving 12,34,567. The smallest int64_t is included because its absolute value does
  // not fit in the same type.
  const Case cases[] = {
      {"en-US", 0, "0"},
      {"en-US", 999, "999"},
      {"en-US", 1000, "1,000"},
      {"en-US", 1250, "1,250"},
      {"en-US", 1234567, "1,234,567"},
      {"en-US", -1234567, "-1,234,567"},
      {"en-US", kMax, "9,223,372,036,854,775,807"},
      {"en-US", kMin, "-9,223,372,036,854,775,808"},
      {"de-DE", 1234567, "1.234.567"},
      {"de-DE", -1000, "-1.000"},
      {"fr-FR", 1234567, "1\u202F234\u202F567"},
      {"ja-JP", 1234567, "1,234,567"},
      {"hi-IN", 1234567, "12,34,567"},
      {"invariant", 0, "0"},
      {"invariant", 100, "100"},
      {"invariant", 1000, "1,000"},
      {"invariant", -1234567, "-1,234,567"},
      {"invariant", kMax, "9,223,372,036,854,775,807"},
      {"invariant", kMin, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture(c.culture).FormatNumberN0(c.value), c.text) << c.culture << " " << c.value;
  }
}

TEST(CultureNumbers, D2PadsToTwoDigitsAndKeepsTheSign) {
  const Culture culture("en-US");
  struct Case {
    int64_t value;
    const char* text;
  };
  // The width counts digits and not the sign, so -5 becomes -05, and longer numbers are never cut.
  const Case cases[] = {
      {0, "00"},      {5, "05"},
      {59, "59"},     {123, "123"},
      {-5, "-05"},    {-59, "-59"},
      {-123, "-123"}, {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(culture.FormatD2(c.value), c.text) << c.value;
  EXPECT_EQ(culture.FormatD2Pair(14, 59), "14:59");
  EXPECT_EQ(culture.FormatD2Pair(5, 0), "05:00");
  // Both halves keep their own sign, which is what a negative span gives, since its minutes and
  // seconds are both negative.
  EXPECT_EQ(culture.FormatD2Pair(-1, -30), "-01:-30");
  EXPECT_EQ(culture.FormatDecimal(5, 1), "5");
  // A width below 1 still prints the digit, and the request for 1000 digits two lines down is held
  // to 32: 31 zeros and the 5.
  EXPECT_EQ(culture.FormatDecimal(5, 0), "5");
  EXPECT_EQ(culture.FormatDecimal(5, 4), "0005");
  EXPECT_EQ(culture.FormatDecimal(5, 1000), std::string(31, '0') + "5");
  // The culture's own minus sign, as ICU has it (a left-to-right mark and U+2212 in Persian).
  EXPECT_EQ(Culture("fa-IR").FormatD2(-5), "\u200E\u221205");
}

TEST(CultureNumbers, GeneralFormatOfSinglePrecisionNumbers) {
  struct Case {
    float value;
    const char* invariant;
    const char* german;
  };
  // At most seven significant digits are kept and trailing zeros dropped, so 0.1f + 0.2f prints
  // 0.3. The exponent form starts at 1E+07 and below 0.0001: 9999999 is written out, 12345678
  // becomes 1.234568E+07, and 0.00001 becomes 1E-05. The exponent has a sign and at least two
  // digits, negative zero loses its sign, and the culture changes only the decimal separator here.
  const Case cases[] = {
      {0.0f, "0", "0"},
      {-0.0f, "0", "0"},
      {100.0f, "100", "100"},
      {80.0f, "80", "80"},
      {0.1f, "0.1", "0,1"},
      {0.5f, "0.5", "0,5"},
      {-0.5f, "-0.5", "-0,5"},
      {1.0f / 3.0f, "0.3333333", "0,3333333"},
      {2.0f / 3.0f, "0.6666667", "0,6666667"},
      {0.1f + 0.2f, "0.3", "0,3"},
      {123456.7f, "123456.7", "123456,7"},
      {123.456f, "123.456", "123,456"},
      {1234567.0f, "1234567", "1234567"},
      {9999999.0f, "9999999", "9999999"},
      {1e7f, "1E+07", "1E+07"},
      {12345678.0f, "1.234568E+07", "1,234568E+07"},
      {-1.5e10f, "-1.5E+10", "-1,5E+10"},
      {0.0001f, "0.0001", "0,0001"},
      {0.00012345f, "0.00012345", "0,00012345"},
      {1e-5f, "1E-05", "1E-05"},
      {1e-6f, "1E-06", "1E-06"},
      {-1.5e-6f, "-1.5E-06", "-1,5E-06"},
      {std::numeric_limits<float>::max(), "3.402823E+38", "3,402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45", "1,401298E-45"},
  };
  const Culture invariant("invariant");
  const Culture german("de-DE");
  for (const Case& c : cases) {
    EXPECT_EQ(invariant.FormatGeneral(c.value), c.invariant) << c.invariant;
    EXPECT_EQ(german.FormatGeneral(c.value), c.german) << c.invariant;
  }
  // A gauge's fraction times 100 is not always whole in single precision (0.6f * 100 is
  // 60.0000038); seven digits still print the whole number.
  for (int quantity : {100, 80, 60, 40, 20, 0}) {
    // Dividing and multiplying in single precision keeps the rounding error that the format has to
    // hide; a constant 60.0f would not test it.
    const float percent = (static_cast<float>(quantity) / 100.0f) * 100.0f;
    EXPECT_EQ(invariant.FormatGeneral(percent), std::to_string(quantity)) << percent;
  }
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Values that are not finite have no digits to format, and their texts belong to the culture: a
  // word for infinity in the invariant one, the sign U+221E in German, and NaN in both.
  EXPECT_EQ(invariant.FormatGeneral(kInfinity), "Infinity");
  EXPECT_EQ(invariant.FormatGeneral(-kInfinity), "-Infinity");
  EXPECT_EQ(invariant.FormatGeneral(std::nanf("")), "NaN");
  EXPECT_EQ(german.FormatGeneral(kInfinity), "\u221E");
  EXPECT_EQ(german.FormatGeneral(-kInfinity), "-\u221E");
  EXPECT_EQ(german.FormatGeneral(std::nanf("")), "NaN");
}

}  // namespace
}  // namespace rc

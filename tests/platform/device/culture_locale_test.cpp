// Which culture the environment chooses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/device/culture.h"

namespace rc {
namespace {

// Follows a locale setting from environment variables to the culture used for dates and the one
// used for numbers. ChooseLocale picks the deciding variable for a category, CultureNameForLocale
// turns its value into a culture name or an empty string, and Culture::FromEnvironment joins the
// two steps and puts the invariant culture in place of an empty result. Most tests pass the
// variables in as a plain struct. Only the one that reads the process environment changes real
// variables, under guards that restore them.
TEST(ChooseLocale, FollowsTheCLibrarysOrderPerCategory) {
  struct Case {
    LocaleEnvironment environment;
    LocaleChoice time;
    LocaleChoice numeric;
  };
  // Each environment lists LC_ALL, LC_TIME, LC_NUMERIC and LANG in that order. LC_ALL beats the
  // category's own variable, which beats LANG, and an empty value counts as not set.
  const Case cases[] = {
      {{"de_DE.UTF-8", "fr_FR", "ja_JP", "en_US"},
       {"LC_ALL", "de_DE.UTF-8"},
       {"LC_ALL", "de_DE.UTF-8"}},
      {{"", "fr_FR.UTF-8", "", "en_US.UTF-8"}, {"LC_TIME", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}},
      {{"", "", "de_DE", "ja_JP.UTF-8"}, {"LANG", "ja_JP.UTF-8"}, {"LC_NUMERIC", "de_DE"}},
      {{"C", "", "", "de_DE"}, {"LC_ALL", "C"}, {"LC_ALL", "C"}},
      {{"", "", "", ""}, {"", ""}, {"", ""}},
  };
  for (const Case& c : cases) {
    const LocaleChoice time = ChooseLocale(c.environment, LocaleCategory::kTime);
    const LocaleChoice numeric = ChooseLocale(c.environment, LocaleCategory::kNumeric);
    EXPECT_EQ(time.variable, c.time.variable);
    EXPECT_EQ(time.value, c.time.value);
    EXPECT_EQ(numeric.variable, c.numeric.variable);
    EXPECT_EQ(numeric.value, c.numeric.value);
  }
}

// The encoding after the dot and most modifiers after the @ are dropped, but "latin" selects a
// script and gives sr-Latn-RS. A well-formed name is not enough: xx_YY and en_XX are refused, as
// are paths, stray characters and overlong values.
TEST(CultureNameForLocale, MapsLocaleValuesToCulturesIcuKnows) {
  struct Case {
    const char* value;
    const char* culture;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "de-DE"},
      {"en_US", "en-US"},
      {"fr_FR.utf8", "fr-FR"},
      {"ja_JP.eucJP", "ja-JP"},
      {"de_AT.UTF-8@euro", "de-AT"},
      {"de_DE@euro", "de-DE"},
      {"sr_RS@latin", "sr-Latn-RS"},
      {"zh_TW.UTF-8", "zh-TW"},
      {"de", "de"},
      {"de-DE", "de-DE"},
      {"pt_BR", "pt-BR"},
      // Not a culture: the caller falls back to the invariant one.
      {"", ""},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"C.utf8", ""},
      {"xx_YY.UTF-8", ""},
      {"en_XX", ""},
      {"de_DE UTF-8", ""},
      {"../../etc/passwd", ""},
      {"/usr/lib/locale/de_DE", ""},
      {"de_DE\n", ""},
      {"_DE", ""},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CultureNameForLocale(c.value), c.culture) << '"' << c.value << '"';
  }
}

TEST(CultureFromEnvironment, ChoosesDatesAndNumbersSeparately) {
  struct Case {
    LocaleEnvironment environment;
    const char* dates;
    const char* numbers;
  };
  // The variable is chosen before its value is judged. In the last row the unknown LC_TIME makes
  // dates invariant and does not fall through to LANG, while numbers, with LC_NUMERIC empty, do
  // take de-DE from LANG.
  const Case cases[] = {
      {{"de_DE.UTF-8", "", "", "en_US.UTF-8"}, "de-DE", "de-DE"},
      {{"", "fr_FR.UTF-8", "", "en_US.UTF-8"}, "fr-FR", "en-US"},
      {{"", "", "de_DE.UTF-8", "ja_JP.UTF-8"}, "ja-JP", "de-DE"},
      {{"", "", "", "C"}, "invariant", "invariant"},
      {{"", "", "", "POSIX"}, "invariant", "invariant"},
      {{"", "", "", ""}, "invariant", "invariant"},
      {{"", "", "", "xx_YY.UTF-8"}, "invariant", "invariant"},
      {{"C", "de_DE", "de_DE", "de_DE"}, "invariant", "invariant"},
      {{"", "xx_YY", "", "de_DE"}, "invariant", "de-DE"},
  };
  for (const Case& c : cases) {
    const Culture culture = Culture::FromEnvironment(c.environment);
    EXPECT_EQ(culture.date_name(), c.dates) << c.environment.lang;
    EXPECT_EQ(culture.number_name(), c.numbers) << c.environment.lang;
  }
}

// Sets or clears one environment variable for a test and restores it afterwards.
class ScopedVariable {
 public:
  // A null value removes the variable, which is different from setting it to an empty string; the
  // test below uses both.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(LocaleEnvironment, ReadsTheProcessEnvironment) {
  // All four variables are fixed so that the settings of the machine running the test cannot leak
  // in. The unset LC_ALL and the empty LC_NUMERIC both read back as empty.
  const ScopedVariable all("LC_ALL", nullptr);
  const ScopedVariable time("LC_TIME", "fr_FR.UTF-8");
  const ScopedVariable numeric("LC_NUMERIC", "");
  const ScopedVariable lang("LANG", "de_DE.UTF-8");
  const LocaleEnvironment environment = LocaleEnvironment::FromProcess();
  EXPECT_EQ(environment.lc_all, "");
  EXPECT_EQ(environment.lc_time, "fr_FR.UTF-8");
  EXPECT_EQ(environment.lc_numeric, "");
  EXPECT_EQ(environment.lang, "de_DE.UTF-8");
  const Culture culture = Culture::FromEnvironment(environment);
  EXPECT_EQ(culture.date_name(), "fr-FR");
  EXPECT_EQ(culture.number_name(), "de-DE");
}

TEST(Culture, TheBoundCultureIsTheCurrentOneUntilUnbound) {
  // Keeps the address of the default culture, so the last check can tell that the very same object
  // is current again.
  const Culture& process = Culture::Current();
  const Culture german("de-DE");
  Culture::Bind(&german);
  EXPECT_EQ(&Culture::Current(), &german);
  EXPECT_EQ(Culture::Current().FormatNumberN0(1234), "1.234");
  // The bound culture is a local variable and must be unbound before it goes out of scope.
  Culture::Bind(nullptr);
  EXPECT_EQ(&Culture::Current(), &process);
}

}  // namespace
}  // namespace rc

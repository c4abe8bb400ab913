// Choosing the locale from the environment and mapping it to a culture ICU has data for.
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include <unicode/locid.h>

#include "platform/device/culture.h"

namespace rc {
namespace {

constexpr std::size_t kMaxLocaleValueLength = 64;

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Locale values are short ASCII names ("de_DE.UTF-8", "sr_RS@latin", "de-DE"); anything
// else (paths, spaces, control characters) names no culture.
bool IsWellFormed(std::string_view value) {
  if (value.empty() || value.size() > kMaxLocaleValueLength || !IsAsciiLetter(value[0])) {
    return false;
  }
  for (char c : value) {
    const bool allowed =
        IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '@';
    if (!allowed) return false;
  }
  return true;
}

// The script a POSIX "@modifier" stands for ("sr_RS@latin"); other modifiers ("@euro")
// change nothing ICU formats.
std::string ScriptOfModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  if (modifier == "devanagari") return "Deva";
  return "";
}

std::string Maximized(const icu::Locale& locale) {
  icu::Locale copy(locale);
  UErrorCode status = U_ZERO_ERROR;
  copy.addLikelySubtags(status);
  return U_SUCCESS(status) ? std::string(copy.getBaseName()) : std::string();
}

// ICU's cultures with their likely script and region filled in ("de" -> "de_Latn_DE"), so
// "de_DE", "de" and "de_Latn_DE" all find the same entry.
const std::unordered_set<std::string>& KnownCultures() {
  static const std::unordered_set<std::string> known = [] {
    std::unordered_set<std::string> names;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) names.insert(Maximized(available[i]));
    return names;
  }();
  return known;
}

std::optional<icu::Locale> LocaleOf(std::string_view value) {
  const std::size_t at = value.find('@');
  const std::string_view modifier = at == std::string_view::npos ? "" : value.substr(at + 1);
  std::string base(value.substr(0, std::min(value.find('.'), at)));
  if (base.empty() || base == "C" || base == "POSIX") return std::nullopt;
  for (char& c : base) c = c == '-' ? '_' : c;
  icu::Locale locale = icu::Locale::createFromName(base.c_str());
  if (locale.isBogus() || locale.getLanguage()[0] == '\0') return std::nullopt;
  const std::string script = ScriptOfModifier(modifier);
  if (script.empty() || locale.getScript()[0] != '\0') return locale;
  std::string with_script = std::string(locale.getLanguage()) + "_" + script;
  if (locale.getCountry()[0] != '\0') with_script += std::string("_") + locale.getCountry();
  return icu::Locale::createFromName(with_script.c_str());
}

}  // namespace

LocaleEnvironment LocaleEnvironment::FromProcess() {
  return {Variable("LC_ALL"), Variable("LC_TIME"), Variable("LC_NUMERIC"), Variable("LANG")};
}

LocaleChoice ChooseLocale(const LocaleEnvironment& environment, LocaleCategory category) {
  if (!environment.lc_all.empty()) return {"LC_ALL", environment.lc_all};
  const bool time = category == LocaleCategory::kTime;
  const std::string& own = time ? environment.lc_time : environment.lc_numeric;
  if (!own.empty()) return {time ? "LC_TIME" : "LC_NUMERIC", own};
  if (!environment.lang.empty()) return {"LANG", environment.lang};
  return {};
}

std::string CultureNameForLocale(std::string_view value) {
  if (!IsWellFormed(value)) return "";
  const std::optional<icu::Locale> locale = LocaleOf(value);
  if (!locale || !KnownCultures().contains(Maximized(*locale))) return "";
  UErrorCode status = U_ZERO_ERROR;
  std::string tag = locale->toLanguageTag<std::string>(status);
  return U_SUCCESS(status) ? tag : "";
}

}  // namespace rc

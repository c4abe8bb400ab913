/*
 * Turns scenario text into checked steps, stopping at the first bad line with "source:line:
 * reason". LoadScript hands a file's text to ParseScript, which cuts it into lines for ParseLines;
 * a route already held as lines enters there directly. Each line loses its comment, then its
 * options, and only then has its words counted against the verb's rule. Rules come from the table
 * here and from ScenarioActions, so an action must be registered before a script that uses it is
 * parsed.
 */
#include "platform/scenario/script.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/net/data_folder.h"
#include "platform/scenario/actions.h"

namespace rc {

namespace {

// Far beyond any scenario; a bigger file is not one.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

struct VerbRule {
  // Both counts leave out the verb and any option pairs: "wait_event Door timeout 5" counts as one
  // word.
  int minWords;
  int maxWords;  // -1: any number
  const char* usage;
};

// The transparent std::less<> lets BuiltInVerb look up a string_view without building a string.
const std::map<std::string, VerbRule, std::less<>>& Rules() {
  static const std::map<std::string, VerbRule, std::less<>> rules = {
      {"press", {1, 1, "press KEY"}},
      {"hold", {1, 2, "hold KEY [SECONDS]"}},
      {"release", {1, 1, "release KEY"}},
      {"pad_axis", {2, 2, "pad_axis AXIS VALUE"}},
      {"pad_press", {1, 1, "pad_press BUTTON"}},
      {"click", {1, 1, "click PATH"}},
      {"click_if_active", {1, 1, "click_if_active PATH"}},
      {"pointer_down", {1, 3, "pointer_down PATH [X Y]"}},
      {"pointer_up", {1, 1, "pointer_up PATH"}},
      {"wait", {1, 1, "wait SECONDS"}},
      {"wait_real", {1, 1, "wait_real SECONDS"}},
      {"wait_event", {1, 1, "wait_event NAME [timeout S]"}},
      {"wait_active", {1, 1, "wait_active PATH [timeout S]"}},
      {"wait_inactive", {1, 1, "wait_inactive PATH [timeout S]"}},
      {"wait_store", {2, 2, "wait_store KEY VALUE [timeout S]"}},
      {"wait_scene", {1, 1, "wait_scene NAME [timeout S]"}},
      {"wait_field", {3, 4, "wait_field PATH Type.field VALUE [TOLERANCE] [timeout S]"}},
      {"expect_store", {2, 2, "expect_store KEY VALUE"}},
      {"expect_event", {1, 1, "expect_event NAME"}},
      {"expect_no_event", {1, 1, "expect_no_event NAME"}},
      {"expect_events", {1, -1, "expect_events NAME NAME ... (in this order)"}},
      {"expect_active", {2, 2, "expect_active PATH true|false"}},
      {"expect_field", {3, 4, "expect_field PATH Type.field VALUE [TOLERANCE]"}},
      {"expect_no_errors", {0, 0, "expect_no_errors"}},
      {"drive_to", {1, -1, "drive_to PATH [PATH ...] [until EVENT] [timeout S]"}},
      {"autopilot", {0, 0, "autopilot"}},
      {"screenshot",
       {1, 2,
        "screenshot NAME [scene] (a file name, saved as NAME.png in the picture folder; "
        "with `scene`, the world alone, without the interface)"}},
  };
  return rules;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Takes "timeout S", "until X" and "until_active X" out of the words.
std::string TakeOptions(ScriptStep& step) {
  // Options are recognised anywhere after the verb, not just at the end: "drive_to A until E B
  // timeout 30" leaves the words A and B. When an option is repeated, the last one wins.
  std::vector<std::string> kept;
  for (size_t i = 0; i < step.words.size(); ++i) {
    const std::string& w = step.words[i];
    const bool option = w == "timeout" || w == "until" || w == "until_active";
    if (!option) {
      kept.push_back(w);
      continue;
    }
    if (i + 1 >= step.words.size()) return "\"" + w + "\" needs a value after it";
    // Advancing i here keeps the value out of the kept words, and it is taken as it stands, even
    // when it spells an option name.
    const std::string& value = step.words[++i];
    if (w == "timeout") {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // The first test catches text with no number, the second catches leftovers such as "30s",
      // and the negated comparison turns away NaN along with zero and negatives.
      if (end == value.c_str() || *end != '\0' || !(seconds > 0.0)) {
        return "timeout must be a number of seconds above 0, not \"" + value + "\"";
      }
      step.timeout = seconds;
    } else if (w == "until") {
      step.until = value;
    } else {
      step.untilActive = value;
    }
  }
  step.words = std::move(kept);
  return {};
}

// A picture's name stays a plain file name inside the folder the program was given.
std::string CheckPictureName(const std::string& name) {
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    return "screenshot name \"" + name + "\" must be a plain file name, without '/' or '..'";
  }
  return {};
}

std::string CheckWords(const ScriptStep& step, int minWords, int maxWords,
                       const std::string& usage) {
  const int n = static_cast<int>(step.words.size());
  if (n < minWords || (maxWords >= 0 && n > maxWords)) return "expected: " + usage;
  return {};
}

std::string CheckStep(const ScriptStep& step) {
  // Registered actions are asked first, so their rule decides if a verb is in both tables.
  if (const ActionRule* action = ScenarioActions::Rule(step.verb)) {
    std::string error = CheckWords(step, action->minWords, action->maxWords, action->usage);
    // The word count cannot notice a missing until_active, because TakeOptions has already moved
    // it out of the words.
    if (error.empty() && action->needsUntilActive && !step.untilActive) {
      error = "expected: " + action->usage;
    }
    return error;
  }
  const auto rule = Rules().find(step.verb);
  if (rule == Rules().end())
    return "unknown step \"" + step.verb + "\"; steps are: " + ScriptVerbs();
  const VerbRule& r = rule->second;
  std::string error = CheckWords(step, r.minWords, r.maxWords, r.usage);
  // Reading words[0] relies on CheckWords having passed, since the screenshot rule demands at
  // least one word.
  if (error.empty() && step.verb == "screenshot") error = CheckPictureName(step.words[0]);
  if (error.empty() && step.verb == "screenshot" && step.words.size() == 2 &&
      step.words[1] != "scene") {
    error = std::string("expected: ") + r.usage;
  }
  return error;
}

ScriptStep ParseLine(int number, std::string_view raw, std::string& error) {
  ScriptStep step;
  step.line = number;
  const size_t hash = raw.find('#');
  // Without a '#', hash is npos and substr keeps the whole line. A '#' inside a word cuts there
  // too: "click A#1" becomes "click A".
  std::string_view body = raw.substr(0, hash);
  // Dropping '\r' keeps files with CRLF line ends from carrying it into the step's text.
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t' || body.back() == '\r')) {
    body.remove_suffix(1);
  }
  while (!body.empty() && (body.front() == ' ' || body.front() == '\t')) body.remove_prefix(1);
  step.text = std::string(body);
  std::vector<std::string> words = Words(body);
  // A blank or comment-only line gives an empty verb and no error, which ParseLines takes as
  // nothing to add.
  if (words.empty()) return step;
  step.verb = words.front();
  step.words.assign(words.begin() + 1, words.end());
  error = TakeOptions(step);
  if (error.empty()) error = CheckStep(step);
  return step;
}

}  // namespace

std::string ScriptVerbs() {
  std::vector<std::string> verbs = ScenarioActions::Verbs();
  for (const auto& [verb, rule] : Rules()) verbs.push_back(verb);
  std::sort(verbs.begin(), verbs.end());
  std::string out;
  for (const std::string& verb : verbs) {
    if (!out.empty()) out += ", ";
    out += verb;
  }
  return out;
}

bool BuiltInVerb(std::string_view verb) {
  return Rules().count(verb) > 0;
}

ScriptParse ParseLines(const std::vector<std::string>& lines, std::string source) {
  ScriptParse result;
  Script script;
  // Copied, not moved, because the error message below still needs source.
  script.source = source;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    ScriptStep step = ParseLine(static_cast<int>(i + 1), lines[i], error);
    if (!error.empty()) {
      result.error = source + ":" + std::to_string(i + 1) + ": " + error;
      // The script stays unset on failure, so callers never receive the steps parsed before the
      // bad line.
      return result;
    }
    if (!step.verb.empty()) script.steps.push_back(std::move(step));
  }
  result.script = std::move(script);
  return result;
}

ScriptParse ParseScript(std::string_view text, std::string source) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets text ending in '\n' yield one last empty line, which parses to nothing; empty text
  // likewise gives a single blank line and so a script without steps.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return ParseLines(lines, std::move(source));
}

std::string PictureFileName(const std::string& name) {
  const std::string suffix = ".png";
  // The strict > means a name that is just ".png" still gets the suffix, giving ".png.png".
  const bool hasSuffix = name.size() > suffix.size() &&
                         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  return hasSuffix ? name : name + suffix;
}

// The pointer refers into script.steps, so it holds only while the script lives and its steps are
// not changed.
const ScriptStep* FirstStepWith(const Script& script, std::string_view verb) {
  for (const ScriptStep& step : script.steps) {
    if (step.verb == verb) return &step;
  }
  return nullptr;
}

ScriptParse LoadScript(const std::string& path) {
  const FileReadResult file = ReadRegularFile(path, kMaxScriptBytes);
  // A read failure has no line to name, so this error lacks the "source:line" prefix that parse
  // errors carry.
  if (!file.bytes) return {std::nullopt, "cannot read the scenario file " + file.error};
  return ParseScript(*file.bytes, path);
}

}  // namespace rc

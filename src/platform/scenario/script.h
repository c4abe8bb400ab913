#pragma once
// Scenario scripts: plain text, one step per line. A step is a verb and its
// words; "#" starts a comment; blank lines are skipped. Options are trailing
// word pairs ("timeout 30", "until NAME"). Parsing checks every verb and its
// word count so a bad script fails before it starts, naming the line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct ScriptStep {
  int line = 0;      ///< 1-based line in its source
  std::string text;  ///< the line as written, without the comment
  std::string verb;
  std::vector<std::string> words;          ///< after the verb, options removed
  std::optional<double> timeout;           ///< "timeout S", seconds of simulated time
  std::optional<std::string> until;        ///< "until EVENT"
  std::optional<std::string> untilActive;  ///< "until_active PATH"
};

struct Script {
  std::string source;  ///< file name or "route of <level>", for messages
  std::vector<ScriptStep> steps;
};

struct ScriptParse {
  std::optional<Script> script;
  std::string error;  ///< "<source>:<line>: <reason>" when parsing failed
};

/// Parses `text` (lines separated by '\n').
ScriptParse ParseScript(std::string_view text, std::string source);
/// Parses a list of lines (a route stored in content), numbered from 1.
ScriptParse ParseLines(const std::vector<std::string>& lines, std::string source);
/// Reads and parses a file; a missing or unreadable file, or one that is not a regular file
/// (a FIFO would block the read), is an error.
ScriptParse LoadScript(const std::string& path);

/// The file a "screenshot NAME" step writes: NAME, with ".png" added unless it ends so.
std::string PictureFileName(const std::string& name);
/// The first step of `script` with `verb`, or null (to refuse a script a run cannot play).
const ScriptStep* FirstStepWith(const Script& script, std::string_view verb);

/// The verbs a script may use, the built-in ones and those the game registers
/// (actions.h), in name order (for messages and help).
std::string ScriptVerbs();
/// True for a verb the runner itself plays (not a registered action).
bool BuiltInVerb(std::string_view verb);

}  // namespace rc

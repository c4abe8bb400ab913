/*
 * Turns the command line into LaunchOptions, or into a message and an exit code. ParseOptions
 * declares the options to CLI11 with validators that word their own refusals, scans argv for
 * missing values, and only then lets CLI11 parse. Checks that need the parsed result follow: stray
 * arguments, the screenshot interval, ad scripts, the remote config source and flags that exclude
 * each other. Values collect in a local struct that is copied into the result at the very end, so
 * help, version and every refusal return without options.
 */
#include "app/options.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace roadcrew {

namespace {

// The checks below run on the text before CLI11 converts it, so every refusal is one line
// in the same words: "<option>: <value> is not <what is accepted>".
std::string NotA(const std::string& value, const std::string& accepted) {
  return value + " is not " + accepted;
}

std::optional<double> FiniteNumber(const std::string& text) {
  // For empty text strtod stops at the start, which is also the end, so the test below would
  // accept it as 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text has to be used up: "5s" stops at the "s" and is refused. "1e999" overflows to
  // infinity, and "nan" parses too, so both need the finite test.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads a whole number that fills the entire text. std::from_chars skips no spaces and takes no
// plus sign, reports a value too large for the type as an error, and refuses "-1" for an unsigned
// type.
template <typename Whole>
std::optional<Whole> WholeNumber(const std::string& text) {
  Whole value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite number above `low` (or from `low` when `lowIncluded`) up to `high`; NaN and the
// infinities never pass, whatever the range.
CLI::Validator Real(std::string accepted, double low, double high, bool lowIncluded) {
  // The lambda copies the bounds and the wording because it runs during parsing, long after this
  // function has returned. An empty string means the value is accepted.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<double> value = FiniteNumber(text);
        // With low 0, "0" passes for --speed, which includes its lower bound, and fails for
        // --seconds, which does not.
        const bool inRange =
            value && (lowIncluded ? *value >= low : *value > low) && *value <= high;
        return inRange ? std::string() : NotA(text, accepted);
      },
      "");
}

// Both ends of the range are accepted. Text that does not fit the type is refused in the same
// words as a number out of range, so "99999999999" for an int width reads like "8000".
template <typename Whole>
CLI::Validator WholeIn(std::string accepted, Whole low, Whole high) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<Whole> value = WholeNumber<Whole>(text);
        return value && *value >= low && *value <= high ? std::string() : NotA(text, accepted);
      },
      "");
}

// A level is named by its number or by its name, which is made of letters and digits.
CLI::Validator LevelNumberOrName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // A number passes whatever its sign or size, as long as it fits an int; whether such a
        // level exists is not checked here.
        if (WholeNumber<int>(text)) return {};
        // A name has to start with a letter and may also hold underscores: "Level_2" passes, "2b"
        // is neither number nor name. The cast matters because std::isalpha is undefined for
        // negative char values.
        const bool named = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
                           std::all_of(text.begin(), text.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        return named ? std::string() : NotA(text, "a level number or name");
      },
      "");
}

// Called once a regular file has been ruled out, so the last line covers whatever kinds remain.
const char* FileKind(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  return "not a regular file";
}

// Only a regular file is read: a FIFO or a device would block the read, and the game with
// it. `rule` says what is accepted ("a scenario must be a regular file").
std::string RegularFileProblem(const std::string& path, const std::string& rule) {
  // stat looks at the path without opening it, so the check itself cannot block on a FIFO. It
  // follows symbolic links, so a link to a regular file is accepted.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return path + " does not exist; " + rule;
  if (S_ISREG(info.st_mode)) return {};
  return path + " is " + FileKind(info) + "; " + rule;
}

CLI::Validator RegularFile(std::string rule) {
  return CLI::Validator([=](std::string& path) { return RegularFileProblem(path, rule); }, "");
}

// The same test decides in GameServices whether the text becomes a URL or a file path. The two
// have to agree, or a value checked as one would be used as the other.
bool IsAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// Every value an option takes is checked before CLI11 sees it: one that is missing, or that is
// another option (`--data-dir --headless`), is refused in the program's own words instead of
// being taken as the value.
std::string MissingValue(const CLI::App& app, int argc, char** argv) {
  // Only text that starts with "--" and names a declared option counts. The part from "=" on is
  // cut off first, so "--seed=4" is recognised too, while "-5" or an unknown "--name" may stand as
  // a value.
  auto isOption = [&](const std::string& text) {
    if (text.rfind("--", 0) != 0) return false;
    return app.get_option_no_throw(text.substr(0, text.find('='))) != nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // "--name=value" carries its value with it, so there is nothing to look for in the next
    // argument.
    if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(arg);
    // Unknown options are left for ExtraArgument to report after parsing.
    if (!option) continue;
    // This is 0 for flags, 1 for ordinary options and 2 for --screenshot-every, so flags pass
    // through the loop below untouched.
    const int needed = option->get_items_expected_min();
    for (int k = 1; k <= needed; ++k) {
      const std::string usage = arg + " " + option->get_type_name();
      // With "roadcrew --screenshot-every 5", i is 1 and argc is 3: the first value is at 2, but
      // the second would be at 3, so it is reported missing.
      if (i + k >= argc)
        return arg + ": " + option->get_type_name() + " is missing (" + usage + ")";
      if (isOption(argv[i + k])) {
        return arg + ": " + argv[i + k] + " is an option, not " + option->get_type_name() + " (" +
               usage + ")";
      }
    }
    // Steps over the values just checked, so they are not examined as options themselves.
    i += needed;
  }
  return {};
}

// Reports only the first leftover. A leading dash picks the wording: "--foo" is not an option,
// while "level.json" is an argument the program does not take.
std::string ExtraArgument(const std::vector<std::string>& extras) {
  if (extras.empty()) return {};
  const std::string& first = extras.front();
  if (first.rfind('-', 0) == 0) return first + " is not an option";
  return first + ": roadcrew takes options only, not arguments";
}

// Options listed as `--name VALUE`, with no CLI11 decorations (" x 2", defaults): the value
// names say what each takes.
class PlainFormatter : public CLI::Formatter {
 public:
  // Flags have no type name, so they get no suffix and no stray space.
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_name().empty() ? std::string() : " " + option->get_type_name();
  }
};

bool IsContentFolder(const std::filesystem::path& folder) {
  // With an error code the check returns false for a path that cannot be examined, instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "scenes" / "build.json", ec);
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  // CLI11 keeps references to these fields and writes them during parse, so the struct has to stay
  // in place until parsing is done.
  LaunchOptions o;
  CLI::App app{"Roadcrew: work-vehicle missions. With no options it opens a window and plays.",
               "roadcrew"};
  // Leftover arguments then raise no parse error and are collected for ExtraArgument to word.
  app.allow_extras();
  app.footer(
      "Files: the store in $XDG_DATA_HOME/roadcrew, settings and key bindings in\n"
      "$XDG_CONFIG_HOME/roadcrew, logs in $XDG_STATE_HOME/roadcrew, caches in\n"
      "$XDG_CACHE_HOME/roadcrew (or all under --data-dir).\n"
      "Exit codes: 0 done, 1 a scenario or the autopilot failed, 2 a bad option or file,\n"
      "3 progress that could not be saved.");
  const std::string run = "Running";
  const std::string play = "Playing";
  const std::string pictures = "Pictures";
  const std::string network = "Ads, analytics and promotion";
  const std::string about = "About";
  app.set_help_flag("-h,--help", "print these options and exit")->group(about);
  app.set_version_flag("--version", std::string("roadcrew ") + RC_VERSION,
                       "print the version and exit")
      ->group(about);

  app.add_flag("--headless", o.headless, "run with no window, GPU or sound, on a simulated clock")
      ->group(run);
  app.add_flag("--offscreen", o.offscreen, "render without a window (for screenshots)")->group(run);
  app.add_option("--data-dir", o.dataDir, "keep the store, config, caches and logs under DIR")
      ->type_name("DIR")
      ->group(run);
  app.add_option("--content", o.contentDir, "read the game's content from DIR")
      ->check(CLI::Validator(
          [](std::string& dir) {
            return IsContentFolder(dir)
                       ? std::string()
                       : NotA(dir, "a content folder (it has no scenes/build.json)");
          },
          ""))
      ->type_name("DIR")
      ->group(run);
  app.add_option("--post-fx", o.postFx,
                 "bloom and colour grading: auto (a hardware GPU and over 3 GB), on or off")
      ->check(CLI::Validator(
          [](std::string& mode) {
            return mode == "auto" || mode == "on" || mode == "off" ? std::string()
                                                                   : NotA(mode, "auto, on or off");
          },
          ""))
      ->type_name("auto|on|off")
      ->group(run);
  // The option pointers for width and height are kept so that the end of the function can tell
  // whether either was given.
  auto* width = app.add_option("--width", o.width, "window or offscreen width in pixels")
                    ->check(WholeIn("a width from 320 to 7680 pixels", 320, 7680))
                    ->type_name("W")
                    ->group(run);
  auto* height = app.add_option("--height", o.height, "window or offscreen height in pixels")
                     ->check(WholeIn("a height from 240 to 4320 pixels", 240, 4320))
                     ->type_name("H")
                     ->group(run);
  app.add_option("--seconds", o.seconds, "stop after S seconds (simulated when headless)")
      ->check(Real("a number of seconds above 0", 0.0, std::numeric_limits<double>::max(), false))
      ->type_name("S")
      ->group(run);
  app.add_option("--frames", o.frames, "stop after N frames")
      ->check(WholeIn<int64_t>("a number of frames from 1", 1, std::numeric_limits<int64_t>::max()))
      ->type_name("N")
      ->group(run);
  app.add_option("--speed", o.speed, "headless: pace frames at X times real time (0: no pacing)")
      ->check(Real("a speed from 0 (no pacing) to 1000", 0.0, 1000.0, true))
      ->type_name("X")
      ->group(run);
  app.add_option("--report", o.report, "write a JSON report to FILE at exit")
      ->type_name("FILE")
      ->group(run);

  app.add_option("--level", o.level,
                 "play level N, or the level called NAME (the store's level keys are set to it)")
      ->check(LevelNumberOrName())
      ->type_name("N|NAME")
      ->group(play);
  app.add_option("--flow", o.flow, "start through the direct or the level-selection flow")
      ->check(CLI::Validator(
          [](std::string& flow) {
            return flow == "direct" || flow == "menu" ? std::string()
                                                      : NotA(flow, "direct or menu");
          },
          ""))
      ->type_name("direct|menu")
      ->group(play);
  app.add_option("--seed", o.seed, "seed of every random choice")
      ->check(WholeIn<uint64_t>("a whole number from 0", 0, std::numeric_limits<uint64_t>::max()))
      ->type_name("N")
      ->group(play);
  app.add_flag("--autopilot", o.autopilot, "play the current level by itself")->group(play);
  app.add_option("--script", o.script, "run the scenario in FILE")
      ->check(RegularFile("a scenario must be a regular file"))
      ->type_name("FILE")
      ->group(play);

  app.add_option("--screenshot", o.screenshot, "save a PNG of the last frame to FILE")
      ->type_name("FILE")
      ->group(pictures);
  // Receives the interval and the folder as two plain texts; the interval is checked after
  // parsing.
  std::vector<std::string> every;
  app.add_option("--screenshot-every", every, "save a PNG every S seconds into DIR")
      ->expected(2)
      ->type_name("S DIR")
      ->group(pictures);
  app.add_option("--screenshot-dir", o.scriptPictureDir,
                 "where a script's screenshot steps write (default: here; not --headless)")
      ->type_name("DIR")
      ->group(pictures);

  // Held apart from the two scripts, because it is merged into both once all options are known.
  std::string adFill;
  app.add_option("--ad-fill", adFill, "both simulated ad networks fill: always, never or rate:0..1")
      ->type_name("MODE")
      ->group(network);
  app.add_option("--ads", o.mediationAds,
                 "script of the simulated mediation network, e.g. fill=rate:0.5,load=1,rewards=2")
      ->type_name("SCRIPT")
      ->group(network);
  app.add_option("--fallback-ads", o.fallbackAds, "script of the simulated fallback network")
      ->type_name("SCRIPT")
      ->group(network);
  app.add_option("--analytics-endpoint", o.analyticsEndpoint,
                 "upload analytics batches to URL (default: kept in the data folder only)")
      ->type_name("URL")
      ->group(network);
  app.add_option("--remote-config", o.remoteConfig, "read remote-config values from URL or FILE")
      ->type_name("URL|FILE")
      ->group(network);
  app.add_option("--promo-feed", o.promoFeed,
                 "read the cross-promotion slots' descriptors under URL")
      ->type_name("URL")
      ->group(network);
  auto formatter = std::make_shared<PlainFormatter>();
  formatter->column_width(30);
  app.formatter(formatter);

  ParseResult result;
  // Fills in the message and the exit code the help text promises for a bad option, and returns a
  // copy of the result, whose options are still unset.
  auto refuse = [&result](const std::string& line) {
    result.message = "roadcrew: " + line;
    result.exitCode = 2;
    return result;
  };
  // Has to come after every declaration, since it looks the options up by name. It also runs
  // before help is handled, so "--data-dir --help" is refused rather than printing the help.
  if (std::string missing = MissingValue(app, argc, argv); !missing.empty()) return refuse(missing);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.message = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.message = e.what();
    return result;
  } catch (const CLI::ParseError& e) {
    return refuse(e.what());
  }
  if (std::string extra = ExtraArgument(app.remaining()); !extra.empty()) {
    return refuse(extra + " (see roadcrew --help)");
  }
  if (!every.empty()) {
    // A non-empty list holds two entries, as expected(2) demands: "0.5 shots" gives an interval of
    // 0.5 and the folder "shots".
    const std::optional<double> seconds = FiniteNumber(every[0]);
    if (!seconds || *seconds <= 0.0) {
      return refuse("--screenshot-every: " + NotA(every[0], "a number of seconds above 0"));
    }
    o.screenshotEvery = *seconds;
    o.screenshotDir = every[1];
  }
  if (!adFill.empty()) {
    // Parsed only to check the mode; the text itself is what goes into the scripts.
    rc::AdFill fill;
    if (!rc::AdFill::Parse(adFill, fill)) {
      return refuse("--ad-fill: '" + adFill + "' is not always, never or rate:0..1");
    }
    // The shorthand comes first, so a full script can still say otherwise.
    o.mediationAds = "fill=" + adFill + (o.mediationAds.empty() ? "" : "," + o.mediationAds);
    // "--ad-fill never --fallback-ads load=2" gives "fill=never,load=2". The comma is added only
    // when a script follows.
    o.fallbackAds = "fill=" + adFill + (o.fallbackAds.empty() ? "" : "," + o.fallbackAds);
  }
  // Runs after the merge, so the scripts are checked in their final form. The parsed settings are
  // thrown away, since StartAds parses the text again; parsing here refuses a bad script by its
  // option name before any service starts.
  for (const auto& [name, script] :
       {std::pair{"--ads", &o.mediationAds}, std::pair{"--fallback-ads", &o.fallbackAds}}) {
    rc::AdNetworkSettings probe;
    std::string error;
    if (!rc::AdNetworkSettings::Parse(*script, probe, error)) {
      return refuse(std::string(name) + ": " + error);
    }
  }
  // Either an address or a file will do, so the file test applies only when the text is not an
  // address.
  if (!o.remoteConfig.empty() && !IsAddress(o.remoteConfig)) {
    const std::string problem = RegularFileProblem(
        o.remoteConfig, "remote config must be a regular file or an http(s) address");
    if (!problem.empty()) return refuse("--remote-config: " + problem);
  }
  if (o.headless && o.offscreen) return refuse("--headless and --offscreen exclude each other");
  // Counts appearances on the command line, so a size equal to the default still counts as given.
  o.sizeGiven = width->count() > 0 || height->count() > 0;
  // The only place the options are set, which is how the caller tells a run from a message to
  // print.
  result.options = o;
  return result;
}

}  // namespace roadcrew

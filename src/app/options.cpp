/*
 * Turns the command line into LaunchOptions, or into a message and an exit code. CLI11 writes most
 * values straight into the options struct and checks simple ranges; a second stage then handles
 * what spans several options, such as the ad shorthand and the ad scripts. Each failure returns
 * early with exit code 2 and no options, and help returns the same way with 0. The caller
 * therefore tells success by whether options is set.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace roadcrew {

ParseResult ParseOptions(int argc, char** argv) {
  // Options are bound to its fields by reference, so any that are not given keep the struct's
  // defaults.
  LaunchOptions o;
  CLI::App app{"Roadcrew: work-vehicle missions. With no options it opens a window and plays.",
               "roadcrew"};
  app.add_flag("--headless", o.headless, "run with no window, GPU or sound, on a simulated clock");
  app.add_flag("--offscreen", o.offscreen, "render without a window (for screenshots)");
  app.add_option("--data-dir", o.dataDir, "keep the store, caches and logs under DIR")
      ->type_name("DIR");
  app.add_option("--level", o.level, "play level N (the store's level keys are set to N)")->check(CLI::PositiveNumber)->type_name("N");
  app.add_option("--flow", o.flow, "start through the direct or the level-selection flow")
      ->check(CLI::IsMember({"direct", "menu"}))
      ->type_name("direct|menu");
  app.add_option("--seed", o.seed, "seed of every random choice")->type_name("N");
  app.add_option("--speed", o.speed, "headless: pace frames at X times real time (0: no pacing)")
      ->check(CLI::Range(0.0, 1000.0))
      ->type_name("X");
  app.add_option("--seconds", o.seconds, "stop after S seconds (simulated when headless)")
      ->check(CLI::PositiveNumber)
      ->type_name("S");
  app.add_option("--frames", o.frames, "stop after N frames")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  app.add_option("--report", o.report, "write a JSON report to FILE at exit")->type_name("FILE");
  app.add_option("--screenshot", o.screenshot, "save a PNG of the last frame to FILE")
      ->type_name("FILE");
  // The option takes a number and a folder, so both are read as text and separated after parsing:
  // "0.5 shots" gives "0.5" and "shots".
  std::vector<std::string> every;
  app.add_option("--screenshot-every", every, "save a PNG every S seconds into DIR")
      ->expected(2)
      ->type_name("S DIR");
  app.add_option("--screenshot-dir", o.scriptPictureDir,
                 "folder of a script's screenshot steps (default: the current folder); a script "
                 "with screenshot steps needs --offscreen or a window: --headless refuses it")
      ->type_name("DIR");
  app.add_flag("--autopilot", o.autopilot, "play the current level by itself");
  app.add_option("--script", o.script, "run the scenario in FILE")->check(CLI::ExistingFile)
      ->type_name("FILE");
  // Kept outside the options struct because it is only a shorthand, folded into both ad scripts
  // below.
  std::string adFill;
  app.add_option("--ad-fill", adFill, "both simulated ad networks fill: always, never or rate:0..1")
      ->type_name("MODE");
  app.add_option("--ads", o.mediationAds,
                 "script of the simulated mediation network, e.g. fill=rate:0.5,load=1,rewards=2")
      ->type_name("SCRIPT");
  app.add_option("--fallback-ads", o.fallbackAds, "script of the simulated fallback network")
      ->type_name("SCRIPT");
  app.add_option("--analytics-endpoint", o.analyticsEndpoint,
                 "upload analytics batches to URL (default: kept in the data folder only)")
      ->type_name("URL");
  app.add_option("--remote-config", o.remoteConfig, "read remote-config values from URL or FILE")
      ->type_name("URL|FILE");
  app.add_option("--promo-feed", o.promoFeed, "read the cross-promotion slots' descriptors under URL")
      ->type_name("URL");
  // The returned handles are kept so that, after parsing, it can be told whether the user gave a
  // size or the default stands.
  auto* width = app.add_option("--width", o.width, "window or offscreen width in pixels")
                    ->check(CLI::Range(320, 7680));
  auto* height = app.add_option("--height", o.height, "window or offscreen height in pixels")
                     ->check(CLI::Range(240, 4320));
  app.get_formatter()->column_width(34);

  ParseResult result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help arrives as an exception derived from ParseError, so it must be caught first or it would
    // be reported as an error with exit code 2.
    result.message = app.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    result.message = std::string("roadcrew: ") + e.what() + " (see roadcrew --help)";
    result.exitCode = 2;
    return result;
  }
  if (!every.empty()) {
    char* end = nullptr;
    const double s = std::strtod(every[0].c_str(), &end);
    // Rejects text with no number at its start, trailing characters as in "2s", and zero or
    // negative values. Writing the test as !(s > 0.0) also turns away NaN, which s <= 0.0 would
    // let through.
    if (end == every[0].c_str() || *end != '\0' || !(s > 0.0)) {
      result.message = "roadcrew: --screenshot-every: '" + every[0] + "' is not a positive number of seconds";
      result.exitCode = 2;
      return result;
    }
    o.screenshotEvery = s;
    o.screenshotDir = every[1];
  }
  if (!adFill.empty()) {
    rc::AdFill fill;
    // The parsed value serves only as a check; the text itself is what goes into the scripts.
    if (!rc::AdFill::Parse(adFill, fill)) {
      result.message = "roadcrew: --ad-fill: '" + adFill + "' is not always, never or rate:0..1";
      result.exitCode = 2;
      return result;
    }
    // The shorthand comes first, so a full script can still say otherwise.
    o.mediationAds = "fill=" + adFill + (o.mediationAds.empty() ? "" : "," + o.mediationAds);
    // For example, --ad-fill never with --fallback-ads load=1 becomes "fill=never,load=1"; with no
    // script given there is no trailing comma.
    o.fallbackAds = "fill=" + adFill + (o.fallbackAds.empty() ? "" : "," + o.fallbackAds);
  }
  // Comes after the shorthand is merged, so the combined text is what gets checked. The parsed
  // settings are thrown away; the aim is to report a bad script under its option's name before the
  // game starts.
  for (const auto& [name, script] : {std::pair{"--ads", &o.mediationAds}, std::pair{"--fallback-ads", &o.fallbackAds}}) {
    rc::AdNetworkSettings probe;
    std::string error;
    if (!rc::AdNetworkSettings::Parse(*script, probe, error)) {
      result.message = std::string("roadcrew: ") + name + ": " + error;
      result.exitCode = 2;
      return result;
    }
  }
  if (o.headless && o.offscreen) {
    result.message = "roadcrew: --headless and --offscreen exclude each other";
    result.exitCode = 2;
    return result;
  }
  // Lets the window code choose between these dimensions and the saved ones; one of the two
  // options is enough to set it.
  o.sizeGiven = width->count() > 0 || height->count() > 0;
  // The only place where options is filled in, reached once every check has passed.
  result.options = o;
  return result;
}

}  // namespace roadcrew

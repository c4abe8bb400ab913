#pragma once
// The program's command line. Parsing never exits the process: it returns
// the options, or a message and the exit code the program should end with
// (0 for --help, 2 for a bad option).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ads/ad_network.h"

namespace roadcrew {

struct LaunchOptions {
  bool headless = false;
  bool offscreen = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> contentDir;  // --content: the game's content folder
  std::optional<std::string> level;                 // a level's number or its name ("Warehouse")
  std::optional<std::string> flow;                  // "direct" or "menu"
  uint64_t seed = 1;
  double speed = 0.0;  // headless pacing against the wall clock; 0 = as fast as possible
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::optional<std::filesystem::path> report;
  std::optional<std::filesystem::path> screenshot;
  std::optional<double> screenshotEvery;
  std::optional<std::filesystem::path> screenshotDir;
  std::filesystem::path scriptPictureDir = ".";  // where a script's screenshot steps write
  bool autopilot = false;
  std::optional<std::filesystem::path> script;
  std::string mediationAds;       // script of the simulated mediation network
  std::string fallbackAds;        // script of the simulated fallback network
  std::string analyticsEndpoint;  // where analytics batches are uploaded; empty: kept locally
  std::string remoteConfig;       // remote-config address (http/https) or local file
  std::string promoFeed;          // address the cross-promotion descriptors are read under
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;             // --width or --height was on the command line
  std::optional<std::string> postFx;  // "auto", "on" or "off" for this run
};

struct ParseResult {
  std::optional<LaunchOptions> options;
  std::string message;  // help text, or one line saying what is wrong
  int exitCode = 0;
};

ParseResult ParseOptions(int argc, char** argv);

}  // namespace roadcrew

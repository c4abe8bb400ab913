// The picture scripts of tests/scenarios/screens/ run by the program offscreen
// at 1280x720: each passes and writes every picture it names, as a PNG of the
// window's size showing more than one flat colour. The pictures are kept in
// <build>/screens/<script>/ for a person to look at. A headless run refuses a
// script that takes pictures, and a picture name that leaves its folder is
// refused before the run starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "e2e/run_program.h"
#include "platform/render/image.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace roadcrew::test {
namespace {

// The program run offscreen: the same GL driver leaves the same few allocations behind when
// the program exits, after it has unloaded the driver, so that a sanitizer build can no
// longer tell them by module; leak checks of the program stay with its headless runs.
const std::map<std::string, std::string> kOffscreen = {
    {"SDL_VIDEODRIVER", "offscreen"},
    {"SDL_AUDIODRIVER", "dummy"},
    {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
/// The offscreen environment with llvmpipe held to two raster threads, as on a small machine.
std::map<std::string, std::string> WithThreads(std::map<std::string, std::string> env) {
  env["LP_NUM_THREADS"] = "2";
  return env;
}

const std::filesystem::path kScreens =
    std::filesystem::path(RC_SOURCE_DIR) / "tests/scenarios/screens";

struct PictureScript {
  const char* script;
  std::vector<std::string> args;
  std::vector<std::string> pictures;
};

void PrintTo(const PictureScript& p, std::ostream* os) {
  *os << p.script;
}

// clang-format off
const PictureScript kScripts[] = {
    {"first_level.txt", {"--level", "1"},
     {"privacy_notice", "menu", "driving", "pause_page", "settings_page", "level_failed"}},
    {"level_complete.txt", {"--level", "1"}, {"level_complete_counting", "level_complete"}},
    {"tow_truck.txt", {"--level", "2"}, {"delivery_menu", "tow_aim", "tow_hook", "delivery_complete"}},
    {"economy_panels.txt", {"--ad-fill", "always"},
     {"fortune_wheel", "fortune_wheel_turning", "fortune_wheel_prize", "spin_wheel",
      "spin_wheel_turning", "spin_wheel_reward", "daily_reward", "daily_reward_claimed",
      "get_coins", "coin_reward"}},
    {"fuel_countdown.txt", {"--remote-config", (kScreens / "use_fuel.json").string()},
     {"fuel_driving", "fuel_menu"}},
};
// clang-format on

/// The share of the picture that is next to black (a camera that draws nothing).
double BlackShare(const rc::Image& image) {
  size_t black = 0, seen = 0;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 89, ++seen) {
    black += image.pixels[i] < 12 && image.pixels[i + 1] < 12 && image.pixels[i + 2] < 12;
  }
  return seen ? static_cast<double>(black) / static_cast<double>(seen) : 1.0;
}

/// How many different colours the picture holds, counted up to `cap`.
size_t Colours(const rc::Image& image, size_t cap) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < image.pixels.size() && seen.size() < cap; i += 4 * 97) {
    seen.insert(uint32_t(image.pixels[i]) << 16 | uint32_t(image.pixels[i + 1]) << 8 |
                image.pixels[i + 2]);
  }
  return seen.size();
}

class ScreenScripts : public ::testing::TestWithParam<PictureScript> {};

TEST_P(ScreenScripts, PassOffscreenAndWriteEveryPictureAtTheWindowsSize) {
  const PictureScript& p = GetParam();
  const auto pictures =
      std::filesystem::path(RC_BINARY_DIR) / "screens" / std::filesystem::path(p.script).stem();
  std::filesystem::remove_all(pictures);
  TempDir data;
  std::vector<std::string> args = {"--offscreen",
                                   "--width",
                                   "1280",
                                   "--height",
                                   "720",
                                   "--data-dir",
                                   data.path().string(),
                                   "--script",
                                   (kScreens / p.script).string(),
                                   "--screenshot-dir",
                                   pictures.string(),
                                   "--report",
                                   (data / "r.json").string()};
  args.insert(args.end(), p.args.begin(), p.args.end());
  const ProgramRun run = RunProgram(args, WithThreads(kOffscreen));
  ASSERT_EQ(run.exitCode, 0) << run.err << "\nthe report: " << (data / "r.json").string();

  for (const std::string& name : p.pictures) {
    SCOPED_TRACE(name);
    const auto file = pictures / (name + ".png");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    auto image = rc::readPngFile(file.string());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    EXPECT_GT(Colours(*image, 64), 16u) << "a picture of next to nothing: " << file;
    EXPECT_LT(BlackShare(*image), 0.4) << "the scene behind is not drawn: " << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScreenScripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) {
                           return std::filesystem::path(info.param.script).stem().string();
                         });

/// A one-line script file in `dir`.
std::filesystem::path WriteScript(const TempDir& dir, const std::string& text) {
  const auto file = dir / "shots.txt";
  std::ofstream(file) << text;
  return file;
}

TEST(ScreenshotSteps, AHeadlessRunRefusesAScriptThatTakesPicturesNamingItsLine) {
  TempDir dir;
  const auto script = WriteScript(dir, "wait 1\nscreenshot menu\n");
  const ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--script",
                                     script.string(), "--screenshot-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(script.string() + ":2: `screenshot menu`: a --headless run draws no "
                                           "pictures; run the script with --offscreen"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "menu.png"));
}

TEST(ScreenshotSteps, ANameThatLeavesThePictureFolderIsRefusedBeforeTheRun) {
  for (const char* name : {"../menu", "shots/menu", "/tmp/menu"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const auto script = WriteScript(dir, std::string("screenshot ") + name + "\n");
    const ProgramRun run =
        RunProgram({"--offscreen", "--data-dir", dir.path().string(), "--script", script.string()},
                   kOffscreen);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(script.string() + ":1: screenshot name \"" + name +
                           "\" must be a plain file name"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace roadcrew::test

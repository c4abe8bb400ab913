// The picture scripts of tests/scenarios/screens/ run by the program offscreen
// at 1280x720 (a few at 1024x768 and 1280x800 as well): each passes and writes every picture it names, as a PNG of the
// window's size showing more than one flat colour. The pictures are kept in
// <build>/screens/<script>/ for a person to look at. Offscreen, only the frames
// a picture is taken of are drawn, by a script or by the picture options.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>

#include "e2e/run_program.h"
#include "platform/render/image.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this hook in the process it is linked into, here the test binary, and
  // ignores leaks whose stack matches one of the patterns. The spawned program gets its own leak
  // setting from OffscreenEnvironment.
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace roadcrew::test {
namespace {

// This must stay above kScripts: the fuel_countdown row uses it while the table is being built,
// and globals of one file are initialised in the order they are defined.
const std::filesystem::path kScreens =
    std::filesystem::path(RC_SOURCE_DIR) / "tests/scenarios/screens";

// One run of the program: a script, the arguments it needs and the pictures it must leave behind.
// Several rows may share a script, but then each needs a `folder` of its own, because the folder
// also names the test and is emptied when that test starts.
struct PictureScript {
  const char* script;
  std::vector<std::string> args;
  std::vector<std::string> pictures;
  // The pointer is not owned, so the text has to last until the tests have run; string literals
  // do, and EveryLevelDriving keeps its names in a static container.
  const char* folder = nullptr;  // under <build>/screens/; the script's name if not given
  int width = 1280;
  int height = 720;
};

// The extension is dropped when no folder is given: "first_level.txt" gives "first_level", while
// the 4:3 row of the same script gives its own "first_level_4x3".
std::string FolderOf(const PictureScript& p) {
  return p.folder ? p.folder : std::filesystem::path(p.script).stem().string();
}

// GoogleTest finds this overload by the argument's type and prints a parameter by its folder
// rather than as raw bytes.
void PrintTo(const PictureScript& p, std::ostream* os) {
  *os << FolderOf(p);
}

// clang-format off
const PictureScript kScripts[] = {
    {"first_level.txt", {"--level", "TownStreets"},
     {"privacy_notice", "menu", "driving", "pause_page", "settings_page", "level_failed"}},
    {"level_complete.txt", {"--level", "TownStreets"}, {"level_complete_counting", "level_complete"}},
    // The panels beside the medium rectangle on a 4:3 and a 16:10 screen.
    {"first_level.txt", {"--level", "TownStreets"},
     {"privacy_notice", "menu", "driving", "pause_page", "settings_page", "level_failed"},
     "first_level_4x3", 1024, 768},
    {"level_complete.txt", {"--level", "TownStreets"}, {"level_complete_counting", "level_complete"},
     "level_complete_4x3", 1024, 768},
    {"first_level.txt", {"--level", "TownStreets"},
     {"privacy_notice", "menu", "driving", "pause_page", "settings_page", "level_failed"},
     "first_level_16x10", 1280, 800},
    {"level_complete.txt", {"--level", "TownStreets"}, {"level_complete_counting", "level_complete"},
     "level_complete_16x10", 1280, 800},
    {"tow_truck.txt", {"--level", "TownDelivery"}, {"delivery_menu", "tow_aiming", "tow_aim", "tow_hook", "delivery_complete"}},
    {"train_crane.txt", {"--level", "DryPort"},
     {"train_menu", "train_throttle", "crane_aim", "crane_magnet", "crane_wagon"}},
    {"fire_truck.txt", {"--level", "TownJunctionFire"},
     {"fire_menu", "fire_nozzle_camera", "fire_jet", "fire_out_steam", "fire_tow_lifting",
      "fire_complete"}},
    {"fuel_station_fire.txt", {"--level", "FuelStationFire"},
     {"station_menu", "station_jet", "station_fire_out", "station_complete"}},
    {"forklift.txt", {"--level", "Warehouse"},
     {"warehouse_menu", "forklift_box_on_forks", "forklift_box_raised", "forklift_drop_area",
      "forklift_complete"}},
    {"road_roller.txt", {"--level", "DesertHighway"},
     {"roller_menu", "roller_front_view", "roller_pressing", "roller_road_pressed",
      "roller_heap_flattened", "roller_complete"}},
    {"loading_dock.txt", {"--level", "LoadingDock"},
     {"loading_dock_menu", "loading_dock_box_raised", "loading_dock_at_the_lorry",
      "loading_dock_box_on_the_truck_trailer", "loading_dock_lorry_to_the_gate",
      "loading_dock_complete"}},
    {"dumper.txt", {"--level", "HousingEstate"},
     {"estate_menu", "dumper_dump_button", "dumper_bed_tipped", "dumper_half_laid",
      "dumper_bed_closing", "dumper_complete"}},
    {"mountain_road.txt", {"--level", "MountainRoad"},
     {"mountain_menu", "mountain_half_laid", "mountain_roller_waiting", "mountain_road_pressed",
      "mountain_complete"}},
    {"taxi_route.txt", {"--level", "TaxiAcrossTown"},
     {"taxi_passenger_walking", "taxi_passenger_seated", "junction_countdown"}},
    {"bus_route.txt", {"--level", "DoubleDeckerRoute"}, {"bus_passengers_walking", "bus_passengers_seated"}},
    {"market_fly_over.txt", {"--level", "MarketStreet"}, {"market_fly_over", "market_fly_over_later"}},
    {"post_fx.txt", {"--level", "TownStreets"},
     {"glow_auto_driving", "glow_setting_auto", "glow_setting_on", "glow_on_driving"}},
    {"pole_toppling.txt", {"--level", "TownStreets"}, {"pole_toppling"}},
    {"pedestrian_fallen.txt", {"--level", "TownStreets"}, {"pedestrian_fallen"}},
    {"controls_page.txt", {"--level", "TownStreets"},
     {"settings_with_keys", "controls_page", "controls_capture", "controls_conflict"}},
    {"main_menu.txt", {"--flow", "menu", "--level", "3"}, {"main_menu", "level_grid", "menu_settings"}},
    {"main_menu.txt", {"--flow", "menu", "--level", "3"}, {"main_menu", "level_grid", "menu_settings"},
     "main_menu_4x3", 1024, 768},
    {"economy_panels.txt", {"--ad-fill", "always"},
     {"fortune_wheel", "fortune_wheel_turning", "fortune_wheel_prize", "spin_wheel",
      "spin_wheel_turning", "spin_wheel_reward", "daily_reward", "daily_reward_claimed",
      "get_coins", "coin_reward"}},
    {"house_ads.txt", {"--ad-fill", "always", "--level", "TownStreets"},
     {"house_banner", "house_rewarded_video", "house_mrec_complete"}},
    {"fuel_countdown.txt", {"--remote-config", (kScreens / "use_fuel.json").string()},
     {"fuel_driving", "fuel_menu"}},
    {"trailer.txt", {"--level", "TankerToRefinery"},
     {"trailer_menu", "trailer_backing_up", "trailer_coupling_slide", "trailer_coupled",
      "trailer_driving_view", "trailer_round_the_corner", "trailer_on_the_road",
      "trailer_at_the_finish", "trailer_complete"}, "tanker_to_refinery"},
    {"trailer.txt", {"--level", "ContainerToPort"},
     {"trailer_menu", "trailer_backing_up", "trailer_coupling_slide", "trailer_coupled",
      "trailer_driving_view", "trailer_round_the_corner", "trailer_on_the_road",
      "trailer_at_the_finish", "trailer_complete"}, "container_to_port"},
    {"place.txt", {"--level", "IndustrialYard"}, {"place_menu", "place_driving"}, "industrial_yard"},
    {"place.txt", {"--level", "ParkingLot"}, {"place_menu", "place_driving"}, "parking_lot"},
    {"place.txt", {"--level", "ParkingGarage"}, {"place_menu", "place_driving"}, "parking_garage"},
    {"place.txt", {"--level", "RailYard"}, {"place_menu", "place_driving"}, "rail_yard"},
    {"place.txt", {"--level", "MarketStreet"}, {"place_menu", "place_driving"}, "market_street"},
};
// clang-format on

/// The share of the picture that is next to black (a camera that draws nothing).
double BlackShare(const rc::Image& image) {
  size_t black = 0, seen = 0;
  // Pixels take four bytes, so this looks at every 89th pixel, about 10,356 samples at 1280x720.
  // Since 89 does not divide the width, the samples drift across the columns from row to row
  // instead of staying in a few. The `i + 3` bound keeps the reads inside the last whole pixel.
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 89, ++seen) {
    // All three channels must be dark: (0, 0, 40) is a deep blue and does not count as black.
    black += image.pixels[i] < 12 && image.pixels[i + 1] < 12 && image.pixels[i + 2] < 12;
  }
  // A picture without pixels counts as wholly black, so it fails the caller's limit rather than
  // dividing by zero.
  return seen ? static_cast<double>(black) / static_cast<double>(seen) : 1.0;
}

/// How many different colours the picture holds, counted up to `cap`.
size_t Colours(const rc::Image& image, size_t cap) {
  std::set<uint32_t> seen;
  // Only every 97th pixel is sampled, so the result is a lower bound on the colours present. The
  // loop stops as soon as `cap` is reached, which keeps the set small for a detailed picture.
  for (size_t i = 0; i + 3 < image.pixels.size() && seen.size() < cap; i += 4 * 97) {
    // The first three bytes are packed into one number, so 255, 128, 0 becomes 0xFF8000. The
    // fourth byte is left out, so pixels that differ only there are the same colour.
    seen.insert(uint32_t(image.pixels[i]) << 16 | uint32_t(image.pixels[i + 1]) << 8 |
                image.pixels[i + 2]);
  }
  return seen.size();
}

/// The number of frames the run drew, from its report.
int64_t FramesDrawn(const nlohmann::json& report) {
  // A report that could not be read is not an object and gives -1, as does a render section
  // without a frame count; either way the callers' checks fail instead of passing on no data.
  return report.is_object() ? report["render"].value("frames", int64_t{-1}) : -1;
}

// The fixture holds no state; it exists so that the one test body below can be instantiated twice,
// for the script table and for the level list.
class ScreenScripts : public ::testing::TestWithParam<PictureScript> {};

TEST_P(ScreenScripts, PassOffscreenAndWriteEveryPictureAtTheWindowsSize) {
  const PictureScript& p = GetParam();
  const auto pictures = std::filesystem::path(RC_BINARY_DIR) / "screens" / FolderOf(p);
  // Pictures of an earlier run are cleared first; otherwise a run that wrote nothing could pass on
  // old files. The folder is not made again here, so the program has to create it.
  std::filesystem::remove_all(pictures);
  TempDir data;
  std::vector<std::string> args = {"--offscreen",
                                   "--width",
                                   std::to_string(p.width),
                                   "--height",
                                   std::to_string(p.height),
                                   "--data-dir",
                                   data.path().string(),
                                   "--script",
                                   (kScreens / p.script).string(),
                                   "--screenshot-dir",
                                   pictures.string(),
                                   "--report",
                                   (data / "r.json").string()};
  // The row's own arguments follow the common ones, which already set the size, data folder,
  // script, picture folder and report.
  args.insert(args.end(), p.args.begin(), p.args.end());
  const ProgramRun run = RunProgram(args, OffscreenEnvironment());
  // A failed run ends the test here, since its report and pictures would say nothing useful; the
  // program's error text goes into the message.
  ASSERT_EQ(run.exitCode, 0) << run.err << "\nthe report: " << (data / "r.json").string();
  const int64_t drawn = FramesDrawn(ReadJson(data / "r.json"));
  EXPECT_GE(drawn, 1);
  // Each named picture allows at most one drawn frame: first_level.txt names six, so one to six
  // frames pass and a seventh means a frame was drawn that no picture needed.
  EXPECT_LE(drawn, static_cast<int64_t>(p.pictures.size()))
      << "only the frames pictures are taken of are drawn";

  for (const std::string& name : p.pictures) {
    SCOPED_TRACE(name);
    const auto file = pictures / (name + ".png");
    // The assertions in this loop end the whole test, so after a missing or unreadable picture the
    // later names are not checked; the expectations further down let the loop go on.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    auto image = rc::readPngFile(file.string());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, p.width);
    EXPECT_EQ(image->height, p.height);
    // The cap of 64 only has to lie above the limit: 17 sampled colours are enough, and counting
    // further would not change the outcome.
    EXPECT_GT(Colours(*image, 64), 16u) << "a picture of next to nothing: " << file;
    // Colours alone would not catch a panel drawn over an empty scene, so the near-black samples
    // must also stay under 40 percent.
    EXPECT_LT(BlackShare(*image), 0.4) << "the scene behind is not drawn: " << file;
  }
}

// The folder serves as the test's name, so in this table it may hold only letters, digits and
// underscores, and no two rows may share one.
INSTANTIATE_TEST_SUITE_P(Scripts, ScreenScripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return FolderOf(info.param); });

// One picture of each level of the list while driving, kept as <build>/screens/levels/<name>/.
std::vector<PictureScript> EveryLevelDriving() {
  // The scripts keep bare pointers to these names after this function returns, hence static. A
  // deque leaves its elements in place on push_back; a vector could move them as it grows, and the
  // pointers taken earlier would dangle.
  static std::deque<std::string> folders;
  std::vector<PictureScript> scripts;
  const std::vector<std::string> levels = LevelList();
  // Entry 0 is the placeholder, so the levels start at 1; an empty list gives no scripts.
  for (std::size_t n = 1; n < levels.size(); ++n) {
    // Only the part after the last slash is kept, so "a/b/RailYard" gives "RailYard". Without a
    // slash, rfind returns npos, adding 1 wraps to 0 and the whole name is kept.
    const std::string name = levels[n].substr(levels[n].rfind('/') + 1);
    folders.push_back("levels/" + name);
    scripts.push_back({"driving.txt", {"--level", name}, {"driving"}, folders.back().c_str()});
  }
  return scripts;
}

// The level list is read while GoogleTest registers its tests, before any of them runs, so the
// world file must already be in the source folder by then.
INSTANTIATE_TEST_SUITE_P(Levels, ScreenScripts, ::testing::ValuesIn(EveryLevelDriving()),
                         [](const auto& info) {
                           const std::string folder = FolderOf(info.param);
                           // A slash is not allowed in a test name, so "levels/RailYard" is
                           // shortened to "RailYard".
                           return folder.substr(folder.rfind('/') + 1);
                         });

TEST(ScreenshotOptions, AnOffscreenRunDrawsOnlyTheFramesItSavesAtItsIntervalAndAtTheEnd) {
  TempDir data;
  const auto pictures = data / "pictures";
  // `--screenshot-every` takes two values, the interval and the folder, while `--screenshot` takes
  // the file for the last frame.
  const ProgramRun run = RunProgram(
      {"--offscreen", "--width", "640", "--height", "360", "--data-dir", data.path().string(),
       "--seconds", "7", "--screenshot-every", "3", pictures.string(), "--screenshot",
       (data / "last.png").string(), "--report", (data / "r.json").string()},
      OffscreenEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Due at the first frame and at 3 and 6 s; the run's last frame, at 7 s, is a fourth.
  for (const char* name : {"frame_0000", "frame_0001", "frame_0002"}) {
    SCOPED_TRACE(name);
    auto image = rc::readPngFile((pictures / (std::string(name) + ".png")).string());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 640);
  }
  // The next picture at this interval would be due at 9 s, after the 7 s run has ended; the last
  // frame goes to last.png and not into the numbered series.
  EXPECT_FALSE(std::filesystem::exists(pictures / "frame_0003.png"));
  auto last = rc::readPngFile((data / "last.png").string());
  ASSERT_TRUE(last) << last.error();
  EXPECT_GT(Colours(*last, 64), 16u);
  // Three interval frames and the last one make exactly four; any more would mean that frames
  // nobody saves were drawn.
  EXPECT_EQ(FramesDrawn(ReadJson(data / "r.json")), 4);
}

}  // namespace
}  // namespace roadcrew::test

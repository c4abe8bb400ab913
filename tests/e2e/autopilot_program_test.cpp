// Every level of the game's level list played headless by the program's own autopilot, from
// the boot scene through Play to the level-complete panel, each level a test of its own run
// in its own process, unpaced; and the scenario scripts a person runs with --script. Each run's
// report must name the outcome, the mission events in the order they were raised, the level keys
// the completion leaves and the simulated and wall-clock time it took, with no error logged. A
// failing run keeps its report and log under the build folder and prints where they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

const std::filesystem::path kSource = RC_SOURCE_DIR;
const std::filesystem::path kKept = std::filesystem::path(RC_BINARY_DIR) / "e2e-runs";

constexpr const char* kPlay = "GameplayUIController.OnPlayClicked";
constexpr const char* kCheckpoint = "MissionCollider.OnEnteredCheckpoint";
constexpr const char* kFirst = "MissionCollider.OnEnteredFirstCheckpoint";
constexpr const char* kSecond = "MissionCollider.OnEnteredSecondCheckpoint";
constexpr const char* kThird = "MissionCollider.OnEnteredThirdCheckpoint";
constexpr const char* kPickVolume = "MissionCollider.OnEnteredAccidentCarPickTrigger";
constexpr const char* kPicked = "TowTruckController.OnAccidentedCarPicked";
constexpr const char* kDropped = "TowTruckController.OnAccidentedCarDropped";
constexpr const char* kFireStart = "MissionCollider.OnEnteredStartFireTruckTrigger";
constexpr const char* kFiresOut = "FireTruckWaterTrigger.OnFireExtinguished";
constexpr const char* kAttach = "MissionCollider.OnEnteredAttachTrailerTrigger";
constexpr const char* kCompleted = "MissionCollider.OnMissionCompleted";
constexpr const char* kCompletePanel = "GameplayUIController.OnMissionComplete";
constexpr const char* kStop = "MissionCollider.OnEnteredPassengerTrigger";
constexpr const char* kDropEnd = "PassengerPickDropLevel.OnDropEnd";
constexpr const char* kTrainStopped = "TrainStopTrigger.OnEnteredTrainStop";
constexpr const char* kCraneSpot = "MissionCollider.OnEnteredCraneCarPickTrigger";
constexpr const char* kCargoPicked = "MobileCraneController.OnCargoCarPicked";
constexpr const char* kCargoDropped = "MobileCraneController.OnCargoCarDropped";
constexpr const char* kRollerStart = "MissionCollider.OnEnteredStartRollerTrigger";
constexpr const char* kHandedOver = "Forklifter_TruckTrailer_Level.onTruckTrailerHandedOver";
constexpr const char* kDropVolume = "MissionCollider.OnEnteredDropAsphaltTrigger";
constexpr const char* kSegmentLaid = "AsphaltDropper.OnAsphaltRoadObjAdded";

// `events`, with `count` segments laid after the drop volume.
std::vector<std::string> Laying(int count, std::vector<std::string> after) {
  std::vector<std::string> out = {kPlay, kDropVolume};
  out.insert(out.end(), static_cast<size_t>(count), kSegmentLaid);
  out.insert(out.end(), after.begin(), after.end());
  return out;
}

// The mission events each level of allLevels raises, in order, when it is played through.
const std::map<std::string, std::vector<std::string>>& Table() {
  static const std::map<std::string, std::vector<std::string>> table = {
      // The passenger routes: every stop entered in order; the last one completes the level
      // itself, and the tuk-tuk's last drop is announced.
      {"levels/MarketStreet", {kPlay, kStop, kStop, kStop, kDropEnd, kCompletePanel}},
      {"levels/TaxiAcrossTown", {kPlay, kStop, kStop, kCompletePanel}},
      {"levels/DoubleDeckerRoute", {kPlay, kStop, kStop, kCompletePanel}},
      {"levels/TownStreets",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCheckpoint, kThird, kCompleted,
        kCompletePanel}},
      {"levels/TownDelivery",
       {kPlay, kCheckpoint, kFirst, kPickVolume, kPicked, kDropped, kCompleted, kCompletePanel}},
      {"levels/IndustrialYard", {kPlay, kPickVolume, kPicked, kCompleted, kCompletePanel}},
      {"levels/ParkingLot", {kPlay, kCheckpoint, kFirst, kCompleted, kCompletePanel}},
      {"levels/ParkingGarage", {kPlay, kCheckpoint, kFirst, kCompleted, kCompletePanel}},
      // The crane completes the mission itself: no "MissionComplete" volume is entered.
      {"levels/DryPort",
       {kPlay, kTrainStopped, kCraneSpot, kCargoPicked, kCargoDropped, kCompletePanel}},
      {"levels/RailYard",
       {kPlay, kTrainStopped, kCraneSpot, kCargoPicked, kCargoDropped, kCompletePanel}},
      {"levels/TownJunctionFire",
       {kPlay, kFireStart, kFiresOut, kPickVolume, kPicked, kCompleted, kCompletePanel}},
      {"levels/FuelStationFire", {kPlay, kFireStart, kFiresOut, kCompleted, kCompletePanel}},
      // The roller presses the whole fresh stretch before the finish shows.
      {"levels/DesertHighway", {kPlay, kRollerStart, kCompleted, kCompletePanel}},
      // Lowering the box in the drop area completes the level: no "MissionComplete" volume.
      {"levels/Warehouse",
       {kPlay, "LifterArm.onLoadOnForks", "ForklifterController.onPropPicked", kCheckpoint, kFirst,
        "ForklifterController.onPropDropped", kCompletePanel}},
      // The trailer levels: backed up to the trailer and coupled, then driven to the finish.
      {"levels/TankerToRefinery", {kPlay, kAttach, kCompleted, kCompletePanel}},
      {"levels/ContainerToPort", {kPlay, kAttach, kCompleted, kCompletePanel}},
      // The campaign's small levels: gates in order to the finish pad, or to a lot's entrance
      // and into its free bay.
      {"levels/SuburbLoop",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCompleted, kCompletePanel}},
      {"levels/HarbourRoad",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCheckpoint, kThird, kCompleted,
        kCompletePanel}},
      {"levels/ForestTrail",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCheckpoint, kThird, kCompleted,
        kCompletePanel}},
      {"levels/MountainPass",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCheckpoint, kThird, kCompleted,
        kCompletePanel}},
      {"levels/HospitalRun",
       {kPlay, kCheckpoint, kFirst, kCheckpoint, kSecond, kCheckpoint, kThird, kCompleted,
        kCompletePanel}},
      {"levels/SupermarketCarPark", {kPlay, kCheckpoint, kFirst, kCompleted, kCompletePanel}},
      {"levels/DesertOutpost", {kPlay, kCheckpoint, kFirst, kCompleted, kCompletePanel}},
      {"levels/AirfieldApron", {kPlay, kCheckpoint, kFirst, kCompleted, kCompletePanel}},
      // The box loaded onto the parked lorry, the drivable one handed over and driven out to
      // the green area, whose "MissionComplete" volume completes the level.
      {"levels/LoadingDock",
       {kPlay, "LifterArm.onLoadOnForks", "ForklifterController.onPropPicked", kCheckpoint, kFirst,
        "ForklifterController.onPropDropped", kHandedOver, kCompleted, kCompletePanel}},
      // Each of the new road's 20 segments counted once as it rises behind the dumper.
      {"levels/HousingEstate", Laying(20, {kCompleted, kCompletePanel})},
      // The mountain road's 16 laid, the dumper into its lay-by (the roller handed over), the
      // roller's job started; the finish shows once they are pressed.
      {"levels/MountainRoad",
       Laying(16, {kCheckpoint, kFirst, kRollerStart, kCompleted, kCompletePanel})},
  };
  return table;
}

// Events of the mission (the tools', the triggers' and the interface's), in order.
std::vector<std::string> MissionEvents(const nlohmann::json& report) {
  std::vector<std::string> out;
  for (const auto& e : report["events"]) {
    const std::string name = e["event"].get<std::string>();
    for (const char* prefix :
         {"MissionCollider.", "PassengerPickDropLevel.", "TowTruckController.", "TrainStopTrigger.",
          "MobileCraneController.", "FireTruckWaterTrigger.", "ForklifterController.", "LifterArm.",
          kHandedOver, "AsphaltDropper.", kPlay, kCompletePanel}) {
      if (name.rfind(prefix, 0) == 0) {
        out.push_back(name);
        break;
      }
    }
  }
  return out;
}

struct Played {
  ProgramRun run;
  nlohmann::json report;
  std::filesystem::path kept;  // where the report and the log stay after a failure
};

// Runs the program headless on `level` (its name or number) with `args` in a fresh data folder;
// after a failed run the report and the log are copied under the build folder as `name`.
Played Play(const std::string& name, const std::string& level, std::vector<std::string> args) {
  TempDir dir;
  const auto report = dir / "report.json";
  std::vector<std::string> all = {"--headless",        "--level",  level,          "--data-dir",
                                  dir.path().string(), "--report", report.string()};
  all.insert(all.end(), args.begin(), args.end());
  Played played;
  played.run = RunProgram(all);
  played.report = ReadJson(report);
  const bool passed = played.run.exitCode == 0 && played.report.is_object() &&
                      played.report.value("errorsLogged", -1) == 0;
  if (passed) return played;
  played.kept = kKept / name;
  std::error_code ec;
  std::filesystem::create_directories(played.kept, ec);
  std::filesystem::copy_file(report, played.kept / "report.json",
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::ofstream(played.kept / "stderr.txt") << played.run.err;
  std::fprintf(stderr, "%s: the report is in %s\n", name.c_str(),
               (played.kept / "report.json").c_str());
  return played;
}

// The log lines of a run that say the player's vehicle was set back on the road.
std::vector<std::string> SetBacks(const nlohmann::json& report) {
  std::vector<std::string> out;
  for (const auto& line : report["log"]) {
    const std::string text = line["text"].get<std::string>();
    if (text.find("is off the road") != std::string::npos) out.push_back(text);
  }
  return out;
}

struct Completion {
  double seconds = 0.0;
  double par = 0.0;
};

// The time the level took and its par, from the game's log line "Level N (Name) completed in
// T s (par P s), ...".
std::optional<Completion> CompletionOf(const nlohmann::json& report) {
  for (const auto& line : report["log"]) {
    const std::string text = line.value("text", "");
    const auto at = text.find(" completed in ");
    if (text.rfind("Level ", 0) != 0 || at == std::string::npos) continue;
    Completion c;
    if (std::sscanf(text.c_str() + at, " completed in %lf s (par %lf s)", &c.seconds, &c.par) ==
        2) {
      return c;
    }
  }
  return std::nullopt;
}

int StoreInt(const nlohmann::json& report, const char* key) {
  const auto& entry = report["store"][key];
  return entry.is_object() ? entry["value"].get<int>() : -1;
}

TEST(Autopilot, TheLevelListHoldsThePlaceholderAndLevelsToPlay) {
  EXPECT_GE(LevelList().size(), 2u) << "read from content/gameplay/world.json";
}

// Each level of the list is a test of its own, so that the levels are played in parallel
// processes as ctest runs its tests, each named after its level.
struct ListedLevel {
  int number;
  std::string name;  // "levels/TownStreets"
  int last;          // the number of the last level of the list
};

std::vector<ListedLevel> ListedLevels() {
  const std::vector<std::string> levels = LevelList();
  std::vector<ListedLevel> listed;
  const int last = static_cast<int>(levels.size()) - 1;
  for (int n = 1; n <= last; ++n) listed.push_back({n, levels[static_cast<size_t>(n)], last});
  return listed;
}

void PrintTo(const ListedLevel& level, std::ostream* os) {
  *os << level.number << " " << level.name;
}

class EveryLevel : public ::testing::TestWithParam<ListedLevel> {};

TEST_P(EveryLevel, IsPlayedByTheAutopilotFromPlayToTheCompletePanel) {
  const ListedLevel& level = GetParam();
  const int n = level.number;
  const Played played =
      Play("autopilot-level-" + std::to_string(n), std::to_string(n), {"--autopilot"});
  SCOPED_TRACE(played.kept.empty() ? "" : "report in " + played.kept.string());
  const auto row = Table().find(level.name);
  ASSERT_NE(row, Table().end()) << "every level needs its row in this table";
  const nlohmann::json& r = played.report;
  ASSERT_TRUE(r.is_object()) << played.run.err;
  EXPECT_EQ(played.run.exitCode, 0) << played.run.err;
  EXPECT_EQ(r["outcome"], "passed") << r["playthrough"].dump();
  EXPECT_TRUE(r["playthrough"]["passed"].get<bool>()) << r["playthrough"]["message"];
  EXPECT_EQ(MissionEvents(r), row->second);
  // The route stays on the place's ground: the play area never has to bring the vehicle back.
  EXPECT_EQ(SetBacks(r), std::vector<std::string>{});
  // Completing the last level starts the game again at level 1.
  const int next = n < level.last ? n + 1 : 1;
  EXPECT_EQ(StoreInt(r, "numOfUnlockedLevels"), next);
  EXPECT_EQ(StoreInt(r, "currentLevelPrefs"), next);
  EXPECT_EQ(r["errorsLogged"], 0);
  const double simulated = r["playthrough"]["simulatedSeconds"].get<double>();
  const double wall = r["playthrough"]["wallSeconds"].get<double>();
  // The time star is earned within the level's par, which a player who drives the route
  // as the autopilot does beats.
  const std::optional<Completion> completion = CompletionOf(r);
  ASSERT_TRUE(completion) << "the log has no completion line";
  EXPECT_GT(completion->par, 0.0) << "the level has no par time, so its time star is free";
  EXPECT_LE(completion->seconds, completion->par);
  EXPECT_GT(simulated, 5.0) << "the boot scene alone takes five seconds";
  EXPECT_GT(wall, 0.0);
  std::printf("level %d: %.1f s simulated in %.1f s of wall-clock time (%.0fx)\n", n, simulated,
              wall, simulated / wall);
}

// Named "<number>_<level>", e.g. 1_TownStreets.
INSTANTIATE_TEST_SUITE_P(Autopilot, EveryLevel, ::testing::ValuesIn(ListedLevels()),
                         [](const auto& info) {
                           const std::string& name = info.param.name;
                           return std::to_string(info.param.number) + "_" +
                                  name.substr(name.rfind('/') + 1);
                         });

// The scenario files a person runs with --script, with the level each is written for.
TEST(Scripts, TheWorkshopBeforeThePickAndTheParkingTorqueHold) {
  const auto scenarios = kSource / "tests/scenarios";
  auto workshop =
      std::async(std::launch::async, Play, "script-workshop-before-pick", "IndustrialYard",
                 std::vector<std::string>{"--script", (scenarios / "workshop_before_pick.txt")});
  auto torque =
      std::async(std::launch::async, Play, "script-parking-torque", "ParkingLot",
                 std::vector<std::string>{"--script", (scenarios / "parking_torque.txt")});
  for (auto* future : {&workshop, &torque}) {
    const Played played = future->get();
    ASSERT_TRUE(played.report.is_object()) << played.run.err;
    EXPECT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_EQ(played.report["outcome"], "passed") << played.report["playthrough"].dump();
  }
}

// Scripts played as a person plays, through the keys a keyboard player holds or a gamepad's
// sticks and buttons: each is a test of its own, run in its own process.
struct PlayerScript {
  const char* script;  // under tests/scenarios/
  const char* level;   // its name
};

void PrintTo(const PlayerScript& p, std::ostream* os) {
  *os << p.script;
}

const PlayerScript kPlayerScripts[] = {
    {"off_the_road.txt", "TownStreets"},
    {"tow_with_the_keys.txt", "IndustrialYard"},
    {"tow_with_a_pad.txt", "TownDelivery"},
    {"delivery_with_the_keys.txt", "TownDelivery"},
    {"parking_with_the_keys.txt", "ParkingLot"},
    {"garage_with_the_keys.txt", "ParkingGarage"},
    {"train_and_crane_by_hand.txt", "DryPort"},
    {"train_and_crane_with_a_pad.txt", "RailYard"},
    {"forklift_with_the_keys.txt", "Warehouse"},
    {"roller_with_the_keys.txt", "DesertHighway"},
    {"dumper_with_the_keys.txt", "HousingEstate"},
    {"mountain_road_with_the_keys.txt", "MountainRoad"},
    {"mountain_road_past_the_lay_by.txt", "MountainRoad"},
    {"fire_with_the_keys.txt", "TownJunctionFire"},
    {"taxi_with_the_keys.txt", "TaxiAcrossTown"},
    {"tuktuk_with_the_keys.txt", "MarketStreet"},
    {"bus_with_the_keys.txt", "DoubleDeckerRoute"},
    {"run_into_the_crossing.txt", "MarketStreet"},
    {"run_down_a_pedestrian.txt", "TownStreets"},
    {"touch_a_traffic_car.txt", "TaxiAcrossTown"},
    {"trailer_with_the_keys.txt", "TankerToRefinery"},
    {"reverse_from_aside.txt", "ContainerToPort"},
    {"loading_dock_with_the_keys.txt", "LoadingDock"},
    {"vsync_setting.txt", "TownStreets"},
};

class PlayerScripts : public ::testing::TestWithParam<PlayerScript> {};

TEST_P(PlayerScripts, Pass) {
  const PlayerScript& p = GetParam();
  const std::string name = std::filesystem::path(p.script).stem().string();
  const Played played = Play("script-" + name, p.level,
                             {"--script", (kSource / "tests/scenarios" / p.script).string()});
  ASSERT_TRUE(played.report.is_object()) << played.run.err;
  EXPECT_EQ(played.run.exitCode, 0) << played.run.err;
  EXPECT_EQ(played.report["outcome"], "passed") << played.report["playthrough"].dump();
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayerScripts, ::testing::ValuesIn(kPlayerScripts),
                         [](const auto& info) {
                           return std::filesystem::path(info.param.script).stem().string();
                         });

// Simulated seconds from Play to the mission's completion in a run's report; -1 without both.
double PlayToCompletion(const nlohmann::json& report) {
  double play = -1.0, completed = -1.0;
  if (!report.is_object()) return -1.0;
  for (const auto& e : report["events"]) {
    const std::string name = e["event"].get<std::string>();
    if (name == kPlay && play < 0.0) play = e["realSeconds"].get<double>();
    if (name == kCompleted && completed < 0.0) completed = e["realSeconds"].get<double>();
  }
  return play >= 0.0 && completed >= 0.0 ? completed - play : -1.0;
}

// A keyboard player who holds W from the menu to the garage (the script) is no slower than
// the autopilot, which lets go and presses again at every gate.
TEST(Scripts, WHeldFromPlayToTheGarageIsNoSlowerThanTheAutopilot) {
  const auto script = kSource / "tests/scenarios/hold_gas_to_the_garage.txt";
  auto held = std::async(std::launch::async, Play, "script-hold-gas-to-the-garage", "TownStreets",
                         std::vector<std::string>{"--script", script.string()});
  auto autopilot = std::async(std::launch::async, Play, "autopilot-first-level", "TownStreets",
                              std::vector<std::string>{"--autopilot"});
  const Played byKeys = held.get();
  const Played byAutopilot = autopilot.get();
  ASSERT_EQ(byKeys.run.exitCode, 0) << byKeys.run.err;
  ASSERT_EQ(byAutopilot.run.exitCode, 0) << byAutopilot.run.err;
  const double keys = PlayToCompletion(byKeys.report);
  const double pilot = PlayToCompletion(byAutopilot.report);
  ASSERT_GT(keys, 0.0) << byKeys.report["playthrough"].dump();
  ASSERT_GT(pilot, 0.0);
  EXPECT_LE(keys, 1.3 * pilot) << "W held: " << keys << " s; the autopilot: " << pilot << " s";
}

TEST(Scripts, AFailedExpectationEndsTheRunNamingTheLineAndThePlaceOfTheReport) {
  const auto script = kSource / "tests/scenarios/expect_wrong_torque.txt";
  TempDir dir;
  const auto report = dir / "r.json";
  const ProgramRun run =
      RunProgram({"--headless", "--level", "ParkingLot", "--data-dir", dir.path().string(),
                  "--report", report.string(), "--script", script.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.err.find("expect_wrong_torque.txt:4: `expect_field @Player "
                   "VehicleController.engineTorque 99`: VehicleController.engineTorque is 20"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(report.string()), std::string::npos) << run.err;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["outcome"], "failed");
  EXPECT_FALSE(r["playthrough"]["passed"].get<bool>());
}

// Scripts name levels rather than numbers, so they hold wherever the campaign puts a level.
TEST(Scripts, LevelsAreNamedByTheirNamesWhateverTheirNumbers) {
  const std::vector<std::string> levels = LevelList();
  const auto at = std::find(levels.begin(), levels.end(), "levels/ParkingLot");
  ASSERT_NE(at, levels.end());
  const std::string number = std::to_string(at - levels.begin());
  struct Case {
    std::string lastLine;
    std::string failure;  // "" when the script passes
  };
  const Case cases[] = {
      {"wait_level " + number, ""},
      {"expect_store_level currentLevelPrefs SuburbLoop",
       "`expect_store_level currentLevelPrefs SuburbLoop`: expected \"currentLevelPrefs\" = 1 "
       "(level SuburbLoop), the store holds " +
           number},
      {"expect_store_level currentLevelPrefs Atlantis", "no level of the list is called Atlantis"},
      {"wait_level SuburbLoop timeout 1",
       "waiting for the level SuburbLoop; level " + number + " (ParkingLot) is built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastLine);
    TempDir dir;
    const auto script = dir / "levels.txt";
    std::ofstream(script) << "wait_scene Gameplay timeout 60\nwait_level ParkingLot\n"
                             "expect_store_level currentLevelPrefs ParkingLot\n"
                          << c.lastLine << "\n";
    const ProgramRun run = RunProgram({"--headless", "--level", "ParkingLot", "--data-dir",
                                       dir.path().string(), "--script", script.string()});
    if (c.failure.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find("levels.txt:4: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.failure), std::string::npos) << run.err;
    }
  }
}

TEST(Scripts, ABadScriptIsOneLineOnStderrAndExitCode2) {
  TempDir dir;
  const auto script = dir / "bad.txt";
  std::ofstream(script) << "wait 1\nfly_to @Mission/Checkpoint1\n";
  const ProgramRun run =
      RunProgram({"--headless", "--data-dir", dir.path().string(), "--script", script.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("bad.txt:2: unknown step \"fly_to\""), std::string::npos) << run.err;
}

}  // namespace
}  // namespace roadcrew::test

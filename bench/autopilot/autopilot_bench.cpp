// Whole levels played headless by the autopilot, the way `roadcrew --headless --autopilot
// --level N` plays them: the game's own services over its content, the boot scene, the
// launch, Play, the level's route and its level-complete panel, at 1/60 s frames. Counter
// realtime_x: simulated seconds per wall-clock second (the budget is at least 100); a run
// whose autopilot does not pass is reported as an error.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/game_services.h"
#include "core/static_variables.h"
#include "levels/autopilot_route.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;

constexpr double kFrame = 1.0 / 60.0;    // s, a headless frame
constexpr double kMaxSimulated = 600.0;  // s

struct Playthrough {
  bool passed = false;
  std::string message;
  double simulated = 0.0;  // s
};

Playthrough PlayLevel(int level) {
  auto store = rc::Store::OpenInMemory();
  rc::Prefs::Bind(store.get());
  store->SetInt(S::numOfUnlockedLevels, level);
  store->SetInt(S::currentLevelPrefs, level);
  auto device = std::make_unique<rc::Device>();
  rc::Device::Bind(device.get());
  rc::Random::Seed(1);
  const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
  auto engine = std::make_unique<rc::Engine>(content);
  const auto data =
      std::filesystem::temp_directory_path() / ("rc-autopilot-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  GameServicesOptions options;
  options.contentRoot = content;
  options.dataFolder = data;
  std::string error;
  std::unique_ptr<GameServices> services = GameServices::Start(*engine, options, error);
  if (!services) throw std::runtime_error(error);
  if (engine->Scenes().LoadBuildList()) throw std::runtime_error("no build list");
  std::unique_ptr<rc::ScenarioService> autopilot = MakePlaythrough(true, std::nullopt, {}, error);
  engine->AddService(autopilot.get());
  if (engine->Scenes().LoadSceneNow("boot")) throw std::runtime_error("no boot scene");

  Playthrough out;
  while (!autopilot->Result().finished && out.simulated < kMaxSimulated) {
    engine->RunFrame(kFrame);
    out.simulated += kFrame;
  }
  out.passed = autopilot->Result().passed;
  out.message = autopilot->Result().finished ? autopilot->Result().message : "did not finish";
  engine->RemoveService(autopilot.get());
  autopilot.reset();
  engine.reset();
  services.reset();
  std::filesystem::remove_all(data);
  rc::VehicleController::SetActivePlayerVehicle(nullptr);
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
  return out;
}

void BM_AutopilotLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Playthrough played = PlayLevel(level);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += played.simulated;
    if (!played.passed) {
      state.SkipWithError(("the autopilot failed: " + played.message).c_str());
      return;
    }
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = simulated / wall;
}
BENCHMARK(BM_AutopilotLevel)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

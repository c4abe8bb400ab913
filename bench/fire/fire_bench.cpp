// What the fire truck's water and the fires cost a frame: the town-junction fire at 1280x720,
// rendered offscreen on the machine's OpenGL driver (Mesa llvmpipe on CI) at the default
// graphics quality, with the fire truck standing at the burning car and the nozzle's
// camera-facing jet playing on it, its splash, and the three fires burning with their smoke
// and flickering glow. The same scene is then timed with the water off and the fires gone,
// in turns, so a machine busy with other work slows both alike. Each turn starts with the
// particles grown to their full number (the smoke lives longest), so the cost is the
// fullest the effects reach.
//
// Counters, in milliseconds: with_ms and without_ms (median frames), cost_ms (their
// difference; the budget: 1), and ratio (with / without). Run it on two cores as the small
// machines have them:
//   LP_NUM_THREADS=2 taskset -c 2,3 build/release/bench/fire/fire_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/level_list.h"
#include "core/static_variables.h"
#include "platform/engine/engine.h"
#include "platform/object/world.h"
#include "platform/physics/components.h"
#include "platform/render/render_service.h"
#include "platform/store/store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/offscreen_gameplay.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_controller.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 400;  // shaders built, the loading screen gone
constexpr int kGrowFrames = 300;    // 5 s: the smoke, the longest-lived, at its full number
constexpr int kTimedFrames = 60;
constexpr int kTurns = 4;
constexpr const char* kLevel = "levels/TownJunctionFire";
const glm::vec3 kAtTheFire{2.5f, 0.7f, 61.0f};  // m: where the truck stops at the fire
constexpr float kOntoTheCar = -20.0f;           // degrees: the nozzle turned onto the car

int LevelNumber(const std::filesystem::path& content) {
  rc::ContentLibrary library(content);
  return FindLevelByName(CountPlayableLevels(library), LevelName(kLevel)).value_or(-1);
}

double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0.0 : ms[ms.size() / 2];
}

// The water and the fires on or off together.
void ShowEffects(FireTruckController& nozzle, bool shown) {
  if (nozzle.water) nozzle.water->SetActive(shown);
  for (FireSpot* spot : rc::FindObjectsOfType<FireSpot>(/*includeInactive=*/true)) {
    spot->gameObject().SetActive(shown);
  }
}

void BM_WaterJetAndFires(benchmark::State& state) {
  const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
  const int level = LevelNumber(content);
  if (level < 1) {
    state.SkipWithError("the level list has no town-junction fire");
    return;
  }
  auto store = rc::Store::OpenInMemory();
  store->SetInt(S::directGameplay, 1);
  store->SetInt(S::numOfUnlockedLevels, level);
  store->SetInt(S::currentLevelPrefs, level);
  store->SetInt(S::comingFromSpash, 0);
  store->SetInt(S::privacyPolicyShown, 1);
  {
    bench::OffscreenGameplay game(*store, "fire-bench");
    if (!game.Error().empty()) {
      state.SkipWithError(game.Error().c_str());
      return;
    }
    auto frame = [&] { game.Frame(); };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const auto nozzles = rc::FindObjectsOfType<FireTruckController>(/*includeInactive=*/true);
    if (nozzles.empty()) {
      state.SkipWithError("the level's fire truck has no nozzle");
      return;
    }
    FireTruckController& nozzle = *nozzles.front();
    rc::GameObject& truck = nozzle.transform().Root().gameObject();
    // The truck stands at the fire, held there, with the nozzle on the car.
    if (auto* vehicle = truck.GetComponent<rc::VehicleController>()) vehicle->SetEnabled(false);
    if (auto* body = truck.GetComponent<rc::Rigidbody>()) body->isKinematic = true;
    truck.transform().SetPosition(kAtTheFire);
    nozzle.giveInput = false;
    nozzle.rotatingObj->transform().SetLocalEulerAngles({0.0f, kOntoTheCar, 0.0f});

    std::vector<double> with, without;
    auto timeTurn = [&](bool shown, std::vector<double>& into) {
      ShowEffects(nozzle, shown);
      for (int i = 0; i < kGrowFrames; ++i) frame();
      auto last = Clock::now();
      for (int i = 0; i < kTimedFrames; ++i) {
        frame();
        const auto now = Clock::now();
        into.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
      }
    };
    for (auto _ : state) {
      for (int turn = 0; turn < kTurns; ++turn) {
        timeTurn(true, with);
        timeTurn(false, without);
      }
    }
    state.counters["with_ms"] = Median(with);
    state.counters["without_ms"] = Median(without);
    state.counters["cost_ms"] = Median(with) - Median(without);
    state.counters["ratio"] = Median(with) / Median(without);
  }
}
BENCHMARK(BM_WaterJetAndFires)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of the frame loop per object: N objects each with one behaviour that
// does a little work in Update, against the same work done in a plain loop.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/engine/engine.h"

namespace {

struct Spinner : rc::Behaviour {
  float angle = 0.0f;
  void Update() override { angle += 90.0f * rc::Time::deltaTime(); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  rc::Engine engine(std::filesystem::temp_directory_path());
  rc::Scene& scene = engine.GetWorld().CreateScene("Bench", -1);
  engine.GetWorld().SetActiveScene(scene);
  for (int i = 0; i < count; ++i) {
    engine.GetWorld().CreateGameObject("Spinner")->AddComponent<Spinner>();
  }
  engine.RunFrame(1.0 / 60.0);  // Start for all
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BareLoopSameWork(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> angles(static_cast<size_t>(count), 0.0f);
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (float& a : angles) a += 90.0f * dt;
    benchmark::DoNotOptimize(angles.data());
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLoopSameWork)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

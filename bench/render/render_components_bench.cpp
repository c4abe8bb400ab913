// What the render components add to a frame: 2,000 box renderers on a
// headless render service (syncing the components, then the server's
// culling, batching and planning) against the bare server planning the same
// 2,000 instances itself. BM_ServiceStatic is a city block that stands
// still: each renderer costs one version comparison, and the counter
// allocationsPerFrame shows the frame allocates nothing for it.
// BM_ServiceMoving moves every box every frame (the worst case).
// The counter `ratio` in the service runs is their mean frame time over the
// bare server's, measured alternately in the same run.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/render/render_components.h"
#include "platform/render/render_server.h"

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

// Not inlined: g++ would otherwise pair the inlined malloc with a caller's
// delete and warn of a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
using Camera = rc::Camera;

constexpr int kBoxes = 2000;

glm::vec3 boxPosition(int i) {
  return {static_cast<float>(i % 50) * 2.0f - 49.0f, 0.5f,
          static_cast<float>(i / 50) * 2.0f + 4.0f};
}

// The bare server with the same boxes and camera, planning on the null backend.
struct Bare {
  std::unique_ptr<rc::RenderServer> server = rc::RenderServer::headless();
  Bare() {
    const rc::MeshId mesh = server->createMesh(rc::makeBox());
    const rc::MaterialId material = server->createMaterial();
    for (int i = 0; i < kBoxes; ++i) {
      rc::Instance inst{mesh, material};
      inst.transform = glm::translate(glm::mat4(1.0f), boxPosition(i));
      server->createInstance(inst);
    }
    rc::gfx::Camera camera;
    camera.view = glm::lookAt(glm::vec3(0, 14, -10), glm::vec3(0, 0, 30), glm::vec3(0, 1, 0));
    server->createCamera(camera);
  }
  double frame() {
    const auto start = Clock::now();
    server->render({1280, 720});
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

// An engine whose scene holds the boxes as MeshRenderer components.
struct Components {
  std::unique_ptr<rc::Engine> engine;
  std::unique_ptr<rc::RenderService> render;
  std::vector<rc::GameObject*> boxes;
  Components() {
    engine = std::make_unique<rc::Engine>(std::filesystem::path(RC_SOURCE_DIR) / "content");
    rc::World& world = engine->GetWorld();
    world.SetActiveScene(world.CreateScene("Bench", -1));
    render = rc::RenderService::CreateHeadless();
    rc::GameObject* eye = world.CreateGameObject("Camera");
    eye->transform().SetPosition({0, 14, -10});
    eye->transform().LookAt({0, 0, 30});
    eye->AddComponent<Camera>();
    // The bare server's default sun, with shadows, so both plan a shadow pass.
    rc::GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().LookAt(glm::vec3(-0.4f, -0.8f, -0.45f));
    sun->AddComponent<rc::Light>();
    for (int i = 0; i < kBoxes; ++i) {
      rc::GameObject* go = world.CreateGameObject("Box");
      go->transform().SetPosition(boxPosition(i));
      go->AddComponent<rc::MeshRenderer>()->SetColor({0.8f, 0.3f, 0.2f, 1.0f});
      boxes.push_back(go);
    }
    render->Render();
  }
  ~Components() {
    engine.reset();
    render.reset();
  }
  double frame() {
    const auto start = Clock::now();
    render->Render();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

void runService(benchmark::State& state, bool moving) {
  Bare bare;
  Components components;
  double bareMs = 0.0, serviceMs = 0.0;
  std::int64_t frames = 0, allocated = 0, bareAllocated = 0;
  float t = 0.0f;
  for (auto _ : state) {
    const std::int64_t bareBefore = allocations.load();
    bareMs += bare.frame();
    bareAllocated += allocations.load() - bareBefore;
    if (moving) {
      t += 0.01f;
      for (int i = 0; i < kBoxes; ++i)
        components.boxes[i]->transform().SetPosition(boxPosition(i) + glm::vec3(0, t, 0));
    }
    const std::int64_t before = allocations.load();
    serviceMs += components.frame();
    allocated += allocations.load() - before;
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["bareMs"] = bareMs / n;
  state.counters["serviceMs"] = serviceMs / n;
  state.counters["ratio"] = bareMs > 0.0 ? serviceMs / bareMs : 0.0;
  state.counters["allocationsPerFrame"] = static_cast<double>(allocated) / n;
  state.counters["bareAllocationsPerFrame"] = static_cast<double>(bareAllocated) / n;
  state.counters["bareVisible"] = bare.server->stats().instancesVisible;
  state.counters["serviceVisible"] = components.render->Stats().instancesVisible;
}

void BM_ServiceStatic(benchmark::State& state) {
  runService(state, false);
}
BENCHMARK(BM_ServiceStatic)->Unit(benchmark::kMillisecond);

void BM_ServiceMoving(benchmark::State& state) {
  runService(state, true);
}
BENCHMARK(BM_ServiceMoving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

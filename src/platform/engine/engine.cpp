#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace rc {

Engine* Engine::current_ = nullptr;

Engine::Engine(std::filesystem::path contentRoot)
    : sequences_(clock_), calls_(clock_), content_(std::move(contentRoot)) {
  assert(!current_ && "only one engine runs at a time");
  current_ = this;
  Time::Bind(&clock_);
  ContentLibrary::Bind(&content_);
  world_ = std::make_unique<World>(clock_, sequences_, calls_);
  World::Bind(world_.get());
  scenes_ = std::make_unique<SceneManager>(*world_, content_, clock_);
  SceneManager::Bind(scenes_.get());
  RegisterTemplateLoader();
}

Engine::~Engine() {
  scenes_.reset();
  world_.reset();  // every component gets OnDisable/OnDestroy while services still exist
  Assets::ClearCache();
  SceneManager::Bind(nullptr);
  World::Bind(nullptr);
  ContentLibrary::Bind(nullptr);
  Time::Bind(nullptr);
  current_ = nullptr;
}

void Engine::AddService(EngineService* service) {
  services_.push_back(service);
}

void Engine::RemoveService(EngineService* service) {
  std::erase(services_, service);
}

// One frame, in this order:
//   1. input and outside events are polled (services' BeginFrame);
//   2. zero or more fixed steps of 0.02 s of scaled time, each: Start for new
//      components, FixedUpdate, the physics step with its trigger and contact
//      callbacks (services' FixedStep), then sequences waiting for a fixed step;
//   3. Start for new components, Update, sequences waiting for the next frame
//      or for seconds (and asynchronous delays), scheduled calls that are due;
//   4. LateUpdate, then camera, render and UI (services' Render);
//   5. sequences waiting for the end of the frame, destruction of objects
//      marked this frame, a pending scene load (services' EndFrame last).
// Lists are never changed while they are walked: each step walks what was
// there when it began, and removals are swept at the end of the frame.
void Engine::RunFrame(double unscaledSeconds) {
  clock_.BeginFrame(unscaledSeconds);
  for (EngineService* s : services_) s->BeginFrame();

  lastFixedWallSeconds_ = 0.0;
  for (int steps = clock_.TakeFixedSteps(); steps > 0; --steps) {
    const auto start = std::chrono::steady_clock::now();
    clock_.BeginFixedStep();
    world_->RunStarts();
    world_->RunFixedUpdate();
    for (EngineService* s : services_) s->FixedStep(FrameClock::kFixedDeltaTime);
    sequences_.RunFixedStep();
    clock_.EndFixedStep();
    lastFixedWallSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  world_->RunStarts();
  world_->RunUpdate();
  sequences_.RunAfterUpdate();
  calls_.RunDue();
  for (EngineService* s : services_) s->AfterUpdate();

  world_->RunLateUpdate();
  for (EngineService* s : services_) s->Render();

  sequences_.RunEndOfFrame();
  world_->FlushDestroyed();
  scenes_->ProcessPending();
  for (EngineService* s : services_) s->EndFrame();
}

}  // namespace rc

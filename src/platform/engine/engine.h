#pragma once
// platform/engine: the context that owns the engine's core (clock,
// schedulers, world, content library, scene manager) and runs one frame in
// the documented order. Services (input, physics, audio, render, UI) take part
// in the frame through EngineService; each has a null form for headless runs.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/scenes.h"
#include "platform/time/time.h"

namespace rc {

/// A service's hooks into the frame; all optional.
class EngineService {
 public:
  virtual ~EngineService() = default;
  /// 1. Poll input and other outside events.
  virtual void BeginFrame() {}
  /// 2. Inside each fixed step, after FixedUpdate: step the simulation and
  ///    deliver its callbacks.
  virtual void FixedStep(float /*seconds*/) {}
  /// 3. After updates, sequences and scheduled calls of the frame.
  virtual void AfterUpdate() {}
  /// 4. After LateUpdate: draw, mix, present.
  virtual void Render() {}
  /// 5. After end-of-frame sequences and destruction.
  virtual void EndFrame() {}
};

class Engine {
 public:
  explicit Engine(std::filesystem::path contentRoot);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  FrameClock& Clock() { return clock_; }
  SequenceScheduler& Sequences() { return sequences_; }
  CallScheduler& Calls() { return calls_; }
  World& GetWorld() { return *world_; }
  ContentLibrary& Content() { return content_; }
  SceneManager& Scenes() { return *scenes_; }

  /// Services are called in the order they were added; not owned.
  void AddService(EngineService* service);
  void RemoveService(EngineService* service);

  /// Runs one frame that took `unscaledSeconds` (real time in a window, a
  /// fixed 1/60 s headless).
  void RunFrame(double unscaledSeconds);
  /// Wall-clock seconds the last frame spent in its fixed steps (FixedUpdate, the services'
  /// steps and the sequences waiting for them); 0 when it ran none. For benchmarks and reports.
  double LastFixedStepsWallSeconds() const { return lastFixedWallSeconds_; }

 private:
  FrameClock clock_;
  SequenceScheduler sequences_;
  CallScheduler calls_;
  ContentLibrary content_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<EngineService*> services_;
  double lastFixedWallSeconds_ = 0.0;
  static Engine* current_;
};

}  // namespace rc

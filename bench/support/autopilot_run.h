#pragma once
// A level played headless by the autopilot, the way `roadcrew --headless --autopilot` plays
// it: the device, the engine over the source tree's content, the game's own services, the
// boot scene, at 1/60 s frames. The caller owns the store (in memory or on disk, the level
// keys set) and the data folder; the run binds the store and lets go of it when it ends.

#include <filesystem>
#include <memory>

#include "app/game_services.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/scenario/service.h"
#include "platform/store/store.h"

namespace bench {

class AutopilotRun {
 public:
  /// Starts the game up to the boot scene; throws std::runtime_error when it cannot.
  AutopilotRun(rc::Store& store, const std::filesystem::path& dataFolder);
  ~AutopilotRun();
  AutopilotRun(const AutopilotRun&) = delete;
  AutopilotRun& operator=(const AutopilotRun&) = delete;

  /// Plays frames until the autopilot finishes or `maxSeconds` of simulated time have passed;
  /// returns the simulated seconds.
  double Play(double maxSeconds);
  const rc::ScenarioResult& Result() const { return autopilot_->Result(); }
  roadcrew::GameServices& Services() { return *services_; }

 private:
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<roadcrew::GameServices> services_;
  std::unique_ptr<rc::ScenarioService> autopilot_;
};

}  // namespace bench

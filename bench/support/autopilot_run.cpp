/*
 * Sets up a headless game on the caller's store, steps it at a fixed rate until the autopilot
 * finishes or time runs out, then takes it down. The store and device are bound through static
 * calls, so two runs must not overlap.
 */
#include "autopilot_run.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "levels/autopilot_route.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/vehicle_controller.h"

namespace bench {

namespace {
constexpr double kFrame = 1.0 / 60.0;  // s, a headless frame
}

AutopilotRun::AutopilotRun(rc::Store& store, const std::filesystem::path& dataFolder) {
  rc::Prefs::Bind(&store);
  device_ = std::make_unique<rc::Device>();
  rc::Device::Bind(device_.get());
  // The fixed seed starts every run from the same random state.
  rc::Random::Seed(1);
  const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
  engine_ = std::make_unique<rc::Engine>(content);
  roadcrew::GameServicesOptions options;
  options.contentRoot = content;
  options.dataFolder = dataFolder;
  std::string error;
  services_ = roadcrew::GameServices::Start(*engine_, options, error);
  if (!services_) throw std::runtime_error(error);
  if (engine_->Scenes().LoadBuildList()) throw std::runtime_error("no build list");
  autopilot_ = roadcrew::MakePlaythrough(true, std::nullopt, {}, error);
  if (!autopilot_) throw std::runtime_error(error);
  engine_->AddService(autopilot_.get());
  if (engine_->Scenes().LoadSceneNow("boot")) throw std::runtime_error("no boot scene");
}

AutopilotRun::~AutopilotRun() {
  // The engine was given only a raw pointer, so the autopilot is unregistered before it is freed.
  if (engine_ && autopilot_) engine_->RemoveService(autopilot_.get());
  autopilot_.reset();
  engine_.reset();
  services_.reset();
  rc::VehicleController::SetActivePlayerVehicle(nullptr);
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
}

double AutopilotRun::Play(double maxSeconds) {
  double simulated = 0.0;
  // The limit is checked before each frame, so the last one may overshoot it: 0.02 s plays two
  // frames and returns about 0.033.
  while (!autopilot_->Result().finished && simulated < maxSeconds) {
    engine_->RunFrame(kFrame);
    simulated += kFrame;
  }
  return simulated;
}

}  // namespace bench

#pragma once
// The game over its real content folder, with a store in memory (or a file)
// and a simulated clock of 1/60 s per frame, as the headless program runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_services.h"
#include "core/launch_settings.h"
#include "platform/ads/ad_service.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"

namespace roadcrew::test {

class GameTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { StartGame(); }
  void TearDown() override { StopGame(); }

  /// Starts a run over `store` (a fresh store in memory when null).
  void StartGame(std::unique_ptr<rc::Store> store = nullptr, int memoryMb = 8192) {
    store_ = store ? std::move(store) : rc::Store::OpenInMemory();
    rc::Prefs::Bind(store_.get());
    rc::DeviceSettings settings;
    settings.memory_mb = memoryMb;
    device_ = std::make_unique<rc::Device>(settings);
    rc::Device::Bind(device_.get());
    rc::Random::Seed(1);
    const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
    engine_ = std::make_unique<rc::Engine>(content);
    dataFolder_ = std::filesystem::temp_directory_path() /
                  ("rc-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    GameServicesOptions options;
    options.contentRoot = content;
    options.dataFolder = dataFolder_;
    std::string error;
    services_ = GameServices::Start(*engine_, options, error);
    ASSERT_TRUE(services_) << error;
    ads_ = &services_->Ads();
    ASSERT_FALSE(engine_->Scenes().LoadBuildList());
  }

  /// Ends the run and hands back its store (to start another run on it).
  std::unique_ptr<rc::Store> StopGame() {
    engine_.reset();
    services_.reset();
    ads_ = nullptr;
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_);
    rc::Prefs::Bind(nullptr);
    rc::Device::Bind(nullptr);
    LaunchSettings::Get() = {};
    return std::move(store_);
  }

  void LoadScene(const std::string& name) {
    auto error = engine_->Scenes().LoadSceneNow(name);
    ASSERT_FALSE(error) << error->ToString();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  std::string ActiveScene() const { return engine_->GetWorld().ActiveScene()->name(); }

  rc::Store& store() { return *store_; }
  rc::Engine& engine() { return *engine_; }
  rc::World& world() { return engine_->GetWorld(); }

  std::unique_ptr<rc::Store> store_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<GameServices> services_;
  rc::AdService* ads_ = nullptr;
  std::filesystem::path dataFolder_;
};

}  // namespace roadcrew::test

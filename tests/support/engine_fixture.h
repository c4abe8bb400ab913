#pragma once
// A running engine over a temporary content folder, for tests that drive
// frames themselves (the way the program's headless loop does).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace rc::test {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    contentRoot_ = std::filesystem::temp_directory_path() /
                   ("rc-content-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(contentRoot_);
    std::filesystem::create_directories(contentRoot_ / "scenes");
    engine_ = std::make_unique<Engine>(contentRoot_);
    scene_ = &engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(*scene_);
  }

  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(contentRoot_);
  }

  /// Writes a content file "<name>.json" under the temporary content root.
  void WriteContent(const std::string& name, const std::string& json) {
    const auto path = contentRoot_ / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
    engine_->Content().ClearCache();
  }

  void Frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(seconds);
  }
  /// Runs frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  World& world() { return engine_->GetWorld(); }
  Engine& engine() { return *engine_; }

  std::filesystem::path contentRoot_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

}  // namespace rc::test

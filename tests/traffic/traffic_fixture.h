#pragma once
// The first level with its vehicle and interface, and a clear patch of its grass (west of the
// town) where a test sets up the street furniture it needs from the real templates: a signal,
// its check volume, traffic cars on a straight path, a crossing group, pedestrians, poles.

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/world_fixture.h"
#include "platform/scene/template.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew::test {

class TrafficTest : public WorldTest {
 protected:
  /// Where the tests build: open grass, away from the level's own things.
  static constexpr glm::vec3 kYard{-80.0f, 0.0f, 0.0f};

  void SetUp() override {
    WorldTest::SetUp();
    previousLogger_ = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>(
        "traffic", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_)));
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    Run(1.5);  // the vehicle settles and its mission collider finds it
    ASSERT_NE(Player(), nullptr);
  }
  void TearDown() override {
    spdlog::set_default_logger(previousLogger_);
    WorldTest::TearDown();
  }

  /// Lines logged since the level opened that contain `text`.
  int LogLines(const std::string& text) const {
    std::istringstream lines(log_.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(text) != line.npos;
    return count;
  }
  /// The level failed as often as the game reported it.
  int Failures() const { return LogLines("progression Fail"); }

  /// An instance of `templateName` at `position` (relative to the yard), turned `yaw` degrees.
  rc::GameObject* Spawn(const std::string& templateName, glm::vec3 position, float yaw = 0.0f) {
    std::string error;
    rc::TemplateRef t = rc::LoadTemplate(templateName, error);
    EXPECT_TRUE(t) << error;
    if (!t) return nullptr;
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    return rc::Instantiate(t, kYard + position, rotation);
  }

  /// Empty objects at `points` (relative to the yard) under a new path object.
  rc::GameObject* Path(const std::vector<glm::vec3>& points) {
    rc::GameObject* path = world().CreateGameObject("Path");
    for (size_t i = 0; i < points.size(); ++i) {
      rc::GameObject* point = world().CreateGameObject("Point" + std::to_string(i));
      point->transform().SetParent(&path->transform(), false);
      point->transform().SetPosition(kYard + points[i]);
    }
    return path;
  }

  /// Stands the player's vehicle at `position` (relative to the yard), facing `yaw` degrees,
  /// moving at `speed` m/s along its facing.
  void PlacePlayer(glm::vec3 position, float yaw = 0.0f, float speed = 0.0f) {
    rc::Rigidbody* body = PlayerBody();
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    body->SetPosition(kYard + position + glm::vec3(0.0f, 0.6f, 0.0f));
    body->SetRotation(rotation);
    body->SetVelocity(rotation * glm::vec3(0.0f, 0.0f, speed));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }

  glm::vec3 Where(const rc::GameObject& object) const {
    return object.transform().Position() - kYard;
  }

  std::ostringstream log_;
  std::shared_ptr<spdlog::logger> previousLogger_;
};

}  // namespace roadcrew::test

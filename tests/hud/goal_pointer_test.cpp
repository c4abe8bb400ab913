// The top of the driving screen. The pointer to the next goal on a level's first stretch,
// where the goal lies far off at the horizon, just under the objective banner: the arrow stays
// in view below the banner, still pointing down at the goal, with its distance under it. The
// banner itself leaves the coin and gate counts and the pause button clear on every screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "levels/keyboard_fixture.h"
#include "platform/ui/rect_transform.h"

namespace roadcrew::test {
namespace {

constexpr const char* kArrow = "HUD/DriveCanvas/GoalPointer/Arrow";
constexpr const char* kDistance = "HUD/DriveCanvas/GoalPointer/Distance";

class GoalAtTheHorizon : public KeyboardLevelTest,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  rc::UiRect Bounds(const rc::GameObject& go) {
    return go.GetComponent<rc::RectTransform>()->ScreenBounds();
  }
};

TEST_P(GoalAtTheHorizon, ThePointerStandsUnderTheObjectiveBannerPointingDownAtIt) {
  PlayFromTheMenu(GetParam());
  if (HasFatalFailure()) return;
  RunFor(1.5);
  const auto* record = GameManager::Instance()->player->GetComponent<CarComponents>();
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->objectivePopup && record->objectivePopup->activeInHierarchy());
  ASSERT_TRUE(Shown(kArrow));
  rc::GameObject* arrow = world().Find(kArrow);
  const rc::UiRect banner = Bounds(*record->objectivePopup);
  const rc::UiRect pointer = Bounds(*arrow);
  const rc::UiRect distance = Bounds(*world().Find(kDistance));
  EXPECT_GE(pointer.min.y, banner.max.y) << "the arrow reaches up into the banner";
  EXPECT_GE(distance.min.y, pointer.min.y) << "the distance stands under the arrow";
  EXPECT_NEAR(std::abs(arrow->transform().LocalEulerAngles().z), 180.0f, 1.0f)
      << "the goal is in view: the arrow points down at it";
}

bool Overlap(const rc::UiRect& a, const rc::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class TopOfTheScreen : public KeyboardLevelTest,
                       public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(TopOfTheScreen, TheObjectiveBannerCoversNeitherTheCountsNorThePauseButton) {
  ui().SetScreenSize(GetParam());
  PlayFromTheMenu("levels/TownStreets");
  if (HasFatalFailure()) return;
  RunFor(1.5);
  const auto* record = GameManager::Instance()->player->GetComponent<CarComponents>();
  ASSERT_TRUE(record && record->objectivePopup && record->objectivePopup->activeInHierarchy());
  const rc::UiRect banner =
      record->objectivePopup->GetComponent<rc::RectTransform>()->ScreenBounds();
  for (const char* path : {"HUD/DriveCanvas/Gates", "HUD/DriveCanvas/PauseButton"}) {
    ASSERT_TRUE(Shown(path)) << path;
    const rc::UiRect widget = world().Find(path)->GetComponent<rc::RectTransform>()->ScreenBounds();
    EXPECT_FALSE(Overlap(banner, widget)) << "the banner covers " << path;
  }
  EXPECT_GT(banner.Width(), GetParam().x * 0.4f) << "still wide enough to read";
}

INSTANTIATE_TEST_SUITE_P(Screens, TopOfTheScreen,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1280, 800),
                                           glm::ivec2(1024, 768)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, GoalAtTheHorizon,
                         ::testing::Values("levels/SupermarketCarPark", "levels/AirfieldApron",
                                           "levels/TankerToRefinery"),
                         [](const auto& info) {
                           const std::string level = info.param;
                           return level.substr(level.rfind('/') + 1);
                         });

}  // namespace
}  // namespace roadcrew::test

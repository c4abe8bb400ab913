// The pointer to the next goal on a level's first stretch, where the goal lies far off at the
// horizon, just under the objective banner: the arrow stays in view below the banner, still
// pointing down at the goal, with its distance under it.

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

INSTANTIATE_TEST_SUITE_P(Levels, GoalAtTheHorizon,
                         ::testing::Values("levels/SupermarketCarPark", "levels/AirfieldApron",
                                           "levels/TankerToRefinery"),
                         [](const auto& info) {
                           const std::string level = info.param;
                           return level.substr(level.rfind('/') + 1);
                         });

}  // namespace
}  // namespace roadcrew::test

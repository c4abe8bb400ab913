// A window wider than a narrow screen (the level grid on a 4:3 one) shrinks to fit it, and
// keeps its own size where the screen has room.

#include <gtest/gtest.h>

#include "hud/fit_on_screen.h"
#include "hud/hud_fixture.h"
#include "platform/scene/template.h"
#include "platform/ui/rect_transform.h"

namespace roadcrew {
namespace {

// FitScale takes the margin for one side, so 24 costs 48 of the area's width and of its height.
TEST(FitScale, ShrinksToTheNarrowerSideAndNeverGrows) {
  struct Case {
    const char* name;
    glm::vec2 window, area;
    float scale;
  };
  // The smaller of the two ratios wins, capped at 1. "Both" gives 952 / 2000 = 0.476 across and
  // 952 / 1300 = 0.732 down, so 0.476 is expected.
  const Case cases[] = {
      {"room to spare", {1000, 600}, {1920, 1080}, 1.0f},
      {"too wide", {1840, 900}, {1662, 1246}, (1662 - 48) / 1840.0f},
      {"too tall", {800, 1200}, {1920, 1080}, (1080 - 48) / 1200.0f},
      {"both, the tighter wins", {2000, 1300}, {1000, 1000}, (1000 - 48) / 2000.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FitScale(c.window, c.area, 24.0f), c.scale, 1e-4f) << c.name;
}

class FitOnScreenScene : public test::HudTest {};

TEST_F(FitOnScreenScene, TheLevelGridsWindowStaysOnA4x3ScreenAndKeepsItsSizeOn16x9) {
  rc::GameObject* canvas = rc::Instantiate("ui/hud/widgets/Canvas");
  ASSERT_NE(canvas, nullptr);
  rc::GameObject* window = rc::Instantiate("ui/hud/widgets/Window", &canvas->transform());
  ASSERT_NE(window, nullptr);
  // Wider than a 4:3 canvas leaves room for, yet narrower than 1920 with both margins taken off
  // (1872).
  window->GetComponent<rc::RectTransform>()->sizeDelta = {1840, 900};
  window->AddComponent<FitOnScreen>();
  const auto* rect = window->GetComponent<rc::RectTransform>();

  ui().SetScreenSize({1024, 768});
  Frames(3);
  const rc::UiRect narrow = rect->ScreenBounds();
  EXPECT_GE(narrow.min.x, 0.0f);
  EXPECT_LE(narrow.max.x, 1024.0f);
  EXPECT_GE(narrow.min.y, 0.0f);
  EXPECT_LE(narrow.max.y, 768.0f);

  // Growing the same window's screen back shows that the scale is worked out afresh and that the
  // earlier shrinking does not stick.
  ui().SetScreenSize({1920, 1080});
  Frames(3);
  EXPECT_NEAR(rect->ScreenBounds().Width(), 1840.0f, 1.0f) << "the size its content gives it";
}

}  // namespace
}  // namespace roadcrew

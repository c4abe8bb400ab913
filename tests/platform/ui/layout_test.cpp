// Rectangles laid out from anchors, pivots and sizes under parents, on
// canvases scaled from a reference resolution at several window sizes.

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Checks where rectangles end up on screen after layout. A RectSpec holds the values copied into a
// RectTransform, and a LayoutCase pairs one or two of them with a window size, a scale mode and
// the expected screen box. The main test builds a fresh canvas for each case, lays it out and
// compares the bounds, while the others check the scale formula alone, objects without a
// rectangle, and native sprite size. Specs measure y upward from the parent's bottom, but expected
// boxes measure it downward from the top of the screen.
struct RectSpec {
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

// The parent spec is read only when nested is set. The expected box is axis-aligned, so a quarter
// turn of a 200 by 100 widget is listed as 100 wide and 200 tall.
struct LayoutCase {
  const char* name;
  glm::ivec2 screen;
  ScaleMode mode;
  float match;  // or the constant scale factor
  bool nested;  // the widget sits in a parent (RectSpec parent)
  RectSpec parent;
  RectSpec widget;
  float rotation;   // degrees about z, from the Transform
  glm::vec2 scale;  // from the Transform
  UiRect expected;  // screen pixels, origin top-left
};

constexpr RectSpec kCentered100x50{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};

class Layout : public UiTest {};

TEST_F(Layout, AnchorsPivotAndSizeUnderParentsAndScaledCanvases) {
  // The nested case shows the whole chain. Its parent starts at (100, 100) and is 400 by 300, so
  // the child stretches to 400 - 40 = 360 wide, from 120 to 480, and spans 220 to 280 in height. A
  // scale of 2/3 gives x from 80 to 320 and y from 146.667 to 186.667 above the bottom, which is
  // 533.333 to 573.333 below the top of a 720 pixel screen.
  const LayoutCase cases[] = {
      {"reference size",
       {1920, 1080},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       false,
       {},
       kCentered100x50,
       0,
       {1, 1},
       {{860, 490}, {1060, 590}}},
      {"720p scales by 2/3",
       {1280, 720},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       false,
       {},
       kCentered100x50,
       0,
       {1, 1},
       {{573.333f, 326.667f}, {706.667f, 393.333f}}},
      {"ultrawide matching height stretches",
       {2560, 1080},
       ScaleMode::ScaleWithScreenSize,
       1.0f,
       false,
       {},
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}},
       0,
       {1, 1},
       {{50, 50}, {2510, 1030}}},
      {"ultrawide matching width, top-right corner",
       {2560, 1080},
       ScaleMode::ScaleWithScreenSize,
       0.0f,
       false,
       {},
       {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}},
       0,
       {1, 1},
       {{2400, 26.667f}, {2533.333f, 93.333f}}},
      {"stretched child in an anchored parent",
       {1280, 720},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       true,
       {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}},
       {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 60}},
       0,
       {1, 1},
       {{80, 533.333f}, {320, 573.333f}}},
      {"constant pixel size",
       {800, 600},
       ScaleMode::ConstantPixelSize,
       2.0f,
       false,
       {},
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
       0,
       {1, 1},
       {{300, 200}, {500, 400}}},
      {"pivot at the left edge",
       {1920, 1080},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       false,
       {},
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {10, 0}, {200, 100}},
       0,
       {1, 1},
       {{970, 490}, {1170, 590}}},
      {"rotated a quarter turn",
       {1920, 1080},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       false,
       {},
       kCentered100x50,
       90,
       {1, 1},
       {{910, 440}, {1010, 640}}},
      {"scaled by the transform",
       {1920, 1080},
       ScaleMode::ScaleWithScreenSize,
       0.5f,
       false,
       {},
       kCentered100x50,
       0,
       {2, 0.5f},
       {{760, 515}, {1160, 565}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui_->SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas("Canvas", 0, true);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    // One number feeds both fields, since the scale mode decides which of them counts. The
    // constant size case puts 2 in each, and its 100 unit widget comes out 200 pixels wide.
    scaler->matchWidthOrHeight = c.match;
    scaler->scaleFactor = c.match;
    Transform* parent = &canvas->transform();
    auto apply = [](RectTransform* rt, const RectSpec& s) {
      rt->anchorMin = s.anchorMin;
      rt->anchorMax = s.anchorMax;
      rt->pivot = s.pivot;
      rt->anchoredPosition = s.position;
      rt->sizeDelta = s.size;
    };
    if (c.nested) {
      GameObject* p = world().CreateGameObject("Parent", parent);
      apply(p->AddComponent<RectTransform>(), c.parent);
      parent = &p->transform();
    }
    GameObject* widget = world().CreateGameObject("Widget", parent);
    auto* rt = widget->AddComponent<RectTransform>();
    apply(rt, c.widget);
    widget->transform().SetLocalEulerAngles({0, 0, c.rotation});
    widget->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
    ui_->Layout();
    ASSERT_TRUE(rt->HasLayout());
    const UiRect got = rt->ScreenBounds();
    EXPECT_NEAR(got.min.x, c.expected.min.x, 0.01f);
    EXPECT_NEAR(got.min.y, c.expected.min.y, 0.01f);
    EXPECT_NEAR(got.max.x, c.expected.max.x, 0.01f);
    EXPECT_NEAR(got.max.y, c.expected.max.y, 0.01f);
    // Removing the canvas takes its widget along, so the next case starts from an empty screen.
    world().DestroyImmediate(canvas);
  }
}

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float expected;
  };
  // The width and height ratios to 1920 by 1080 are blended as logarithms, which at a match of 0.5
  // is their geometric mean. For 3840 by 1080 that is sqrt(2 * 1) = 1.41421, where a plain average
  // would give 1.5.
  const Case cases[] = {{{1920, 1080}, 0.3f, 1.0f},     {{1280, 720}, 0.5f, 2.0f / 3.0f},
                        {{3840, 1080}, 0.5f, 1.41421f}, {{3840, 1080}, 0.0f, 2.0f},
                        {{3840, 1080}, 1.0f, 1.0f},     {{1080, 1920}, 1.0f, 1.77778f},
                        {{640, 480}, 0.5f, 0.38490f}};
  CanvasScaler scaler;
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScale(c.screen), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(Layout, ObjectsWithoutARectTransformPassTheirParentsRectangleOn) {
  GameObject* canvas = MakeCanvas();
  GameObject* group = world().CreateGameObject("Group", &canvas->transform());
  // The position counts from the canvas corner, so bounds of exactly (100, 50) to (130, 90) show
  // that the group in between added no offset.
  GameObject* image = MakeImage("Image", &group->transform(), {100, 50}, {30, 40});
  ui_->Layout();
  const UiRect r = image->GetComponent<RectTransform>()->ScreenBounds();
  EXPECT_FLOAT_EQ(r.min.x, 100);
  EXPECT_FLOAT_EQ(r.min.y, 50);
  EXPECT_FLOAT_EQ(r.max.x, 130);
  EXPECT_FLOAT_EQ(r.max.y, 90);
}

TEST_F(Layout, SetNativeSizeTakesTheSpritesPixels) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("Coin", &canvas->transform(), {0, 0}, {10, 10});
  auto* image = go->GetComponent<UiImage>();
  std::string error;
  image->sprite = Assets::Get<Sprite>("icon_coin", error);
  ASSERT_TRUE(image->sprite) << error;
  image->SetNativeSize();
  // The expected size is that of the shipped icon, so replacing it with art of other dimensions
  // fails here.
  EXPECT_EQ(go->GetComponent<RectTransform>()->sizeDelta, glm::vec2(128, 128));
}

}  // namespace
}  // namespace rc::test

// Image geometry (simple, sliced, filled) and text layout with the real
// DejaVu fonts.

#include <gtest/gtest.h>

#include "platform/ui/image_mesh.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Builds image meshes and text layouts directly and compares them with hand-worked numbers, with y
// growing upward. The image tests read back triangle counts, areas and vertices, and a centroid
// tells which part of the square was filled. The text tests share a fixture's settings, and later
// steps in a test inherit what earlier ones changed. The label test at the end runs whole frames
// instead and inspects the draw list, where y grows downward.
const UiRect kSquare{{0, 0}, {100, 100}};
const UiRect kUv{{0, 0}, {1, 1}};

// Weights the centre of each triangle by its area, so the way a shape is cut up does not matter.
// The absolute value makes winding irrelevant, and a mesh without area gives (0, 0) instead of
// dividing by zero.
glm::vec2 Centroid(const UiMesh& m) {
  glm::vec2 sum(0.0f);
  float area = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec2 a = m.vertices[m.indices[i]].position,
                    b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
    const float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    sum += (a + b + c) / 3.0f * t;
    area += t;
  }
  return area > 0 ? sum / area : glm::vec2(0.0f);
}

TEST(ImageFill, AmountsGiveTheirTrianglesAndCoveredArea) {
  struct Case {
    const char* name;
    FillSettings fill;
    std::size_t triangles;
    float area;          // share of the square
    glm::vec2 centroid;  // where the filled part sits
  };
  // Area alone cannot tell a fill from its mirror image, so the centroid pins the side and
  // direction. Three quarters clockwise from the right leaves out the quarter centred on (75, 75):
  // (50 - 0.25 * 75) / 0.75 = 41.667 on both axes. Its fan passes three corners, which makes four
  // triangles.
  const Case cases[] = {
      {"horizontal from the left", {FillMethod::Horizontal, 0, true, 0.3f}, 2, 0.3f, {15, 50}},
      {"horizontal from the right", {FillMethod::Horizontal, 1, true, 0.3f}, 2, 0.3f, {85, 50}},
      {"vertical from the bottom", {FillMethod::Vertical, 0, true, 0.6f}, 2, 0.6f, {50, 30}},
      {"vertical from the top", {FillMethod::Vertical, 1, true, 0.25f}, 2, 0.25f, {50, 87.5f}},
      {"empty", {FillMethod::Radial360, 2, true, 0.0f}, 0, 0.0f, {0, 0}},
      {"full", {FillMethod::Radial360, 2, true, 1.0f}, 2, 1.0f, {50, 50}},
      {"eighth from the top",
       {FillMethod::Radial360, 2, true, 0.125f},
       1,
       0.125f,
       {66.667f, 83.333f}},
      {"quarter clockwise from the top",
       {FillMethod::Radial360, 2, true, 0.25f},
       2,
       0.25f,
       {75, 75}},
      {"quarter anticlockwise from the top",
       {FillMethod::Radial360, 2, false, 0.25f},
       2,
       0.25f,
       {25, 75}},
      {"half from the bottom", {FillMethod::Radial360, 0, true, 0.5f}, 3, 0.5f, {25, 50}},
      {"three quarters from the right",
       {FillMethod::Radial360, 1, true, 0.75f},
       4,
       0.75f,
       {41.667f, 41.667f}},
  };
  for (const Case& c : cases) {
    UiMesh mesh;
    BuildFilledImage(mesh, kSquare, kUv, c.fill, glm::vec4(1.0f));
    EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.name;
    EXPECT_NEAR(mesh.Area() / 10000.0f, c.area, 1e-4f) << c.name;
    if (c.area > 0) {
      EXPECT_NEAR(Centroid(mesh).x, c.centroid.x, 0.05f) << c.name;
      EXPECT_NEAR(Centroid(mesh).y, c.centroid.y, 0.05f) << c.name;
    }
    // A partial fill crops the picture and does not squeeze it: a vertex at x = 30 must keep u =
    // 0.3.
    for (const UiVertex& v : mesh.vertices) {
      EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f) << "uv follows position: " << c.name;
    }
  }
}

TEST(ImageSliced, BordersKeepTheirSizeAndShrinkWhenTheRectIsSmall) {
  UiMesh mesh;
  // Nine pieces of two triangles give 18. Vertex 2 is the inner corner of the first piece, so it
  // shows the border directly: 16 units in position and 16 / 64 = 0.25 in uv.
  BuildSlicedImage(mesh, {{0, 0}, {300, 100}}, kUv, {64, 64}, glm::vec4(16), 1.0f, true,
                   glm::vec4(1));
  ASSERT_EQ(mesh.TriangleCount(), 18u);
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0, 0));
  EXPECT_EQ(mesh.vertices[2].position, glm::vec2(16, 16)) << "lower-left corner piece";
  EXPECT_EQ(mesh.vertices[2].uv, glm::vec2(0.25f, 0.25f));

  mesh.Clear();
  BuildSlicedImage(mesh, {{0, 0}, {300, 100}}, kUv, {64, 64}, glm::vec4(16), 1.0f, false,
                   glm::vec4(1));
  EXPECT_EQ(mesh.TriangleCount(), 16u) << "no centre";

  mesh.Clear();
  // Two borders of 16 need 32 units but only 20 are there, so they shrink to 10 each and meet in
  // the middle. An area of 20 * 20 = 400 means the pieces still cover the rectangle.
  BuildSlicedImage(mesh, {{0, 0}, {20, 20}}, kUv, {64, 64}, glm::vec4(16), 1.0f, true,
                   glm::vec4(1));
  EXPECT_EQ(mesh.vertices[2].position, glm::vec2(10, 10));
  EXPECT_NEAR(mesh.Area(), 400.0f, 1e-3f);

  mesh.Clear();
  BuildSlicedImage(mesh, {{0, 0}, {300, 100}}, kUv, {64, 64}, glm::vec4(16), 2.0f, true,
                   glm::vec4(1));
  EXPECT_EQ(mesh.vertices[2].position, glm::vec2(8, 8))
      << "pixelsPerUnitMultiplier halves the borders";
}

TEST(ImageAspect, FitsInsideAndCentres) {
  // The height of 100 limits the square, and the spare 100 of width is split into 50 on either
  // side.
  const UiRect r = FitAspect({{0, 0}, {200, 100}}, {50, 50});
  EXPECT_EQ(r.min, glm::vec2(50, 0));
  EXPECT_EQ(r.max, glm::vec2(150, 100));
}

// The settings hold raw font pointers, so the shared pointers kept beside them must live as long
// as layouts are made.
class TextLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string error;
    regular_ = Assets::Load<Font>("DejaVuSans", error);
    bold_ = Assets::Load<Font>("DejaVuSans-Bold", error);
    ASSERT_TRUE(regular_ && bold_) << error;
    settings_.regular = regular_.get();
    settings_.bold = bold_.get();
    settings_.fontSize = 40;
  }
  // Starts from an inverted box so that the first glyph sets both corners. With no glyphs that
  // inverted box comes back unchanged.
  static UiRect Bounds(const TextLayoutResult& r) {
    UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const LaidGlyph& g : r.glyphs) {
      b.min = glm::min(b.min, g.rect.min);
      b.max = glm::max(b.max, g.rect.max);
    }
    return b;
  }
  std::shared_ptr<const Font> regular_, bold_;
  TextSettings settings_;
};

TEST_F(TextLayoutTest, NineWayAlignmentPlacesTheLineInTheRectangle) {
  const UiRect rect{{100, 100}, {700, 400}};
  settings_.alignment = UiTextAnchor::UpperLeft;
  const TextLayoutResult probe = LayoutText("Hello", settings_, rect, 1.0f);
  const float w = probe.size.x, h = probe.size.y;
  ASSERT_GT(w, 60);
  ASSERT_GT(h, 30);
  for (int a = 0; a < 9; ++a) {
    settings_.alignment = static_cast<UiTextAnchor>(a);
    const TextLayoutResult r = LayoutText("Hello", settings_, rect, 1.0f);
    const UiRect b = Bounds(r);
    // The anchors run by rows from the top, left to right within a row. Value 5 gives column 2 and
    // row 1, so the left edge belongs at 700 - w and the top at 250 + h / 2.
    const int col = a % 3, row = a / 3;
    const float expectLeft = col == 0 ? 100 : col == 1 ? 400 - w / 2 : 700 - w;
    const float expectTop = row == 0 ? 400 : row == 1 ? 250 + h / 2 : 100 + h;
    EXPECT_NEAR(b.min.x, expectLeft, 4.0f) << "alignment " << a;
    EXPECT_NEAR(b.max.y, expectTop, 4.0f) << "alignment " << a;
  }
}

TEST_F(TextLayoutTest, WrapsTruncatesOverflowsAndSpacesLines) {
  const UiRect narrow{{0, 0}, {200, 1000}};
  const std::string words = "the quick brown fox jumps over the lazy dog";
  TextLayoutResult r = LayoutText(words, settings_, narrow, 1.0f);
  EXPECT_GT(r.lineCount, 3);
  EXPECT_LE(Bounds(r).max.x, 204.0f) << "wrapped lines stay inside";
  settings_.wrap = false;
  r = LayoutText(words, settings_, narrow, 1.0f);
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_GT(Bounds(r).max.x, 600.0f);
  EXPECT_FALSE(r.fits);

  settings_.wrap = true;
  const UiRect shortRect{{0, 0}, {200, 100}};
  r = LayoutText(words, settings_, shortRect, 1.0f);
  EXPECT_LT(r.lineCount, 3) << "truncated to the lines that fit";
  EXPECT_GE(Bounds(r).min.y, -1.0f);
  settings_.truncate = false;
  EXPECT_GT(LayoutText(words, settings_, shortRect, 1.0f).lineCount, 3);

  // Glyph 1 is the b, since the line break yields no glyph. Distances are taken down from the
  // rectangle's top at 1000, so a glyph top 50 below it must sit about 100 below once the spacing
  // doubles.
  const float single = LayoutText("a\nb", settings_, narrow, 1.0f).glyphs[1].rect.max.y;
  settings_.lineSpacing = 2.0f;
  const TextLayoutResult spaced = LayoutText("a\nb", settings_, narrow, 1.0f);
  EXPECT_NEAR(1000 - spaced.glyphs[1].rect.max.y, 2.0f * (1000 - single), 1.0f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  settings_.bestFit = true;
  settings_.minSize = 10;
  settings_.maxSize = 120;
  const TextLayoutResult small = LayoutText("Level Complete", settings_, {{0, 0}, {300, 80}}, 1.0f);
  const TextLayoutResult large =
      LayoutText("Level Complete", settings_, {{0, 0}, {900, 200}}, 1.0f);
  EXPECT_TRUE(small.fits);
  EXPECT_TRUE(large.fits);
  EXPECT_GT(large.fontSize, small.fontSize * 2);
  // Two units above the chosen size must no longer fit the same rectangle, which shows that the
  // search did not stop early. Best fit is switched off so that fontSize is used as given.
  settings_.fontSize = small.fontSize + 2;
  settings_.bestFit = false;
  EXPECT_FALSE(LayoutText("Level Complete", settings_, {{0, 0}, {300, 80}}, 1.0f).fits);
}

TEST_F(TextLayoutTest, RichTextRunsCarryBoldColourAndSize) {
  settings_.color = glm::vec4(1.0f);
  // White is the starting colour, so zero red in the second run has to come from its tag.
  const auto runs = ParseRichText(
      "Won 2 <color=#00FF0B><b>Pans</b></color> and <size=20>1000</size> <foo>x<color=zz>y",
      settings_);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Won 2 ");
  EXPECT_EQ(runs[1].text, "Pans");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_NEAR(runs[1].color.g, 1.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.r, 0.0f, 1e-6f);
  EXPECT_EQ(runs[2].text, " and ");
  EXPECT_EQ(runs[3].size, 20.0f);
  EXPECT_EQ(runs[4].text, " <foo>x<color=zz>y") << "unknown and malformed tags stay as text";
  settings_.richText = false;
  EXPECT_EQ(ParseRichText("<b>x</b>", settings_).front().text, "<b>x</b>");
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

class Labels : public UiTest {};

TEST_F(Labels, ImmediateLabelsDrawOnTopForOneFrame) {
  GameObject* canvas = MakeCanvas();
  MakeImage("Backdrop", &canvas->transform(), {0, 0}, {1920, 1080});
  // A frame-rate readout: middle-left in a strip 2% of the screen tall.
  ImmediateLabel::Draw({0, 300, 1920, 1080 * 2 / 100.0f}, "16.7 ms (60 fps)",
                       {1080 * 2 / 20.0f, glm::vec4(1.0f), UiTextAnchor::MiddleLeft});
  Frame();
  const DrawList& list = ui_->LastDrawList();
  ASSERT_GT(list.vertices.size(), 4u);
  const UiVertex& last = list.vertices.back();
  EXPECT_EQ(last.color, glm::vec4(1.0f)) << "label glyphs come after the canvas";
  float top = 1e9f, bottom = -1e9f, left = 1e9f;
  // The backdrop's quad holds the first four vertices, so the label starts at index 4. The strip
  // is 21.6 tall with its middle at 310.8, but the font size is 108, so the text has to spill over
  // it both above and below.
  for (std::size_t i = 4; i < list.vertices.size(); ++i) {
    top = std::min(top, list.vertices[i].position.y);
    bottom = std::max(bottom, list.vertices[i].position.y);
    left = std::min(left, list.vertices[i].position.x);
  }
  EXPECT_NEAR((top + bottom) / 2, 300 + 10.8f, 12.0f)
      << "centred on the strip, text taller than it";
  EXPECT_LT(left, 12.0f);
  Frame();
  EXPECT_EQ(ui_->LastDrawList().vertices.size(), 4u) << "only the backdrop the next frame";
}

}  // namespace
}  // namespace rc::test

/*
 * Checks how text becomes drawable quads, from decoding UTF-8 through glyph placement in an atlas
 * to vertices in metres. FontAtlas::layout() both measures and draws: glyphs it hasn't met are
 * added to the atlas image, which can make the image taller. A layout's uv values therefore belong
 * to the atlas size at the time of the call. appendTextQuads() then turns such a layout into
 * world-space vertices and indices.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/font_atlas.h"
#include "platform/render/text.h"

namespace rc {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A failed open is recorded here and comes back as null, so callers must ASSERT on the result
// before using it.
std::unique_ptr<FontAtlas> openFont(int px, int atlas = 512) {
  auto font = FontAtlas::open(kFont, px, atlas);
  EXPECT_TRUE(font) << font.error();
  return font ? std::move(font.value()) : nullptr;
}

TEST(RenderFontAtlas, MissingFontFileIsReportedWithItsPath) {
  auto font = FontAtlas::open("/no/such/font.ttf", 24);
  ASSERT_FALSE(font);
  EXPECT_NE(font.error().find("/no/such/font.ttf: cannot open the font"), std::string::npos)
      << font.error();
}

TEST(RenderFontAtlas, GlyphsArePlacedOnceWithoutOverlapAndHaveCoverage) {
  auto font = openFont(32);
  ASSERT_TRUE(font);
  const TextLayout a = font->layout("Hello");
  const std::size_t glyphs = font->glyphCount();
  // Five letters but four different glyphs, since the second l reuses the first one's cell. The
  // quads still number five, one per letter.
  EXPECT_EQ(glyphs, 4u) << "H, e, l, o";
  const std::uint32_t version = font->version();
  // The returned layout isn't needed; the call is made for its effect on the atlas. Its one new
  // glyph must raise the version, which tells users of the image that it has changed.
  font->layout("hole");  // h is new, o l e are cached
  EXPECT_EQ(font->glyphCount(), 5u);
  EXPECT_GT(font->version(), version);

  ASSERT_EQ(a.quads.size(), 5u);
  for (std::size_t i = 0; i + 1 < a.quads.size(); ++i) {
    EXPECT_LT(a.quads[i].rect.x, a.quads[i + 1].rect.x) << "pen moves right";
  }
  // Distinct glyphs occupy distinct atlas cells, and their cells hold ink.
  const RectF h = a.quads[0].uv, e = a.quads[1].uv;
  // Two rectangles are apart if one ends before the other begins on at least one axis.
  const bool apart = h.x + h.width <= e.x || e.x + e.width <= h.x || h.y + h.height <= e.y ||
                     e.y + e.height <= h.y;
  EXPECT_TRUE(apart);
  EXPECT_EQ(a.quads[2].uv.x, a.quads[3].uv.x) << "both l's use the same cell";
  const Image& img = font->image();
  int ink = 0;
  // Converts uv fractions to texels: in an image 512 wide, 0.125 is column 64. Alpha holds the
  // coverage, so texels more than half covered count as ink.
  const int x0 = static_cast<int>(h.x * img.width), y0 = static_cast<int>(h.y * img.height);
  for (int y = y0; y < y0 + static_cast<int>(h.height * img.height); ++y) {
    for (int x = x0; x < x0 + static_cast<int>(h.width * img.width); ++x)
      ink += img.at(x, y)[3] > 128;
  }
  EXPECT_GT(ink, 20);
}

TEST(RenderFontAtlas, KerningPullsPairsTogether) {
  auto font = openFont(48);
  ASSERT_TRUE(font);
  // DejaVu Sans kerns "AV"; laid out apart, the two letters take more room.
  const float together = font->layout("AV").width;
  const float apart = font->layout("A").width + font->layout("V").width;
  EXPECT_LT(together, apart);
}

TEST(RenderFontAtlas, LinesStackAndAlign) {
  auto font = openFont(24);
  ASSERT_TRUE(font);
  const TextLayout left = font->layout("wide line\nab", TextAlign::Left);
  const TextLayout right = font->layout("wide line\nab", TextAlign::Right);
  const TextLayout centre = font->layout("wide line\nab", TextAlign::Center);
  EXPECT_NEAR(left.height, 2.0f * font->lineHeight(), 1e-4f);
  const GlyphQuad& lastLeft = left.quads.back();
  const GlyphQuad& lastRight = right.quads.back();
  const GlyphQuad& lastCentre = centre.quads.back();
  EXPECT_GE(lastLeft.rect.y, font->lineHeight() - 1e-3f) << "second line is lower";
  EXPECT_GT(lastRight.rect.x, lastCentre.rect.x);
  EXPECT_GT(lastCentre.rect.x, lastLeft.rect.x);
  // With 100 pixels of free space on the short line, right alignment moves it by 100 and centring
  // by 50, so the first shift is twice the second. One pixel is allowed for rounding.
  EXPECT_NEAR(lastRight.rect.x - lastLeft.rect.x, 2.0f * (lastCentre.rect.x - lastLeft.rect.x),
              1.0f);
}

TEST(RenderFontAtlas, AtlasGrowsWhenFullAndKeepsEarlierGlyphs) {
  // 36 glyphs of 40 pixels can't fit in a 64 by 64 atlas, so growth is forced.
  auto font = openFont(40, 64);
  ASSERT_TRUE(font);
  const TextLayout first = font->layout("A");
  const int widthBefore = font->image().width;
  const TextLayout many = font->layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(font->image().width, widthBefore);
  EXPECT_GT(font->image().height, 64);
  // "A" keeps its pixels; its uv in the taller atlas covers the same rows.
  const float scale = 64.0f / static_cast<float>(font->image().height);
  // Growing from 64 to 128 rows halves every v: a glyph at 0.25 moves to 0.125 while staying on
  // row 16. Layouts made before the growth must be redone.
  EXPECT_NEAR(many.quads[0].uv.y, first.quads[0].uv.y * scale, 1e-6f);
}

TEST(RenderFontAtlas, Utf8DecodingReplacesMalformedSequences) {
  EXPECT_EQ(decodeUtf8("a\xc3\xa9\xe2\x82\xac"), U"a\u00e9\u20ac");
  EXPECT_EQ(decodeUtf8("\xf0\x9f\x9a\x97"), U"\U0001F697");
  EXPECT_EQ(decodeUtf8("x\xc3"), U"x\uFFFD") << "truncated at the end";
  // Each rejected byte gets its own replacement character, so two bytes give two and the
  // surrogate's three give three. Decoding then resumes at the next byte, which keeps the z.
  EXPECT_EQ(decodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD") << "overlong form";
  EXPECT_EQ(decodeUtf8("\xed\xa0\x80z"), U"\uFFFD\uFFFD\uFFFDz") << "surrogate";
}

TEST(RenderText, QuadsAreSizedInMetresAndCentredOnTheTransform) {
  auto font = openFont(32);
  ASSERT_TRUE(font);
  TextMesh t;
  t.text = "Go";
  t.size = 2.0f;
  t.transform = glm::translate(glm::mat4(1.0f), glm::vec3(10, 5, 0));
  const TextLayout layout = font->layout(t.text, t.align);
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  appendTextQuads(t, layout, font->lineHeight(), {1, 0, 0}, {0, 1, 0}, v, idx);
  ASSERT_EQ(v.size(), 8u);
  // Starts inside out, so the first vertex sets both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const ColorVertex& c : v) {
    lo = glm::min(lo, c.position);
    hi = glm::max(hi, c.position);
  }
  EXPECT_NEAR(hi.y - lo.y, 2.0f, 0.05f) << "one line is size metres tall";
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 10.0f, 0.2f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 5.0f, 0.05f);
}

TEST(RenderText, BillboardTextLiesInTheCameraPlaneKeepingItsScale) {
  auto font = openFont(32);
  ASSERT_TRUE(font);
  TextMesh t;
  t.text = "Hi";
  t.size = 1.0f;
  t.billboard = true;
  // Turned away from the camera and scaled twice: the billboard ignores the
  // turn but keeps the scale.
  t.transform = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, -5)),
                                       glm::radians(70.0f), glm::vec3(0, 1, 0)),
                           glm::vec3(2.0f));
  const TextLayout layout = font->layout(t.text, t.align);
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 right{0, 0, 1}, up{0, 1, 0};  // a camera looking along -X
  appendTextQuads(t, layout, font->lineHeight(), right, up, v, idx);
  ASSERT_FALSE(v.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const ColorVertex& c : v) {
    // The text stands at x 0, and right and up have no x part. Any x here would come from the 70
    // degree turn leaking in.
    EXPECT_NEAR(c.position.x, 0.0f, 1e-4f) << "flat in the camera plane";
    lo = std::min(lo, c.position.y);
    hi = std::max(hi, c.position.y);
  }
  EXPECT_NEAR(hi - lo, 2.0f, 0.1f) << "one line of size 1 m, scaled by 2";
}

}  // namespace
}  // namespace rc

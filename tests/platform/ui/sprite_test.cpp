// Sprite recipes drawn at load, the shipped sprites, and the atlas they are
// packed into.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/ui/sprite_recipe.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Malformed JSON throws here, so a recipe that reaches DrawRecipe is valid JSON and a refusal
// concerns its content.
nlohmann::json Parse(const char* text) {
  return nlohmann::json::parse(text);
}

// Pixels are four bytes with alpha last, so the result runs from 0 (clear) to 255 (solid).
int Alpha(const Bitmap& b, int x, int y) {
  return b.At(x, y)[3];
}

TEST(SpriteRecipe, CircleHasSolidInsideClearOutsideAndSoftEdge) {
  Bitmap out;
  glm::vec4 border;
  std::string error;
  ASSERT_TRUE(DrawRecipe(
      Parse(R"({"size": [64, 64], "layers": [{"shape": "circle", "color": "#ff0000"}]})"), out,
      border, error))
      << error;
  EXPECT_EQ(Alpha(out, 32, 32), 255);
  EXPECT_EQ(out.At(32, 32)[0], 255);
  // The corner pixel lies about 44 px from the centre, well outside a circle that fits a 64 px
  // square.
  EXPECT_EQ(Alpha(out, 1, 1), 0);
  // Along a row through the centre the edge ramps over about a pixel.
  int partial = 0;
  // Each comparison adds 0 or 1. The row crosses the edge twice, left and right, so one or two
  // soft pixels per crossing give the 2 to 4 allowed below.
  for (int x = 0; x < 64; ++x) partial += Alpha(out, x, 32) > 0 && Alpha(out, x, 32) < 255;
  EXPECT_GE(partial, 2);
  EXPECT_LE(partial, 4);
  // A transparent pixel next to the shape carries its colour for filtering.
  EXPECT_EQ(out.At(0, 32)[0], 255);
}

TEST(SpriteRecipe, GradientRunsTopToBottomAndEraseCutsAHole) {
  Bitmap out;
  glm::vec4 border;
  std::string error;
  ASSERT_TRUE(DrawRecipe(Parse(R"({"size": [40, 100], "border": [10, 10, 10, 10], "layers": [
      {"shape": "rect", "gradient": ["#ffffff", "#000000"]},
      {"shape": "circle", "center": [20, 50], "radius": 8, "mode": "erase"}]})"),
                         out, border, error))
      << error;
  // With white at the top and black at the bottom of 100 rows, row 2 should be near 249 and row 97
  // near 6, which leaves some slack in both bounds.
  EXPECT_GT(out.At(5, 2)[0], 240);
  EXPECT_LT(out.At(5, 97)[0], 15);
  EXPECT_EQ(Alpha(out, 20, 50), 0);
  // This pixel is 30 px above the hole's centre, beyond its radius of 8, so erasing must leave it
  // solid.
  EXPECT_EQ(Alpha(out, 20, 20), 255);
  EXPECT_EQ(border, glm::vec4(10.0f));
}

TEST(SpriteRecipe, MalformedRecipesAreRefusedWithTheReason) {
  struct Case {
    const char* recipe;
    const char* expected;
  };
  // Each recipe breaks one rule, and `expected` is a piece of the message that must name it.
  // Layers count from 0, so the bad colour in the second layer is reported as layer 1. The border
  // case fails because 6 + 6 exceeds the size of 10.
  const Case cases[] = {
      {R"({"layers": [{"shape": "circle"}]})", "size"},
      {R"({"size": [5000, 10], "layers": [{"shape": "circle"}]})", "size"},
      {R"({"size": [10, 10]})", "layers"},
      {R"({"size": [10, 10], "layers": [{"shape": "blob"}]})", "layer 0 \"shape\": unknown shape"},
      {R"({"size": [10, 10], "layers": [{"shape": "circle"}, {"shape": "rect", "color": "#12"}]})",
       "layer 1 \"color\""},
      {R"({"size": [10, 10], "layers": [{"shape": "polygon", "points": [[0, 0], [1]]}]})",
       "points"},
      {R"({"size": [10, 10], "border": [6, 0, 6, 0], "layers": [{"shape": "rect"}]})", "border"},
      {R"({"size": [10, 10], "layers": [{"shape": "star", "points": 2}]})", "3 to 64"},
      {R"([1, 2])", "object"},
  };
  for (const Case& c : cases) {
    Bitmap out;
    glm::vec4 border;
    std::string error;
    EXPECT_FALSE(DrawRecipe(Parse(c.recipe), out, border, error)) << c.recipe;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.recipe << " -> " << error;
  }
}

// The atlas starts at 128 px and may grow to 256. Bare, six sprites would fit as two columns by
// three rows, 100 by 120 px, so it is the padding that makes the small atlas run out.
TEST(UiAtlas, PacksWithoutOverlapAndGrowsWhenReset) {
  UiAtlas atlas(128, 256);
  std::vector<std::shared_ptr<const Sprite>> sprites;
  for (int i = 0; i < 6; ++i) sprites.push_back(Sprite::Create("s", Bitmap(50, 40)));
  std::vector<UiRect> uvs;
  int placed = 0;
  for (const auto& s : sprites) {
    auto uv = atlas.SpriteUv(*s);
    // An empty result means the atlas is full, which this test expects to happen before the sixth
    // sprite.
    if (!uv) break;
    ++placed;
    for (const UiRect& other : uvs) {
      const UiRect inter = uv->Intersect(other);
      EXPECT_FALSE(inter.Width() > 0 && inter.Height() < 0) << "overlap";
      const bool separate = uv->min.x >= other.max.x || other.min.x >= uv->max.x ||
                            uv->max.y >= other.min.y || other.max.y >= uv->min.y;
      EXPECT_TRUE(separate);
    }
    uvs.push_back(*uv);
    EXPECT_EQ(atlas.SpriteUv(*s)->min, uv->min) << "a packed sprite keeps its place";
  }
  EXPECT_LT(placed, 6) << "a 128 px atlas cannot hold six 50x40 sprites with padding";
  // Resetting with growth doubles the side from 128 to 256, and all six sprites must then find
  // room.
  atlas.Reset(true);
  EXPECT_EQ(atlas.Size(), 256);
  for (const auto& s : sprites) EXPECT_TRUE(atlas.SpriteUv(*s));
}

class ShippedSprites : public UiTest {};

// The loop lists the recipes in the source tree but loads them by name through the test's content
// folder, where the fixture links the same directory.
TEST_F(ShippedSprites, EveryRecipeLoadsAndDrawsSomething) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(RC_SOURCE_DIR) / "content/ui/sprites")) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    const std::string name = entry.path().stem().string();
    std::string error;
    auto sprite = Assets::Load<Sprite>(name, error);
    ASSERT_TRUE(sprite) << error;
    int opaque = 0;
    // Starting at byte 3 and stepping by 4 visits only the alpha values.
    for (std::size_t i = 3; i < sprite->Pixels().pixels.size(); i += 4)
      opaque += sprite->Pixels().pixels[i] > 40;
    EXPECT_GT(opaque, 50) << name;
  }
  // Guards against a wrong or nearly empty folder, where the loop would pass without checking
  // much.
  EXPECT_GT(count, 20);
}

TEST_F(ShippedSprites, NamesOutsideTheSpriteFolderAndMissingSpritesFail) {
  // A name is refused if it climbs out of the folder, even from the middle as in `icons/../../x`,
  // or if it is absolute.
  for (const char* name : {"../panel", "/etc/passwd", "icons/../../x", ""}) {
    std::string error;
    EXPECT_FALSE(LoadSprite(name, error)) << name;
    EXPECT_NE(error.find("relative path"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(LoadSprite("no_such_sprite", error));
  // A well-formed name passes the name check, so its error must instead give the file that was
  // looked for.
  EXPECT_NE(error.find("ui/sprites/no_such_sprite.json"), std::string::npos) << error;
}

TEST_F(ShippedSprites, BadRecipeFileNamesTheFile) {
  // The fixture made this path a symlink to the real sprites. Removing it deletes only the link,
  // and the fresh directory keeps the broken recipe out of the source tree.
  std::filesystem::remove(contentRoot_ / "ui/sprites");
  std::filesystem::create_directories(contentRoot_ / "ui/sprites");
  WriteContent("ui/sprites/broken",
               R"({"size": [10, 10], "layers": [{"shape": "rect", "radius": "big"}]})");
  std::string error;
  EXPECT_FALSE(LoadSprite("broken", error));
  EXPECT_NE(error.find("ui/sprites/broken.json: layer 0 \"radius\""), std::string::npos) << error;
}

}  // namespace
}  // namespace rc::test

/*
 * Checks images in memory and on disk without any window or GL context. Known pixels are written
 * into an Image, passed through the PNG writer and both readers, or through halving and flipping,
 * and compared with values worked out by hand. Failed writes must return false and leave a
 * readable reason in the error string. The generated textures are checked for their repeat, their
 * seed and their cell layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/image.h"

namespace rc {
namespace {

std::filesystem::path tempFile(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

TEST(RenderImage, PngWriteReadRoundTripKeepsEveryPixel) {
  // The sides differ and each channel has its own formula, so swapped axes, swapped channels or
  // lost alpha would show. The largest products, 36 * 7 = 252 and 20 * 11 = 220, still fit a byte.
  Image img(37, 21);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 11);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  const auto path = tempFile("rc_render_roundtrip.png");
  std::string error;
  ASSERT_TRUE(writePng(img, path.string(), 1, &error)) << error;
  auto back = readPngFile(path.string());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, img.width);
  EXPECT_EQ(back->height, img.height);
  EXPECT_EQ(back->pixels, img.pixels);
  // The second reader has to give the same bytes, so the file is not readable merely by its own
  // counterpart.
  auto viaStb = loadPng(path.string());
  ASSERT_TRUE(viaStb) << viaStb.error();
  EXPECT_EQ(viaStb->pixels, img.pixels);
  std::filesystem::remove(path);
}

// Each mip level averages the 2x2 it covers; an odd edge row or column is
// averaged in with itself, so a level never reads past the image.
TEST(RenderImage, HalfSizeAveragesEachTwoByTwoAndKeepsOddEdgesInside) {
  Image img(3, 2);
  const std::uint8_t red[3][2] = {{0, 100}, {40, 60}, {200, 201}};  // by x, then y
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 2; ++y) {
      std::uint8_t* p = img.at(x, y);
      p[0] = red[x][y];
      p[1] = 10;
      p[2] = 0;
      p[3] = static_cast<std::uint8_t>(x == 0 ? 255 : 0);
    }
  }
  // A width of 3 halves to 1, so columns 0 and 1 make the only pixel. If the 200 and 201 of column
  // 2 were mixed in, red would come out above 50.
  const Image half = halfSize(img);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.at(0, 0)[0], 50);  // (0 + 100 + 40 + 60) / 4
  EXPECT_EQ(half.at(0, 0)[1], 10);
  EXPECT_EQ(half.at(0, 0)[3], 128);  // (255 + 255 + 0 + 0 + 2) / 4, rounded

  Image tall(1, 5, 0x204060ffu);
  int levels = 0;
  // Ends only because a side of 1 stays 1 when halved; a side that fell to 0 would be an empty
  // level.
  for (Image level = tall; level.width > 1 || level.height > 1; level = halfSize(level)) ++levels;
  EXPECT_EQ(levels, 2);  // 1x5, 1x2, then 1x1
  // Averaging equal pixels must return the same value, so a read outside the column or a rounding
  // drift would show here.
  EXPECT_EQ(halfSize(halfSize(tall)).pixels, Image(1, 1, 0x204060ffu).pixels);
}

TEST(RenderImage, WriteFailuresSayWhy) {
  std::string error;
  EXPECT_FALSE(writePng(Image(4, 4), "/no/such/dir/shot.png", 1, &error));
  EXPECT_NE(error.find("/no/such/dir/shot.png: cannot write the screenshot"), std::string::npos)
      << error;
  EXPECT_FALSE(writePng(Image(), tempFile("rc_empty.png").string(), 1, &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

TEST(RenderImage, ReadingANonPngFails) {
  const auto path = tempFile("rc_not_a.png");
  { std::ofstream(path) << "plain text"; }
  // The stream above is a temporary in its own statement, so the text is flushed and the file
  // closed before the readers open it.
  EXPECT_FALSE(loadPng(path.string()));
  EXPECT_FALSE(readPngFile(path.string()));
  EXPECT_FALSE(loadPng("/no/such/file.png"));
  std::filesystem::remove(path);
}

TEST(RenderImage, FlipMirrorsRows) {
  // With three rows the outer two swap and the middle one has no partner.
  Image img(1, 3);
  img.at(0, 0)[0] = 1;
  img.at(0, 2)[0] = 3;
  img.flipVertically();
  EXPECT_EQ(img.at(0, 0)[0], 3);
  EXPECT_EQ(img.at(0, 2)[0], 1);
}

// The procedural textures tile: the first and last columns (and rows) must
// continue each other, so no seam shows on a repeated road or lawn.
TEST(RenderImage, ProceduralTexturesTileAndDependOnTheSeed) {
  for (const Image& img : {makeAsphaltImage(128, 3), makeGrassImage(128, 3)}) {
    float seam = 0.0f, inside = 0.0f;
    for (int y = 0; y < img.height; ++y) {
      // Sums the step across the left and right edges over all rows, then the step between two
      // neighbouring columns in the middle. On a texture that tiles, the two are of similar size.
      seam += std::abs(img.get(0, y).g - img.get(img.width - 1, y).g);
      inside += std::abs(img.get(63, y).g - img.get(64, y).g);
    }
    // The added 1.0 is spread over 128 rows, under 0.01 for each, and keeps a nearly flat texture
    // from failing on noise.
    EXPECT_LT(seam, inside * 1.6f + 1.0f);
  }
  EXPECT_NE(makeAsphaltImage(64, 1).pixels, makeAsphaltImage(64, 2).pixels);
  EXPECT_EQ(makeGrassImage(64, 5).pixels, makeGrassImage(64, 5).pixels);
}

TEST(RenderImage, StripesAndCheckerAlternate) {
  const Color a{1, 0, 0, 1}, b{0, 0, 1, 1};
  // Four stripes over 64 pixels are 16 wide, so x = 16 starts the second and x = 32 the third.
  const Image stripes = makeStripesImage(64, 4, a, b);
  EXPECT_EQ(stripes.get(0, 0), a);
  EXPECT_EQ(stripes.get(16, 40), b);
  EXPECT_EQ(stripes.get(32, 0), a);
  // Two cells a side are 32 pixels each: (40, 0) is one cell across, and (40, 40) one across and
  // one down, which brings back the first colour.
  const Image checker = makeCheckerImage(64, 2, a, b);
  EXPECT_EQ(checker.get(0, 0), a);
  EXPECT_EQ(checker.get(40, 0), b);
  EXPECT_EQ(checker.get(40, 40), a);
}

}  // namespace
}  // namespace rc

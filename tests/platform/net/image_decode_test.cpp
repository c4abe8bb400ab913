// Pictures from the network: real PNG and JPEG files made here, and the ways a hostile or
// broken download differs from them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/net/image_decode.h"
#include "test_images.h"

namespace rc {
namespace {

using test::MakeJpeg;
using test::MakePng;
using test::PngKind;

using Bytes = std::vector<std::uint8_t>;

// Copies the characters as raw bytes, without a terminating NUL.
Bytes FromText(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Packs a pixel as 0xRRGGBBAA. Rows follow each other without padding, four bytes per pixel: in an
// image 5 wide, pixel (4, 2) starts at (2 * 5 + 4) * 4 = 56. Red is widened first because shifting
// a plain int by 24 would overflow from 128 up.
std::uint32_t RgbaAt(const DecodedImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// A PNG signature and IHDR claiming the given size, with no pixel data at all.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The eight signature bytes are followed by the chunk length, 13 in big-endian order, and the
  // chunk name.
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    // PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(v >> shift));
  }
  // Bit depth 8 and colour type 6 (RGBA), then zeros for compression, filter and interlace. The
  // last four bytes fill the checksum field without computing it, so the header check has to
  // accept a header whose checksum does not match.
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

// A small real JPEG whose frame header is rewritten to claim the given size.
Bytes JpegClaiming(int width, int height) {
  Bytes bytes = MakeJpeg(8, 8);
  // The search starts behind the two-byte start marker and looks for a baseline frame header, 0xff
  // 0xc0. Two length bytes and one precision byte follow, then height before width, each with the
  // high byte first. A width of 4000 is written as 0x0f, 0xa0.
  for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
      bytes[i + 5] = std::uint8_t(height >> 8);
      bytes[i + 6] = std::uint8_t(height);
      bytes[i + 7] = std::uint8_t(width >> 8);
      bytes[i + 8] = std::uint8_t(width);
      break;
    }
  }
  return bytes;
}

TEST(ImageDecodeTest, ValidPngOfEveryColourTypeDecodesToRgba) {
  for (PngKind kind : {PngKind::kRgb, PngKind::kRgba, PngKind::kGray, PngKind::kPalette,
                       PngKind::kInterlacedRgb}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const DecodedImage image = DecodeImage(MakePng(5, 3, kind));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    // Four bytes per pixel whatever the source format: 5 * 3 * 4 = 60. The pixel checks below
    // index into this buffer, hence the assertion.
    ASSERT_EQ(image.rgba.size(), 5u * 3 * 4);
    if (kind == PngKind::kRgb || kind == PngKind::kInterlacedRgb) {
      EXPECT_EQ(RgbaAt(image, 4, 2), test::PixelAt(4, 2));
      EXPECT_EQ(RgbaAt(image, 0, 0), test::PixelAt(0, 0));
    }
    if (kind == PngKind::kRgba) {
      // The mask picks out alpha, which must survive instead of being forced to opaque.
      EXPECT_EQ(RgbaAt(image, 3, 1) & 0xff, 150u);
    }
    if (kind == PngKind::kGray) {
      // The single grey value is copied into red, green and blue, and alpha is filled in as
      // opaque.
      EXPECT_EQ(RgbaAt(image, 2, 0), 0x3c3c3cffu);
    }
    if (kind == PngKind::kPalette) {
      // Palette indexes have to be resolved to their colours, here red and then blue.
      EXPECT_EQ(RgbaAt(image, 0, 0), 0xff0000ffu);
      EXPECT_EQ(RgbaAt(image, 1, 0), 0x0000ffffu);
    }
  }
}

TEST(ImageDecodeTest, ValidJpegDecodesToRgba) {
  for (bool progressive : {false, true}) {
    const DecodedImage image = DecodeImage(MakeJpeg(16, 8, progressive));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    // Picks pixel (7, 3), away from the edges. JPEG is lossy, so the colours may be off by 4, but
    // alpha does not come from the file and must be exactly 255.
    const std::uint8_t* p = &image.rgba[(3 * 16 + 7) * 4];
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 100, 4);
    EXPECT_NEAR(p[2], 50, 4);
    EXPECT_EQ(p[3], 255);
  }
}

TEST(ImageDecodeTest, FormatComesFromMagicBytesOnly) {
  EXPECT_EQ(SniffImageFormat(MakePng(2, 2)), ImageFormat::kPng);
  EXPECT_EQ(SniffImageFormat(MakeJpeg(2, 2)), ImageFormat::kJpeg);
  EXPECT_EQ(SniffImageFormat(FromText("GIF89a")), ImageFormat::kUnknown);
  // The beginning of a PNG signature is not enough to be taken for one.
  EXPECT_EQ(SniffImageFormat(FromText("\x89PN")), ImageFormat::kUnknown);
  EXPECT_EQ(SniffImageFormat({}), ImageFormat::kUnknown);
}

TEST(ImageDecodeTest, HeaderDimensionsAreCheckedAgainstTheLimit) {
  struct Case {
    Bytes bytes;
    bool ok;
  };
  // The limit of 1024 is inclusive and applies to each side separately, and zero is refused as
  // well. A width of 0xffffffff would turn into -1 in a signed 32-bit integer and slip under a
  // simple upper bound.
  const Case cases[] = {
      {PngHeaderOnly(1024, 1024), true},     {PngHeaderOnly(1025, 16), false},
      {PngHeaderOnly(16, 1025), false},      {PngHeaderOnly(100000, 100000), false},
      {PngHeaderOnly(0xffffffff, 1), false}, {PngHeaderOnly(0, 16), false},
      {JpegClaiming(1024, 1024), true},      {JpegClaiming(60000, 60000), false},
      {JpegClaiming(0, 8), false},
  };
  for (const Case& c : cases) {
    const ImageHeader header = ReadImageHeader(c.bytes);
    EXPECT_EQ(header.ok(), c.ok) << header.width << "x" << header.height << " " << header.error;
  }
}

TEST(ImageDecodeTest, HostileOrBrokenPicturesFailWithAReason) {
  const Bytes png = MakePng(32, 32);
  const Bytes jpeg = MakeJpeg(32, 32);
  Bytes damaged_png = png;
  // The signature and IHDR take up the first 33 bytes, so damage from byte 60 on leaves the size
  // readable and the failure has to come from decoding. XOR with a nonzero value changes every
  // byte it touches.
  for (std::size_t i = 60; i < 90 && i < damaged_png.size(); ++i) damaged_png[i] ^= 0x5a;
  Bytes damaged_jpeg = jpeg;  // a Huffman table with an index no decoder accepts
  for (std::size_t i = 2; i + 4 < damaged_jpeg.size(); ++i) {
    // The marker is followed by two length bytes, which puts the table's class and index at offset
    // 4.
    if (damaged_jpeg[i] == 0xff && damaged_jpeg[i + 1] == 0xc4) {
      damaged_jpeg[i + 4] = 0x3f;
      break;
    }
  }
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error_part;
  };
  // The inputs get further step by step. Some fail on format, some on the claimed size, and others
  // only once their pixel data is decoded. Twelve bytes of PNG end just before the name IHDR,
  // while the header-only PNG of 16x16 has an acceptable size but no pixels.
  const Case cases[] = {
      {"text", FromText("<html>not found</html>"), "not a PNG or JPEG"},
      {"empty", {}, "not a PNG or JPEG"},
      {"huge PNG claim", PngHeaderOnly(50000, 50000), "over the limit of 1024x1024"},
      {"huge JPEG claim", JpegClaiming(4000, 3000), "over the limit of 1024x1024"},
      {"PNG without IHDR", Bytes(png.begin(), png.begin() + 12), "IHDR"},
      {"PNG header only", PngHeaderOnly(16, 16), "corrupt PNG"},
      {"truncated PNG", Bytes(png.begin(), png.begin() + png.size() / 2), "corrupt PNG"},
      {"damaged PNG", damaged_png, "corrupt PNG"},
      {"JPEG without frame", Bytes(jpeg.begin(), jpeg.begin() + 20), "frame header"},
      {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3), "corrupt JPEG"},
      {"damaged JPEG", damaged_jpeg, "corrupt JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage image = DecodeImage(c.bytes);
    EXPECT_FALSE(image.ok());
    // A failure leaves no pixels behind, not even the rows decoded before the error.
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_NE(image.error.find(c.error_part), std::string::npos) << image.error;
  }
}

TEST(ImageDecodeTest, AByteLimitIsCheckedBeforeDecoding) {
  const Bytes png = MakePng(64, 64);
  // One byte below the file size is refused and the exact size is accepted, so this limit is
  // inclusive too.
  const DecodedImage image = DecodeImage(png, {.max_bytes = png.size() - 1});
  EXPECT_FALSE(image.ok());
  EXPECT_NE(image.error.find("over the limit"), std::string::npos) << image.error;
  EXPECT_TRUE(DecodeImage(png, {.max_bytes = png.size()}).ok());
}

}  // namespace
}  // namespace rc

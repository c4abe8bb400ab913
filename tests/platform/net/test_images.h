#pragma once
// Small PNG and JPEG files made with libpng and libjpeg, for the picture tests.

#include <cstdint>
#include <string>
#include <vector>

namespace rc::test {

enum class PngKind { kRgb, kRgba, kGray, kPalette, kInterlacedRgb };

/// A picture whose pixel (x, y) is PixelAt(x, y).
std::vector<std::uint8_t> MakePng(int width, int height, PngKind kind = PngKind::kRgb);
std::vector<std::uint8_t> MakeJpeg(int width, int height, bool progressive = false);

/// The RGBA colour MakePng draws at (x, y) for RGB pictures.
std::uint32_t PixelAt(int x, int y);

}  // namespace rc::test

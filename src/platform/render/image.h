#pragma once
// RGBA8 pixel buffers: texture sources, procedural textures made in code, PNG
// files of the project's own content, and screenshots written with libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/result.h"
#include "platform/render/types.h"

namespace rc {

/// Rows from the top, four bytes (R, G, B, A) per pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, std::uint32_t fill = 0);

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  void set(int x, int y, gfx::Color c);
  gfx::Color get(int x, int y) const;
  /// Mirrors the rows (GL reads pixels bottom-up).
  void flipVertically();
};

/// The next mip level of `image`: half its size each way (at least one pixel), each pixel the
/// mean of the 2x2 it covers (a row or column left over at an odd edge is averaged in twice).
/// Made on the CPU because a software rasteriser builds the shaders of its own mipmap
/// generation the first time it is asked, which costs more than the whole start-up.
Image halfSize(const Image& image);

/// Reads one of the project's own PNG files (through stb_image). Downloaded
/// images go through the network service's checked decoder instead.
LoadResult<Image> loadPng(const std::string& path);

/// Writes a PNG with libpng. Level 1 compresses lightly and quickly, which is
/// what screenshots want; 9 is smallest and slowest.
bool writePng(const Image& image, const std::string& path, int compressionLevel,
              std::string* error);

/// Reads a PNG with libpng (any colour type, expanded to RGBA8).
LoadResult<Image> readPngFile(const std::string& path);

// Textures made in code, so the game needs no downloaded art. All tile
// seamlessly and are deterministic for a given seed.

/// Dark grey road surface with fine grain and a few lighter stones.
Image makeAsphaltImage(int size = 256, std::uint32_t seed = 1);
/// Grass: green with blade-scale noise and patches.
Image makeGrassImage(int size = 256, std::uint32_t seed = 2);
/// Parallel stripes across U: `stripes` bands alternating the two colours.
Image makeStripesImage(int size, int stripes, gfx::Color a, gfx::Color b);
/// Grey fractal noise that tiles (value in every channel, alpha 1): `cells`
/// lattice cells across at the coarsest of `octaves` octaves.
Image makeNoiseImage(int size, int cells, int octaves, std::uint32_t seed);
/// A checkerboard of `cells` x `cells` squares.
Image makeCheckerImage(int size, int cells, gfx::Color a, gfx::Color b);

}  // namespace rc

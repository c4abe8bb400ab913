/*
 * Creates, edits and converts RGBA8 pixel buffers on the CPU, and moves them to and from PNG
 * files. Colours pass between floats and bytes through set() and get(), while file loading and mip
 * building work on the bytes directly. Reading goes through stb_image or libpng's simplified API,
 * and writing through libpng's row API with errors carried back by longjmp. The procedural
 * textures draw on one integer hash, used raw for per-pixel grain and interpolated by Fbm for
 * larger shapes, so equal arguments give equal images.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <png.h>

// stb_image is compiled here with internal linkage, so no other library that
// also uses it can clash with these symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rc {

// The fill is packed as 0xRRGGBBAA: 0xFF000080 gives R 255, G 0, B 0, A 128. A negative side
// allocates no pixels, but width and height keep the values passed, which empty() then reports.
Image::Image(int w, int h, std::uint32_t fill) : width(w), height(h) {
  pixels.resize(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>(fill >> 24);
    pixels[i + 1] = static_cast<std::uint8_t>(fill >> 16);
    pixels[i + 2] = static_cast<std::uint8_t>(fill >> 8);
    pixels[i + 3] = static_cast<std::uint8_t>(fill);
  }
}

namespace {
// Clamping comes first so that overbright values such as the 1.02 blue factor in makeAsphaltImage
// cannot wrap the byte. Rounding rather than truncating lets a byte survive get() followed by
// set(): 0.5 becomes 127.5 and is stored as 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void Image::set(int x, int y, Color c) {
  std::uint8_t* p = at(x, y);
  for (int i = 0; i < 4; ++i) p[i] = toByte(c[i]);
}

// The inverse of set(). Neither checks its coordinates, so x and y must lie inside the image.
Color Image::get(int x, int y) const {
  const std::uint8_t* p = at(x, y);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::flipVertically() {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Stopping at half the height swaps each pair once; going on would undo the flip. With 5 rows, 0
  // swaps with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                     pixels.begin() + (height - 1 - y) * row);
  }
}

Image halfSize(const Image& image) {
  Image half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
  for (int y = 0; y < half.height; ++y) {
    // The clamp matters when a side is one pixel: a 4x1 image becomes 2x1, and row 0 serves as
    // both y0 and y1, so the mean is still over four samples.
    const int y0 = std::min(y * 2, image.height - 1), y1 = std::min(y * 2 + 1, image.height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(x * 2, image.width - 1), x1 = std::min(x * 2 + 1, image.width - 1);
      const std::uint8_t* a = image.at(x0, y0);
      const std::uint8_t* b = image.at(x1, y0);
      const std::uint8_t* c = image.at(x0, y1);
      const std::uint8_t* d = image.at(x1, y1);
      std::uint8_t* out = half.at(x, y);
      // The sum is done in int, so four bytes cannot overflow. Adding 2 rounds to nearest: 0, 0,
      // 1, 1 gives 1, where plain division would give 0 and darken the levels step by step.
      for (int k = 0; k < 4; ++k)
        out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return half;
}

LoadResult<Image> loadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image expand the pixels to RGBA whatever the file holds; channels
  // receives the file's own count and is not needed. The buffer belongs to stb_image, so it is
  // copied into the vector and then freed.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    return LoadResult<Image>::failure(
        fmt::format("{}: cannot read the image ({})", path, stbi_failure_reason()));
  }
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The error pointer is the string encodePng handed to png_create_write_struct. libpng requires
// this handler not to return, so it jumps back to the setjmp in encodePng after saving the text.
void pngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}

// Installed so that warnings are dropped instead of going to libpng's default handler, which
// prints them.
void pngWarning(png_structp, png_const_charp) {}

// The libpng part, kept free of C++ objects: libpng reports errors by
// longjmp, which must not jump over destructors.
bool encodePng(std::FILE* file, const Image& image, png_bytep* rows, int level,
               std::string* message) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // setjmp returns 0 at first; a later libpng error comes back here with 1 and takes the cleanup
  // path. Neither png nor info is assigned after this point, so both still hold defined values
  // after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, level);
  // Screenshots are mostly smooth gradients: the "sub" filter alone is fast and
  // compresses them about as well as trying every filter per row.
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const Image& image, const std::string& path, int compressionLevel,
              std::string* error) {
  auto failWith = [&](const std::string& why) {
    if (error) *error = fmt::format("{}: cannot write the screenshot ({})", path, why);
    return false;
  };
  // Checked before fopen, because opening with "wb" would already truncate an existing file at
  // this path.
  if (image.empty()) return failWith("the image is empty");
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return failWith(std::strerror(errno));
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  // libpng takes non-const row pointers but just reads them when writing. They point into
  // image.pixels, so nothing is copied.
  for (int y = 0; y < image.height; ++y) rows[y] = const_cast<png_bytep>(image.at(0, y));
  // This text stands when libpng cannot create its structs and pngError has not replaced it.
  std::string message = "out of memory";
  if (!encodePng(file.get(), image, rows.data(), std::clamp(compressionLevel, 0, 9), &message)) {
    return failWith(message);
  }
  // FileCloser discards the result of fclose, so flushing here is what reports a full disk to the
  // caller.
  if (std::fflush(file.get()) != 0) return failWith(std::strerror(errno));
  return true;
}

LoadResult<Image> readPngFile(const std::string& path) {
  png_image img{};
  // libpng's simplified API needs the version set before the first call. The first call reads the
  // header, which gives the size to allocate; setting format afterwards requests the conversion to
  // RGBA. A row stride of 0 in the second call means tightly packed rows, as Image stores them.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    return LoadResult<Image>::failure(fmt::format("{}: {}", path, img.message));
  }
  img.format = PNG_FORMAT_RGBA;
  Image out(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
    const std::string why = img.message;
    png_image_free(&img);
    return LoadResult<Image>::failure(fmt::format("{}: {}", path, why));
  }
  return out;
}

namespace {

// Unsigned arithmetic wraps by definition, so the result is the same on every platform. The shifts
// fold high bits into the low ones, which hash01 keeps.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps 24 bits because a float holds integers of that size exactly. Both 0 and 1 can occur.
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// Smoothly interpolated value noise, summed over octaves: `cells` lattice cells across the
// image at the coarsest octave, twice as many at each finer one. Each lattice wraps, so the
// textures tile. The lattice values are hashed once per octave rather than four times per
// pixel, which makes the textures made at start-up several times cheaper.
class Fbm {
 public:
  Fbm(int size, int cells, int octaves, std::uint32_t seed) {
    for (int o = 0; o < octaves; ++o) {
      Octave octave;
      octave.period = cells << o;
      // Maps pixels to lattice units. With size 256 and 4 cells the scale is 1/64, so pixel 255
      // lands at 3.98, still below the period as Octave::At requires.
      octave.scale = static_cast<float>(octave.period) / static_cast<float>(size);
      octave.values.resize(static_cast<std::size_t>(octave.period) * octave.period);
      for (int y = 0; y < octave.period; ++y) {
        for (int x = 0; x < octave.period; ++x) {
          octave.values[static_cast<std::size_t>(y) * octave.period + x] =
              hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + o);
        }
      }
      octaves_.push_back(std::move(octave));
    }
  }

  // Amplitudes halve per octave, and dividing by their total brings the sum back to 0..1: three
  // octaves add up to 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or the total is
  // zero.
  float At(int px, int py) const {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (const Octave& octave : octaves_) {
      sum += amplitude * octave.At(px * octave.scale, py * octave.scale);
      total += amplitude;
      amplitude *= 0.5f;
    }
    return sum / total;
  }

 private:
  struct Octave {
    int period = 1;
    float scale = 1.0f;
    std::vector<float> values;

    // x and y lie in [0, period): only the far corner can need wrapping.
    float Corner(int cx, int cy) const {
      if (cx >= period) cx -= period;
      if (cy >= period) cy -= period;
      return values[static_cast<std::size_t>(cy) * period + cx];
    }
    float At(float x, float y) const {
      const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
      const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
      // The smoothstep curve is flat at both ends, so no creases show along lattice lines; a
      // fraction of 0.25 becomes 0.156.
      const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
      const float top = Corner(x0, y0) + (Corner(x0 + 1, y0) - Corner(x0, y0)) * sx;
      const float bottom = Corner(x0, y0 + 1) + (Corner(x0 + 1, y0 + 1) - Corner(x0, y0 + 1)) * sx;
      return top + (bottom - top) * sy;
    }
  };
  std::vector<Octave> octaves_;
};

}  // namespace

Image makeAsphaltImage(int size, std::uint32_t seed) {
  Image img(size, size);
  const Fbm noise(size, 4, 3, seed);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float coarse = noise.At(x, y);
      // The offset of 17 keeps the grain apart from the noise lattices, which use seed to seed +
      // 2. Before stones are added, v runs from 0.175 to 0.285; about 1.5% of pixels pass the
      // stone threshold.
      const float grain = hash01(x, y, seed + 17);
      float v = 0.20f + 0.06f * coarse + 0.05f * (grain - 0.5f);
      if (grain > 0.985f) v += 0.12f;  // light stones in the mix
      img.set(x, y, Color(v, v, v * 1.02f, 1.0f));
    }
  }
  return img;
}

Image makeGrassImage(int size, std::uint32_t seed) {
  Image img(size, size);
  const Fbm noise(size, 4, 4, seed);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float patch = noise.At(x, y);
      const float blade = hash01(x, y, seed + 29);
      // Green stays within 0.34 to 0.58. The patch value also feeds red below, so brighter patches
      // turn slightly yellower.
      const float g = 0.38f + 0.16f * patch + 0.08f * (blade - 0.5f);
      img.set(x, y, Color(g * 0.55f + 0.05f * patch, g, g * 0.30f, 1.0f));
    }
  }
  return img;
}

Image makeNoiseImage(int size, int cells, int octaves, std::uint32_t seed) {
  Image img(size, size);
  const Fbm noise(size, cells, octaves, seed);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float v = noise.At(x, y);
      img.set(x, y, Color(v, v, v, 1.0f));
    }
  }
  return img;
}

Image makeStripesImage(int size, int stripes, Color a, Color b) {
  Image img(size, size);
  stripes = std::max(stripes, 1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing spreads uneven widths: 3 stripes over 10 pixels take 4, 3 and
      // 3. An even count ends on colour b, so the alternation carries on when the texture repeats.
      const int band = x * stripes / size;
      img.set(x, y, band % 2 == 0 ? a : b);
    }
  }
  return img;
}

Image makeCheckerImage(int size, int cells, Color a, Color b) {
  Image img(size, size);
  cells = std::max(cells, 1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int cx = x * cells / size, cy = y * cells / size;
      // The parity of the sum flips at every cell border in either direction. With size 8 and 2
      // cells, pixel (5, 1) is in cell (1, 0) and gets b.
      img.set(x, y, (cx + cy) % 2 == 0 ? a : b);
    }
  }
  return img;
}

}  // namespace rc

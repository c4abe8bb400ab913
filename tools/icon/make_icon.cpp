// Draws the launcher icon from the game's own art: the showroom's photograph of the tow
// truck (drawn by the game's renderer, see tests/showroom), framed square, with the sky
// carried up above it and rounded corners, box-filtered down to each hicolor size. The
// pictures are committed under data/icons/; run this again only to change them, after the
// showroom test has photographed the truck:
//
//   g++ -std=c++20 -O2 tools/icon/make_icon.cpp -o /tmp/make_icon $(pkg-config --cflags --libs
//   libpng) ctest --preset release -R Showroom /tmp/make_icon
//   build/release/screens/showroom/TowTruck.png data/icons/hicolor

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The part of the 1280x720 photograph the truck stands in, boom to bumper.
constexpr int kLeft = 330;
constexpr int kSide = 820;             // the square, in photograph pixels
constexpr double kCornerShare = 0.18;  // corner radius as a share of the side
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Picture {
  int width = 0, height = 0;
  std::vector<double> rgba;  // 0..1 per channel, alpha premultiplied
  double* at(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool ReadPng(const char* file, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) out.rgba[i] = bytes[i] / 255.0;
  return true;
}

bool WritePng(const std::string& file, Picture& picture) {
  std::vector<uint8_t> bytes(picture.rgba.size());
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const double alpha = picture.rgba[i + 3];
    for (int c = 0; c < 3; ++c) {
      const double straight = alpha > 0 ? picture.rgba[i + c] / alpha : 0.0;
      bytes[i + c] = uint8_t(std::lround(std::clamp(straight, 0.0, 1.0) * 255));
    }
    bytes[i + 3] = uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// The square: the photograph's columns kLeft.., its rows at the bottom, the sky's top row
// repeated above them; outside the rounded corners it is transparent.
Picture Frame(Picture& photo) {
  Picture square{kSide, kSide, std::vector<double>(size_t(kSide) * kSide * 4)};
  const int skyRows = kSide - photo.height;
  const double radius = kCornerShare * kSide;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double* p = photo.at(kLeft + x, std::max(0, y - skyRows));
      const double dx = std::max({radius - x - 0.5, x + 0.5 - (kSide - radius), 0.0});
      const double dy = std::max({radius - y - 0.5, y + 0.5 - (kSide - radius), 0.0});
      const double alpha = std::clamp(radius - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
      double* q = square.at(x, y);
      for (int c = 0; c < 3; ++c) q[c] = p[c] * alpha;
      q[3] = alpha;
    }
  }
  return square;
}

// Each target pixel is the mean of the source area it covers (fractional edges weighted).
Picture Shrink(Picture& source, int side) {
  Picture out{side, side, std::vector<double>(size_t(side) * side * 4)};
  const double scale = double(source.width) / side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double sum[4] = {0, 0, 0, 0}, weight = 0;
      const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
      for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
        const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
        for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
          const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
          const double* p = source.at(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
          weight += w;
        }
      }
      for (int c = 0; c < 4; ++c) out.at(x, y)[c] = sum[c] / weight;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon TowTruck.png OUTPUT_DIR (the hicolor folder)\n");
    return 2;
  }
  Picture photo;
  if (!ReadPng(argv[1], photo) || photo.width != 1280 || photo.height != 720) {
    std::fprintf(stderr, "make_icon: %s is not the showroom's 1280x720 photograph\n", argv[1]);
    return 1;
  }
  Picture square = Frame(photo);
  for (int side : kSizes) {
    const std::filesystem::path folder = std::filesystem::path(argv[2]) /
                                         (std::to_string(side) + "x" + std::to_string(side)) /
                                         "apps";
    std::filesystem::create_directories(folder);
    Picture icon = Shrink(square, side);
    if (!WritePng((folder / "roadcrew.png").string(), icon)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", (folder / "roadcrew.png").c_str());
      return 1;
    }
  }
  return 0;
}

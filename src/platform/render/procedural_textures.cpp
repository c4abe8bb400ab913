#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace rc {
namespace {

constexpr int kSize = 256;  // texels per side: enough up close, cheap to sample in software

float noiseAt(const Image& noise, int x, int y) {
  const int w = noise.width;
  return noise.at(((x % w) + w) % w, ((y % w) + w) % w)[0] / 255.0f;
}

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Two lanes: white edge lines and a dashed yellow centre line. U runs across
// the road (0 left edge, 1 right edge), V along it; one repeat of V holds one
// dash and one gap, so tiling V by the road's length over 6 m gives UK-like dashes.
Image makeRoad() {
  Image img = makeAsphaltImage(kSize, 5);
  const Image wear = makeNoiseImage(kSize, 8, 3, 41);
  for (int y = 0; y < kSize; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / kSize;
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float edge = std::max(smooth(0.035f, 0.03f, std::abs(u - 0.055f)),
                                  smooth(0.035f, 0.03f, std::abs(u - 0.945f))) *
                         (u > 0.02f && u < 0.98f ? 1.0f : 0.0f);
      const float centre = smooth(0.018f, 0.013f, std::abs(u - 0.5f)) * (v < 0.5f ? 1.0f : 0.0f);
      const float worn = 0.75f + 0.25f * noiseAt(wear, x, y);
      gfx::Color c = img.get(x, y);
      c = glm::mix(c, gfx::Color(0.92f, 0.92f, 0.9f, 1.0f), edge * worn);
      c = glm::mix(c, gfx::Color(0.95f, 0.74f, 0.12f, 1.0f), centre * worn);
      // Kerb-side grime: a darker band just inside each edge line.
      const float grime = smooth(0.0f, 0.08f, std::min(u, 1.0f - u));
      c = gfx::Color(glm::vec3(c) * (0.85f + 0.15f * grime), 1.0f);
      img.set(x, y, c);
    }
  }
  return img;
}

// Concrete slabs: light grey with cloudy variation, fine pits and joints at
// the texture's edges (one slab per repeat).
Image makeConcrete() {
  Image img(kSize, kSize);
  const Image cloud = makeNoiseImage(kSize, 4, 5, 23);
  const Image pits = makeNoiseImage(kSize, 64, 1, 24);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float v = 0.62f + 0.12f * (noiseAt(cloud, x, y) - 0.5f);
      if (noiseAt(pits, x, y) > 0.8f) v -= 0.06f;
      if (x < 2 || y < 2) v *= 0.7f;
      img.set(x, y, gfx::Color(v, v * 0.99f, v * 0.96f, 1.0f));
    }
  }
  return img;
}

// Running-bond brick: 4 courses by 2 bricks per repeat, with mortar lines and
// a little colour difference from brick to brick.
Image makeBrick() {
  Image img(kSize, kSize);
  const Image grain = makeNoiseImage(kSize, 32, 2, 31);
  constexpr int kCourses = 8, kPerCourse = 4, kMortar = 3;
  const int courseH = kSize / kCourses, brickW = kSize / kPerCourse;
  for (int y = 0; y < kSize; ++y) {
    const int course = y / courseH;
    for (int x = 0; x < kSize; ++x) {
      const int shifted = x + (course % 2) * brickW / 2;
      const int brick = (shifted / brickW) % kPerCourse;
      const bool mortar = y % courseH < kMortar || shifted % brickW < kMortar;
      if (mortar) {
        const float m = 0.72f + 0.05f * noiseAt(grain, x, y);
        img.set(x, y, gfx::Color(m, m * 0.97f, m * 0.92f, 1.0f));
        continue;
      }
      const float shade = 0.85f + 0.3f * static_cast<float>((brick * 7 + course * 13) % 5) / 5.0f;
      const float g = 0.9f + 0.2f * noiseAt(grain, x, y);
      img.set(x, y, gfx::Color(0.58f * shade * g, 0.26f * shade * g, 0.18f * shade * g, 1.0f));
    }
  }
  return img;
}

// An office facade: one storey and one window bay per repeat. Light wall,
// dark frame, bluish glass with a sky reflection towards the top and a few
// lit rooms.
Image makeWindows() {
  Image img(kSize, kSize);
  const Image grain = makeNoiseImage(kSize, 16, 3, 37);
  for (int y = 0; y < kSize; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / kSize;
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float wall = 0.78f + 0.06f * noiseAt(grain, x, y);
      gfx::Color c(wall, wall * 0.96f, wall * 0.9f, 1.0f);
      const bool frame = u > 0.12f && u < 0.88f && v > 0.18f && v < 0.86f;
      const bool glass = u > 0.15f && u < 0.85f && v > 0.21f && v < 0.83f;
      const bool mullion = std::abs(u - 0.5f) < 0.015f;
      if (frame) c = gfx::Color(0.18f, 0.19f, 0.21f, 1.0f);
      if (glass && !mullion) {
        const float sky = 1.0f - (v - 0.21f) / 0.62f;  // rows run down: v small is the top
        c = gfx::Color(0.22f + 0.25f * sky, 0.32f + 0.28f * sky, 0.42f + 0.3f * sky, 1.0f);
        const float streak = smooth(0.05f, 0.0f, std::abs(u - v * 0.6f - 0.1f));
        c += gfx::Color(0.12f, 0.12f, 0.12f, 0.0f) * streak;
      }
      if (v > 0.9f) c *= 0.82f;  // the floor slab's shadow line
      img.set(x, y, gfx::Color(glm::vec3(c), 1.0f));
    }
  }
  return img;
}

// Rubber with tread: dark grey, grooves across U (around the tyre) every
// eighth of the repeat and one groove along the middle.
Image makeTyre() {
  Image img(kSize, kSize);
  const Image grain = makeNoiseImage(kSize, 64, 1, 43);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float v = 0.11f + 0.03f * noiseAt(grain, x, y);
      const bool groove = (x % (kSize / 8)) < 5 || std::abs(y - kSize / 2) < 4;
      if (groove) v *= 0.45f;
      img.set(x, y, gfx::Color(v, v, v * 1.05f, 1.0f));
    }
  }
  return img;
}

Image makeGround(gfx::Color dark, gfx::Color light, std::uint32_t seed) {
  Image img(kSize, kSize);
  const Image broad = makeNoiseImage(kSize, 4, 4, seed);
  const Image fine = makeNoiseImage(kSize, 64, 2, seed + 1);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float t =
          std::clamp(0.65f * noiseAt(broad, x, y) + 0.35f * noiseAt(fine, x, y), 0.0f, 1.0f);
      img.set(x, y, glm::mix(dark, light, t));
    }
  }
  return img;
}

// Yellow and black diagonal bands, for barriers and work-vehicle trim.
Image makeHazard() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool yellow = ((x + y) / (kSize / 4)) % 2 == 0;
      img.set(
          x, y,
          yellow ? gfx::Color(0.96f, 0.76f, 0.08f, 1.0f) : gfx::Color(0.08f, 0.08f, 0.08f, 1.0f));
    }
  }
  return img;
}

// Brushed metal: fine streaks along U.
Image makeMetal() {
  Image img(kSize, kSize);
  const Image streaks = makeNoiseImage(kSize, 64, 2, 53);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float v = 0.62f + 0.12f * noiseAt(streaks, x / 16, y);
      img.set(x, y, gfx::Color(v, v, v * 1.02f, 1.0f));
    }
  }
  return img;
}

// Body panels: plain white (the renderer's colour tints it) with panel seams
// at the repeat's edges and a soft lower shade, so a box car reads as a car.
Image makePanel() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float v = 1.0f - 0.12f * smooth(0.6f, 1.0f, static_cast<float>(y) / kSize);
      if (x < 2 || y < 2) v *= 0.55f;
      img.set(x, y, gfx::Color(v, v, v, 1.0f));
    }
  }
  return img;
}

const std::map<std::string, std::function<Image()>>& makers() {
  static const std::map<std::string, std::function<Image()>> table = {
      {"asphalt", [] { return makeAsphaltImage(kSize, 1); }},
      {"road", makeRoad},
      {"grass", [] { return makeGrassImage(kSize, 2); }},
      {"concrete", makeConcrete},
      {"brick", makeBrick},
      {"windows", makeWindows},
      {"tyre", makeTyre},
      {"dirt",
       [] {
         return makeGround({0.3f, 0.22f, 0.15f, 1}, {0.5f, 0.39f, 0.27f, 1}, 61);
       }},
      {"sand",
       [] {
         return makeGround({0.7f, 0.6f, 0.42f, 1}, {0.86f, 0.77f, 0.58f, 1}, 67);
       }},
      {"hazard", makeHazard},
      // Pale blue ripples that a material's colour tints to the sea's; scrolled, they drift.
      {"water",
       [] {
         return makeGround({0.7f, 0.8f, 0.9f, 1}, {0.96f, 0.99f, 1.0f, 1}, 71);
       }},
      {"checker",
       [] {
         return makeCheckerImage(kSize, 8, {0.9f, 0.9f, 0.9f, 1}, {0.15f, 0.15f, 0.15f, 1});
       }},
      {"metal", makeMetal},
      {"panel", makePanel},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& proceduralTextureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, make] : makers()) out.push_back(name);
    return out;
  }();
  return names;
}

Image proceduralTexture(const std::string& name) {
  const auto it = makers().find(name);
  return it == makers().end() ? Image() : it->second();
}

}  // namespace rc

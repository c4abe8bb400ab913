/*
 * Packs sprites and glyphs into one square bitmap and returns their UV rectangles. A first request
 * finds space through Place, copies the pixels and remembers the rectangle; later requests get the
 * remembered one. When space runs out the lookups return nullopt, and Reset empties the atlas,
 * doubling it if asked and allowed. Resets and new entries both advance version_.
 */
#include "platform/ui/ui_atlas.h"

#include <algorithm>

#include "platform/render/font_atlas.h"

namespace rc {
namespace {
// SpriteUv writes its extruded edge one pixel into this margin, so it must not drop below 1.
constexpr int kPadding = 2;  // pixels around every entry
constexpr int kWhiteSize = 4;
}  // namespace

UiAtlas::UiAtlas(int size, int maxSize) : maxSize_(std::max(size, maxSize)), pixels_(size, size) {
  Reset(false);
}

void UiAtlas::Reset(bool grow) {
  if (grow && CanGrow()) pixels_ = Bitmap(pixels_.width * 2, pixels_.height * 2);
  std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), 0);
  // Rectangles handed out earlier stop being valid here, because their space is given out again.
  sprites_.clear();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  int x = 0, y = 0;
  Place(kWhiteSize, kWhiteSize, x, y);
  for (int row = 0; row < kWhiteSize; ++row) {
    for (int col = 0; col < kWhiteSize; ++col) std::fill_n(pixels_.At(x + col, y + row), 4, 255);
  }
  const auto size = static_cast<float>(pixels_.width);
  // Sampling the centre of the white block keeps filtering away from its edges.
  white_ = glm::vec2(static_cast<float>(x) + kWhiteSize * 0.5f,
                     static_cast<float>(y) + kWhiteSize * 0.5f) /
           size;
  ++version_;
}

bool UiAtlas::Place(int w, int h, int& x, int& y) {
  // A 10 by 10 entry takes 14 by 14. Entries fill a shelf from left to right, and the next shelf
  // starts below the tallest of them.
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > pixels_.width) return false;
  if (shelfX_ + pw > pixels_.width) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > pixels_.height) return false;
  x = shelfX_ + kPadding;
  y = shelfY_ + kPadding;
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return true;
}

UiRect UiAtlas::UvOf(int x, int y, int w, int h) const {
  const auto size = static_cast<float>(pixels_.width);
  const glm::vec2 topLeft = glm::vec2(x, y) / size;
  const glm::vec2 bottomRight = glm::vec2(x + w, y + h) / size;
  // Bitmap rows run down while rectangles run up, so min takes the bottom row's v and max the
  // top's.
  return {{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}};
}

std::optional<UiRect> UiAtlas::SpriteUv(const Sprite& sprite) {
  if (auto it = sprites_.find(sprite.Id()); it != sprites_.end()) return it->second;
  const Bitmap& src = sprite.Pixels();
  if (src.Empty()) return std::nullopt;
  int x = 0, y = 0;
  if (!Place(src.width, src.height, x, y)) return std::nullopt;
  // Copy with a one-pixel extruded edge so bilinear samples at the border
  // read the sprite's own edge colour.
  for (int row = -1; row <= src.height; ++row) {
    const int sy = std::clamp(row, 0, src.height - 1);
    for (int col = -1; col <= src.width; ++col) {
      const int sx = std::clamp(col, 0, src.width - 1);
      std::copy_n(src.At(sx, sy), 4, pixels_.At(x + col, y + row));
    }
  }
  ++version_;
  const UiRect uv = UvOf(x, y, src.width, src.height);
  sprites_.emplace(sprite.Id(), uv);
  return uv;
}

std::optional<UiRect> UiAtlas::GlyphUv(const GlyphPlacement& glyph) {
  const GlyphKey key{glyph.source, glyph.src.x, glyph.src.y};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (!glyph.source) return std::nullopt;
  const Image& src = glyph.source->image();
  const int w = glyph.src.z, h = glyph.src.w;
  if (w <= 0 || h <= 0 || glyph.src.x + w > src.width || glyph.src.y + h > src.height)
    return std::nullopt;
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) return std::nullopt;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      std::uint8_t* dst = pixels_.At(x + col, y + row);
      // RGB is forced to white and only the source's alpha is kept, which leaves the colour to the
      // quad.
      dst[0] = dst[1] = dst[2] = 255;
      dst[3] = src.at(glyph.src.x + col, glyph.src.y + row)[3];
    }
  }
  ++version_;
  const UiRect uv = UvOf(x, y, w, h);
  glyphs_.emplace(key, uv);
  return uv;
}

}  // namespace rc

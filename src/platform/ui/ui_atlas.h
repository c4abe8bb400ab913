#pragma once
// UiAtlas: the one texture the whole interface draws from. Sprites and text
// glyphs are copied in on first use (shelf packing with padding, sprite edges
// extruded so filtering never bleeds a neighbour in), together with a white
// block for plain colours. One texture is what lets a whole frame of
// interface go out as a single draw. When it fills up, the service resets it
// (growing it up to its maximum) and lays the frame out again.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace rc {

class UiAtlas {
 public:
  /// Pixels per side: the starting size and the largest it may grow to.
  explicit UiAtlas(int size = 1024, int maxSize = 4096);

  /// Texture coordinates of a picture as a rectangle whose `min` is the uv of
  /// the picture's lower-left corner and `max` of its upper-right (texture
  /// rows run top-down, local space runs upwards). Null when the atlas is full.
  std::optional<UiRect> SpriteUv(const Sprite& sprite);
  std::optional<UiRect> GlyphUv(const GlyphPlacement& glyph);
  /// A point inside the white block (for plain colours).
  glm::vec2 WhiteUv() const { return white_; }

  /// Forgets everything packed; grows to twice the size first when it may.
  void Reset(bool grow);
  bool CanGrow() const { return pixels_.width < maxSize_; }

  const Bitmap& Pixels() const { return pixels_; }
  /// Changes whenever pixels change, so the renderer knows to upload.
  std::uint64_t Version() const { return version_; }
  int Size() const { return pixels_.width; }

 private:
  struct GlyphKey {
    const FontAtlas* source;
    int x, y;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
      return std::hash<const void*>()(k.source) ^ (static_cast<std::size_t>(k.x) << 20) ^
             static_cast<std::size_t>(k.y);
    }
  };

  /// Finds room for w x h pixels plus padding; false when full.
  bool Place(int w, int h, int& x, int& y);
  UiRect UvOf(int x, int y, int w, int h) const;

  int maxSize_;
  Bitmap pixels_;
  std::uint64_t version_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  glm::vec2 white_{0.0f};
  std::unordered_map<std::uint64_t, UiRect> sprites_;
  std::unordered_map<GlyphKey, UiRect, GlyphKeyHash> glyphs_;
};

}  // namespace rc

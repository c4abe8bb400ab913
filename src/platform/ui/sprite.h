#pragma once
// Sprite: a picture the interface draws, by name. Sprites come from recipes
// (content/ui/sprites/<name>.json: rounded rectangles, circles, rings and icon
// shapes drawn with anti-aliasing when loaded) or from PNG files of the
// project (content/ui/sprites/<name>.png), or are made at run time from
// pixels (downloaded icons). The service packs every sprite it draws into the
// interface's one atlas texture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rc {

/// RGBA8 pixels, rows from the top, straight alpha.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

class Sprite {
 public:
  /// `border` is the 9-slice border in pixels: left, bottom, right, top.
  static std::shared_ptr<const Sprite> Create(std::string name, Bitmap pixels,
                                              glm::vec4 border = glm::vec4(0.0f));

  const std::string& Name() const { return name_; }
  const Bitmap& Pixels() const { return pixels_; }
  /// Pixels; also the native size in canvas units.
  glm::vec2 Size() const { return {pixels_.width, pixels_.height}; }
  /// Left, bottom, right, top, pixels.
  glm::vec4 Border() const { return border_; }
  bool HasBorder() const { return border_ != glm::vec4(0.0f); }
  /// Unique for the process, so the atlas never confuses two sprites.
  std::uint64_t Id() const { return id_; }

 private:
  Sprite(std::string name, Bitmap pixels, glm::vec4 border);
  std::string name_;
  Bitmap pixels_;
  glm::vec4 border_;
  std::uint64_t id_;
};

/// Loads "<content root>/ui/sprites/<name>.json" (a recipe) or ".png"; null
/// with `error` naming the file and the fault. Names are relative paths
/// inside the sprite folder ("icons/gear"); ".." and absolute paths are refused.
std::shared_ptr<const Sprite> LoadSprite(const std::string& name, std::string& error);

}  // namespace rc

#pragma once
// Graphics: the widgets that draw. Graphic is the base (colour, raycast
// target, a tint that buttons' transitions set); UiImage ("Image" in
// content) draws a sprite
// (simple, 9-sliced or filled) or a plain colour; Text draws a string with a
// font. Each builds its triangles in local units when the service lays the
// frame out; the service places them on screen.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"
#include "platform/ui/font.h"
#include "platform/ui/image_mesh.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_types.h"

namespace rc {

class RectTransform;

/// What a graphic needs while it builds its mesh.
struct GraphicContext {
  UiAtlas& atlas;
  float pixelsPerUnit = 1.0f;  ///< screen pixels per local unit
  bool atlasFull = false;      ///< set when something did not fit in the atlas
};

class Graphic : public Behaviour {
  RC_COMPONENT(Graphic, Behaviour)

 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Whether pointers can hit this graphic (and so the widget it belongs to).
  bool raycastTarget = true;

  void Awake() override;
  RectTransform* rectTransform() const;
  /// The colour the transitions multiply in (white when untouched).
  glm::vec4 Tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }
  /// color x tint, straight alpha.
  glm::vec4 DrawColor() const { return color * tint_; }

  /// Appends this graphic's triangles for a local rectangle.
  virtual void Populate(UiMesh& mesh, const UiRect& rect, GraphicContext& ctx) = 0;

 private:
  glm::vec4 tint_{1.0f};
};

enum class ImageType { Simple, Sliced, Filled };

/// Registered for content as "Image".
class UiImage : public Graphic {
  RC_COMPONENT(UiImage, Graphic)

 public:
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;  ///< "imageType" in content
  bool preserveAspect = false;
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1.0f;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;  ///< 0..1

  /// Shown instead of `sprite` while set (a button's sprite swap).
  void SetOverrideSprite(std::shared_ptr<const Sprite> s) { override_ = std::move(s); }
  const Sprite* ActiveSprite() const { return override_ ? override_.get() : sprite.Get(); }
  void SetSprite(AssetRef<Sprite> s) { sprite = std::move(s); }
  void SetFillAmount(float amount);
  /// Sizes the rectangle to the sprite's pixels (canvas units).
  void SetNativeSize();

  void Populate(UiMesh& mesh, const UiRect& rect, GraphicContext& ctx) override;

 private:
  std::shared_ptr<const Sprite> override_;
};

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
  RC_COMPONENT(Text, Graphic)

 public:
  Text();
  std::string text;
  /// Default: DejaVuSans. A bold style or <b> uses "<font>-Bold" when it exists.
  AssetRef<Font> font;
  float fontSize = 14.0f;  ///< canvas units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  UiTextAnchor alignment = UiTextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  /// Readability over the 3D scene: a dark outline or drop shadow.
  TextEffect effect = TextEffect::None;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};  ///< canvas units

  void SetText(std::string value) { text = std::move(value); }
  /// Settings for the layout engine; loads the default font when none is set.
  TextSettings Settings();
  /// The layout as of the last Populate (for tests and for sizing).
  const TextLayoutResult& LastLayout() const { return layout_; }

  void Populate(UiMesh& mesh, const UiRect& rect, GraphicContext& ctx) override;

 private:
  struct CacheKey {
    std::string text;
    glm::vec2 size{0.0f};
    float ppu = 0;
    float fontSize = 0;
    int style = 0;
    float lineSpacing = 0;
    int alignment = 0, wrap = 0, truncate = 0, rich = 0, bestFit = 0, minSize = 0, maxSize = 0;
    const Font* font = nullptr;
    bool operator==(const CacheKey&) const = default;
  };
  void EnsureFonts();

  TextLayoutResult layout_;
  CacheKey cacheKey_;
  glm::vec2 cacheOrigin_{0.0f};
  std::shared_ptr<const Font> boldFont_;
  const Font* boldFor_ = nullptr;
};

}  // namespace rc

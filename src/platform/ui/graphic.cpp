/*
 * Describes the drawing widgets to the component registry and builds their triangles. An image
 * goes from its active sprite to an atlas uv rectangle, then to the mesh builder for its type. A
 * text goes from its fields to TextSettings, to a cached layout, and then to EmitText, which adds
 * the glyphs to the mesh. Both report a lack of atlas room through ctx.atlasFull, so the caller
 * has to look at that flag after Populate.
 */
#include "platform/ui/graphic.h"

#include <spdlog/spdlog.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh.h"

namespace rc {

// Pairs each enum value with its name. These specialisations stand above the Describe functions
// because C++ wants a specialisation declared before any use that would instantiate it.
template <>
struct EnumNames<ImageType> {
  static constexpr std::pair<const char*, ImageType> values[] = {
      {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {
      {"Horizontal", FillMethod::Horizontal},
      {"Vertical", FillMethod::Vertical},
      {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<FontStyle> {
  static constexpr std::pair<const char*, FontStyle> values[] = {{"Normal", FontStyle::Normal},
                                                                 {"Bold", FontStyle::Bold}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr std::pair<const char*, HorizontalWrapMode> values[] = {
      {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
};
template <>
struct EnumNames<VerticalWrapMode> {
  static constexpr std::pair<const char*, VerticalWrapMode> values[] = {
      {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};
};
template <>
struct EnumNames<TextEffect> {
  static constexpr std::pair<const char*, TextEffect> values[] = {
      {"None", TextEffect::None}, {"Shadow", TextEffect::Shadow}, {"Outline", TextEffect::Outline}};
};
template <>
struct EnumNames<UiTextAnchor> {
  static constexpr std::pair<const char*, UiTextAnchor> values[] = {
      {"UpperLeft", UiTextAnchor::UpperLeft},       {"UpperCenter", UiTextAnchor::UpperCenter},
      {"UpperRight", UiTextAnchor::UpperRight},     {"MiddleLeft", UiTextAnchor::MiddleLeft},
      {"MiddleCenter", UiTextAnchor::MiddleCenter}, {"MiddleRight", UiTextAnchor::MiddleRight},
      {"LowerLeft", UiTextAnchor::LowerLeft},       {"LowerCenter", UiTextAnchor::LowerCenter},
      {"LowerRight", UiTextAnchor::LowerRight}};
};

// --- Graphic -------------------------------------------------------------------

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
RC_REGISTER_COMPONENT(Graphic)

void Graphic::Awake() {
  // An existing RectTransform is kept with its values; one is added only when the object has none.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

// --- Image -----------------------------------------------------------------------

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  t.Field("sprite", &UiImage::sprite)
      .Field("imageType", &UiImage::type)  // "type" names the component itself
      .Field("preserveAspect", &UiImage::preserveAspect)
      .Field("fillCenter", &UiImage::fillCenter)
      .Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillOrigin", &UiImage::fillOrigin)
      .Field("fillClockwise", &UiImage::fillClockwise)
      .Field("fillAmount", &UiImage::fillAmount)
      .Operation("SetNativeSize", &UiImage::SetNativeSize);
}
// Content names it "Image", as a game engine does; the C++ name keeps clear
// of the render layer's pixel buffer rc::Image.
[[maybe_unused]] static const bool rc_registered_UiImage = RegisterComponent<UiImage>("Image");

void UiImage::SetFillAmount(float amount) {
  // Populate clamps again, because fillAmount is a public field that can also be written directly.
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
  // The active sprite is the override if one is set, so a swapped sprite decides the size. Without
  // a sprite or a rectangle nothing changes.
  const Sprite* s = ActiveSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // Keeps the anchors and sizes the rectangle to the sprite's pixels.
  rt->anchorMax = rt->anchorMin;
  // With equal anchors the parent's size adds nothing in RectTransform::Layout, so sizeDelta is
  // the whole size. A 64x32 sprite with multiplier 2 becomes 32x16. The lower bound prevents
  // division by zero.
  rt->sizeDelta = s->Size() / std::max(pixelsPerUnitMultiplier, 1e-3f);
}

void UiImage::Populate(UiMesh& mesh, const UiRect& rect, GraphicContext& ctx) {
  const Sprite* s = ActiveSprite();
  // Without a sprite both uv corners are the same white point, so every vertex samples white and
  // the image shows its plain colour.
  UiRect uv{ctx.atlas.WhiteUv(), ctx.atlas.WhiteUv()};
  if (s) {
    auto packed = ctx.atlas.SpriteUv(*s);
    if (!packed) {
      // Nothing is added to the mesh in this case; the flag tells the caller that the image is
      // missing from it.
      ctx.atlasFull = true;
      return;
    }
    uv = *packed;
  }
  const glm::vec4 c = DrawColor();
  // A sliced image fills its whole rectangle, since its borders keep their size while the middle
  // stretches. Without a sprite there is no aspect to keep.
  const bool keepAspect = preserveAspect && s && type != ImageType::Sliced;
  const UiRect r = keepAspect ? FitAspect(rect, s->Size()) : rect;
  switch (type) {
    case ImageType::Simple:
      return BuildSimpleImage(mesh, r, uv, c);
    case ImageType::Sliced:
      // With no sprite or no border there is nothing to slice, so one stretched quad gives the
      // picture.
      if (!s || !s->HasBorder()) return BuildSimpleImage(mesh, r, uv, c);
      return BuildSlicedImage(mesh, r, uv, s->Size(), s->Border(), pixelsPerUnitMultiplier,
                              fillCenter, c);
    case ImageType::Filled:
      return BuildFilledImage(
          mesh, r, uv, {fillMethod, fillOrigin, fillClockwise, std::clamp(fillAmount, 0.0f, 1.0f)},
          c);
  }
}

// --- Text ----------------------------------------------------------------------

Text::Text() {
  // Replaces the white that Graphic starts with by a dark grey, about 0.196 per channel.
  color = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("supportRichText", &Text::supportRichText)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .Field("effect", &Text::effect)
      .Field("effectColor", &Text::effectColor)
      .Field("effectDistance", &Text::effectDistance);
}
RC_REGISTER_COMPONENT(Text)

void Text::EnsureFonts() {
  // The default goes into the public font field, so later calls find it there. After a failed load
  // the field stays empty and the next call tries again.
  if (!font) {
    std::string error;
    font = Assets::Get<Font>("DejaVuSans", error);
    if (!font) spdlog::error("ui: text on '{}' has no font: {}", gameObject().name(), error);
  }
  // boldFor_ remembers which font the bold face was looked up for, so the lookup runs once per
  // font even when no bold face exists. The error is dropped because Settings then uses the
  // regular face for bold text.
  if (font && boldFor_ != font.Get()) {
    boldFor_ = font.Get();
    std::string error;
    boldFont_ = Assets::Load<Font>(font->Name() + "-Bold", error);
  }
}

TextSettings Text::Settings() {
  EnsureFonts();
  TextSettings s;
  s.regular = font.Get();
  s.bold = boldFont_ ? boldFont_.get() : font.Get();
  s.fontSize = fontSize;
  s.boldAll = fontStyle == FontStyle::Bold;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.richText = supportRichText;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  // The widget's own colour is not used here. It reaches EmitText through TextLook, so a changed
  // colour or tint does not need a new layout.
  s.color = kTextBaseColor;
  return s;
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, GraphicContext& ctx) {
  const TextSettings s = Settings();
  if (!s.regular || text.empty()) return;
  // Holds the inputs that shape the layout. A new setting that affects LayoutText must be added
  // here too, or a stale layout would be drawn after it changes. The rectangle counts by size
  // only, so moving a text keeps its layout.
  CacheKey key{text,
               rect.Size(),
               ctx.pixelsPerUnit,
               fontSize,
               static_cast<int>(fontStyle),
               lineSpacing,
               static_cast<int>(alignment),
               s.wrap,
               s.truncate,
               s.richText,
               s.bestFit,
               s.minSize,
               s.maxSize,
               s.regular};
  if (!(key == cacheKey_)) {
    layout_ = LayoutText(text, s, rect, ctx.pixelsPerUnit);
    cacheKey_ = std::move(key);
    // The layout's positions belong to this origin. If it was made at (10, 20) and the rectangle
    // now starts at (15, 20), EmitText gets the offset (5, 0).
    cacheOrigin_ = rect.min;
  }
  // The effect and its colour and distance are passed at emission and stay out of the cache key,
  // so changing them takes effect without a new layout.
  const TextLook look{DrawColor(), static_cast<int>(effect), effectColor, effectDistance};
  if (!EmitText(mesh, layout_, rect.min - cacheOrigin_, look, ctx.atlas)) ctx.atlasFull = true;
}

}  // namespace rc

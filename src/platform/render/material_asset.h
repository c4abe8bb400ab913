#pragma once
// Materials as content names them: presets in content/render/materials/
// ("asphalt" is render/materials/asphalt.json), or a renderer's own inline
// fields. A MaterialAsset is the look as plain data; the render service turns
// each distinct one into one server material, so every renderer that uses the
// same preset (or the same inline look) lands in the same instanced batch.
//
// RendererMaterial is a renderer's private copy, made the first time game
// code asks for renderer.material(): changing it (blinking lamps, scrolling
// road texture) changes that renderer alone.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace rc {

struct MaterialAsset {
  glm::vec4 color{1.0f};  ///< sRGB; alpha is opacity when transparent
  /// A procedural texture name ("road", "brick"...) or a PNG file under
  /// content/ ("textures/sign.png"); empty for plain colour.
  std::string texture;
  glm::vec2 tiling{1.0f};                      ///< texture repeats across the mesh's uv range
  glm::vec2 offset{0.0f};                      ///< in texture repeats, added after tiling
  glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};  ///< sRGB light given off (lamps)
  float emissionIntensity = 1.0f;              ///< multiplier on emission
  float specular = 0.25f;                      ///< 0..1 strength of the sun's highlight
  bool unlit = false;                          ///< shows its colour as is (markers, signs)
  bool transparent = false;                    ///< alpha blended, drawn after opaque surfaces
  bool doubleSided = false;                    ///< back faces drawn too

  bool operator==(const MaterialAsset&) const = default;
};

/// The one shared copy of a look: equal looks give the same pointer while
/// any holder keeps it, so inline materials batch like presets do.
std::shared_ptr<const MaterialAsset> internMaterial(const MaterialAsset& look);

/// Whether `name` names a texture a material may use: a procedural name, or
/// a PNG file inside the content folder. Sets `error` when not.
bool checkTextureName(const std::string& name, std::string& error);

/// A renderer's own material: a copy of its shared look that game code may
/// change at run time. Each change bumps the version the service watches.
class RendererMaterial {
 public:
  explicit RendererMaterial(MaterialAsset look) : look_(std::move(look)) {}

  const MaterialAsset& look() const { return look_; }
  std::uint64_t Version() const { return version_; }

  glm::vec4 color() const { return look_.color; }
  void SetColor(const glm::vec4& color);
  glm::vec4 emission() const { return look_.emission; }
  void SetEmission(const glm::vec4& color, float intensity = 1.0f);
  /// The main texture's offset and scale (tiling), in texture repeats.
  glm::vec2 textureOffset() const { return look_.offset; }
  void SetTextureOffset(const glm::vec2& offset);
  glm::vec2 textureScale() const { return look_.tiling; }
  void SetTextureScale(const glm::vec2& tiling);
  /// False (with `error`) for a name checkTextureName refuses; the texture stays.
  bool SetTexture(const std::string& name, std::string* error = nullptr);
  /// Replaces the whole look.
  void Set(const MaterialAsset& look);

 private:
  MaterialAsset look_;
  std::uint64_t version_ = 1;
};

}  // namespace rc

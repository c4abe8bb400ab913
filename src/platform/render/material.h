#pragma once
// How a surface looks: colour, texture with its scroll and tiling, lighting,
// transparency, emission and face culling. Materials are server objects that
// many instances share; changing one (for example its texture offset, to
// scroll a road) changes every instance that uses it.

#include <glm/glm.hpp>

#include "platform/render/types.h"

namespace rc {

enum class BlendMode {
  Opaque,       ///< written to depth, drawn front to back in batches
  Transparent,  ///< alpha blended, drawn after opaque surfaces from far to near
};

struct Material {
  gfx::Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< sRGB; alpha is opacity when transparent
  TextureId texture;                             ///< empty: plain colour
  glm::vec2 textureOffset{0.0f};                 ///< in texture repeats, added after tiling
  glm::vec2 textureTiling{1.0f};                 ///< repeats across the mesh's uv range
  bool lit = true;                               ///< false: shows baseColor as is (signs, markers)
  BlendMode blend = BlendMode::Opaque;
  gfx::Color emissive{0.0f, 0.0f, 0.0f, 1.0f};  ///< sRGB light the surface gives off (lamps)
  float emissiveIntensity = 1.0f;               ///< multiplier on emissive
  bool doubleSided = false;                     ///< draw back faces too (leaves, flags, planes)
  float specular = 0.25f;                       ///< 0..1 strength of the sun's highlight
};

}  // namespace rc

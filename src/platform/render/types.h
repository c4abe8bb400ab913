#pragma once
// Small value types shared by every part of the render server: colours,
// rectangles and the generation-counted handles that name server objects.
//
// The server's camera, particle system and text mesh (and its colour, the
// same glm::vec4 the scene layer calls Color) live in rc::gfx and are
// reachable unqualified from rc through a using-directive. The render
// components are rc::Camera, rc::ParticleSystem and rc::TextMesh; code that
// sees both sides (the components' own files) names the server's types as
// gfx::Camera and so on, and the render headers always spell them that way.

#include <glm/glm.hpp>

#include "platform/render/handle.h"

namespace rc {

namespace gfx {
/// A colour as red, green, blue, alpha in 0..1, written in sRGB as artists pick
/// it; the lit shader converts to linear light itself.
using Color = glm::vec4;
}  // namespace gfx

using namespace gfx;  // NOLINT: see the top of this file

/// An axis-aligned rectangle: x, y of its corner and its width, height.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace rc

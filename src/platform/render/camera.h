#pragma once
// A camera as the server draws it: where it is (its view matrix), how it
// projects, which part of the framebuffer it fills, what it clears and in
// which order it is drawn among the other cameras.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/types.h"

namespace rc {

enum class Projection { Perspective, Orthographic };

enum class ClearMode {
  Sky,        ///< colour from the sky, then depth
  Color,      ///< clearColor, then depth
  DepthOnly,  ///< keeps what earlier cameras drew (picture-in-picture, overlays of 3D)
  Nothing,
};

namespace gfx {
struct Camera {
  glm::mat4 view{1.0f};  ///< world to camera; the camera looks down its -Z
  Projection projection = Projection::Perspective;
  float fieldOfViewDegrees = 60.0f;        ///< vertical, perspective only
  float orthographicHeight = 10.0f;        ///< metres visible top to bottom, orthographic only
  float nearPlane = 0.1f;                  ///< metres
  float farPlane = 1000.0f;                ///< metres (the quality's draw distance may cut nearer)
  RectF viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< fraction of the framebuffer, origin bottom-left
  ClearMode clear = ClearMode::Sky;
  gfx::Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  int order = 0;  ///< lower draws first
  bool enabled = true;
  std::uint32_t cullingMask = 0xffffffffu;  ///< instances whose layer bit is here are drawn

  glm::mat4 projectionMatrix(float aspect, float farDistance) const;
  glm::vec3 position() const;
};
}  // namespace gfx

}  // namespace rc

#pragma once
// Camera: renders the scene from its object's place. Active cameras draw in
// increasing depth, each into its viewport rectangle, clearing to the sky, a
// colour, depth only or nothing; a camera that is disabled or on an inactive
// object draws nothing. Its object looks along +z with +x to the right of
// the screen and +y up, as in the rest of the world.
//
// The render server works in a right-handed camera space looking down -z,
// so the view handed to it mirrors z: view = diag(1, 1, -1) * inverse(pose).
// The server sees the mirror in the view's determinant and flips its
// front-face winding to match.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/render/handle.h"
#include "platform/render/render_component.h"

namespace rc {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClear> {
  static constexpr std::pair<const char*, CameraClear> values[] = {
      {"skybox", CameraClear::Skybox},
      {"solidColor", CameraClear::SolidColor},
      {"depthOnly", CameraClear::DepthOnly},
      {"nothing", CameraClear::Nothing},
  };
};

/// A ray from a camera into the world.
struct CameraRay {
  glm::vec3 origin{0.0f};     ///< metres, world
  glm::vec3 direction{0.0f};  ///< unit length, world
};

class Camera final : public RenderComponent {
  RC_COMPONENT(Camera, RenderComponent)

 public:
  float fieldOfView = 60.0f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;    ///< metres
  float farClipPlane = 1000.0f;  ///< metres
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the visible height, metres
  glm::vec4 rect{0.0f, 0.0f, 1.0f,
                 1.0f};  ///< x, y, width, height of the screen, from the bottom-left
  float depth = 0.0f;    ///< lower draws first
  CameraClear clearFlags = CameraClear::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  ///< sRGB, for SolidColor
  std::uint32_t cullingMask = 0xffffffffu;              ///< layers drawn, one bit per layer

  /// The first enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* Main();

  /// The view matrix handed to the server (world to its camera space).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  /// Pixels from the bottom-left of the screen; z is the distance in front, metres.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The ray through a screen point (pixels from the bottom-left).
  CameraRay ScreenPointToRay(const glm::vec2& pixels) const;
  /// Screen size in pixels the camera renders to (the service's frame size).
  glm::vec2 ScreenSize() const;

  CameraId ServerCamera() const { return camera_; }

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;
  glm::vec4 PixelRect() const;

  CameraId camera_;
};

}  // namespace rc

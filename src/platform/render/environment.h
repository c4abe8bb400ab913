#pragma once
// The light and the sky of the scene, and the graphics quality levels.
// A level's sky look (city, desert, off-road...) is one SkyParams value kept in
// content; the quality levels are a table of data, not scattered constants.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/types.h"

namespace rc {

/// The sun: parallel light from one direction, with a shadow map.
struct DirectionalLight {
  glm::vec3 direction{-0.4f, -0.8f, -0.45f};  ///< the way the light travels (need not be unit)
  gfx::Color color{1.0f, 0.96f, 0.9f, 1.0f};  ///< sRGB
  float intensity = 1.0f;                     ///< multiplier on color
  bool enabled = true;
  bool castShadows = true;
};

/// Light that reaches every surface: a sky colour from above and a ground
/// colour from below, blended by the surface normal.
struct AmbientLight {
  gfx::Color sky{0.6f, 0.72f, 0.9f, 1.0f};      ///< sRGB
  gfx::Color ground{0.45f, 0.4f, 0.34f, 1.0f};  ///< sRGB
  float intensity = 0.38f;
};

/// Everything needed to draw a sky behind the scene.
struct SkyParams {
  gfx::Color zenith{0.24f, 0.47f, 0.82f, 1.0f};   ///< sRGB, straight up
  gfx::Color horizon{0.72f, 0.83f, 0.93f, 1.0f};  ///< sRGB, at eye level
  gfx::Color ground{0.45f, 0.44f, 0.42f, 1.0f};   ///< sRGB, below the horizon
  float horizonSharpness = 3.0f;                  ///< larger: thinner horizon band
  gfx::Color sunColor{1.0f, 0.95f, 0.82f, 1.0f};  ///< sRGB
  float sunSizeDegrees = 1.6f;                    ///< angular radius of the disc
  float sunGlow = 0.35f;                          ///< strength of the halo around the disc
  float cloudCover = 0.35f;                       ///< 0 clear .. 1 overcast
  gfx::Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< sRGB, lit side
  float cloudScale = 1.0f;                        ///< larger: smaller clouds
  glm::vec2 cloudOffset{0.0f};                    ///< moves the cloud field (wind), in cloud units
  /// Distance fog towards the horizon colour: fraction of light kept per metre
  /// is exp(-fogDensity * d); 0 switches fog off.
  float fogDensity = 0.0025f;
};

/// What one graphics quality level changes. Index 0 is low, 1 medium, 2 high.
///
/// Every pixel's work is paid for on the CPU by a software rasteriser (the
/// machines without a GPU), so the lower levels drop what costs per pixel:
/// the shadow lookup, multisampling, blending between mip levels, anisotropic
/// taps and per-pixel lighting.
struct QualityLevel {
  const char* name;
  bool shadows;
  int shadowMapSize;     ///< texels per side
  float shadowDistance;  ///< metres from the camera that the shadow map covers
  int pcfRadius;         ///< shadow filter: 0 one bilinear 2x2 tap, 1 four of them (3x3 texels)
  int msaaSamples;       ///< 0 or 1: no multisampling
  float drawDistance;    ///< metres; farther instances are not drawn
  /// Most anisotropic taps of a mipmapped texture; 1: none. A software
  /// rasteriser takes none at any level: there even two taps cost several
  /// times the whole frame.
  int anisotropy;
  bool trilinear;  ///< mipmapped textures blend two mip levels (else the nearest one)
  /// Light and specular highlights per pixel; otherwise per vertex, which is
  /// exact on flat faces (the boxes most of the world is built of) and has no
  /// highlights. Only levels without shadows may light per vertex.
  bool perPixelLighting;
};

inline constexpr std::array<QualityLevel, 3> kQualityLevels{{
    {"low", false, 0, 0.0f, 0, 0, 150.0f, 1, false, false},
    {"medium", true, 1024, 60.0f, 0, 0, 300.0f, 1, true, true},
    {"high", true, 2048, 90.0f, 1, 4, 600.0f, 8, true, true},
}};

}  // namespace rc

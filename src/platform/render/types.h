#pragma once
// Small value types shared by every part of the render server: colours,
// rectangles and the generation-counted handles that name server objects.

#include <cstdint>
#include <glm/glm.hpp>

namespace rc {

/// A colour as red, green, blue, alpha in 0..1, written in sRGB as artists pick
/// it; the lit shader converts to linear light itself.
using Color = glm::vec4;

/// An axis-aligned rectangle: x, y of its corner and its width, height.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// A handle to an object owned by the render server. It names a slot and the
/// generation the slot had when the object was made, so a handle to a destroyed
/// object never reaches a newer object that reuses the slot.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 is never issued: a default handle is empty

  bool valid() const { return generation != 0; }
  friend bool operator==(Handle, Handle) = default;
};

using MeshId = Handle<struct MeshTag>;
using TextureId = Handle<struct TextureTag>;
using MaterialId = Handle<struct MaterialTag>;
using InstanceId = Handle<struct InstanceTag>;
using CameraId = Handle<struct CameraTag>;
using LineId = Handle<struct LineTag>;
using TextId = Handle<struct TextTag>;
using ParticlesId = Handle<struct ParticlesTag>;

}  // namespace rc

#pragma once
// Generation-counted handles that name render server objects. Kept apart from
// types.h so that component headers can hold handles without seeing the
// server's colour type.

#include <cstdint>

namespace rc {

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
using FontId = Handle<struct FontTag>;

}  // namespace rc

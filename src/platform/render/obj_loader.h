#pragma once
// Wavefront OBJ reading: positions (with optional vertex colours, "v x y z r g b"),
// normals, uvs and faces (polygons are fanned into triangles). Errors name the
// file and line so a content author can fix the file; nothing half-read is
// returned.

#include <string>
#include <string_view>

#include "platform/render/mesh.h"
#include "platform/render/result.h"

namespace rc {

/// Parses OBJ text; `sourceName` is used in error messages ("file:line: ...").
LoadResult<MeshData> parseObj(std::string_view text, const std::string& sourceName);

/// Reads and parses an OBJ file.
LoadResult<MeshData> loadObj(const std::string& path);

}  // namespace rc

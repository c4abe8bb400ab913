// The TriangleMesh asset loader that MeshCollider's `mesh` field goes through: generated grids
// ("plane:W:D[:CX:CZ]") and OBJ files under the content folder.

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/assets.h"

namespace rc {

namespace {

constexpr int kMaxGridCells = 1000;  // per side

// Empty parts in the middle are kept, but getline yields none after a final colon: "plane::4"
// gives three parts, "plane:4:" only two.
std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
  return parts;
}

// The whole text must be used up, so "4m" fails, as do an empty part and leading spaces.
bool ParseNumber(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Turns the exception TriangleMesh throws on bad geometry into the null-plus-error result that the
// loaders here return.
std::shared_ptr<const TriangleMesh> FromMeshData(const MeshData& data, std::string& error) {
  try {
    return std::make_shared<TriangleMesh>(data.positions, data.indices);
  } catch (const std::invalid_argument& e) {
    error = e.what();
    return nullptr;
  }
}

std::shared_ptr<const TriangleMesh> LoadPlane(const std::string& name, std::string& error) {
  const std::vector<std::string> parts = SplitColons(name);
  // Width, depth and cells along X and Z. The cell counts default to 1, so "plane:4:2" is a single
  // cell of 4 by 2 m.
  float values[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const bool countOk = parts.size() == 3 || parts.size() == 5;
  bool ok = countOk;
  // parts[0] is the word "plane", hence the shift by one. The count check keeps the index within
  // the four values, as the loop does not run when it fails.
  for (size_t i = 1; ok && i < parts.size(); ++i) ok = ParseNumber(parts[i], values[i - 1]);
  const bool sizesOk = ok && values[0] > 0.0f && values[1] > 0.0f;
  // Cells are parsed as floats, so 2.5 has to be refused here; the casts to int below then lose
  // nothing. A NaN fails these comparisons too.
  const bool cellsOk = sizesOk && values[2] >= 1.0f && values[3] >= 1.0f &&
                       values[2] <= kMaxGridCells && values[3] <= kMaxGridCells &&
                       values[2] == std::floor(values[2]) && values[3] == std::floor(values[3]);
  if (!cellsOk) {
    error = "mesh '" + name +
            "': expected plane:WIDTH:DEPTH or plane:WIDTH:DEPTH:CELLSX:CELLSZ with positive "
            "sizes in metres and 1.." +
            std::to_string(kMaxGridCells) + " whole cells";
    return nullptr;
  }
  return FromMeshData(
      makePlane(values[0], values[1], static_cast<int>(values[2]), static_cast<int>(values[3])),
      error);
}

/// The OBJ file as the renderer reads it (only relative paths that stay inside the content
/// folder), parsed once for both.
std::shared_ptr<const TriangleMesh> LoadObjFile(const std::string& name, std::string& error) {
  const std::shared_ptr<const MeshData> data = Assets::Load<MeshData>(name, error);
  return data ? FromMeshData(*data, error) : nullptr;
}

std::shared_ptr<const TriangleMesh> LoadTriangleMesh(const std::string& name, std::string& error) {
  // The prefix is tested first, so a name such as "plane:a.obj" is read as a grid and rejected
  // there, not opened as a file.
  if (name.starts_with("plane:")) return LoadPlane(name, error);
  if (name.ends_with(".obj")) return LoadObjFile(name, error);
  error = "mesh '" + name + "': expected plane:W:D[:CX:CZ] or an .obj file under content/";
  return nullptr;
}

// Its initializer registers the loader during static initialization; nothing reads the value,
// hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<TriangleMesh>(LoadTriangleMesh);
  return true;
}();

}  // namespace

}  // namespace rc

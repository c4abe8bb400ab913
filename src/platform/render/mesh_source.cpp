/*
 * Turns a mesh name, size and segment count into vertex data. The five primitive names are
 * generated at the requested size, and any other name goes through Assets::Load, which reaches the
 * OBJ parser by way of a loader registered during static initialisation. meshKey and buildMesh
 * must agree on which settings affect the result, because sources with equal keys share one mesh.
 */
#include "platform/render/mesh_source.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/render/mesh.h"
#include "platform/render/obj_loader.h"
#include "platform/scene/assets.h"
#include "platform/scene/content_library.h"

namespace rc {
namespace {

constexpr std::uintmax_t kMaxObjBytes = 64u << 20;  // 64 MiB
constexpr int kMaxSegments = 256;
constexpr std::array<const char*, 5> kPrimitives{"box", "cylinder", "sphere", "capsule", "plane"};

bool isPrimitive(const std::string& name) {
  return std::find(kPrimitives.begin(), kPrimitives.end(), name) != kPrimitives.end();
}

std::shared_ptr<const MeshData> loadObjAsset(const std::string& name, std::string& error) {
  std::string text;
  if (!ReadContentFile("mesh", name, kMaxObjBytes, text, error)) return nullptr;
  LoadResult<MeshData> data = parseObj(text, name);
  if (!data) {
    error = data.error();
    return nullptr;
  }
  return std::make_shared<const MeshData>(std::move(data.value()));
}

[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<MeshData>(loadObjAsset);
  return true;
}();

// Zero or a negative count means 24, and larger requests stop at kMaxSegments, so 1000 becomes
// 256.
int roundSegments(const MeshSource& s) {
  return s.segments > 0 ? std::min(s.segments, kMaxSegments) : 24;
}

}  // namespace

bool checkMeshName(const std::string& name, std::string& error) {
  if (isPrimitive(name)) return true;
  if (!name.ends_with(".obj")) {
    error = "mesh '" + name +
            "': expected box, cylinder, sphere, capsule, plane or an .obj file under content/";
    return false;
  }
  return Assets::Load<MeshData>(name, error) != nullptr;
}

// Defaults are resolved before they enter the key, so a sphere with 0 segments and one with 24
// share a key. An OBJ key leaves out size and segments because buildMesh ignores both for files.
std::string meshKey(const MeshSource& s) {
  if (!isPrimitive(s.mesh)) return "obj:" + s.mesh;
  const int segments = s.mesh == "plane" ? std::max(s.segments, 1) : roundSegments(s);
  return fmt::format("{}:{}:{}:{}:{}", s.mesh, s.size.x, s.size.y, s.size.z, segments);
}

MeshData buildMesh(const MeshSource& s) {
  // The floor keeps a zero or negative size from producing a collapsed or inside-out shape.
  const glm::vec3 size = glm::max(s.size, glm::vec3(1e-4f));
  if (s.mesh == "box") return makeBox(size);
  if (s.mesh == "cylinder") return makeCylinder(size.x * 0.5f, size.y, roundSegments(s));
  if (s.mesh == "sphere") {
    const int segments = roundSegments(s);
    // Two rings for every three segments: 24 segments give 16 rings, and never fewer than 4.
    return makeSphere(size.x * 0.5f, segments, std::max(segments * 2 / 3, 4));
  }
  if (s.mesh == "capsule") {
    // The height includes both caps, so it can't be less than the diameter: a size of x 1 and y
    // 0.5 is built with height 1.
    return makeCapsule(size.x * 0.5f, std::max(size.y, size.x), roundSegments(s),
                       std::max(roundSegments(s) / 3, 3));
  }
  if (s.mesh == "plane") {
    const int cells = std::clamp(s.segments, 1, kMaxSegments);
    return makePlane(size.x, size.z, cells, cells);
  }
  std::string error;
  if (auto data = Assets::Load<MeshData>(s.mesh, error)) return *data;
  spdlog::error("renderer: {}", error);
  return {};
}

}  // namespace rc

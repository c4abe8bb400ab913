/*
 * Turns OBJ text into an indexed triangle mesh. parseObj hands the text line by line to an
 * ObjParser, which collects positions, normals and uvs in file order and joins them into mesh
 * vertices as each face is read. Indices are resolved at that moment, so a face can refer only to
 * elements on earlier lines. finish() runs last because averaged normals and vertex colours depend
 * on the whole file. The first bad line ends the parse, and its message is returned in place of a
 * mesh.
 */
#include "platform/render/obj_loader.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include <fmt/format.h>

namespace rc {
namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool parseFloat(std::string_view s, float& out) {
  const char* end = s.data() + s.size();
  // from_chars ignores the locale, so the decimal separator is a point on every machine. Requiring
  // ptr to reach the end rejects trailing characters such as "1.5x", and an empty word fails too.
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseInt(std::string_view s, long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// One corner of a face: indices into the position, uv and normal lists, -1 when absent.
using Corner = std::tuple<long, long, long>;

class ObjParser {
 public:
  explicit ObjParser(const std::string& source) : source_(source) {}

  bool parseLine(std::string_view line, int lineNo) {
    line_ = lineNo;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    // Lines are split at '\n' only, so a file with Windows line endings leaves a '\r' here that
    // would otherwise stick to the last number and make it unreadable.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = splitWords(line);
    if (w.empty()) return true;
    if (w[0] == "v") return readPosition(w);
    if (w[0] == "vn") return readVector(w, 3, normals_, "vertex normal");
    if (w[0] == "vt") return readVector(w, 2, uvs_, "texture coordinate");
    if (w[0] == "f") return readFace(w);
    // Grouping, smoothing and material statements do not change the geometry.
    return true;
  }

  LoadResult<MeshData> finish() {
    // Text without a single face is a failure, even when its vertex lines are all valid; this also
    // covers empty input.
    if (mesh_.indices.empty()) return LoadResult<MeshData>::failure(source_ + ": no faces found");
    fillMissingNormals();
    fillColors();
    // Moves the mesh out of the parser, so finish() can be called only once.
    return std::move(mesh_);
  }

  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what) {
    error_ = fmt::format("{}:{}: {}", source_, line_, what);
    return false;
  }

  // Reads the first n numbers after the keyword and ignores extra ones; n may be at most 3, the
  // size of the vector. Texture coordinates use n = 2 and leave z at 0, which lets them share the
  // vec3 list type.
  bool readVector(const std::vector<std::string_view>& w, std::size_t n,
                  std::vector<glm::vec3>& out, const char* what) {
    if (w.size() < n + 1) {
      return fail(fmt::format("{} needs {} numbers, found {}", what, n, w.size() - 1));
    }
    glm::vec3 v{0.0f};
    for (std::size_t i = 0; i < n; ++i) {
      if (!parseFloat(w[i + 1], v[static_cast<int>(i)])) {
        return fail(fmt::format("{} has a bad number '{}'", what, w[i + 1]));
      }
    }
    out.push_back(v);
    return true;
  }

  // "v x y z" or, with a vertex colour, "v x y z r g b" (sRGB, 0..1).
  bool readPosition(const std::vector<std::string_view>& w) {
    if (!readVector(w, 3, positions_, "vertex position")) return false;
    glm::vec4 color{1.0f};
    // Only a line of exactly seven words, the keyword and six numbers, carries a colour. With "v x
    // y z w" the fourth number is ignored.
    if (w.size() == 7) {
      for (int i = 0; i < 3; ++i) {
        if (!parseFloat(w[static_cast<std::size_t>(4 + i)], color[i])) {
          return fail(fmt::format("vertex colour has a bad number '{}'", w[4 + i]));
        }
      }
      hasColors_ = true;
    }
    // Pushed for every position, white when no colour was given, so that colors_ and positions_
    // keep the same length and one index serves both.
    colors_.push_back(color);
    return true;
  }

  // OBJ indices are 1-based, or negative to count back from the last element.
  bool resolve(std::string_view text, std::size_t count, const char* what, long& out) {
    long i = 0;
    if (!parseInt(text, i) || i == 0) return fail(fmt::format("bad {} index '{}'", what, text));
    const long n = static_cast<long>(count);
    // With 8 elements read so far, 1 becomes 0, 8 becomes 7 and -1 becomes 7, while 9 and -9 fall
    // outside the list and are rejected.
    out = i > 0 ? i - 1 : n + i;
    if (out < 0 || out >= n) {
      return fail(fmt::format("{} index {} is out of range (there are {})", what, i, count));
    }
    return true;
  }

  // Splits a corner at its slashes: "7", "7/2", "7//5" and "7/2/5" are all accepted. The position
  // is required, while an empty or omitted uv or normal stays at -1.
  bool readCorner(std::string_view word, Corner& c) {
    std::string_view parts[3];
    int n = 0;
    std::size_t start = 0;
    while (n < 3) {
      const std::size_t slash = word.find('/', start);
      parts[n++] = word.substr(start, slash == std::string_view::npos ? slash : slash - start);
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    auto& [p, t, nrm] = c;
    t = nrm = -1;
    if (!resolve(parts[0], positions_.size(), "position", p)) return false;
    if (n > 1 && !parts[1].empty() && !resolve(parts[1], uvs_.size(), "texture coordinate", t)) {
      return false;
    }
    if (n > 2 && !parts[2].empty() && !resolve(parts[2], normals_.size(), "normal", nrm)) {
      return false;
    }
    return true;
  }

  // Corners with the same position, uv and normal share one mesh vertex; a difference in any of
  // them makes a new one. A cube with 8 positions and a normal per side therefore ends up with 24
  // vertices. missingNormal_ and positionOf_ grow in step with mesh_.positions, since finish()
  // looks them up by mesh vertex.
  std::uint32_t vertexFor(const Corner& c) {
    if (auto it = vertices_.find(c); it != vertices_.end()) return it->second;
    const auto& [p, t, n] = c;
    mesh_.positions.push_back(positions_[p]);
    mesh_.uvs.push_back(t >= 0 ? glm::vec2(uvs_[t]) : glm::vec2(0.0f));
    mesh_.normals.push_back(n >= 0 ? glm::normalize(normals_[n]) : glm::vec3(0.0f));
    missingNormal_.push_back(n < 0);
    positionOf_.push_back(p);
    const auto index = static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    vertices_.emplace(c, index);
    return index;
  }

  bool readFace(const std::vector<std::string_view>& w) {
    // The count includes the "f" itself, so three corners make four words.
    if (w.size() < 4) {
      return fail(fmt::format("a face needs at least 3 corners, found {}", w.size() - 1));
    }
    std::vector<std::uint32_t> corners;
    for (std::size_t i = 1; i < w.size(); ++i) {
      Corner c;
      if (!readCorner(w[i], c)) return false;
      corners.push_back(vertexFor(c));
    }
    // Fans the polygon around its first corner and keeps the winding: a quad 0 1 2 3 becomes
    // triangles 0 1 2 and 0 2 3.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      mesh_.indices.insert(mesh_.indices.end(), {corners[0], corners[i], corners[i + 1]});
    }
    return true;
  }

  // A corner written without a normal gets one averaged from the faces around
  // it (weighted by their area), so files without "vn" lines still shade.
  void fillMissingNormals() {
    for (std::size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
      const glm::vec3& a = mesh_.positions[mesh_.indices[i]];
      const glm::vec3& b = mesh_.positions[mesh_.indices[i + 1]];
      const glm::vec3& c = mesh_.positions[mesh_.indices[i + 2]];
      // Left unnormalised on purpose: the length of the cross product is twice the triangle's
      // area, which gives larger faces more weight in the sum.
      const glm::vec3 n = glm::cross(b - a, c - a);
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t v = mesh_.indices[i + k];
        // Normals written in the file are left alone; the others started at zero in vertexFor and
        // accumulate here.
        if (missingNormal_[v]) mesh_.normals[v] += n;
      }
    }
    for (std::size_t v = 0; v < mesh_.normals.size(); ++v) {
      if (!missingNormal_[v]) continue;
      const float len = glm::length(mesh_.normals[v]);
      // The sum is zero when the faces around a vertex have no area or cancel out. Straight up
      // stands in, which avoids dividing by zero and keeps the normal at unit length.
      mesh_.normals[v] = len > 0.0f ? mesh_.normals[v] / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
  }

  // Colours only when the file gives some; a vertex written without one is white.
  void fillColors() {
    if (!hasColors_) return;
    mesh_.colors.reserve(positionOf_.size());
    // Colours are stored per OBJ position, but one position can become several mesh vertices, so
    // each vertex looks its colour up through positionOf_.
    for (const long p : positionOf_) mesh_.colors.push_back(colors_[static_cast<std::size_t>(p)]);
  }

  std::string source_;
  int line_ = 0;
  std::string error_;
  std::vector<glm::vec3> positions_, normals_, uvs_;
  std::vector<glm::vec4> colors_;  // one per position
  std::vector<long> positionOf_;   // one per mesh vertex
  bool hasColors_ = false;
  std::map<Corner, std::uint32_t> vertices_;
  std::vector<bool> missingNormal_;
  MeshData mesh_;
};

}  // namespace

LoadResult<MeshData> parseObj(std::string_view text, const std::string& sourceName) {
  ObjParser parser(sourceName);
  int lineNo = 0;
  std::size_t start = 0;
  // start may equal the text size, after a final newline or for empty text; substr then yields an
  // empty line, which the parser accepts.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!parser.parseLine(line, ++lineNo)) return LoadResult<MeshData>::failure(parser.error());
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parser.finish();
}

LoadResult<MeshData> loadObj(const std::string& path) {
  // Binary mode passes the bytes through unchanged; parseLine deals with carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadResult<MeshData>::failure(path + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return parseObj(text.str(), path);
}

}  // namespace rc

#pragma once
// ContentLibrary: finds and parses the JSON content files under the content
// root ("vehicles/TowTruck" -> <root>/vehicles/TowTruck.json). Parsed files are
// cached; reading is thread-safe so scenes can be parsed off the main loop.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/content_error.h"

namespace rc {

class ContentLibrary {
 public:
  explicit ContentLibrary(std::filesystem::path root);

  /// The library the game's loaders use; set by the engine at start-up.
  static ContentLibrary* Current() { return current_; }
  static void Bind(ContentLibrary* library) { current_ = library; }

  const std::filesystem::path& Root() const { return root_; }
  /// The parsed file, or null with `error` set (missing file, bad JSON with
  /// line and column, a name that leaves the content root).
  std::shared_ptr<const nlohmann::json> Load(const std::string& name, ContentError& error);
  /// The relative file name shown in errors: "vehicles/TowTruck.json".
  static std::string FileName(const std::string& name) { return name + ".json"; }
  bool Exists(const std::string& name) const;
  void ClearCache();

 private:
  std::filesystem::path root_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
  static ContentLibrary* current_;
};

/// Finds the content folder: $ROADCREW_CONTENT, else the installed folder `installed`
/// (relative to the executable's folder, e.g. "../share/roadcrew") when it holds scenes,
/// else "content" beside the executable or one of its parents, else the source tree's.
std::filesystem::path FindContentRoot(const std::filesystem::path& executable,
                                      const std::filesystem::path& installed = {});

/// True for a relative path that stays inside the content folder (no root, no "..").
bool IsContentRelativePath(const std::string& name);

/// Reads a whole non-JSON asset file (a mesh, a texture) from the current library's folder.
/// False with `error` set, naming the asset as "<kind> '<name>'", when no library is bound,
/// the path leaves the folder, the file cannot be read, or it is larger than `maxBytes`.
bool ReadContentFile(const std::string& kind, const std::string& name, std::uintmax_t maxBytes,
                     std::string& text, std::string& error);

}  // namespace rc

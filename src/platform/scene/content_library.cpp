/*
 * Maps content names to files under one root folder and reads them, either as parsed JSON kept in
 * a cache or as raw bytes with a size limit. JSON loads go through the instance, whose mutex
 * guards the cache. Raw reads go through the bound current library and take just its root from it,
 * so a library must be bound first. Both check the name before opening a file, and failures come
 * back as a false or null result with an error text.
 */
#include "platform/scene/content_library.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rc {

// Not owned: whoever calls Bind keeps the library alive while it is bound.
ContentLibrary* ContentLibrary::current_ = nullptr;

std::string ContentError::ToString() const {
  std::string line = file;
  if (!objectPath.empty()) line += ": " + objectPath;
  return line + ": " + reason;
}

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

namespace {

bool IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '/' || c == '.' || c == ' ';
    if (!ok) return false;
  }
  // Rejects two dots anywhere, so "a..b" fails here although IsContentRelativePath accepts it.
  return name.find("..") == std::string::npos;
}

}  // namespace

bool ContentLibrary::Exists(const std::string& name) const {
  return IsSafeName(name) && std::filesystem::is_regular_file(root_ / FileName(name));
}

std::shared_ptr<const nlohmann::json> ContentLibrary::Load(const std::string& name,
                                                           ContentError& error) {
  {
    // Held just for the lookup, so parsing below runs without blocking other loads. A hit returns
    // without touching `error`.
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  }
  error = ContentError{FileName(name), "", ""};
  if (!IsSafeName(name)) {
    error.reason = "not a content name (letters, digits, '_', '-', '.', ' ' and '/' only)";
    return nullptr;
  }
  const std::filesystem::path path = root_ / FileName(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error.reason = "no such content file (looked for " + path.string() + ")";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto doc = std::make_shared<nlohmann::json>();
  try {
    *doc = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    error.reason = std::string("malformed JSON: ") + e.what();
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  // Two threads that miss on the same name both parse it and the later one replaces the entry; the
  // earlier document lives on through its shared_ptr. Failures are not cached, so a corrected file
  // loads on the next call.
  cache_[name] = doc;
  return doc;
}

void ContentLibrary::ClearCache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

std::filesystem::path FindContentRoot(const std::filesystem::path& executable,
                                      const std::filesystem::path& installed) {
  if (const char* env = std::getenv("ROADCREW_CONTENT"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(executable, ec).parent_path();
  if (!installed.empty()) {
    // For example, "/opt/game/bin" with "../share/roadcrew" gives "/opt/game/share/roadcrew".
    const std::filesystem::path beside = (dir / installed).lexically_normal();
    if (std::filesystem::is_directory(beside / "scenes", ec)) return beside;
  }
  // Tries the executable's folder and up to four parents; the root folder is its own parent, which
  // ends the climb early.
  for (int i = 0; i < 5 && !dir.empty(); ++i) {
    if (std::filesystem::is_directory(dir / "content" / "scenes")) return dir / "content";
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
#ifdef RC_CONTENT_DIR
  return RC_CONTENT_DIR;
#else
  return "content";
#endif
}

bool IsContentRelativePath(const std::string& name) {
  const std::filesystem::path p(name);
  if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path parts, so "a/../b" is refused even though it would end up inside the
  // folder.
  return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

bool ReadContentFile(const std::string& kind, const std::string& name, std::uintmax_t maxBytes,
                     std::string& text, std::string& error) {
  const std::string asset = kind + " '" + name + "': ";
  ContentLibrary* content = ContentLibrary::Current();
  if (!content) {
    error = asset + "no content folder is set";
    return false;
  }
  if (!IsContentRelativePath(name)) {
    error = asset + "the path must be relative and stay inside the content folder";
    return false;
  }
  const std::filesystem::path path = content->Root() / name;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = asset + "cannot read the file (" + ec.message() + ")";
    return false;
  }
  if (size > maxBytes) {
    // The shift gives whole MiB: 67108864 >> 20 is 64.
    error = asset + "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  text.assign(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    error = asset + "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace rc

/*
 * Works out the four folders the program uses and creates them on request.
 * FolderEnvironment::FromProcess() gathers the variables, and ResolveFolders() turns them, or an
 * explicit data folder, into paths. Resolving creates nothing and reports failure as text in the
 * result, so callers check `folders` before passing it to CreateFolders().
 */
#include "platform/device/folders.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace rc {
namespace {

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

// The entry's strings live in `buffer`, so the folder is copied into the returned string before
// the buffer goes. A user without an entry is not an error code: the call returns 0 and leaves
// `found` null.
std::string PasswdHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0) return "";
  return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "";
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// The base folder of one kind: the variable when it holds an absolute path, else the
// default under the home folder.
std::optional<std::filesystem::path> Base(const std::string& variable, const std::string& home,
                                          const char* default_under_home) {
  if (IsAbsolute(variable)) return std::filesystem::path(variable);
  // The home folder matters only once the variable has been rejected, so four absolute variables
  // resolve even without a home.
  if (!IsAbsolute(home)) return std::nullopt;
  return std::filesystem::path(home) / default_under_home;
}

FoldersResult FromDataDir(const std::filesystem::path& data_dir) {
  FoldersResult result;
  if (data_dir.empty()) {
    result.error = "the data folder given is empty";
    return result;
  }
  std::error_code error;
  const std::filesystem::path root = std::filesystem::absolute(data_dir, error).lexically_normal();
  if (error) {
    result.error =
        fmt::format("cannot use the data folder {}: {}", data_dir.string(), error.message());
    return result;
  }
  // A trailing slash survives normalising as an empty filename: "/srv/game/" becomes "/srv/game"
  // here, while "/" stays "/".
  const std::filesystem::path dir = root.filename().empty() ? root.parent_path() : root;
  result.folders = Folders{dir, dir / "config", dir / "state", dir / "cache"};
  return result;
}

}  // namespace

FolderEnvironment FolderEnvironment::FromProcess() {
  FolderEnvironment environment{Variable("HOME"), Variable("XDG_DATA_HOME"),
                                Variable("XDG_CONFIG_HOME"), Variable("XDG_STATE_HOME"),
                                Variable("XDG_CACHE_HOME")};
  if (environment.home.empty()) environment.home = PasswdHome();
  return environment;
}

FoldersResult ResolveFolders(const FolderEnvironment& environment,
                             const std::optional<std::filesystem::path>& data_dir,
                             std::string_view app_folder) {
  // The override wins outright: neither the environment nor `app_folder` is used.
  if (data_dir) return FromDataDir(*data_dir);
  const auto data = Base(environment.data_home, environment.home, ".local/share");
  const auto config = Base(environment.config_home, environment.home, ".config");
  const auto state = Base(environment.state_home, environment.home, ".local/state");
  const auto cache = Base(environment.cache_home, environment.home, ".cache");
  FoldersResult result;
  if (!data || !config || !state || !cache) {
    result.error =
        environment.home.empty()
            ? "cannot find the home folder (HOME is not set); set HOME or give a "
              "data folder"
            : fmt::format("the home folder '{}' is not an absolute path", environment.home);
    return result;
  }
  // `app_folder` must be relative, since joining an absolute path would replace the base.
  result.folders =
      Folders{*data / app_folder, *config / app_folder, *state / app_folder, *cache / app_folder};
  return result;
}

// Builds the path one part at a time from the front, so each parent exists before its child is
// tried.
std::string CreateFolder(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder.lexically_normal()) {
    partial /= part;
    if (part.empty() || part == "/") continue;
    if (mkdir(partial.c_str(), 0700) == 0) continue;
    // Saved at once because the stat() below can overwrite errno.
    const int error = errno;
    struct stat info {};
    // stat() follows symbolic links, so a link to a folder counts as an existing folder.
    if (error == EEXIST && stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (error == EEXIST)
      return fmt::format("cannot create the folder {}: {} is not a folder", folder.string(),
                         partial.string());
    return fmt::format("cannot create the folder {}: {} ({})", folder.string(),
                       std::strerror(error), partial.string());
  }
  return {};
}

// Stops at the first failure; folders already created stay in place.
std::string CreateFolders(const Folders& folders) {
  for (const auto* folder : {&folders.data, &folders.config, &folders.state, &folders.cache}) {
    if (std::string error = CreateFolder(*folder); !error.empty()) return error;
  }
  return {};
}

}  // namespace rc

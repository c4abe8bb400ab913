// Where the program keeps its files, following the XDG base directory rules:
//
//   data    $XDG_DATA_HOME/<app>    default ~/.local/share/<app>   the store
//   config  $XDG_CONFIG_HOME/<app>  default ~/.config/<app>        window and other settings
//   state   $XDG_STATE_HOME/<app>   default ~/.local/state/<app>   logs
//   cache   $XDG_CACHE_HOME/<app>   default ~/.cache/<app>         downloaded caches
//
// A variable that is unset, empty or relative falls back to its default (the XDG rules
// call relative paths invalid). A data-dir override DIR (the --data-dir option) keeps
// everything the program writes under it: DIR itself is the data folder (the store file
// sits in it), with DIR/config, DIR/state and DIR/cache beside the store.
// Nothing is created until CreateFolders() or CreateFolder() is called.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// The variables the folders come from; FromProcess() reads this process's environment.
struct FolderEnvironment {
  std::string home;
  std::string data_home;    // XDG_DATA_HOME
  std::string config_home;  // XDG_CONFIG_HOME
  std::string state_home;   // XDG_STATE_HOME
  std::string cache_home;   // XDG_CACHE_HOME

  // HOME, or the home folder of the user's passwd entry when HOME is unset or empty.
  static FolderEnvironment FromProcess();
};

struct Folders {
  std::filesystem::path data;
  std::filesystem::path config;
  std::filesystem::path state;
  std::filesystem::path cache;
};

struct FoldersResult {
  std::optional<Folders> folders;  // empty when the folders cannot be worked out
  std::string error;               // why, as one line the program can print
};

inline constexpr std::string_view kDefaultAppFolder = "roadcrew";

FoldersResult ResolveFolders(const FolderEnvironment& environment,
                             const std::optional<std::filesystem::path>& data_dir = std::nullopt,
                             std::string_view app_folder = kDefaultAppFolder);

// Creates `folder` and any missing parents with mode 0700. Returns an empty string on
// success (also when it already exists), else an error line naming the folder.
std::string CreateFolder(const std::filesystem::path& folder);
// CreateFolder() for all four; the first error, or an empty string.
std::string CreateFolders(const Folders& folders);

}  // namespace rc

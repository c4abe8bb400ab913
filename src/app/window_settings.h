#pragma once
// The window's size and fullscreen choice, kept in the config folder
// (window.json) so the next run opens the way the player left it.

#include <filesystem>

namespace roadcrew {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;

  /// The saved settings, or the defaults when there are none or the file is
  /// unreadable (logged; the file is then replaced on the next save).
  static WindowSettings Load(const std::filesystem::path& configFolder);
  void Save(const std::filesystem::path& configFolder) const;
};

}  // namespace roadcrew

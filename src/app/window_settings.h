#pragma once
// The window's size, place and fullscreen choice, kept in the config folder
// (window.json) so the next run opens the way the player left it.

#include <filesystem>
#include <optional>

#include <glm/glm.hpp>

namespace roadcrew {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::optional<glm::ivec2> position;  ///< top-left corner on the desktop; none: centred

  /// The saved settings, or the defaults when there are none or the file is
  /// unreadable (logged; the file is then replaced on the next save).
  static WindowSettings Load(const std::filesystem::path& configFolder);
  void Save(const std::filesystem::path& configFolder) const;
};

}  // namespace roadcrew

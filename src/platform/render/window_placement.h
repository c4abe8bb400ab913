#pragma once
// Where a window opens: the size and place asked for (the last ones the player left),
// brought onto the screens there are now — shrunk to the usable area of its screen when it
// is larger, moved inside it when it hangs over an edge, centred on the first screen when
// it was on a screen that is gone or had no place yet.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace rc {

struct ScreenRect {
  glm::ivec2 position{0};
  glm::ivec2 size{0};
  bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
  glm::ivec2 size{0};
  std::optional<glm::ivec2> position;  ///< none: centred by the window system
};

/// `screens` are the usable areas (without panels and docks) of the connected screens, the
/// first being the primary one; with none known the request is returned as it stands.
WindowPlacement PlaceWindow(glm::ivec2 size, std::optional<glm::ivec2> position,
                            const std::vector<ScreenRect>& screens);

}  // namespace rc

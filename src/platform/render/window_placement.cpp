/*
 * Picks the screen holding the requested window's centre, or else the first one, then fits size
 * and corner to it by arithmetic alone.
 */
#include "platform/render/window_placement.h"

#include <algorithm>

namespace rc {

namespace {

// Right and bottom edges are exclusive, so adjoining screens never both claim a point.
bool Contains(const ScreenRect& screen, glm::ivec2 point) {
  return point.x >= screen.position.x && point.y >= screen.position.y &&
         point.x < screen.position.x + screen.size.x && point.y < screen.position.y + screen.size.y;
}

}  // namespace

WindowPlacement PlaceWindow(glm::ivec2 size, std::optional<glm::ivec2> position,
                            const std::vector<ScreenRect>& screens) {
  if (screens.empty()) return {size, position};
  const ScreenRect* home = nullptr;
  if (position) {
    const glm::ivec2 centre = *position + size / 2;
    for (const ScreenRect& screen : screens) {
      if (Contains(screen, centre)) home = &screen;
    }
  }
  const ScreenRect& screen = home ? *home : screens.front();
  WindowPlacement placed;
  placed.size = glm::min(size, screen.size);
  if (!home) {
    placed.position = screen.position + (screen.size - placed.size) / 2;
    return placed;
  }
  // Width 1280 at x 1000 on a 1920-wide screen from 0 ends at 640; the shrunk size keeps the upper
  // bound from falling below the lower.
  placed.position =
      glm::clamp(*position, screen.position, screen.position + screen.size - placed.size);
  return placed;
}

}  // namespace rc

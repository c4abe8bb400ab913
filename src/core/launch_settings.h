#pragma once
// What the command line asks of the game itself (the program fills it in
// before the first scene loads): a flow in place of the build's own, and
// whether the autopilot drives.

#include <cstdint>
#include <optional>

#include "core/game_flow.h"

namespace roadcrew {

struct LaunchSettings {
  std::optional<GameFlow> flow;
  bool autopilot = false;

  static LaunchSettings& Get() {
    static LaunchSettings settings;
    return settings;
  }
};

}  // namespace roadcrew

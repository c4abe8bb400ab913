#pragma once
// What the command line asks of the game itself (the program fills it in
// before the first scene loads): a flow in place of the build's own,
// whether the autopilot drives, and a post-processing choice for this run.

#include <cstdint>
#include <optional>

#include "core/game_flow.h"
#include "core/post_fx_setting.h"

namespace roadcrew {

struct LaunchSettings {
  std::optional<GameFlow> flow;
  bool autopilot = false;
  std::optional<PostFxMode> postFx;  ///< in place of the stored setting

  static LaunchSettings& Get() {
    static LaunchSettings settings;
    return settings;
  }
};

}  // namespace roadcrew

#pragma once
// The number of playable levels, read from the content files without building a scene:
// the gameplay scene's GameManager lists every level template in "allLevels", whose entry 0
// is a placeholder, so levels 1 to size - 1 can be built. The program checks --level against
// it before anything is written to the store.

#include <optional>
#include <string>

#include "platform/scene/content_library.h"

namespace roadcrew {

struct LevelCount {
  std::optional<int> playable;  // empty when the content does not say
  std::string error;            // why not
};

LevelCount CountPlayableLevels(rc::ContentLibrary& library);

}  // namespace roadcrew

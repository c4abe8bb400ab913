#pragma once
// The number of playable levels, read from the content files without building a scene:
// the gameplay scene's GameManager lists every level template in "allLevels", whose entry 0
// is a placeholder, so levels 1 to size - 1 can be built. The program checks --level against
// it before anything is written to the store, and finds a level by its name: the name of its
// template file ("levels/Warehouse" is "Warehouse").

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/content_library.h"

namespace roadcrew {

struct LevelCount {
  std::optional<int> playable;         // empty when the content does not say
  std::vector<std::string> templates;  // templates[n - 1] is level n's template
  std::vector<std::string> names;      // names[n - 1] is level n's name
  std::string error;                   // why not
};

LevelCount CountPlayableLevels(rc::ContentLibrary& library);

// The name of a level template: its file name without the folders.
std::string LevelName(const std::string& templatePath);

// The number of the level called `name` (1..playable), or nullopt.
std::optional<int> FindLevelByName(const LevelCount& count, const std::string& name);

}  // namespace roadcrew

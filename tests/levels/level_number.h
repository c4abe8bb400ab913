#pragma once
// A level's number as the game counts them, found as the program finds `--level NAME`: the
// place of its template in the gameplay scene's level list ("levels/TownJunctionFire" -> 6),
// or -1 when it is not listed.

#include <filesystem>
#include <optional>
#include <string>

#include "core/level_list.h"
#include "platform/scene/content_library.h"

namespace roadcrew::test {

inline int LevelNumber(const std::string& levelTemplate) {
  rc::ContentLibrary library(std::filesystem::path(RC_SOURCE_DIR) / "content");
  return FindLevelByName(CountPlayableLevels(library), LevelName(levelTemplate)).value_or(-1);
}

}  // namespace roadcrew::test

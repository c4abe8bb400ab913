#pragma once
// A level's number as the game counts them: its place in the game manager's level list in
// content/gameplay/world.json ("levels/TownJunctionFire" -> 6), or -1 when it is not listed.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace roadcrew::test {

inline int LevelNumber(const std::string& level) {
  std::ifstream in(std::filesystem::path(RC_SOURCE_DIR) / "content/gameplay/world.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find("\"allLevels\"");
  const size_t open = at == std::string::npos ? at : text.find('[', at);
  const size_t close = open == std::string::npos ? open : text.find(']', open);
  if (close == std::string::npos) return -1;
  const nlohmann::json levels =
      nlohmann::json::parse(text.substr(open, close - open + 1), nullptr, false);
  for (size_t i = 0; levels.is_array() && i < levels.size(); ++i) {
    if (levels[i] == level) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace roadcrew::test

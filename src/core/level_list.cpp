/*
 * Finds the level list by walking the content JSON, starting at the gameplay scene's file.
 * FindInFile loads a file and tries its nodes in turn; FindInNode looks inside one node and goes
 * back to FindInFile for a template the node instantiates. CountPlayableLevels drops the
 * placeholder entry and turns the rest into numbers, template paths and names.
 */
#include "core/level_list.h"

#include "platform/scene/scene_manager.h"

namespace roadcrew {

namespace {

using Json = nlohmann::json;

constexpr const char* kGameplayScene = "Gameplay";
constexpr int kMaxDepth = 16;  // as deep as templates may nest

// The entries of a level list; nullopt for a value that is not one.
using Entries = std::optional<std::vector<std::string>>;

// An entry that is not a string becomes an empty one instead of being dropped, so the positions,
// and with them the level numbers, hold. With a null at index 2 of four entries, the last is still
// level 3.
Entries SizeOf(const Json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<std::string> entries;
  for (const Json& entry : list)
    entries.push_back(entry.is_string() ? entry.get<std::string>() : "");
  return entries;
}

// The first GameManager that has the key decides, even when its value is not a list.
Entries LevelListOf(const Json& components) {
  if (!components.is_array()) return std::nullopt;
  for (const Json& component : components) {
    if (!component.is_object() || component.value("type", "") != "GameManager") continue;
    if (auto it = component.find("allLevels"); it != component.end()) return SizeOf(*it);
  }
  return std::nullopt;
}

// Declared ahead because this function and FindInNode call each other.
Entries FindInFile(rc::ContentLibrary& library, const std::string& file, int depth,
                   std::string& error);

// The list a node gives: its own component, a child's, or what the template it instantiates
// gives unless the node's override replaces it.
Entries FindInNode(rc::ContentLibrary& library, const Json& node, int depth, std::string& error) {
  if (!node.is_object()) return std::nullopt;
  Entries found;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    // Depth grows per template entered, not per child, so a deep tree within one file is not cut
    // short.
    found = FindInFile(library, it->get<std::string>(), depth + 1, error);
  }
  if (auto it = node.find("override"); it != node.end() && it->is_object()) {
    for (const auto& [path, byComponent] : it->items()) {
      const auto manager = byComponent.find("GameManager");
      if (manager == byComponent.end() || !manager->is_object()) continue;
      if (auto levels = manager->find("allLevels"); levels != manager->end()) {
        // Replaces the template's list whole: 30 levels in the template and 12 in the override
        // give 12. Any path in the override counts, and the last one visited wins.
        found = SizeOf(*levels);
      }
    }
  }
  if (auto it = node.find("components"); !found && it != node.end()) found = LevelListOf(*it);
  if (auto it = node.find("children"); !found && it != node.end() && it->is_array()) {
    for (const Json& child : *it) {
      if ((found = FindInNode(library, child, depth, error))) break;
    }
  }
  return found;
}

Entries FindInFile(rc::ContentLibrary& library, const std::string& file, int depth,
                   std::string& error) {
  // The scene file is depth 0, so templates are read down to depth 16 and one at 17 is passed
  // over. This also ends the recursion when a template instantiates itself.
  if (depth > kMaxDepth) return std::nullopt;
  rc::ContentError loadError;
  const auto document = library.Load(file, loadError);
  if (!document) {
    // A failed load does not stop the search in the other nodes, so `error` may be set although a
    // list was found; `playable` is what tells success.
    error = loadError.ToString();
    return std::nullopt;
  }
  const auto objects = document->find("objects");
  if (objects == document->end() || !objects->is_array()) return std::nullopt;
  for (const Json& node : *objects) {
    if (Entries found = FindInNode(library, node, depth, error)) return found;
  }
  return std::nullopt;
}

}  // namespace

LevelCount CountPlayableLevels(rc::ContentLibrary& library) {
  LevelCount count;
  const Entries entries =
      FindInFile(library, rc::SceneManager::SceneFile(kGameplayScene), 0, count.error);
  // One entry is just the placeholder, so it takes two to have a level. A load error already
  // recorded is kept over the general message.
  if (!entries || entries->size() < 2) {
    if (count.error.empty()) {
      count.error = "the gameplay scene's GameManager lists no level (allLevels)";
    }
    return count;
  }
  // Five entries give 4 playable levels, and templates[0] is then level 1.
  count.playable = static_cast<int>(entries->size()) - 1;
  count.templates.assign(entries->begin() + 1, entries->end());
  for (const std::string& entry : count.templates) count.names.push_back(LevelName(entry));
  return count;
}

std::string LevelName(const std::string& templatePath) {
  const std::size_t slash = templatePath.find_last_of('/');
  return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

// The match is exact, including case, and the first of two equal names wins. Index 3 is returned
// as level 4.
std::optional<int> FindLevelByName(const LevelCount& count, const std::string& name) {
  for (std::size_t i = 0; i < count.names.size(); ++i) {
    if (count.names[i] == name) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

}  // namespace roadcrew

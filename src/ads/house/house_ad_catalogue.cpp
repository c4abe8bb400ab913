/*
 * Reads the mission kinds and levels from a JSON file into a flat list of invitations, and picks
 * which of them a creative shows. Loading is all or nothing: the kinds come first because each
 * level copies its kind's label and headline, and the first bad entry ends the load. The choice is
 * a function of its arguments alone, so the caller supplies the player's progress and keeps the
 * turn.
 */
#include "ads/house/house_ad_catalogue.h"

#include <functional>
#include <map>

#include "core/level_progress.h"
#include "platform/scene/content_library.h"

namespace roadcrew {

namespace {

constexpr const char* kFile = "ui/house_ads/levels";

using Json = nlohmann::json;

// A missing key, a value that is not a string and a node that is not an object all give "", so
// callers need one emptiness check and a number such as 3 raises no JSON type exception.
std::string Text(const Json& node, const char* key) {
  const auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct Kind {
  std::string label;
  std::string headline;
};

// The message carries no file name; Load puts it in front.
bool ReadKinds(const Json& root, std::map<std::string, Kind>& kinds, std::string& error) {
  const auto it = root.find("kinds");
  if (it == root.end() || !it->is_object()) {
    error = "\"kinds\" must map each mission kind to its label and headline";
    return false;
  }
  for (auto kind = it->begin(); kind != it->end(); ++kind) {
    Kind k{Text(*kind, "label"), Text(*kind, "headline")};
    if (k.label.empty() || k.headline.empty()) {
      error = "kind \"" + kind.key() + "\" needs a \"label\" and a \"headline\"";
      return false;
    }
    kinds[kind.key()] = std::move(k);
  }
  return true;
}

}  // namespace

std::optional<HouseAdCatalogue> HouseAdCatalogue::Load(std::string& error) {
  rc::ContentLibrary* library = rc::ContentLibrary::Current();
  if (!library) {
    error = "no content library";
    return std::nullopt;
  }
  rc::ContentError loadError;
  const auto root = library->Load(kFile, loadError);
  if (!root) {
    error = loadError.ToString();
    return std::nullopt;
  }
  const std::string where = rc::ContentLibrary::FileName(kFile) + ": ";
  std::map<std::string, Kind> kinds;
  if (!ReadKinds(*root, kinds, error)) {
    error = where + error;
    return std::nullopt;
  }
  const auto levels = root->find("levels");
  if (levels == root->end() || !levels->is_array()) {
    error = where + "\"levels\" must be a list of {level, title, kind}";
    return std::nullopt;
  }
  HouseAdCatalogue catalogue;
  for (const Json& entry : *levels) {
    HouseAdLevel level{Text(entry, "level"), Text(entry, "title"), "", "", ""};
    const auto kind = kinds.find(Text(entry, "kind"));
    if (level.name.empty() || level.title.empty() || kind == kinds.end()) {
      error = where + "level entry " + entry.dump() +
              " needs a \"level\", a \"title\" and one of the \"kinds\"";
      return std::nullopt;
    }
    level.kind = kind->second.label;
    level.headline = kind->second.headline;
    // The path is built from the level's name and not checked here: "TownDelivery" gives
    // ui/house_ads/pictures/TownDelivery.jpg.
    level.picture = "ui/house_ads/pictures/" + level.name + ".jpg";
    catalogue.levels.push_back(std::move(level));
  }
  return catalogue;
}

// The pointer leads into `levels`, so it lasts only while that list is unchanged.
const HouseAdLevel* HouseAdCatalogue::Find(const std::string& name) const {
  for (const HouseAdLevel& level : levels) {
    if (level.name == name) return &level;
  }
  return nullptr;
}

int ChooseHouseAd(const std::vector<HouseAdChoice>& levels, const std::string& playing, int turn) {
  const std::function<bool(const HouseAdChoice&)> tiers[] = {
      [](const HouseAdChoice& l) { return l.stars == 0; },
      [](const HouseAdChoice& l) { return l.stars < LevelProgress::kMaxStars; },
      [](const HouseAdChoice&) { return true; },
  };
  // Tiers overlap, so their order decides: a level with no stars also passes the second test, but
  // that tier is reached only when the first finds nothing.
  for (const auto& wanted : tiers) {
    std::vector<int> picks;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
      const HouseAdChoice& level = levels[i];
      if (level.open && level.name != playing && wanted(level)) picks.push_back(i);
    }
    if (!picks.empty()) {
      const int n = static_cast<int>(picks.size());
      // Returns an index into `levels`, not into `picks`: with picks {0, 2, 5}, turn 4 takes slot
      // 1 and gives 2. Adding n keeps a negative turn in range: -1 takes slot 2.
      return picks[((turn % n) + n) % n];
    }
  }
  return -1;
}

}  // namespace roadcrew

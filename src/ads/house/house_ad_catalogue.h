#pragma once
// HouseAdCatalogue: what the game's own ads can invite to, read from
// content/ui/house_ads/levels.json: each level's title and mission kind, each kind's label
// and headline, and the level's picture (ui/house_ads/pictures/NAME.jpg, drawn by
// tools/house_ads from the level itself). ChooseHouseAd picks the level a creative shows.

#include <optional>
#include <string>
#include <vector>

namespace roadcrew {

struct HouseAdLevel {
  std::string name;      // the level template's name, "TownDelivery"
  std::string title;     // "Town Delivery"
  std::string kind;      // "TOW TRUCK"
  std::string headline;  // what the player does there
  std::string picture;   // content file of its picture
};

struct HouseAdCatalogue {
  std::vector<HouseAdLevel> levels;

  /// Reads the catalogue from the current content library; nothing (and `error` says what
  /// and where) when the file is missing or malformed.
  static std::optional<HouseAdCatalogue> Load(std::string& error);
  const HouseAdLevel* Find(const std::string& name) const;
};

/// A level of the campaign as a creative may see it.
struct HouseAdChoice {
  std::string name;
  int number = 0;  // in the campaign
  int stars = 0;   // best so far, 0 when never completed
  bool open = false;
};

/// Which of `levels` a creative invites to on its `turn` (each new creative takes the next
/// turn, so two on screen at once differ): an open level not yet played, else an open one
/// short of three stars, else any open one — never `playing`, the level on screen. -1 when
/// there is none.
int ChooseHouseAd(const std::vector<HouseAdChoice>& levels, const std::string& playing, int turn);

}  // namespace roadcrew

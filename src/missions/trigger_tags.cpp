/*
 * Holds the process-wide tag table, kept sorted by rank as tags are registered, and the small
 * actions handlers use on an entry. Find serves the dispatch and Goals gives a re-sorted copy for
 * goal picking.
 */
#include "missions/trigger_tags.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "missions/mission_collider.h"

namespace roadcrew {

namespace {

// A function-local static is built on first use, so registrations made while other files' globals
// initialise find a ready table.
std::vector<TriggerTag>& Table() {
  static std::vector<TriggerTag> table;  // kept in dispatch order
  return table;
}

}  // namespace

void TriggerEntry::StopVehicle() const {
  dispatcher.StopVehicle();
}

void TriggerEntry::ApplyStoppingDrag() const {
  if (dispatcher.playerCarComponents)
    dispatcher.SetDrag(dispatcher.playerCarComponents->stoppingDrag);
}

void TriggerEntry::DisableVolume() const {
  roadcrew::DisableVolume(volume);
}

void TriggerEntry::DeactivateVolume() const {
  volume.SetActive(false);
}

bool TriggerTags::Register(TriggerTag tag) {
  if (Find(tag.tag)) {
    spdlog::error("Trigger tag \"{}\" is registered twice; the first one stays", tag.tag);
    return false;
  }
  std::vector<TriggerTag>& table = Table();
  // Equal ranks keep registration order: a second tag of rank 40 goes after the first.
  const auto at = std::upper_bound(table.begin(), table.end(), tag.rank,
                                   [](int rank, const TriggerTag& t) { return rank < t.rank; });
  table.insert(at, tag);
  return true;
}

// The pointer leads into the vector, so a later Register may leave it dangling; do not store it.
const TriggerTag* TriggerTags::Find(std::string_view tag) {
  for (const TriggerTag& t : Table()) {
    if (tag == t.tag) return &t;
  }
  return nullptr;
}

std::vector<std::string> TriggerTags::Names() {
  std::vector<std::string> names;
  for (const TriggerTag& t : Table()) names.emplace_back(t.tag);
  return names;
}

std::vector<TriggerTag> TriggerTags::Goals() {
  std::vector<TriggerTag> goals;
  for (const TriggerTag& t : Table()) {
    if (t.goal > 0) goals.push_back(t);
  }
  // Within a step the dispatch order survives; "Checkpoint" (step 1, rank 100) comes before
  // "MissionComplete" (step 3, rank 10).
  std::stable_sort(goals.begin(), goals.end(),
                   [](const TriggerTag& a, const TriggerTag& b) { return a.goal < b.goal; });
  return goals;
}

}  // namespace roadcrew

/*
 * Keeps one process-wide table from a verb to its word rule and factory: registration fills it,
 * and the lookups hand out the rule or make a step's action.
 */
#include "platform/scenario/actions.h"

#include <spdlog/spdlog.h>

#include <map>

namespace rc {

namespace {

struct Entry {
  ActionRule rule;
  ActionFactory make;
};

// Built on first use, so registrations run from other files' static initialisers find it ready
// whatever their order.
std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}

}  // namespace

bool ScenarioActions::Register(std::string verb, ActionRule rule, ActionFactory make) {
  if (BuiltInVerb(verb) || Table().count(verb) > 0) {
    spdlog::error("Scenario action \"{}\" is registered twice; the first one stays", verb);
    return false;
  }
  Table().emplace(std::move(verb), Entry{std::move(rule), std::move(make)});
  return true;
}

const ActionRule* ScenarioActions::Rule(std::string_view verb) {
  const auto it = Table().find(verb);
  // Entries are never erased and map nodes stay put, so the pointer remains valid as more verbs
  // register.
  return it == Table().end() ? nullptr : &it->second.rule;
}

std::unique_ptr<ScenarioAction> ScenarioActions::Make(const ScriptStep& step) {
  const auto it = Table().find(step.verb);
  return it == Table().end() ? nullptr : it->second.make(step);
}

std::vector<std::string> ScenarioActions::Verbs() {
  std::vector<std::string> verbs;
  for (const auto& [verb, entry] : Table()) verbs.push_back(verb);
  return verbs;
}

}  // namespace rc

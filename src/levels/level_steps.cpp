// Scenario steps that name a level of the campaign rather than its number, so a script keeps
// working when the campaign is reordered:
//
//   expect_store_level KEY LEVEL
//       the store key KEY holds the number LEVEL has in the level list (LEVEL: its name,
//       e.g. IndustrialYard); read in the gameplay scene, whose GameManager holds the list;
//   wait_level LEVEL [timeout S]
//       waits until the level built in the gameplay scene is LEVEL (its name, or its number
//       in the list).

#include <fmt/format.h>

#include <cstdlib>
#include <optional>

#include "core/game_manager.h"
#include "core/level_list.h"
#include "core/level_progress.h"
#include "platform/scenario/actions.h"
#include "platform/store/prefs.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 30.0;

// The number of the level called `name` in the gameplay scene's list, or why there is none.
std::optional<int> NumberOf(const std::string& name, std::string& error) {
  const GameManager* manager = GameManager::Instance();
  if (!manager) {
    error = "the level list is read in the gameplay scene, which is not open";
    return std::nullopt;
  }
  for (int n = 1; n <= manager->PlayableLevels(); ++n) {
    if (LevelName(manager->allLevels[static_cast<size_t>(n)].Name()) == name) return n;
  }
  error = "no level of the list is called " + name;
  return std::nullopt;
}

std::optional<int> WholeNumber(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return static_cast<int>(value);
}

class ExpectStoreLevel : public rc::ScenarioAction {
 public:
  explicit ExpectStoreLevel(const rc::ScriptStep& step)
      : key_(step.words[0]), level_(step.words[1]) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext&, double, std::string& error) override {
    const std::optional<int> number = NumberOf(level_, error);
    if (!number) return rc::ActionStatus::Failed;
    if (!rc::Prefs::HasKey(key_)) {
      error = fmt::format("expected \"{}\" = {} (level {}), the store has no such key", key_,
                          *number, level_);
      return rc::ActionStatus::Failed;
    }
    const int held = rc::Prefs::GetInt(key_);
    if (held == *number) return rc::ActionStatus::Done;
    error = fmt::format("expected \"{}\" = {} (level {}), the store holds {}", key_, *number,
                        level_, held);
    return rc::ActionStatus::Failed;
  }

 private:
  std::string key_;
  std::string level_;
};

class WaitLevel : public rc::ScenarioAction {
 public:
  explicit WaitLevel(const rc::ScriptStep& step)
      : level_(step.words[0]),
        number_(WholeNumber(step.words[0])),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    if (Built()) return rc::ActionStatus::Done;
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    const LevelRun& run = LevelRun::Current();
    error = fmt::format("timed out after {:g} s waiting for the level {}; {}", timeout_, level_,
                        run.level > 0 ? fmt::format("level {} ({}) is built", run.level, run.name)
                                      : std::string("no level is built"));
    return rc::ActionStatus::Failed;
  }

 private:
  bool Built() const {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !manager->level) return false;
    const LevelRun& run = LevelRun::Current();
    return number_ ? run.level == *number_ : run.name == level_;
  }

  std::string level_;
  std::optional<int> number_;
  double timeout_;
};

[[maybe_unused]] const bool expectRegistered = rc::ScenarioActions::Register(
    "expect_store_level", {2, 2, "expect_store_level KEY LEVEL"},
    [](const rc::ScriptStep& step) { return std::make_unique<ExpectStoreLevel>(step); });

[[maybe_unused]] const bool waitRegistered = rc::ScenarioActions::Register(
    "wait_level", {1, 1, "wait_level LEVEL [timeout S]"},
    [](const rc::ScriptStep& step) { return std::make_unique<WaitLevel>(step); });

}  // namespace
}  // namespace roadcrew

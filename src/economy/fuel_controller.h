#pragma once
// FuelController: the fuel gauge of the gameplay scene, 0 to 100 units in the store
// ("fuelQuantity"). Every completed mission burns 20; the first burn from a full tank starts
// a wall-clock countdown of `timeToRefill` minutes, stored as a local date-time text in the
// device culture ("targetTime"), after which the tank is filled to 100 in one step. A
// rewarded video fills it at once. An empty tank sends the player home from Next and keeps
// Play on the refuel panel. Everything acts only while the A/B switch
// ABTestController::useFuel is 1.
//
// The countdown is counted down on scaled time while the scene runs and recomputed from the
// stored target at every scene start. A target that is missing or unreadable counts as due
// (the tank refills), and a target further ahead than `timeToRefill` (the clock was set back)
// is brought back to `timeToRefill` from now; both are logged.

#include <array>
#include <string>

#include "core/scene_singleton.h"
#include "platform/device/clock.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class FuelController : public SceneSingleton<FuelController> {
  RC_COMPONENT(FuelController, rc::Behaviour)
 public:
  static constexpr int kFullTank = 100;
  static constexpr int kBurnPerMission = 20;

  rc::Ref<rc::GameObject> fuelUIGameplay;
  rc::Ref<rc::GameObject> fuelUIMenu;
  rc::Ref<rc::GameObject> fillFuelPanel;
  std::vector<rc::Ref<rc::UiImage>> fuelBar;
  std::vector<rc::Ref<rc::Text>> percentageText;
  std::vector<rc::Ref<rc::Text>> timeText;
  rc::Ref<rc::Text> fillFuelPanelTitle;
  float timeToRefill = 15.0f;  ///< minutes
  rc::LocalDateTime targetTime;
  rc::LocalDateTime currentTime;
  rc::TimeSpan timeDifference;
  std::string targetTimeStr;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void UpdateFuelUI();
  void DecreaseFuel();
  void ShowFillFuelPanel();
  void OnGet100FuelClicked();
  void OnMenuFuelUIClicked();
  void GetCurrentAndTargetTime();
  void ResetCurrentAndTargetTime();

  static int Quantity();
  /// The fuel feature is in use (the A/B switch is 1).
  static bool InUse();

 private:
  rc::Sequence CountdownSequence();
  /// Time left to the stored target, mended when the target is missing, unreadable or too
  /// far ahead.
  rc::TimeSpan TimeLeftToStoredTarget();
  rc::TimeSpan RefillPeriod() const;
  void SetTimeLabels(const std::string& text);

  bool subscribed_ = false;
};

}  // namespace roadcrew

#pragma once
// The economy over the real content: the game fixture (whose services step the 2D physics), a
// test wall clock, and the economy's interface template and the menu's economy buttons built
// next to a bare gameplay interface.

#include <memory>

#include "analytics/ab_test_controller.h"
#include "analytics/data_qn.h"
#include "core/static_variables.h"
#include "economy/fuel_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/device/clock.h"
#include "platform/scene/template.h"
#include "platform/store/prefs.h"
#include "support/game_fixture.h"

namespace roadcrew::test {

/// The coin balance the store holds.
inline int Coins() {
  return static_cast<int>(rc::Prefs::GetInt(StaticVariables::numOfCoins));
}

class EconomyTest : public GameTest {
 protected:
  void SetUp() override {
    rc::WallClock::Bind(&clock_);
    ABTestController::useFuel = 1;
    Data_Qn::AdType = 0;
    Data_Qn::isOnceRewardedDataQn = false;
    GameTest::SetUp();
  }
  void TearDown() override {
    StopEconomy();
    GameTest::TearDown();
    rc::WallClock::Bind(nullptr);
    ABTestController::useFuel = 0;
  }

  /// Builds the economy in a fresh scene of the running game (a scene start).
  void StartEconomy() {
    started_ = true;
    rc::Scene& scene = world().CreateScene("EconomyTest", -1);
    world().SetActiveScene(scene);
    rc::GameObject* hud = world().CreateGameObject("Hud");
    ui_ = hud->AddComponent<GameplayUIController>();
    coinsText_ = world().CreateGameObject("CoinsText", &hud->transform());
    coinsText_->AddComponent<rc::Text>();
    ui_->coinsText = coinsText_;
    economy_ = rc::Instantiate(std::string("gameplay/economy"));
    ASSERT_NE(economy_, nullptr);
    // What the scene's overrides wire from the interface to the economy's panels.
    ui_->congratulationsPanel = Panel("CongratulationsPanel");
    ui_->getCoinsPanel = Panel("GetCoinsPanel");
    ui_->dailyRewardPanel = Panel("DailyRewardPanel");
    ui_->spinWheelPanel = Panel("SpinWheelPanel");
    ui_->earnedCoinsText =
        Panel("CongratulationsPanel/Window/EarnedCoins")->GetComponent<rc::Text>();
    ui_->doubleRewardBttn = Panel("CongratulationsPanel/Window/DoubleButton");
    // The menu's fuel widget lives with the menu's buttons; the scene hands it to the gauge.
    menuButtons_ = rc::Instantiate(std::string("ui/economy/menu_buttons"));
    ASSERT_NE(menuButtons_, nullptr);
    auto* fuel =
        economy_->transform().Find("EconomyUI")->gameObject().GetComponent<FuelController>();
    rc::GameObject* menuFuel = &menuButtons_->transform().Find("FuelMenu")->gameObject();
    fuel->fuelUIMenu = menuFuel;
    fuel->fuelBar.push_back(
        menuFuel->transform().Find("Bar")->gameObject().GetComponent<rc::UiImage>());
    fuel->percentageText.push_back(
        menuFuel->transform().Find("Percent")->gameObject().GetComponent<rc::Text>());
    fuel->timeText.push_back(
        menuFuel->transform().Find("Time")->gameObject().GetComponent<rc::Text>());
    Frames(1);
  }
  /// Ends the scene and the run, keeping the store; StartGame(store) then starts again.
  std::unique_ptr<rc::Store> QuitGame() {
    StopEconomy();
    return StopGame();
  }
  void StopEconomy() {
    if (!started_) return;
    for (rc::Scene* s : world().Scenes()) {
      if (s->name() == "EconomyTest") world().UnloadScene(*s);
    }
    started_ = false;
  }
  rc::GameObject* Find(const std::string& path) { return world().Find(path); }
  /// An object of the economy's canvas, active or not.
  rc::GameObject* Panel(const std::string& path) {
    rc::Transform* t = economy_->transform().Find("EconomyUI/Canvas/" + path);
    return t ? &t->gameObject() : nullptr;
  }

  rc::TestClock clock_{*rc::LocalDateTime::FromParts(2026, 5, 4, 10, 0, 0)};
  bool started_ = false;
  GameplayUIController* ui_ = nullptr;
  rc::GameObject* coinsText_ = nullptr;
  rc::GameObject* economy_ = nullptr;
  rc::GameObject* menuButtons_ = nullptr;
};

}  // namespace roadcrew::test

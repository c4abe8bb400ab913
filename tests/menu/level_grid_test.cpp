// The "MainMenu" scene over the real content: the level grid as the store stands (numbers,
// badges, the counter, the stars), a level chosen from it, the panels' back navigation, and
// the menu camera's path.

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_control.h"
#include "core/level_list.h"
#include "core/level_progress.h"
#include "core/static_variables.h"
#include "menu/menu.h"
#include "platform/store/prefs.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace level_grid {

using S = StaticVariables;
using test::GameTest;

// Path from the scene's top object down to the parent of the level buttons. Button appends "Level"
// and a number counted from 1, so level 4 is the object ".../Levels/Level4".
constexpr const char* kLevels = "MainMenu/UI/LevelSelectionPanel/Window/Levels/";

// The name of level `number` of the campaign, as the content lists it.
std::string LevelNamed(int number) {
  rc::ContentLibrary library(std::filesystem::path(RC_SOURCE_DIR) / "content");
  const LevelCount count = CountPlayableLevels(library);
  // Levels count from 1 and the names from 0, so level 2 reads names[1]. A number outside the list
  // makes at() throw instead of returning a wrong name.
  return count.names.at(static_cast<std::size_t>(number - 1));
}

// The helpers take level numbers from 1, while the grid's own PressLevel and Focused work with
// indices from 0. grid_ points into the loaded menu scene, so it has to be looked up again after
// each scene load.
class LevelGrid : public GameTest {
 protected:
  // The menu with the level selection open, after its first frames.
  void OpenGrid() {
    // Loading the scene anew makes the grid read the store again, so a test writes its prefs
    // before calling this.
    LoadScene("MainMenu");
    Frames(2);
    MainMenuUIManager::Instance()->OnMainMenuPlayClicked();
    Frames(2);
    grid_ = world().Find("MainMenu/UI/LevelSelectionPanel")->GetComponent<LevelSelectionManager>();
    ASSERT_NE(grid_, nullptr);
  }
  int Count() const { return static_cast<int>(grid_->levelButtons.size()); }
  rc::GameObject* Button(int level) {
    return world().Find(std::string(kLevels) + "Level" + std::to_string(level));
  }
  std::string Number(int level) {
    return Button(level)->GetComponent<LevelAttributes>()->levelNumText->text;
  }
  // A level counts as locked when its advert badge is switched on. The badge's own flag is read,
  // not the state of its parents.
  bool Locked(int level) {
    return Button(level)->GetComponent<LevelAttributes>()->watchAdGo->activeSelf();
  }
  std::string Caption(int level) {
    return Button(level)->GetComponent<LevelAttributes>()->watchAdText->text;
  }
  std::string Counter() const { return grid_->numbOfUnlockedLvlsText->text; }

  LevelSelectionManager* grid_ = nullptr;
};

TEST_F(LevelGrid, OneButtonALevelNumberedWithTheLockedOnesBadged) {
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 3);
  OpenGrid();
  // The expected count comes from the GameManager, which the gameplay scene has and the menu does
  // not, hence the detour through that scene and back.
  LoadScene("Gameplay");
  const int levels = GameManager::Instance()->PlayableLevels();
  LoadScene("MainMenu");
  Frames(2);
  MainMenuUIManager::Instance()->OnMainMenuPlayClicked();
  Frames(2);
  // The two scene loads since OpenGrid replaced the menu, so the pointer it stored must be renewed
  // before Count and Counter use it.
  grid_ = world().Find("MainMenu/UI/LevelSelectionPanel")->GetComponent<LevelSelectionManager>();
  ASSERT_EQ(Count(), levels) << "a button for each level of the gameplay scene's list";
  EXPECT_EQ(Counter(), "3/" + std::to_string(levels));
  for (int level = 1; level <= 3; ++level) {
    EXPECT_FALSE(Locked(level)) << level;
    EXPECT_EQ(Number(level), "0" + std::to_string(level));
  }
  // With three levels open, level 4 is the next in turn and offers to be unlocked; those after it
  // only offer a play.
  EXPECT_TRUE(Locked(4));
  EXPECT_EQ(Caption(4), "WATCH AD TO UNLOCK");
  for (int level = 5; level <= levels; ++level) EXPECT_EQ(Caption(level), "WATCH AD TO PLAY");
}

TEST_F(LevelGrid, NumbersPastNineHaveNoLeadingZeroAndAllOpenShowsNoBadge) {
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 12);
  OpenGrid();
  EXPECT_EQ(Number(9), "09");
  EXPECT_EQ(Number(10), "10");
  EXPECT_EQ(Number(12), "12");
  EXPECT_FALSE(Locked(12));

  // Count is read from the grid still open, before OpenGrid loads the menu again with every level
  // unlocked.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, Count());
  OpenGrid();
  for (int level = 1; level <= Count(); ++level) EXPECT_FALSE(Locked(level)) << level;
}

// The level keys wrap to 1 after the last level; the furthest level reached keeps the grid open.
TEST_F(LevelGrid, TheFurthestLevelReachedUnlocksTheGridAfterTheKeysWrap) {
  // The two keys disagree on purpose: one level by the unlock count, five by the furthest reached.
  // The larger one has to decide.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 1);
  rc::Prefs::SetInt(LevelProgress::highestLevelReached, 5);
  // Stars are stored under the level's name, not its number, so the key is built from the
  // content's list.
  rc::Prefs::SetInt(LevelProgress::StarsKey(LevelNamed(1)), 3);
  rc::Prefs::SetInt(LevelProgress::StarsKey(LevelNamed(2)), 1);
  OpenGrid();
  EXPECT_FALSE(Locked(5));
  EXPECT_TRUE(Locked(6));
  const auto stars = [&](int level) {
    return Button(level)->GetComponent<LevelAttributes>()->stars->Shown();
  };
  EXPECT_EQ(stars(1), 3);
  EXPECT_EQ(stars(2), 1);
  EXPECT_EQ(stars(3), 0);
  // The focus is an index from 0, so level 5 is 4.
  EXPECT_EQ(grid_->Focused(), 4) << "the focus starts on the furthest level reached";
}

TEST_F(LevelGrid, AnUnlockedLevelIsStoredAndGameplayLoadsFiveSecondsLater) {
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 8);
  OpenGrid();
  // Index 6 is level 7, which is the number stored below; the count of unlocked levels must stay
  // at 8.
  grid_->PressLevel(6);
  EXPECT_EQ(rc::Prefs::GetInt(S::currentLevelPrefs), 7);
  EXPECT_EQ(rc::Prefs::GetInt(S::numOfUnlockedLevels), 8);
  // Checked at 4.5 s and again at 5.5 s, half a second either side of the five-second delay.
  RunFor(4.5);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  RunFor(1.0);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(LevelGrid, ALockedLevelIsNotPlayedWithoutItsVideo) {
  rc::Prefs::SetInt(S::currentLevelPrefs, 1);
  OpenGrid();
  grid_->PressLevel(3);
  // Longer than the five-second delay, so a load wrongly started by the press would have happened
  // by now.
  RunFor(6.0);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(rc::Prefs::GetInt(S::currentLevelPrefs), 1);
}

TEST_F(LevelGrid, TheFocusStopsAtTheGridsEdges) {
  OpenGrid();
  grid_->MoveFocus(-1, 0);
  EXPECT_EQ(grid_->Focused(), 0);
  grid_->MoveFocus(0, -1);
  EXPECT_EQ(grid_->Focused(), 0);
  // Three more moves than it takes to get from the first button to the last, so the surplus ones
  // must be ignored.
  for (int i = 0; i < Count() + 2; ++i) grid_->MoveFocus(1, 0);
  EXPECT_EQ(grid_->Focused(), Count() - 1);
  grid_->MoveFocus(0, 1);
  EXPECT_EQ(grid_->Focused(), Count() - 1) << "no row below the last";
}

class MainMenuPanels : public GameTest {};

TEST_F(MainMenuPanels, BackSwapsThePairAndReturnsToTheMainMenuWhereItAsksToQuit) {
  LoadScene("MainMenu");
  Frames(2);
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
  // The exit panel is the main menu's "previous" one from the start, which is why Back there asks
  // to quit and a second Back returns.
  EXPECT_EQ(menu->previousPanel, menu->exitPanel);
  menu->OnBackButtonClicked();
  EXPECT_TRUE(menu->exitPanel->activeSelf());
  EXPECT_FALSE(menu->mainMenuPanel->activeSelf());
  menu->OnBackButtonClicked();
  EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
  for (auto open : {&MainMenuUIManager::OnSettingsClicked, &MainMenuUIManager::PolicyClicked,
                    &MainMenuUIManager::GarageClicked, &MainMenuUIManager::OnMainMenuPlayClicked}) {
    (menu->*open)();
    // Kept before going back, because Back changes currentPanel and the closed panel is still
    // checked afterwards.
    rc::GameObject* panel = menu->currentPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(menu->mainMenuPanel->activeSelf());
    menu->OnBackButtonClicked();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
    // The pair must be restored after each panel, or the next Back on the main menu would open the
    // wrong one.
    EXPECT_EQ(menu->previousPanel, menu->exitPanel) << panel->name();
  }
}

TEST_F(MainMenuPanels, TheBackgroundIsTheCurrentLevelWithoutItsScript) {
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 2);
  LoadScene("MainMenu");
  Frames(30);
  rc::GameObject* level = world().Find("MainMenu/World/LevelParent/" + LevelNamed(2));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetComponent<LevelControl>(), nullptr);
  // Without a GameManager the level is mere scenery and no mission runs behind the menu.
  EXPECT_EQ(GameManager::Instance(), nullptr);
}

class MenuCamera : public GameTest {};

// An uneven frame rate still ends the first leg exactly on pos1, after the one-second pause.
TEST_F(MenuCamera, EachLegEasesInAndEndsExactlyOnItsMark) {
  LoadScene("MainMenu");
  Frames(1);  // the rig is set on the background level's start as the scene starts
  auto* cam =
      world().Find("MainMenu/World/CameraRig/MenuCamera")->GetComponent<MainMenuCamMovement>();
  ASSERT_NE(cam, nullptr);
  const glm::vec3 pos1 = cam->pos1->transform().Position();
  const glm::vec3 start = cam->transform().Position();
  ASSERT_GT(glm::distance(start, pos1), 1.0f);
  // One frame has already run above, so the clock starts at its length and not at zero.
  double elapsed = kFrame;
  int frame = 0;
  while (elapsed < 1.0 + cam->duration * 0.5) {
    // Steps alternate between 1/90 s and 1/25 s, so the leg's end is unlikely to fall on a frame
    // and the camera must be clamped to its mark.
    const double step = frame++ % 2 ? 1.0 / 25.0 : 1.0 / 90.0;
    engine().RunFrame(step);
    elapsed += step;
  }
  // Share of the straight way covered. A sine ease-in gives about 0.29 at half the time, where a
  // steady speed would give 0.5.
  const float halfway =
      glm::distance(start, cam->transform().Position()) / glm::distance(start, pos1);
  EXPECT_LT(halfway, 0.5f) << "easing in: less than half the way at half the time";
  // Goes at least 0.1 s past the leg's end, and at most one 0.04 s step more; the camera must
  // still be resting on pos1 then.
  while (elapsed < 1.0 + cam->duration + 0.1) {
    const double step = frame++ % 2 ? 1.0 / 25.0 : 1.0 / 90.0;
    engine().RunFrame(step);
    elapsed += step;
  }
  EXPECT_LT(glm::distance(cam->transform().Position(), pos1), 1e-4f);
}

TEST(MenuCameraEasing, TheCurvesStartAtZeroAndEndAtOne) {
  EXPECT_FLOAT_EQ(MainMenuCamMovement::EaseInSine(0.0f), 0.0f);
  // A tolerance is needed here because the cosine of a quarter turn is not exactly zero in floats.
  EXPECT_NEAR(MainMenuCamMovement::EaseInSine(1.0f), 1.0f, 1e-6f);
  // 1 - cos(45 degrees) is about 0.293.
  EXPECT_NEAR(MainMenuCamMovement::EaseInSine(0.5f), 1.0f - std::cos(3.1415927f / 4.0f), 1e-6f);
}

}  // namespace level_grid
}  // namespace roadcrew

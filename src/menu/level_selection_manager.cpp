/*
 * Builds the level grid once, then redraws it from saved progress whenever the panel is enabled
 * again. Start fills, numbers, places and wires the buttons in that order, since each step works
 * on what the one before left. Clicks, keys and the pad all end in PressLevel, which starts an
 * open level through MainMenuUIManager or asks IapPanel for a video. The video's answer comes back
 * later as a Data_Qn event, and pendingVideoLevel_ links it to the button pressed. Indexes count
 * from 0 while level numbers count from 1, so the two differ by one throughout.
 */
#include "menu/level_selection_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/iap_panel.h"
#include "analytics/data_qn.h"
#include "core/level_list.h"
#include "core/level_progress.h"
#include "core/static_variables.h"
#include "menu/level_attributes.h"
#include "menu/main_menu_ui_manager.h"
#include "platform/input/input.h"
#include "platform/scenario/probes.h"
#include "platform/store/prefs.h"

namespace roadcrew {

namespace {

constexpr float kStickPress = 0.6f;    // how far the stick goes before it moves the focus
// The gap between the two thresholds keeps a stick trembling around one value from moving the
// focus repeatedly.
constexpr float kStickRelease = 0.3f;  // and how far back before it moves it again
constexpr float kFocusMargin = 30.0f;  // the focus frame's border around the button

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

LevelAttributes* AttributesOf(const rc::Ref<rc::GameObject>& button) {
  return button ? button->GetComponent<LevelAttributes>() : nullptr;
}

}  // namespace

void LevelSelectionManager::Start() {
  FillGrid();
  PopulateLevelsList();
  PlaceButtons();
  WireButtons();
  // Set before the first draw; from here on OnEnable may redraw, because the buttons exist.
  built_ = true;
  LevelButtonAllLogic();
}

void LevelSelectionManager::OnEnable() {
  Data_Qn::RewardedAdShown.Add(this, &LevelSelectionManager::OnVideoWatched);
  // On the first enable the grid is not built yet, and Start does the drawing. Later enables
  // redraw here, picking up progress made since.
  if (built_) LevelButtonAllLogic();
}

void LevelSelectionManager::OnDisable() {
  Data_Qn::RewardedAdShown.Remove(this, &LevelSelectionManager::OnVideoWatched);
}

// One button a level of the campaign: the panel's own buttons first, the rest from the
// template, so that a level added to the list finds its button.
void LevelSelectionManager::FillGrid() {
  const MainMenuUIManager* menu = MainMenuUIManager::Instance();
  if (!missionsParent || !menu || !levelButtonTemplate) return;
  rc::Transform& parent = missionsParent->transform();
  // Named by the level they start ("Level7"), so scripts and the log can tell them apart.
  while (static_cast<int>(parent.Children().size()) < menu->PlayableLevels()) {
    // The new button becomes a child of the panel, which is what brings the loop to its end; a
    // failed copy must therefore leave the method, or the loop would never finish.
    rc::GameObject* button = rc::Instantiate(levelButtonTemplate, &parent);
    if (!button) return;
    // The count already includes the new button: with six children before, this one is named
    // "Level7".
    button->SetName("Level" + std::to_string(parent.Children().size()));
  }
}

// Numbers follow child order, so reordering the children changes which level each button starts. A
// child without LevelAttributes still takes a number, which keeps list index plus one equal to the
// level.
void LevelSelectionManager::PopulateLevelsList() {
  levelButtons.clear();
  if (!missionsParent) return;
  int number = 1;
  for (rc::Transform* child : missionsParent->transform().Children()) {
    levelButtons.emplace_back(&child->gameObject());
    if (auto* attributes = AttributesOf(levelButtons.back())) attributes->levelNumber = number;
    ++number;
  }
}

// Rows of `columns` buttons, centred on the parent, first row at the top.
void LevelSelectionManager::PlaceButtons() {
  const int count = static_cast<int>(levelButtons.size());
  if (count == 0 || columns < 1) return;
  // Rounds up: 14 buttons in 6 columns give (14 + 5) / 6 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    auto* rect = levelButtons[static_cast<size_t>(i)]->GetComponent<rc::RectTransform>();
    if (!rect) continue;
    const int row = i / columns;
    // The last row may be short and is centred by its own length. With 14 buttons in 6 columns it
    // holds 2, at x -0.5 and 0.5, or -115 and 115 once scaled by a cell width of 230. The three
    // rows stand at y 1, 0 and -1 cells.
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(inRow - 1));
    const float y = 0.5f * static_cast<float>(rows - 1) - static_cast<float>(row);
    rect->anchoredPosition = glm::vec2(x * cellSize.x, y * cellSize.y);
  }
}

// Belongs in Start alone: each call adds another listener to the buttons it finds. The listener
// keeps the index rather than the button, so it relies on the list keeping its order.
void LevelSelectionManager::WireButtons() {
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    auto* button = levelButtons[i]->GetComponent<rc::Button>();
    if (!button) continue;
    button->onClick.AddListener([this, i] { PressLevel(static_cast<int>(i)); });
  }
}

// Redraws the whole grid from LevelProgress and refreshes unlocked_, which PressLevel and
// OnVideoWatched depend on. With 3 of 10 levels unlocked, buttons 0 to 2 are open, button 3 offers
// to unlock, and 4 to 9 offer a single play.
void LevelSelectionManager::LevelButtonAllLogic() {
  const int count = static_cast<int>(levelButtons.size());
  // The cap keeps progress beyond the grid's size from counting buttons that do not exist.
  unlocked_ = std::min(LevelProgress::UnlockedOnGrid(count), count);
  if (numbOfUnlockedLvlsText) {
    numbOfUnlockedLvlsText->SetText(std::to_string(unlocked_) + "/" + std::to_string(count));
  }
  const MainMenuUIManager* menu = MainMenuUIManager::Instance();
  for (int i = 0; i < count; ++i) {
    const rc::Ref<rc::GameObject>& button = levelButtons[static_cast<size_t>(i)];
    LevelAttributes* attributes = AttributesOf(button);
    if (!attributes) continue;
    const bool open = i < unlocked_;
    if (auto* image = button->GetComponent<rc::UiImage>()) {
      image->SetSprite(open ? unlockedLevelSprite : lockedLevelSprite);
    }
    if (attributes->levelNumText) {
      attributes->levelNumText->SetText(TwoDigits(i + 1));
      attributes->levelNumText->gameObject().SetActive(open);
    }
    rc::SetActive(attributes->watchAdGo, !open);
    if (!open && attributes->watchAdText) {
      attributes->watchAdText->SetText(i == unlocked_ ? kUnlockCaption : kPlayCaption);
    }
    if (attributes->stars) {
      attributes->stars->gameObject().SetActive(open);
      // Slot 0 of levelTemplates is a placeholder, so button i reads slot i + 1. Without a menu or
      // a slot the name stays empty and no stars are shown.
      const bool named = menu && i + 1 < static_cast<int>(menu->levelTemplates.size());
      const std::string name =
          named ? LevelName(menu->levelTemplates[static_cast<size_t>(i + 1)].Name()) : "";
      attributes->stars->Show(name.empty() ? 0 : LevelProgress::Stars(name));
    }
  }
  // The focus starts on the furthest open level. The clamps keep it at 0 when nothing is unlocked
  // or the grid is empty.
  focused_ = std::clamp(unlocked_ - 1, 0, std::max(count - 1, 0));
  ShowFocus();
}

void LevelSelectionManager::PressLevel(int index) {
  if (index < 0 || index >= static_cast<int>(levelButtons.size())) return;
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  if (!menu || menu->Loading()) return;
  // The focus follows a click or tap too, so the keys carry on from the button last pressed.
  focused_ = index;
  ShowFocus();
  if (index < unlocked_) {
    menu->OnLevelButtonClicked(*levelButtons[static_cast<size_t>(index)]);
    return;
  }
  IapPanel* panel = gameObject().GetComponent<IapPanel>();
  if (!panel) return;
  // Noted before the video is asked for, so OnVideoWatched finds the level whenever the event
  // arrives. A press on another locked level replaces it.
  pendingVideoLevel_ = index + 1;
  panel->ShowRewardedAd(kLevelVideoKind);
}

// The video of a locked level was watched: the first locked level is unlocked for good, a
// later one is played this once.
void LevelSelectionManager::OnVideoWatched() {
  // The event is shared with videos of other kinds, so both the kind and a waiting level must
  // match. Clearing the level below makes one press worth one start.
  if (Data_Qn::AdType != kLevelVideoKind || pendingVideoLevel_ == 0) return;
  const int level = pendingVideoLevel_;
  pendingVideoLevel_ = 0;
  // With 3 levels unlocked, a video for level 4 stores 4 as the furthest reached, while one for
  // level 6 stores nothing.
  if (level == unlocked_ + 1) rc::Prefs::SetInt(LevelProgress::highestLevelReached, level);
  spdlog::info("A video opens level {}", level);
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) {
    // Goes to the menu directly, because PressLevel would still find the level locked and ask for
    // another video.
    menu->OnLevelButtonClicked(*levelButtons[static_cast<size_t>(level - 1)]);
  }
}

// Sideways moves run on across row ends and stop at the first and last button: in 6 columns, right
// from index 5 goes to 6. A purely vertical move that would leave the grid is dropped: with 14
// buttons, down from 9 would be 15, so the focus stays.
void LevelSelectionManager::MoveFocus(int dx, int dy) {
  const int count = static_cast<int>(levelButtons.size());
  if (count == 0 || columns < 1) return;
  int next = focused_ + dx + dy * columns;
  if (dx != 0) next = std::clamp(next, 0, count - 1);
  if (next < 0 || next >= count) return;
  focused_ = next;
  ShowFocus();
}

// The frame sits behind the focused button, on a layer laid out as the grid is.
void LevelSelectionManager::ShowFocus() {
  if (!focusFrame || focused_ >= static_cast<int>(levelButtons.size())) return;
  const auto* button =
      levelButtons[static_cast<size_t>(focused_)]->GetComponent<rc::RectTransform>();
  auto* frame = focusFrame->GetComponent<rc::RectTransform>();
  if (!button || !frame) return;
  frame->anchoredPosition = button->anchoredPosition;
  // The margin is added to the full width and height, not once for each side.
  frame->sizeDelta = button->sizeDelta + glm::vec2(kFocusMargin);
  focusFrame->SetActive(true);
}

// A stick pushed past kStickPress moves the focus once; it moves again after it comes back.
int LevelSelectionManager::StickStep(float value, float& held) {
  if (held != 0.0f) {
    if (std::abs(value) < kStickRelease) held = 0.0f;
    return 0;
  }
  if (std::abs(value) < kStickPress) return 0;
  held = value;
  return value > 0.0f ? 1 : -1;
}

void LevelSelectionManager::Update() {
  using rc::Input;
  using rc::Key;
  using rc::PadButton;
  const MainMenuUIManager* menu = MainMenuUIManager::Instance();
  if (menu && menu->Loading()) return;
  int dx = 0, dy = 0;
  if (Input::GetKeyDown(Key::Left) || Input::GetPadButtonDown(PadButton::DpadLeft)) dx = -1;
  if (Input::GetKeyDown(Key::Right) || Input::GetPadButtonDown(PadButton::DpadRight)) dx = 1;
  if (Input::GetKeyDown(Key::Up) || Input::GetPadButtonDown(PadButton::DpadUp)) dy = -1;
  if (Input::GetKeyDown(Key::Down) || Input::GetPadButtonDown(PadButton::DpadDown)) dy = 1;
  dx += StickStep(Input::GetPadAxis(rc::PadAxis::LeftX), stickX_);
  dy += StickStep(Input::GetPadAxis(rc::PadAxis::LeftY), stickY_);
  // A key and the stick can act in the same frame and add up to 2; the clamp keeps that to one
  // step.
  if (dx != 0 || dy != 0) MoveFocus(std::clamp(dx, -1, 1), std::clamp(dy, -1, 1));
  if (Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(PadButton::A)) PressLevel(focused_);
}

// The probes are registered as a side effect of initialising this constant, before any grid
// exists. Each returns nullopt on an object without its component.
[[maybe_unused]] const bool probesRegistered = [] {
  rc::Probes::Register("LevelSelectionManager.focused",
                       [](rc::GameObject& go) -> std::optional<rc::ProbeValue> {
                         auto* c = go.GetComponent<LevelSelectionManager>();
                         if (!c) return std::nullopt;
                         // Reported from 1, to match the level numbers.
                         return rc::ProbeValue{c->Focused() + 1.0, {}};
                       });
  rc::Probes::Register("StarRow.shown", [](rc::GameObject& go) -> std::optional<rc::ProbeValue> {
    auto* c = go.GetComponent<StarRow>();
    if (!c) return std::nullopt;
    return rc::ProbeValue{static_cast<double>(c->Shown()), {}};
  });
  return true;
}();

void LevelSelectionManager::Describe(rc::TypeBuilder<LevelSelectionManager>& t) {
  using L = LevelSelectionManager;
  t.Field("missionsParent", &L::missionsParent)
      .Field("lockedLevelSprite", &L::lockedLevelSprite)
      .Field("unlockedLevelSprite", &L::unlockedLevelSprite)
      .Field("numberOfMissions", &L::numberOfMissions)
      .Field("numbOfUnlockedLvlsText", &L::numbOfUnlockedLvlsText)
      .Field("levelButtonTemplate", &L::levelButtonTemplate)
      .Field("columns", &L::columns)
      .Field("cellSize", &L::cellSize)
      .Field("focusFrame", &L::focusFrame);
}
RC_REGISTER_COMPONENT(LevelSelectionManager)

}  // namespace roadcrew

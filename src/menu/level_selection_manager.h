#pragma once
// LevelSelectionManager: the level grid. It holds one button per level of the campaign (made
// from `levelButtonTemplate` when the panel has fewer), numbers them in child order, and shows
// each as the campaign stands: unlocked levels their number ("01" ... "09", "10" ...) and their
// best stars on the unlocked sprite, locked ones the watch-an-ad badge ("WATCH AD TO UNLOCK" on
// the first, "WATCH AD TO PLAY" on the rest), and "unlocked / total" above. A level is unlocked
// up to the furthest level the campaign has reached, so finishing it locks nothing again.
//
// An unlocked button starts its level; a locked one asks for a rewarded video, and once it has
// been watched starts that level (the first locked one is unlocked by it as well). The arrow
// keys, the pad's D-pad or left stick move a focus frame across the grid, and Enter or the
// pad's A presses the focused button.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class LevelSelectionManager : public rc::Behaviour {
  RC_COMPONENT(LevelSelectionManager, rc::Behaviour)
 public:
  static constexpr const char* kUnlockCaption = "WATCH AD TO UNLOCK";
  static constexpr const char* kPlayCaption = "WATCH AD TO PLAY";
  /// The reward kind a locked level's video is asked for; it pays no coins.
  static constexpr int kLevelVideoKind = 6;

  rc::Ref<rc::GameObject> missionsParent;
  rc::AssetRef<rc::Sprite> lockedLevelSprite;
  rc::AssetRef<rc::Sprite> unlockedLevelSprite;
  int numberOfMissions = 0;
  rc::Ref<rc::Text> numbOfUnlockedLvlsText;
  std::vector<rc::Ref<rc::GameObject>> levelButtons;
  rc::TemplateRef levelButtonTemplate;
  int columns = 6;
  glm::vec2 cellSize{230.0f, 200.0f};
  rc::Ref<rc::GameObject> focusFrame;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void PopulateLevelsList();
  void LevelButtonAllLogic();
  /// What a press of button i (from 0) does: start its level, or ask for its video.
  void PressLevel(int index);
  void MoveFocus(int dx, int dy);
  int Focused() const { return focused_; }
  int UnlockedCount() const { return unlocked_; }

 private:
  void FillGrid();
  void PlaceButtons();
  void WireButtons();
  void ShowFocus();
  void OnVideoWatched();
  int StickStep(float value, float& held);

  int unlocked_ = 0;
  int focused_ = 0;
  int pendingVideoLevel_ = 0;
  bool built_ = false;
  float stickX_ = 0.0f, stickY_ = 0.0f;
};

}  // namespace roadcrew

/*
 * Counts the active objects tagged as checkpoints each time the component is enabled, then sets
 * the level's counter against that total every frame.
 */
#include "hud/checkpoint_count.h"

#include <algorithm>
#include <string>

#include "core/level_control.h"

namespace roadcrew {

void CheckpointCount::Describe(rc::TypeBuilder<CheckpointCount>& t) {
  t.Field("panel", &CheckpointCount::panel).Field("label", &CheckpointCount::label);
}
RC_REGISTER_COMPONENT(CheckpointCount)

void CheckpointCount::OnEnable() {
  gates_ = 0;
  for (rc::GameObject* gate : gameObject().world().FindGameObjectsWithTag("Checkpoint")) {
    gates_ += gate->activeInHierarchy() ? 1 : 0;
  }
  rc::SetActive(panel, gates_ > 0);
  Update();
}

void CheckpointCount::Update() {
  if (gates_ == 0 || !label) return;
  // The counter stands one above the gates passed: with three gates, 1 reads 0/3 and 4 reads 3/3,
  // and values beyond either end are clamped.
  const int passed = std::clamp(LevelControl::checkpointCounter - 1, 0, gates_);
  const std::string text = "Gates " + std::to_string(passed) + "/" + std::to_string(gates_);
  if (label->text != text) label->SetText(text);
}

}  // namespace roadcrew

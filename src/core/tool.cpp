/*
 * Connects a tool to its vehicle's input record and its own on-screen controls once the mission
 * context arrives. The record is looked up first because MakeControls binds the new controls to
 * it, and OnToolReady runs last so that subclasses find both in place.
 */
#include "core/tool.h"

#include <spdlog/spdlog.h>

#include "core/tool_controls.h"
#include "core/tool_inputs.h"

namespace roadcrew {

void Tool::OnMissionContext(MissionContext& context) {
  context_ = &context;
  inputs_ = gameObject().GetComponentInParent<ToolInputs>();
  if (!inputs_) {
    spdlog::error("The tool on '{}' has no ToolInputs on its vehicle; it takes no input",
                  gameObject().name());
  }
  MakeControls(context);
  OnToolReady();
}

void Tool::MakeControls(MissionContext& context) {
  if (!controls) return;
  rc::Transform* layer = context.toolLayer ? &context.toolLayer->transform() : nullptr;
  rc::GameObject* made = rc::Instantiate(controls, layer);
  controls_ = made ? made->GetComponent<ToolControls>() : nullptr;
  if (!controls_) {
    spdlog::error("The controls '{}' of the tool on '{}' have no ToolControls at their root",
                  controls.Name(), gameObject().name());
    // Without ToolControls nothing would keep track of the new object, so it is removed here.
    if (made) rc::Destroy(made);
    return;
  }
  if (ToolInputs* record = inputs_.Get()) record->SetControls(controls_.Get());
}

void Tool::OnDestroy() {
  // The controls are not children of the tool, so they have to be destroyed explicitly.
  if (ToolControls* shown = controls_.Get()) rc::Destroy(&shown->gameObject());
}

void Tool::Describe(rc::TypeBuilder<Tool>& t) {
  t.Field("controls", &Tool::controls);
}
RC_REGISTER_COMPONENT(Tool)

}  // namespace roadcrew

#pragma once
// Tool: the base of a work tool on a vehicle template (the tow rig, the crane,
// the forklift's arm ...). When the level hands it the mission context, the
// tool makes its own on-screen controls from its UI template (`controls`, in
// content/ui/tools/) on the HUD's tool layer, hidden, and binds them to the
// vehicle's tool-input record (ToolInputs, on the vehicle's root). The tool
// then reads only that record, in LateUpdate, and shows and hides its
// controls' widgets as its steps go. A tool that aims reports each frame of
// its aim (ShowAim), and the player gets the aiming view, the first-time hint
// and the ray's reading (AimGuide). The controls go when the tool does.

#include "core/aim_guide.h"
#include "core/mission_context.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "platform/scene/template.h"

namespace roadcrew {

class Tool : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(Tool, rc::Behaviour)
 public:
  /// The tool's on-screen controls: a UI template whose root carries ToolControls.
  rc::TemplateRef controls;

  void OnMissionContext(MissionContext& context) final;
  /// A tool switched off mid-aim (its step is over) takes its hint and reading away with it.
  void OnDisable() override { EndAim(); }
  void OnDestroy() override;

  /// The vehicle's record the tool reads, its shown controls and the mission; null
  /// until the level hands the context (and the controls when the tool has none).
  const ToolInputs* Inputs() const { return inputs_.Get(); }
  ToolControls* Controls() const { return controls_.Get(); }
  MissionContext* Context() const { return context_.Get(); }

 protected:
  /// Called once the context is handed and the controls are made.
  virtual void OnToolReady() {}
  /// Each frame the tool aims: this frame's aim. The camera goes back behind the vehicle
  /// once a frame passes without it; EndAim takes the hint and the reading away.
  void ShowAim(const AimShot& shot) { aimGuide_.Show(shot, Controls(), Context()); }
  void EndAim() { aimGuide_.Hide(Controls()); }

 private:
  void MakeControls(MissionContext& context);

  rc::Ref<ToolInputs> inputs_;
  rc::Ref<ToolControls> controls_;
  rc::Ref<MissionContext> context_;
  AimGuide aimGuide_;
};

}  // namespace roadcrew

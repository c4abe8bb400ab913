/*
 * Judges an aiming ray against its target and shows the verdict at the ray's end. Show runs for
 * each frame of aiming: it frames the driving camera, starts or ends the hint, then places the
 * reading. Hide ends the aim, and the next Show counts as a new one. The controls and context are
 * passed in on every call, so the guide itself remembers only whether it is aiming and when the
 * hint goes.
 */
#include "core/aim_guide.h"

#include <cmath>

#include <glm/glm.hpp>

#include "core/mission_context.h"
#include "core/static_variables.h"
#include "core/tool_controls.h"
#include "platform/render/camera_component.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/driving_camera.h"

namespace roadcrew {

namespace {

// Height is left out, so a ray ending above or below the target can still match its distance.
float AcrossTheGround(const glm::vec3& from, const glm::vec3& to) {
  return glm::length(glm::vec2(to.x - from.x, to.z - from.z));
}

rc::Color ReadingColor(AimReading reading) {
  return reading == AimReading::OnTarget ? rc::Color{0.35f, 1.0f, 0.45f, 1.0f}
                                         : rc::Color{1.0f, 0.72f, 0.25f, 1.0f};
}

// Canvas units the reading stands above the ray's end, clear of the marker.
constexpr float kReadingRise = 46.0f;

const rc::Camera* ShownCamera(const rc::Ref<rc::GameObject>& object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  const auto* camera = object->GetComponent<rc::Camera>();
  return camera && camera->enabled() ? camera : nullptr;
}

// The camera the player sees the aim through: the driving camera, or the level's cut-scene
// camera where a level frames the work itself.
const rc::Camera* ViewingCamera(const MissionContext* context) {
  // Order matters: the driving camera wins when both are showing, and the main camera serves when
  // neither is.
  if (context) {
    if (const rc::Camera* drive = ShownCamera(context->driveCamera)) return drive;
    if (const rc::Camera* cutscene = ShownCamera(context->cutsceneCamera)) return cutscene;
  }
  return rc::Camera::Main();
}

}  // namespace

AimReading ReadAim(const glm::vec3& base, const glm::vec3& end, const glm::vec3& target,
                   bool onTarget, const glm::vec3& viewRight) {
  if (onTarget) return AimReading::OnTarget;
  // Example: base (0,0,0), target (0,0,10), end (3,0,9). Reach is about 9.49 - 10 = -0.51 and the
  // sideways miss is 3, so the side wins; with viewRight (1,0,0) the dot product is 3, giving
  // Right.
  const float reach = AcrossTheGround(base, end) - AcrossTheGround(base, target);
  const glm::vec2 toTarget(target.x - base.x, target.z - base.z);
  const glm::vec2 miss(end.x - target.x, end.z - target.z);
  const float length = glm::length(toTarget);
  // A target almost straight above or below the base has no direction across the ground. The zero
  // vector makes the sideways miss 0, so the answer is Short or Long, and nothing is divided by
  // zero.
  const glm::vec2 across =
      length > 1e-3f ? glm::vec2(-toTarget.y, toTarget.x) / length : glm::vec2(0.0f);
  const float aside = std::abs(glm::dot(miss, across));
  if (aside > std::abs(reach)) {
    // The side comes from the camera's right, not the tool's, so the words match the screen even
    // when the camera faces the tool.
    return glm::dot(miss, glm::vec2(viewRight.x, viewRight.z)) < 0.0f ? AimReading::Left
                                                                      : AimReading::Right;
  }
  return reach < 0.0f ? AimReading::Short : AimReading::Long;
}

const char* AimReadingText(AimReading reading) {
  switch (reading) {
    case AimReading::Short:
      return "SHORT";
    case AimReading::Long:
      return "LONG";
    case AimReading::Left:
      return "TOO FAR LEFT";
    case AimReading::Right:
      return "TOO FAR RIGHT";
    case AimReading::OnTarget:
      return "ON TARGET";
  }
  return "";
}

std::string AimGuide::HintShownKey(const std::string& controlsName) {
  return std::string(StaticVariables::aimHintShownPrefix) + controlsName;
}

void AimGuide::Show(const AimShot& shot, ToolControls* controls, MissionContext* context) {
  // The camera is framed before the controls are checked, so a tool without controls still gets
  // the view.
  if (context && context->driveCamera) {
    if (auto* camera = context->driveCamera->GetComponent<rc::DrivingCamera>()) {
      camera->FrameSideBySide(shot.base, shot.target);
    }
  }
  if (!controls) return;
  // Only the first frame after a Hide asks for the hint; repeating it each frame would gain
  // nothing, as the key is already set.
  if (!aiming_) ShowHint(*controls);
  aiming_ = true;
  if (hintUntil_ > 0.0 && rc::Time::time() >= hintUntil_) {
    rc::SetActive(controls->aimHint, false);
    hintUntil_ = 0.0;
  }
  PlaceReading(shot, *controls, context);
}

void AimGuide::Hide(ToolControls* controls) {
  // The state is reset even without controls, so the next aim starts afresh.
  aiming_ = false;
  hintUntil_ = 0.0;
  if (!controls) return;
  rc::SetActive(controls->aimHint, false);
  if (controls->aimReading) controls->aimReading->gameObject().SetActive(false);
}

// The hint names the controls once per install: the first aim of each tool shows it.
void AimGuide::ShowHint(ToolControls& controls) {
  if (!controls.aimHint) return;
  const std::string key = HintShownKey(controls.gameObject().name());
  if (rc::Prefs::GetInt(key) != 0) return;
  // Remembered as soon as it is shown: an aim broken off early still uses up the hint.
  rc::Prefs::SetInt(key, 1);
  controls.aimHint->SetActive(true);
  hintUntil_ = rc::Time::time() + kHintSeconds;
}

void AimGuide::PlaceReading(const AimShot& shot, ToolControls& controls, MissionContext* context) {
  rc::Text* label = controls.aimReading.Get();
  if (!label) return;
  const rc::Camera* camera = ViewingCamera(context);
  auto* layer = controls.gameObject().GetComponent<rc::RectTransform>();
  auto* spot = label->gameObject().GetComponent<rc::RectTransform>();
  const glm::vec3 seen = camera ? camera->WorldToScreenPoint(shot.end) : glm::vec3(0.0f);
  const bool inFront = camera && seen.z > 0.0f;
  // The label is shown only when all that the lines below need is there, so the return that
  // follows also guards camera, layer and spot against null.
  label->gameObject().SetActive(inFront && layer && layer->HasLayout() && spot);
  if (!label->gameObject().activeSelf()) return;
  const AimReading reading =
      ReadAim(shot.base, shot.end, shot.target, shot.onTarget, camera->transform().Right());
  label->text = AimReadingText(reading);
  label->color = ReadingColor(reading);
  // The projected point counts y from the bottom: on a screen 720 high, y 200 becomes 520.
  const glm::vec2 screen(seen.x, camera->ScreenSize().y - seen.y);  // from the top-left
  spot->anchorMin = spot->anchorMax = glm::vec2(0.5f);
  spot->anchoredPosition = layer->ToLocal(screen) + glm::vec2(0.0f, kReadingRise);
}

}  // namespace roadcrew

/*
 * Turns the wheel and the mouse movement of a frame into the zoom and look of the driving camera,
 * which is looked up again each frame.
 */
#include "hud/drive_camera_mouse.h"

#include <algorithm>
#include <cmath>

#include "core/reference_manager.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "platform/vehicle/driving_camera.h"

namespace roadcrew {

namespace {
constexpr float kLowestLook = -10.0f;  // degrees below the resting view
constexpr float kHighestLook = 40.0f;

rc::DrivingCamera* DriveCamera() {
  ReferenceManager* refs = ReferenceManager::Instance();
  return refs && refs->driveCamera ? refs->driveCamera->GetComponent<rc::DrivingCamera>() : nullptr;
}

bool Driving() {
  GameplayUIController* ui = GameplayUIController::Instance();
  return ui && ui->driveCanvas && ui->driveCanvas->activeInHierarchy() &&
         rc::Time::timeScale() > 0.0f;
}
}  // namespace

void DriveCameraMouse::Update() {
  const rc::InputState& input = rc::Input::State();
  const glm::vec2 mouse = input.MousePosition();
  const glm::vec2 moved = mouse - lastMouse_;
  // Stored before the early return, so movement made under a menu or the pause does not arrive as
  // one jump on the first driving frame.
  lastMouse_ = mouse;
  rc::DrivingCamera* camera = DriveCamera();
  if (!camera || !Driving()) return;
  if (const float steps = input.WheelThisFrame().y; steps != 0.0f) {
    // Steps multiply, so opposite steps cancel out: at a zoomStep of 0.1, one step takes 1.0 to
    // 0.9 and a step of -1 divides by 0.9 again.
    camera->zoom = std::clamp(camera->zoom * std::pow(1.0f - zoomStep, steps), minZoom, maxZoom);
  }
  // The frame of the press itself does not count as a drag.
  if (input.MouseHeld(rc::MouseButton::Right) && !input.MousePressed(rc::MouseButton::Right)) {
    camera->look.x += moved.x * degreesPerPixel;
    camera->look.y =
        std::clamp(camera->look.y + moved.y * degreesPerPixel, kLowestLook, kHighestLook);
    return;
  }
  // Decays by elapsed real time, so the swing does not depend on the frame rate: at 3 per second
  // about 5% of the angle is left after one second.
  camera->look *= std::exp(-returnRate * rc::Time::unscaledDeltaTime());
}

void DriveCameraMouse::Describe(rc::TypeBuilder<DriveCameraMouse>& t) {
  t.Field("zoomStep", &DriveCameraMouse::zoomStep)
      .Field("minZoom", &DriveCameraMouse::minZoom)
      .Field("maxZoom", &DriveCameraMouse::maxZoom)
      .Field("degreesPerPixel", &DriveCameraMouse::degreesPerPixel)
      .Field("returnRate", &DriveCameraMouse::returnRate);
}
RC_REGISTER_COMPONENT(DriveCameraMouse)

}  // namespace roadcrew

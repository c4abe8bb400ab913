#include "core/tool_inputs.h"

#include <algorithm>

#include "core/tool_controls.h"
#include "platform/input/input_service.h"
#include "platform/time/clock.h"

namespace roadcrew {

namespace {
constexpr float kHeld = 0.5f;  // a trigger or stick bound like a button counts past half way

float Axis(const rc::InputState& state, const rc::InputBinding& negative,
           const rc::InputBinding& positive, const std::vector<rc::PadAxis>& axes) {
  float value = rc::BindingStrength(state, positive) - rc::BindingStrength(state, negative);
  for (rc::PadAxis axis : axes) value += state.AnyPadAxis(axis);
  return value;
}
}  // namespace

ToolBindings ToolBindings::Defaults() {
  using rc::Key;
  using rc::PadAxis;
  using rc::PadButton;
  ToolBindings b;
  b.aimLeft = {{Key::J}, {}, {}};
  b.aimRight = {{Key::L}, {}, {}};
  b.aimUp = {{Key::I}, {}, {}};
  b.aimDown = {{Key::K}, {}, {}};
  b.aimAxesX = {PadAxis::RightX};
  b.aimAxesY = {PadAxis::RightY};
  b.pickDrop = {{Key::E}, {PadButton::Y}, {}};
  b.liftUp = {{Key::T, Key::PageUp}, {PadButton::RightShoulder}, {}};
  b.liftDown = {{Key::G, Key::PageDown}, {PadButton::LeftShoulder}, {}};
  b.throttleUp = {{Key::W, Key::Up}, {}, {PadAxis::TriggerRight}};
  b.throttleDown = {{Key::S, Key::Down}, {}, {PadAxis::TriggerLeft}};
  b.handbrake = {{Key::Space}, {PadButton::B}, {}};
  return b;
}

ToolInputs* ToolInputs::Player() {
  return player_.Get();
}

void ToolInputs::SetPlayer(ToolInputs* record) {
  player_ = record;
}

ToolBindings& ToolInputs::PlayerBindings() {
  static ToolBindings bindings = ToolBindings::Defaults();
  return bindings;
}

void ToolInputs::SetControls(ToolControls* controls) {
  controls_ = controls;
}

ToolControls* ToolInputs::Controls() const {
  return controls_.Get();
}

void ToolInputs::Clear() {
  aim = glm::vec2(0.0f);
  pickDrop = false;
  liftUp = false;
  liftDown = false;
  handbrake = false;
}

void ToolInputs::Update() {
  Clear();
  ToolControls* screen = controls_.Get();
  if (rc::Time::timeScale() == 0.0f) {
    // A press made on the way into the pause is not kept for the way out.
    if (screen) screen->TakePickDrop();
    return;
  }
  if (screen) ReadControls(*screen);
  if (player_ == this) ReadKeys(screen);
  aim = glm::clamp(aim, glm::vec2(-1.0f), glm::vec2(1.0f));
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  if (screen) screen->ShowThrottle(throttle);
}

void ToolInputs::ReadControls(ToolControls& controls) {
  aim += controls.Aim();
  pickDrop = controls.TakePickDrop();
  liftUp = controls.LiftUpHeld();
  liftDown = controls.LiftDownHeld();
  handbrake = controls.HandbrakeHeld();
  if (std::optional<float> moved = controls.TakeThrottle()) throttle = *moved;
}

// The keys and pads stand for the tool's on-screen widgets and work only what the tool shows,
// so the right stick turns no boom while the truck is driven to the work site. A tool with no
// on-screen controls hears them all.
void ToolInputs::ReadKeys(const ToolControls* screen) {
  const rc::InputState& state = rc::Input::State();
  const ToolBindings& b = PlayerBindings();
  const bool all = screen == nullptr;
  if (all || screen->OffersAim()) {
    aim.x += Axis(state, b.aimLeft, b.aimRight, b.aimAxesX);
    aim.y += Axis(state, b.aimDown, b.aimUp, b.aimAxesY);
  }
  if (all || screen->OffersPickDrop()) pickDrop = pickDrop || rc::BindingPressed(state, b.pickDrop);
  if (all || screen->OffersLiftUp())
    liftUp = liftUp || rc::BindingStrength(state, b.liftUp) > kHeld;
  if (all || screen->OffersLiftDown()) {
    liftDown = liftDown || rc::BindingStrength(state, b.liftDown) > kHeld;
  }
  if (all || screen->OffersHandbrake()) {
    handbrake = handbrake || rc::BindingStrength(state, b.handbrake) > kHeld;
  }
  if (all || screen->OffersThrottle()) {
    throttle +=
        Axis(state, b.throttleDown, b.throttleUp, {}) * throttleRate * rc::Time::deltaTime();
  }
}

void ToolInputs::OnDisable() {
  Clear();
}

void ToolInputs::Describe(rc::TypeBuilder<ToolInputs>& t) {
  t.Field("throttleRate", &ToolInputs::throttleRate);
}
RC_REGISTER_COMPONENT(ToolInputs)

}  // namespace roadcrew

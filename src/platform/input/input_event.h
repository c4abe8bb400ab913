#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/input/keys.h"

namespace rc {

// One thing that happened on an input device, whoever reported it: SDL's event queue in a
// window, or a scenario script or the autopilot headless. Positions are window pixels from
// the top-left corner.
struct InputEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    MouseButtonDown,
    MouseButtonUp,
    MouseMove,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    PadAdded,
    PadRemoved,
    PadButtonDown,
    PadButtonUp,
    PadAxisMove,
    FocusLost,
    FocusGained,
  };

  Type type = Type::FocusGained;
  Key key = Key::Unknown;
  MouseButton mouseButton = MouseButton::Left;
  int64_t finger = 0;        // touch finger id, >= 0
  glm::vec2 position{0.0f};  // pixels
  glm::vec2 wheel{0.0f};     // scroll steps; +y away from the user, +x to the right
  int32_t pad = -1;          // gamepad instance id (stays the same while it is plugged in)
  PadButton padButton = PadButton::A;
  PadAxis padAxis = PadAxis::LeftX;
  float axisValue = 0.0f;  // sticks -1..1 with up and right positive; triggers 0..1

  static InputEvent KeyDown(Key k) {
    return Make(Type::KeyDown, [&](InputEvent& e) { e.key = k; });
  }
  static InputEvent KeyUp(Key k) {
    return Make(Type::KeyUp, [&](InputEvent& e) { e.key = k; });
  }
  static InputEvent MouseDown(MouseButton b, glm::vec2 at) {
    return Make(Type::MouseButtonDown, [&](InputEvent& e) {
      e.mouseButton = b;
      e.position = at;
    });
  }
  static InputEvent MouseUp(MouseButton b, glm::vec2 at) {
    return Make(Type::MouseButtonUp, [&](InputEvent& e) {
      e.mouseButton = b;
      e.position = at;
    });
  }
  static InputEvent MouseMove(glm::vec2 at) {
    return Make(Type::MouseMove, [&](InputEvent& e) { e.position = at; });
  }
  static InputEvent MouseWheel(glm::vec2 steps) {
    return Make(Type::MouseWheel, [&](InputEvent& e) { e.wheel = steps; });
  }
  static InputEvent TouchDown(int64_t finger, glm::vec2 at) {
    return Make(Type::TouchDown, [&](InputEvent& e) {
      e.finger = finger;
      e.position = at;
    });
  }
  static InputEvent TouchMove(int64_t finger, glm::vec2 at) {
    return Make(Type::TouchMove, [&](InputEvent& e) {
      e.finger = finger;
      e.position = at;
    });
  }
  static InputEvent TouchUp(int64_t finger, glm::vec2 at) {
    return Make(Type::TouchUp, [&](InputEvent& e) {
      e.finger = finger;
      e.position = at;
    });
  }
  static InputEvent PadAdded(int32_t pad) {
    return Make(Type::PadAdded, [&](InputEvent& e) { e.pad = pad; });
  }
  static InputEvent PadRemoved(int32_t pad) {
    return Make(Type::PadRemoved, [&](InputEvent& e) { e.pad = pad; });
  }
  static InputEvent PadDown(int32_t pad, PadButton b) {
    return Make(Type::PadButtonDown, [&](InputEvent& e) {
      e.pad = pad;
      e.padButton = b;
    });
  }
  static InputEvent PadUp(int32_t pad, PadButton b) {
    return Make(Type::PadButtonUp, [&](InputEvent& e) {
      e.pad = pad;
      e.padButton = b;
    });
  }
  static InputEvent PadAxisTo(int32_t pad, PadAxis axis, float value) {
    return Make(Type::PadAxisMove, [&](InputEvent& e) {
      e.pad = pad;
      e.padAxis = axis;
      e.axisValue = value;
    });
  }
  static InputEvent FocusLost() {
    return Make(Type::FocusLost, [](InputEvent&) {});
  }
  static InputEvent FocusGained() {
    return Make(Type::FocusGained, [](InputEvent&) {});
  }

  friend bool operator==(const InputEvent&, const InputEvent&) = default;

 private:
  template <class Fill>
  static InputEvent Make(Type type, Fill fill) {
    InputEvent e;
    e.type = type;
    fill(e);
    return e;
  }
};

}  // namespace rc

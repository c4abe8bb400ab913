#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input_event.h"

namespace rc {

// A finger on the screen, or the mouse acting as one while its left button is down.
struct Pointer {
  int64_t id = 0;            // InputState::kMousePointer for the mouse, else the finger id
  glm::vec2 position{0.0f};  // pixels
  bool down = false;         // touching now
  bool pressed = false;      // went down this frame
  bool released = false;     // went up this frame (it stays listed until the next frame)
};

// The state of every input device for one frame. Each frame: BeginFrame() clears the
// pressed/released edges, then every event of the frame is applied in order, then the game
// reads. A key pressed and released within one frame reads as both pressed and released
// that frame, and not held.
class InputState {
 public:
  static constexpr int64_t kMousePointer = -1;
  static constexpr float kDefaultStickDeadZone = 0.15f;    // of full deflection
  static constexpr float kDefaultTriggerDeadZone = 0.05f;  // of full travel

  void BeginFrame();
  void Apply(const InputEvent& event);

  bool KeyHeld(Key key) const { return Test(keysHeld_, key); }
  bool KeyPressed(Key key) const { return Test(keysPressed_, key); }
  bool KeyReleased(Key key) const { return Test(keysReleased_, key); }

  glm::vec2 MousePosition() const { return mousePosition_; }  // pixels
  bool MouseHeld(MouseButton b) const { return mouseHeld_.test(Index(b)); }
  bool MousePressed(MouseButton b) const { return mousePressed_.test(Index(b)); }
  bool MouseReleased(MouseButton b) const { return mouseReleased_.test(Index(b)); }
  glm::vec2 WheelThisFrame() const { return wheel_; }  // scroll steps

  // Fingers and the mouse-as-finger: those down now and those lifted this frame.
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  const Pointer* FindPointer(int64_t id) const;

  // Connected gamepads by instance id, in the order they arrived.
  std::vector<int32_t> Pads() const;
  bool HasPad(int32_t pad) const { return FindPad(pad) != nullptr; }
  bool PadHeld(int32_t pad, PadButton b) const;
  bool PadPressed(int32_t pad, PadButton b) const;
  bool PadReleased(int32_t pad, PadButton b) const;
  // With the dead zones applied: sticks -1..1 (up and right positive), triggers 0..1.
  float PadAxisValue(int32_t pad, PadAxis axis) const;
  // The same over every connected pad: any pad's button, the strongest deflection.
  bool AnyPadHeld(PadButton b) const;
  bool AnyPadPressed(PadButton b) const;
  float AnyPadAxis(PadAxis axis) const;

  // Sticks use a round dead zone (both axes together); triggers a simple threshold. Values
  // past the dead zone are rescaled so the usable range still reaches full.
  void SetDeadZones(float stick, float trigger);

  bool Focused() const { return focused_; }

 private:
  struct Pad {
    int32_t id = -1;
    std::bitset<kPadButtonCount> held, pressed, released;
    float axes[kPadAxisCount] = {};
  };

  static size_t Index(MouseButton b) { return static_cast<size_t>(b); }
  static bool Test(const std::bitset<kKeyCount>& bits, Key key) {
    const auto i = static_cast<size_t>(key);
    return i < bits.size() && bits.test(i);
  }

  void Press(Key key);
  void Release(Key key);
  void MouseButtonChange(MouseButton b, bool down, glm::vec2 at);
  void PointerDown(int64_t id, glm::vec2 at);
  void PointerMove(int64_t id, glm::vec2 at);
  void PointerUp(int64_t id, glm::vec2 at);
  Pointer* FindPointerMutable(int64_t id);
  Pad& PadFor(int32_t id);
  const Pad* FindPad(int32_t id) const;
  float DeadZoned(const Pad& pad, PadAxis axis) const;
  void ReleaseEverything();

  std::bitset<kKeyCount> keysHeld_, keysPressed_, keysReleased_;
  std::bitset<kMouseButtonCount> mouseHeld_, mousePressed_, mouseReleased_;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 wheel_{0.0f};
  std::vector<Pointer> pointers_;
  std::vector<Pad> pads_;
  float stickDeadZone_ = kDefaultStickDeadZone;
  float triggerDeadZone_ = kDefaultTriggerDeadZone;
  bool focused_ = true;
};

}  // namespace rc

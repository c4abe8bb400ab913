/*
 * Folds a frame's input events into held state and one-frame edges, and answers queries about
 * pointers and pads. Apply sends an event to a helper or handles it in place, comparing buttons
 * and keys with what is already held, so a repeated down or up makes no second edge. Pad axes are
 * stored without dead zones, which are applied on reading, so a new setting also affects values
 * already stored. Losing the focus releases everything through the same edges, so readers need no
 * special case.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

// Button numbers start at 1, so 0 is refused; with kMouseButtonCount at 6 the valid range is 1 to
// 5.
bool ValidMouseButton(MouseButton b) {
  const auto i = static_cast<int>(b);
  return i >= 1 && i < kMouseButtonCount;
}
// The enum is unsigned, so the upper bound is the only check needed before the value indexes a
// bitset.
bool ValidPadButton(PadButton b) {
  return static_cast<int>(b) < kPadButtonCount;
}
bool ValidPadAxis(PadAxis a) {
  return static_cast<int>(a) < kPadAxisCount;
}
bool IsTrigger(PadAxis a) {
  return a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
}

}  // namespace

// Held bits, axes and the mouse position carry over, so a device that sends nothing keeps its last
// state. Pointers lifted last frame are dropped only here, which gives the game one frame to see
// them.
void InputState::BeginFrame() {
  keysPressed_.reset();
  keysReleased_.reset();
  mousePressed_.reset();
  mouseReleased_.reset();
  wheel_ = glm::vec2(0.0f);
  std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
  for (Pointer& p : pointers_) p.pressed = false;
  for (Pad& pad : pads_) {
    pad.pressed.reset();
    pad.released.reset();
  }
}

void InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
      return Press(e.key);
    case T::KeyUp:
      return Release(e.key);
    case T::MouseButtonDown:
      return MouseButtonChange(e.mouseButton, true, e.position);
    case T::MouseButtonUp:
      return MouseButtonChange(e.mouseButton, false, e.position);
    case T::MouseMove:
      mousePosition_ = e.position;
      return PointerMove(kMousePointer, e.position);
    case T::MouseWheel:
      // Summed, since several wheel events can arrive in one frame: steps of 1 and 2 read as 3.
      wheel_ += e.wheel;
      return;
    case T::TouchDown:
      // The id -1 belongs to the mouse; a finger with that id is ignored in all three touch cases,
      // or it would move or lift the mouse's pointer.
      if (e.finger != kMousePointer) PointerDown(e.finger, e.position);
      return;
    case T::TouchMove:
      if (e.finger != kMousePointer) PointerMove(e.finger, e.position);
      return;
    case T::TouchUp:
      if (e.finger != kMousePointer) PointerUp(e.finger, e.position);
      return;
    case T::PadAdded:
      // Called for its side effect: it lists a pad with a new id and leaves a known one as it was.
      PadFor(e.pad);
      return;
    case T::PadRemoved:
      std::erase_if(pads_, [&](const Pad& p) { return p.id == e.pad; });
      return;
    case T::PadButtonDown:
    case T::PadButtonUp: {
      // Checked before PadFor, so a button out of range does not add a pad.
      if (!ValidPadButton(e.padButton)) return;
      Pad& pad = PadFor(e.pad);
      const auto i = static_cast<size_t>(e.padButton);
      const bool down = e.type == T::PadButtonDown;
      if (pad.held.test(i) == down) return;  // repeats change nothing
      pad.held.set(i, down);
      (down ? pad.pressed : pad.released).set(i);
      return;
    }
    case T::PadAxisMove: {
      // NaN is refused because it would pass through the clamp, as comparisons with it are false,
      // and then spoil the stick's length in DeadZoned.
      if (!ValidPadAxis(e.padAxis) || std::isnan(e.axisValue)) return;
      const float lo = IsTrigger(e.padAxis) ? 0.0f : -1.0f;
      PadFor(e.pad).axes[static_cast<size_t>(e.padAxis)] = std::clamp(e.axisValue, lo, 1.0f);
      return;
    }
    case T::FocusLost:
      focused_ = false;
      return ReleaseEverything();
    case T::FocusGained:
      focused_ = true;
      return;
  }
}

void InputState::Press(Key key) {
  const auto i = static_cast<size_t>(key);
  if (key == Key::Unknown || i >= static_cast<size_t>(kKeyCount) || keysHeld_.test(i)) return;
  keysHeld_.set(i);
  keysPressed_.set(i);
}

void InputState::Release(Key key) {
  const auto i = static_cast<size_t>(key);
  if (i >= static_cast<size_t>(kKeyCount) || !keysHeld_.test(i)) return;
  keysHeld_.reset(i);
  keysReleased_.set(i);
}

void InputState::MouseButtonChange(MouseButton b, bool down, glm::vec2 at) {
  if (!ValidMouseButton(b)) return;
  mousePosition_ = at;
  const size_t i = Index(b);
  if (mouseHeld_.test(i) != down) {
    mouseHeld_.set(i, down);
    (down ? mousePressed_ : mouseReleased_).set(i);
  }
  if (b != MouseButton::Left) return;
  if (down) {
    PointerDown(kMousePointer, at);
  } else {
    PointerUp(kMousePointer, at);
  }
}

// The result points into pointers_, so adding or erasing an entry can invalidate it. A finger
// lifted this frame is still found, which is why callers test down as well as null.
Pointer* InputState::FindPointerMutable(int64_t id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Pointer* InputState::FindPointer(int64_t id) const {
  return const_cast<InputState*>(this)->FindPointerMutable(id);
}

void InputState::PointerDown(int64_t id, glm::vec2 at) {
  Pointer* p = FindPointerMutable(id);
  if (p && p->down) {
    p->position = at;
    return;
  }
  if (!p) p = &pointers_.emplace_back();
  // A finger lifted and put down again within one frame reads as pressed and held.
  p->id = id;
  p->position = at;
  p->down = true;
  p->pressed = true;
}

void InputState::PointerMove(int64_t id, glm::vec2 at) {
  Pointer* p = FindPointerMutable(id);
  // Moves of a pointer that is not down are dropped, so moving the mouse without the left button
  // creates no pointer.
  if (p && p->down) p->position = at;
}

void InputState::PointerUp(int64_t id, glm::vec2 at) {
  Pointer* p = FindPointerMutable(id);
  if (!p || !p->down) return;
  p->position = at;
  p->down = false;
  p->released = true;
}

// Adds the pad if its id is new, so a button or axis event works even with no PadAdded before it.
// The reference lasts only until pads_ next changes.
InputState::Pad& InputState::PadFor(int32_t id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return pad;
  }
  Pad& pad = pads_.emplace_back();
  pad.id = id;
  return pad;
}

const InputState::Pad* InputState::FindPad(int32_t id) const {
  for (const Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

std::vector<int32_t> InputState::Pads() const {
  std::vector<int32_t> ids;
  for (const Pad& pad : pads_) ids.push_back(pad.id);
  return ids;
}

bool InputState::PadHeld(int32_t id, PadButton b) const {
  const Pad* pad = FindPad(id);
  return pad && ValidPadButton(b) && pad->held.test(static_cast<size_t>(b));
}

bool InputState::PadPressed(int32_t id, PadButton b) const {
  const Pad* pad = FindPad(id);
  return pad && ValidPadButton(b) && pad->pressed.test(static_cast<size_t>(b));
}

bool InputState::PadReleased(int32_t id, PadButton b) const {
  const Pad* pad = FindPad(id);
  return pad && ValidPadButton(b) && pad->released.test(static_cast<size_t>(b));
}

// Rescales what lies past the dead zone to start at 0. With the default 0.15, a stick at (0.3,
// 0.4) has length 0.5, scaled to 0.35 / 0.85 = 0.41, so X reads 0.3 / 0.5 * 0.41 = 0.25. A corner
// at (1, 1) is capped to length 1 and reads 0.71 on each axis. Testing with <= also stops a
// centred stick from dividing by zero when the dead zone is 0.
float InputState::DeadZoned(const Pad& pad, PadAxis axis) const {
  const float raw = pad.axes[static_cast<size_t>(axis)];
  if (IsTrigger(axis)) {
    if (raw <= triggerDeadZone_) return 0.0f;
    return (raw - triggerDeadZone_) / (1.0f - triggerDeadZone_);
  }
  // Sticks: the dead zone is a circle, so a stick pushed diagonally is not squared off.
  const bool left = axis == PadAxis::LeftX || axis == PadAxis::LeftY;
  const float x = pad.axes[static_cast<size_t>(left ? PadAxis::LeftX : PadAxis::RightX)];
  const float y = pad.axes[static_cast<size_t>(left ? PadAxis::LeftY : PadAxis::RightY)];
  const float length = std::sqrt(x * x + y * y);
  if (length <= stickDeadZone_) return 0.0f;
  const float scaled = std::min(1.0f, (length - stickDeadZone_) / (1.0f - stickDeadZone_));
  return raw / length * scaled;
}

float InputState::PadAxisValue(int32_t id, PadAxis axis) const {
  const Pad* pad = FindPad(id);
  return pad && ValidPadAxis(axis) ? DeadZoned(*pad, axis) : 0.0f;
}

bool InputState::AnyPadHeld(PadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return PadHeld(p.id, b); });
}

bool InputState::AnyPadPressed(PadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return PadPressed(p.id, b); });
}

// Compares by size but returns the signed value; on a tie the pad listed first wins. Each axis is
// chosen separately, so X and Y of one stick can come from different pads.
float InputState::AnyPadAxis(PadAxis axis) const {
  float strongest = 0.0f;
  for (const Pad& pad : pads_) {
    const float v = PadAxisValue(pad.id, axis);
    if (std::fabs(v) > std::fabs(strongest)) strongest = v;
  }
  return strongest;
}

// The upper limit of 0.9 keeps the divisor 1 - dead zone in DeadZoned well away from zero.
void InputState::SetDeadZones(float stick, float trigger) {
  stickDeadZone_ = std::clamp(stick, 0.0f, 0.9f);
  triggerDeadZone_ = std::clamp(trigger, 0.0f, 0.9f);
}

void InputState::ReleaseEverything() {
  // Keys let go while another window has focus never send their key-up here; release them
  // now so none stays stuck down.
  for (size_t i = 0; i < keysHeld_.size(); ++i) {
    if (keysHeld_.test(i)) keysReleased_.set(i);
  }
  keysHeld_.reset();
  mouseReleased_ |= mouseHeld_;
  mouseHeld_.reset();
  for (Pointer& p : pointers_) {
    if (!p.down) continue;
    p.down = false;
    p.released = true;
  }
  for (Pad& pad : pads_) {
    pad.released |= pad.held;
    pad.held.reset();
    // A stick held through the focus loss reads 0 until its next axis event.
    std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
  }
}

}  // namespace rc

#pragma once
// Pointer events: what a widget receives from the service's dispatch. A
// component that wants them derives from PointerHandler besides its
// Behaviour and says which events it handles; the dispatch gives each event
// to the nearest object (the hit object or one of its parents) that handles
// it, as a game engine's event system does.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/object/objects.h"

namespace rc {

enum PointerEvent : std::uint32_t {
  kPointerEnter = 1u << 0,
  kPointerExit = 1u << 1,
  kPointerDown = 1u << 2,
  kPointerUp = 1u << 3,
  kPointerClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
};

struct PointerEventData {
  std::int64_t pointerId = 0;
  glm::vec2 position{0.0f};       ///< screen pixels, origin top-left
  glm::vec2 pressPosition{0.0f};  ///< where it went down
  glm::vec2 delta{0.0f};          ///< pixels moved since the last event
  Ref<GameObject> hit;            ///< the raycast target under the pointer now
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// A mask of PointerEvent values.
  virtual std::uint32_t HandledPointerEvents() const = 0;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace rc

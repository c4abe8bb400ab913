#pragma once
// RenderComponent: the common base of the render components. It joins the
// running RenderService when its object first wakes (or when a service
// starts later) and leaves it when destroyed; in between the service calls
// SyncRender once a frame, before drawing. A component that is disabled or
// on an inactive object keeps its server objects but hides them, so
// blinking and toggling cost no allocation.

#include <cstdint>

#include "platform/render/render_service.h"
#include "platform/scene/component_registry.h"

namespace rc {

class RenderComponent : public Behaviour, public RenderProxy {
  RC_COMPONENT(RenderComponent, Behaviour)

 public:
  void Awake() final;
  void OnDestroy() final;

 protected:
  RenderComponent() = default;
  /// Called by setters: the next sync re-applies the component's settings.
  void MarkChanged() { ++changes_; }
  std::uint64_t Changes() const { return changes_; }
  /// Whether the component should show this frame.
  bool Shown() const { return isActiveAndEnabled(); }

 private:
  std::uint64_t changes_ = 1;
};

}  // namespace rc

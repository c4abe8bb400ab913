/*
 * Passes component calls on to the owning GameObject and to its World, which keeps the coroutines
 * and timed calls. Behaviours register these under their own pointer, so the stop-all and cancel
 * calls reach only their own entries. Most methods use the owner unchecked and need an attached
 * component.
 */
#include "platform/object/component.h"

#include <spdlog/spdlog.h>

#include "platform/object/component_type.h"
#include "platform/object/world.h"

namespace rc {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// Unlike its neighbours, this accepts a component without an owner and returns false.
bool Component::isActiveAndEnabled() const {
  return owner_ && owner_->activeInHierarchy() && enabled() && !IsDestroying();
}

std::string Component::TypeName() const {
  const ComponentType* type = ComponentTypes::Of(*this);
  return type ? type->Name() : "Component";
}

void Behaviour::SetEnabled(bool enabled) {
  // Setting the same value again does not notify the World. The flag changes first, so the World
  // sees the new state.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  gameObject().world().BehaviourEnabledChanged(*this);
}

SequenceId Behaviour::StartCoroutine(Sequence sequence) {
  if (!gameObject().activeInHierarchy() || IsDestroying()) {
    spdlog::error("Coroutine couldn't be started because the game object '{}' is inactive", name());
    return 0;
  }
  return gameObject().world().Sequences().Start(this, SequencePolicy::Sequence, std::move(sequence));
}

void Behaviour::StopCoroutine(SequenceId id) { gameObject().world().Sequences().Stop(id); }

void Behaviour::StopAllCoroutines() {
  // Only the Sequence policy is stopped, so routines from RunAsync carry on.
  gameObject().world().Sequences().StopAll(this, SequencePolicy::Sequence);
}

SequenceId Behaviour::RunAsync(Sequence routine) {
  return gameObject().world().Sequences().Start(this, SequencePolicy::Async, std::move(routine));
}

void Behaviour::Invoke(std::string_view operation, double seconds) {
  // A repeat of 0 means the call runs once.
  InvokeRepeating(operation, seconds, 0.0);
}

void Behaviour::InvokeRepeating(std::string_view operation, double seconds, double repeatSeconds) {
  const ComponentType* type = ComponentTypes::Of(*this);
  // The name is resolved now, so an unknown one is logged at once and not when the time is up.
  const ComponentType::Operation* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    spdlog::error("Invoke: '{}' has no operation named '{}'", TypeName(), operation);
    return;
  }
  // The scheduled call holds a Ref and asks it for the component when it fires; if that gives
  // null, nothing runs. The operation is copied, so the call keeps no pointer into the type's
  // table.
  Ref<Component> self(this);
  ComponentType::Operation call = *op;
  gameObject().world().Calls().Schedule(
      this, std::string(operation), seconds,
      [self, call] {
        if (Component* c = self.Get()) call(*c);
      },
      repeatSeconds);
}

void Behaviour::CancelInvoke(std::string_view operation) {
  gameObject().world().Calls().Cancel(this, operation);
}

void Behaviour::CancelInvoke() { gameObject().world().Calls().CancelAll(this); }

bool Behaviour::IsInvoking(std::string_view operation) const {
  return gameObject().world().Calls().IsScheduled(this, operation);
}

bool Behaviour::IsInvoking() const { return gameObject().world().Calls().IsScheduled(this); }

}  // namespace rc

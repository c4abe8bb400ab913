/*
 * Adds a render component to the running service on waking and removes it on destruction; without
 * a service both do nothing.
 */
#include "platform/render/render_component.h"

namespace rc {

void RenderComponent::Describe(TypeBuilder<RenderComponent>&) {}
RC_REGISTER_COMPONENT(RenderComponent)

void RenderComponent::Awake() {
  if (RenderService* service = RenderService::Current()) service->Add(*this);
}

void RenderComponent::OnDestroy() {
  if (RenderService* service = RenderService::Current()) service->Remove(*this);
}

}  // namespace rc

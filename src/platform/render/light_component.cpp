/*
 * A file-level pointer decides which Light writes the server's directional light: SyncRender
 * claims it, keeps it or yields to another light still shown, and ReleaseRender gives it up.
 */
#include "platform/render/light_component.h"

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

namespace {
const Light* sun = nullptr;  // the Light that last lit the server's sun
}

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity).Field("shadows", &Light::shadows);
}
RC_REGISTER_COMPONENT(Light)

bool Light::IsSun() const {
  return sun == this;
}

void Light::SyncRender(RenderService& service) {
  DirectionalLight& light = service.Server().light();
  if (!Shown()) {
    if (sun == this) ReleaseRender(service);
    return;
  }
  // A hidden holder may not have synced yet, so its claim is dropped here and this light takes
  // over at once.
  if (sun && sun != this && !sun->Shown()) sun = nullptr;
  if (sun && sun != this) return;
  sun = this;
  light.direction = transform().Forward();
  light.color = color;
  light.intensity = intensity;
  light.castShadows = shadows;
  light.enabled = true;
}

void Light::ReleaseRender(RenderService& service) {
  if (sun != this) return;
  service.Server().light().enabled = false;
  sun = nullptr;
}

}  // namespace rc

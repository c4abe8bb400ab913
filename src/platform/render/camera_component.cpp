/*
 * Turns a scene camera's fields and transform into the matrices and settings that the render
 * server draws with. SyncRender copies them into a server camera reached through the stored
 * handle, while ReleaseRender gives that camera up. The point and ray conversions use the same
 * view and lens settings but build their matrices afresh on each call, so they follow field
 * changes without waiting for a sync.
 */
#include "platform/render/camera_component.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

void rc::Camera::Describe(TypeBuilder<rc::Camera>& t) {
  t.Field("fieldOfView", &rc::Camera::fieldOfView)
      .Field("nearClipPlane", &rc::Camera::nearClipPlane)
      .Field("farClipPlane", &rc::Camera::farClipPlane)
      .Field("orthographic", &rc::Camera::orthographic)
      .Field("orthographicSize", &rc::Camera::orthographicSize)
      .Field("rect", &rc::Camera::rect)
      .Field("depth", &rc::Camera::depth)
      .Field("clearFlags", &rc::Camera::clearFlags)
      .Field("cullingMask", &rc::Camera::cullingMask);
  t.Field("backgroundColor", &rc::Camera::backgroundColor);
}
[[maybe_unused]] static const bool registeredCamera = RegisterComponent<rc::Camera>("Camera");

namespace {

ClearMode toClearMode(CameraClear clear) {
  switch (clear) {
    case CameraClear::Skybox:
      return ClearMode::Sky;
    case CameraClear::SolidColor:
      return ClearMode::Color;
    case CameraClear::DepthOnly:
      return ClearMode::DepthOnly;
    case CameraClear::Nothing:
      return ClearMode::Nothing;
  }
  return ClearMode::Sky;
}

}  // namespace

// The scan goes on past the first active camera because a tagged one may come later. Returns null
// without a current world or an active camera.
rc::Camera* rc::Camera::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : world->FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 rc::Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object doesn't distort the view. A point 5 m ahead gets z = 5
  // from the inverse pose and -5 after the mirror.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::vec2 rc::Camera::ScreenSize() const {
  const RenderService* service = RenderService::Current();
  return glm::vec2(service ? service->FrameSize() : glm::ivec2(1280, 720));
}

glm::vec4 rc::Camera::PixelRect() const {
  const glm::vec2 screen = ScreenSize();
  // At least one pixel each way keeps a zero-sized rect from causing a division by zero in the
  // aspect ratio and in ScreenPointToRay.
  return {rect.x * screen.x, rect.y * screen.y, std::max(rect.z * screen.x, 1.0f),
          std::max(rect.w * screen.y, 1.0f)};
}

glm::mat4 rc::Camera::ProjectionMatrix() const {
  const glm::vec4 px = PixelRect();
  gfx::Camera c;
  c.projection = orthographic ? Projection::Orthographic : Projection::Perspective;
  c.fieldOfViewDegrees = fieldOfView;
  // The field holds half the height and the server camera takes all of it: 5 becomes 10.
  c.orthographicHeight = orthographicSize * 2.0f;
  c.nearPlane = nearClipPlane;
  return c.projectionMatrix(px.z / px.w, farClipPlane);
}

glm::vec3 rc::Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
  // In perspective, w is near zero for points level with the camera, hence the floor on the
  // divisor.
  const glm::vec3 ndc = glm::vec3(clip) / (std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f);
  const glm::vec4 px = PixelRect();
  // Measured along the forward axis, so it is negative behind the camera, where a perspective x
  // and y come out flipped.
  const float ahead = glm::dot(world - transform().Position(), transform().Forward());
  return {px.x + (ndc.x * 0.5f + 0.5f) * px.z, px.y + (ndc.y * 0.5f + 0.5f) * px.w, ahead};
}

CameraRay rc::Camera::ScreenPointToRay(const glm::vec2& pixels) const {
  const glm::vec4 px = PixelRect();
  // Maps the camera's own rectangle to -1..1: pixel 960 of a 1280-wide rect starting at 0 gives
  // 0.5.
  const glm::vec2 ndc{(pixels.x - px.x) / px.z * 2.0f - 1.0f,
                      (pixels.y - px.y) / px.w * 2.0f - 1.0f};
  const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Unprojected points are homogeneous; dividing by w makes them world positions before they are
  // subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

void rc::Camera::SyncRender(RenderService& service) {
  RenderServer& server = service.Server();
  gfx::Camera* c = server.camera(camera_);
  // The handle finds nothing before the first sync or after a release, so the server camera is
  // created here on demand.
  if (!c) {
    camera_ = server.createCamera();
    c = server.camera(camera_);
  }
  c->view = ViewMatrix();
  c->projection = orthographic ? Projection::Orthographic : Projection::Perspective;
  c->fieldOfViewDegrees = fieldOfView;
  c->orthographicHeight = orthographicSize * 2.0f;
  c->nearPlane = nearClipPlane;
  c->farPlane = farClipPlane;
  c->viewport = {rect.x, rect.y, rect.z, rect.w};
  c->clear = toClearMode(clearFlags);
  c->clearColor = backgroundColor;
  // Depth is a float in content; cameras closer than one apart keep their order.
  c->order = static_cast<int>(std::lround(depth * 1000.0f));
  c->cullingMask = cullingMask;
  c->enabled = Shown();
}

void rc::Camera::ReleaseRender(RenderService& service) {
  service.Server().destroyCamera(camera_);
  // Clearing the handle lets a later SyncRender create a new camera.
  camera_ = {};
}

}  // namespace rc

/*
 * Setters edit the component's own copy of the polyline and call MarkChanged; SyncRender later
 * copies the data into a Line on the server. The change count and transform version saved at the
 * last copy let a sync skip that work when neither matters. ReleaseRender destroys the server's
 * line and clears the handle.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions_)
      .Field("width", &LineRenderer::width_)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace_);
  t.Field("color", &LineRenderer::color_);
}
RC_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPositionCount(int count) {
  const glm::vec3 fill = positions_.empty() ? glm::vec3(0.0f) : positions_.back();
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)), fill);
  MarkChanged();
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
  MarkChanged();
}

void LineRenderer::SetPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  MarkChanged();
}

void LineRenderer::SetWidth(float metres) {
  width_ = metres;
  MarkChanged();
}

void LineRenderer::SetColor(const glm::vec4& color) {
  color_ = color;
  MarkChanged();
}

void LineRenderer::SetUseWorldSpace(bool on) {
  useWorldSpace_ = on;
  MarkChanged();
}

void LineRenderer::SyncRender(RenderService& service) {
  RenderServer& server = service.Server();
  Line* line = server.line(line_);
  if (!line) {
    line_ = server.createLine();
    line = server.line(line_);
    // A new Line has none of this data yet; clearing the count lets the comparison below trigger a
    // full copy.
    syncedChanges_ = 0;
  }
  const Transform& t = transform();
  // Only points in object space depend on the transform, so moving the object costs a world-space
  // line nothing.
  const bool moved = !useWorldSpace_ && t.Version() != syncedTransform_;
  if (syncedChanges_ != Changes() || moved) {
    line->points = positions_;
    if (!useWorldSpace_) {
      const glm::mat4& toWorld = t.LocalToWorld();
      for (glm::vec3& p : line->points) p = glm::vec3(toWorld * glm::vec4(p, 1.0f));
    }
    line->width = width_;
    line->color = color_;
    syncedChanges_ = Changes();
    syncedTransform_ = t.Version();
  }
  // Visibility and layer are written on every sync because they can change without MarkChanged.
  // Layer 3 becomes the mask 8.
  line->visible = Shown();
  line->layer = 1u << gameObject().layer();
}

void LineRenderer::ReleaseRender(RenderService& service) {
  service.Server().destroyLine(line_);
  line_ = {};
}

}  // namespace rc

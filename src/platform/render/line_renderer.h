#pragma once
// LineRenderer: a polyline (two points for a ray, many for a curve) drawn as
// a camera-facing ribbon of a width in metres. Points are in world space, or
// in the object's space with useWorldSpace off, so the line moves with it.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/handle.h"
#include "platform/render/render_component.h"

namespace rc {

class LineRenderer final : public RenderComponent {
  RC_COMPONENT(LineRenderer, RenderComponent)

 public:
  const std::vector<glm::vec3>& positions() const { return positions_; }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows with copies of the last point (or the origin), or cuts the end.
  void SetPositionCount(int count);
  /// Ignored outside 0..positionCount()-1.
  void SetPosition(int index, const glm::vec3& position);
  void SetPositions(std::vector<glm::vec3> positions);
  float width() const { return width_; }
  void SetWidth(float metres);
  glm::vec4 color() const { return color_; }
  void SetColor(const glm::vec4& color);
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool on);

  LineId ServerLine() const { return line_; }

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;

  std::vector<glm::vec3> positions_;
  float width_ = 0.1f;  ///< metres
  glm::vec4 color_{1.0f};
  bool useWorldSpace_ = true;
  LineId line_;
  std::uint64_t syncedChanges_ = 0;
  std::uint64_t syncedTransform_ = 0;
};

}  // namespace rc

#pragma once
// TextMesh: text placed in the world (labels over props, signs, counters on
// a crane), in DejaVu Sans, a size in metres per line, a colour and an anchor
// that says which point of the text sits at the object's origin. It reads
// left to right for a camera looking along the object's +z; with billboard
// on it turns to face every camera.

#include <string>

#include <glm/glm.hpp>

#include "platform/render/handle.h"
#include "platform/render/render_component.h"

namespace rc {

enum class TextMeshAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

template <>
struct EnumNames<TextMeshAnchor> {
  static constexpr std::pair<const char*, TextMeshAnchor> values[] = {
      {"upperLeft", TextMeshAnchor::UpperLeft},       {"upperCenter", TextMeshAnchor::UpperCenter},
      {"upperRight", TextMeshAnchor::UpperRight},     {"middleLeft", TextMeshAnchor::MiddleLeft},
      {"middleCenter", TextMeshAnchor::MiddleCenter}, {"middleRight", TextMeshAnchor::MiddleRight},
      {"lowerLeft", TextMeshAnchor::LowerLeft},       {"lowerCenter", TextMeshAnchor::LowerCenter},
      {"lowerRight", TextMeshAnchor::LowerRight},
  };
};

class TextMesh final : public RenderComponent {
  RC_COMPONENT(TextMesh, RenderComponent)

 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float size() const { return size_; }
  void SetSize(float metresPerLine);
  glm::vec4 color() const { return color_; }
  void SetColor(const glm::vec4& color);
  TextMeshAnchor anchor() const { return anchor_; }
  void SetAnchor(TextMeshAnchor anchor);
  bool billboard() const { return billboard_; }
  void SetBillboard(bool on);

  TextId ServerText() const { return text3d_; }

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;

  std::string text_;
  float size_ = 0.5f;  ///< metres from one line to the next
  glm::vec4 color_{1.0f};
  TextMeshAnchor anchor_ = TextMeshAnchor::MiddleCenter;
  bool billboard_ = false;
  TextId text3d_;
  std::uint64_t syncedChanges_ = 0;
  std::uint64_t syncedTransform_ = 0;
};

}  // namespace rc

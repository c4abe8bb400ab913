#pragma once
// MeshRenderer: draws a mesh (a primitive or an OBJ file, see mesh_source.h)
// with a material at its object's place. The material is a preset named in
// content ("material": "asphalt"), inline fields on the renderer ("texture",
// "tiling", "emission" ...) that refine the preset or stand alone, or both.
// Renderers with the same look share one server material and are drawn in
// one instanced batch; `color` tints each renderer on its own without
// breaking the batch.
//
// Game code changes a renderer's look through material(): the first call
// gives the renderer its own copy (as a game engine's renderer.material
// does), so blinking one lamp or scrolling one road leaves the others alone.
// sharedMaterial() is the look it started from.

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/handle.h"
#include "platform/render/material_asset.h"
#include "platform/render/mesh_source.h"
#include "platform/render/render_component.h"

namespace rc {

/// A highlight line drawn around the renderer's silhouette.
struct RendererOutline {
  bool enabled = false;
  glm::vec4 color{1.0f, 0.8f, 0.1f, 1.0f};  ///< sRGB
  float width = 3.0f;                       ///< pixels
};

class MeshRenderer final : public RenderComponent {
  RC_COMPONENT(MeshRenderer, RenderComponent)

 public:
  const MeshSource& mesh() const { return source_; }
  /// A primitive name or an .obj file; false (with `error`) when it is neither.
  bool SetMesh(const std::string& mesh, std::string* error = nullptr);
  void SetSize(const glm::vec3& metres);

  /// The look the renderer shares with others (preset plus inline fields).
  const MaterialAsset& sharedMaterial() const;
  /// Replaces the shared look with a preset; drops the renderer's own copy.
  void SetSharedMaterial(const AssetRef<MaterialAsset>& preset);
  /// The renderer's own material, copied from the shared look on first use.
  RendererMaterial& material();
  bool HasOwnMaterial() const { return own_ != nullptr; }

  /// Multiplies the material's colour, for this renderer only.
  glm::vec4 color() const { return tint_; }
  void SetColor(const glm::vec4& color);
  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool on);
  /// Transparent renderers draw in increasing order, then far to near.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  const RendererOutline& outline() const { return outline_; }
  void SetOutline(const RendererOutline& outline);
  void SetOutlineEnabled(bool on);
  void SetOutlineColor(const glm::vec4& color);

  /// The server instance (empty until the service has synced it), for tests
  /// and diagnostics.
  rc::InstanceId ServerInstance() const { return instance_; }

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;
  void CreateInstance(RenderService& service);
  void ApplySettings(RenderService& service);
  MaterialId ServerMaterial(RenderService& service);
  bool HasInlineLook() const;

  MeshSource source_;
  AssetRef<MaterialAsset> preset_;
  // Inline material fields; set ones refine the preset (or the default look).
  std::optional<glm::vec4> inlineColor_;
  std::optional<std::string> inlineTexture_;
  std::optional<glm::vec2> inlineTiling_, inlineOffset_;
  std::optional<glm::vec4> inlineEmission_;
  std::optional<float> inlineEmissionIntensity_, inlineSpecular_;
  std::optional<bool> inlineUnlit_, inlineTransparent_, inlineDoubleSided_;
  mutable std::shared_ptr<const MaterialAsset> shared_;  ///< resolved on first use
  std::unique_ptr<RendererMaterial> own_;

  glm::vec4 tint_{1.0f};
  bool castShadows_ = true;
  int sortingOrder_ = 0;
  RendererOutline outline_;

  rc::InstanceId instance_;
  MaterialId ownMaterial_;  ///< server material of own_, when there is one
  std::string meshKey_;     ///< of the server mesh the instance draws
  std::uint64_t syncedChanges_ = 0;
  std::uint64_t syncedTransform_ = 0;
  std::uint64_t syncedOwnVersion_ = 0;
};

}  // namespace rc

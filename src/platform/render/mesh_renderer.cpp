/*
 * Reads a renderer's settings from content, works out its material and keeps one server instance
 * in step with it. Setters only store a value and mark the component changed; nothing reaches the
 * server until SyncRender compares the change count, the transform version and the own material's
 * version with those it last sent. The look comes from a cached shared material until material()
 * makes a private copy, which then takes its place. ReleaseRender drops the server objects but
 * keeps the settings, so a later sync can build them again.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

namespace {

// Outline as content writes it: {"enabled": true, "color": "#ffcc00", "width": 3}.
bool readOutline(const Json& j, RendererOutline& out, ReadContext& ctx) {
  // Keys that are left out keep the value already in `out`, so {"width": 5} on a new renderer
  // leaves the outline disabled. An unknown key fails the read, which catches misspelt names.
  if (!j.is_object()) return ctx.Fail("expected an object with enabled, color and width");
  for (const auto& [key, value] : j.items()) {
    if (key == "enabled") {
      if (!FieldCodec<bool>::Read(value, out.enabled, ctx)) return false;
    } else if (key == "color") {
      if (!FieldCodec<glm::vec4>::Read(value, out.color, ctx)) return false;
    } else if (key == "width") {
      if (!FieldCodec<float>::Read(value, out.width, ctx)) return false;
    } else {
      return ctx.Fail("unknown outline value '" + key + "' (known: enabled, color, width)");
    }
  }
  return true;
}

}  // namespace

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  namespace f = render_fields;
  ComponentFields::Add(t.Type(), {"mesh", [](Component& c, const Json& j, ReadContext& ctx) {
                                    std::string name;
                                    if (!FieldCodec<std::string>::Read(j, name, ctx)) return false;
                                    std::string error;
                                    // For an .obj name this check loads the file, so a missing or
                                    // broken model fails while content is read, not at the first
                                    // draw.
                                    if (!checkMeshName(name, error)) return ctx.Fail(error);
                                    static_cast<MeshRenderer&>(c).source_.mesh = name;
                                    return true;
                                  }});
  ComponentFields::Add(t.Type(), {"size", [](Component& c, const Json& j, ReadContext& ctx) {
                                    return FieldCodec<glm::vec3>::Read(
                                        j, static_cast<MeshRenderer&>(c).source_.size, ctx);
                                  }});
  ComponentFields::Add(t.Type(), {"segments", [](Component& c, const Json& j, ReadContext& ctx) {
                                    int& segments = static_cast<MeshRenderer&>(c).source_.segments;
                                    if (!FieldCodec<int>::Read(j, segments, ctx)) return false;
                                    return segments >= 0 || ctx.Fail("expected 0 or more segments");
                                  }});
  t.Field("material", &MeshRenderer::preset_);
  // "color" is the tint stored on the instance, while "baseColor" below is part of the look and so
  // leads to a different shared material.
  t.Field("color", &MeshRenderer::tint_);
  f::optional(t, "baseColor", &MeshRenderer::inlineColor_);
  ComponentFields::Add(t.Type(), {"texture", [](Component& c, const Json& j, ReadContext& ctx) {
                                    std::string name;
                                    if (!FieldCodec<std::string>::Read(j, name, ctx)) return false;
                                    std::string error;
                                    // An empty name is accepted and still counts as set: it
                                    // removes the preset's texture and leaves plain colour.
                                    if (!name.empty() && !checkTextureName(name, error)) {
                                      return ctx.Fail(error);
                                    }
                                    static_cast<MeshRenderer&>(c).inlineTexture_ = name;
                                    return true;
                                  }});
  f::optional(t, "tiling", &MeshRenderer::inlineTiling_);
  f::optional(t, "offset", &MeshRenderer::inlineOffset_);
  f::optional(t, "emission", &MeshRenderer::inlineEmission_);
  f::optional(t, "emissionIntensity", &MeshRenderer::inlineEmissionIntensity_);
  f::optional(t, "specular", &MeshRenderer::inlineSpecular_);
  f::optional(t, "unlit", &MeshRenderer::inlineUnlit_);
  f::optional(t, "transparent", &MeshRenderer::inlineTransparent_);
  f::optional(t, "doubleSided", &MeshRenderer::inlineDoubleSided_);
  t.Field("castShadows", &MeshRenderer::castShadows_);
  t.Field("sortingOrder", &MeshRenderer::sortingOrder_);
  ComponentFields::Add(t.Type(), {"outline", [](Component& c, const Json& j, ReadContext& ctx) {
                                    return readOutline(j, static_cast<MeshRenderer&>(c).outline_,
                                                       ctx);
                                  }});
}
RC_REGISTER_COMPONENT(MeshRenderer)

bool MeshRenderer::SetMesh(const std::string& mesh, std::string* error) {
  std::string why;
  // Checked before anything is stored, so a refused name leaves the current mesh in place and
  // marks no change.
  if (!checkMeshName(mesh, why)) {
    if (error) *error = why;
    return false;
  }
  source_.mesh = mesh;
  MarkChanged();
  return true;
}

void MeshRenderer::SetSize(const glm::vec3& metres) {
  source_.size = metres;
  MarkChanged();
}

// Asks whether a field was given, not what it holds: "unlit": false counts as an inline look,
// because it can override a preset that is unlit.
bool MeshRenderer::HasInlineLook() const {
  return inlineColor_ || inlineTexture_ || inlineTiling_ || inlineOffset_ || inlineEmission_ ||
         inlineEmissionIntensity_ || inlineSpecular_ || inlineUnlit_ || inlineTransparent_ ||
         inlineDoubleSided_;
}

// Resolves the look once and caches it in shared_, which stays until SetSharedMaterial clears it.
// The reference belongs to that cache, so don't hold it across such a call.
const MaterialAsset& MeshRenderer::sharedMaterial() const {
  if (shared_) return *shared_;
  // With nothing to refine, the preset's own pointer is used, with no copy and no interning.
  if (preset_ && !HasInlineLook()) {
    shared_ = preset_.Shared();
    return *shared_;
  }
  // Works on a copy, since the preset is shared with other renderers. A preset with tiling 1,1 and
  // an inline tiling of 4,4 ends up as the preset's look with only the tiling replaced.
  MaterialAsset look = preset_ ? *preset_ : MaterialAsset{};
  if (inlineColor_) look.color = *inlineColor_;
  if (inlineTexture_) look.texture = *inlineTexture_;
  if (inlineTiling_) look.tiling = *inlineTiling_;
  if (inlineOffset_) look.offset = *inlineOffset_;
  if (inlineEmission_) look.emission = *inlineEmission_;
  if (inlineEmissionIntensity_) look.emissionIntensity = *inlineEmissionIntensity_;
  if (inlineSpecular_) look.specular = *inlineSpecular_;
  if (inlineUnlit_) look.unlit = *inlineUnlit_;
  if (inlineTransparent_) look.transparent = *inlineTransparent_;
  if (inlineDoubleSided_) look.doubleSided = *inlineDoubleSided_;
  // Interning gives renderers that arrive at equal looks the same pointer, which is what
  // ServerMaterial hands to the service.
  shared_ = internMaterial(look);
  return *shared_;
}

// Inline fields are cleared too, or they would go on refining the new preset. Any reference
// obtained from material() is dangling after this call. The server material behind it is left for
// the next ApplySettings to destroy.
void MeshRenderer::SetSharedMaterial(const AssetRef<MaterialAsset>& preset) {
  preset_ = preset;
  inlineColor_.reset();
  inlineTexture_.reset();
  inlineTiling_.reset();
  inlineOffset_.reset();
  inlineEmission_.reset();
  inlineEmissionIntensity_.reset();
  inlineSpecular_.reset();
  inlineUnlit_.reset();
  inlineTransparent_.reset();
  inlineDoubleSided_.reset();
  shared_.reset();
  own_.reset();
  MarkChanged();
}

RendererMaterial& MeshRenderer::material() {
  if (!own_) {
    // The copy starts from the resolved look, inline fields included. Marking the change makes the
    // next sync move the instance from the shared material to the private one.
    own_ = std::make_unique<RendererMaterial>(sharedMaterial());
    MarkChanged();
  }
  return *own_;
}

void MeshRenderer::SetColor(const glm::vec4& color) {
  tint_ = color;
  MarkChanged();
}

void MeshRenderer::SetCastShadows(bool on) {
  castShadows_ = on;
  MarkChanged();
}

void MeshRenderer::SetSortingOrder(int order) {
  sortingOrder_ = order;
  MarkChanged();
}

void MeshRenderer::SetOutline(const RendererOutline& outline) {
  outline_ = outline;
  MarkChanged();
}

void MeshRenderer::SetOutlineEnabled(bool on) {
  outline_.enabled = on;
  MarkChanged();
}

void MeshRenderer::SetOutlineColor(const glm::vec4& color) {
  outline_.color = color;
  MarkChanged();
}

// Gives the material the instance should draw with, creating or updating the private one on the
// way. Without a private copy it goes through the service, so equal looks meet in one server
// material.
MaterialId MeshRenderer::ServerMaterial(RenderService& service) {
  if (!own_) {
    sharedMaterial();  // resolves shared_
    return service.SharedMaterial(shared_);
  }
  RenderServer& server = service.Server();
  if (!server.material(ownMaterial_)) {
    ownMaterial_ = server.createMaterial();
    // RendererMaterial versions start at 1, so 0 never matches and the look is sent to the newly
    // created material just below.
    syncedOwnVersion_ = 0;
  }
  if (syncedOwnVersion_ != own_->Version()) {
    service.ApplyMaterial(ownMaterial_, own_->look());
    syncedOwnVersion_ = own_->Version();
  }
  return ownMaterial_;
}

// Sets only the mesh and the material. The remaining settings and the transform are filled in by
// the later steps of SyncRender, which the two reset counters trigger.
void MeshRenderer::CreateInstance(RenderService& service) {
  Instance inst;
  meshKey_ = meshKey(source_);
  inst.mesh = service.Mesh(meshKey_, [this] { return buildMesh(source_); });
  inst.material = ServerMaterial(service);
  instance_ = service.Server().createInstance(inst);
  syncedChanges_ = 0;
  // All bits set is a value no transform version is expected to reach, so the first comparison
  // differs and the transform is copied.
  syncedTransform_ = ~std::uint64_t{0};
}

// Needs an existing instance, which SyncRender makes sure of before calling.
void MeshRenderer::ApplySettings(RenderService& service) {
  Instance& inst = *service.Server().instance(instance_);
  // Comparing keys keeps a change of tint or outline from touching the mesh. Resizing an OBJ also
  // ends here, as its key leaves the size out.
  if (const std::string key = meshKey(source_); key != meshKey_) {
    meshKey_ = key;
    inst.mesh = service.Mesh(meshKey_, [this] { return buildMesh(source_); });
  }
  // The private copy has been dropped by SetSharedMaterial, so its server material goes as well,
  // and the next line points the instance at the shared one.
  if (!own_ && ownMaterial_.valid()) {
    service.Server().destroyMaterial(ownMaterial_);
    ownMaterial_ = {};
  }
  inst.material = ServerMaterial(service);
  inst.tint = tint_;
  inst.castShadows = castShadows_;
  inst.sortOrder = sortingOrder_;
  inst.outline = {outline_.enabled, outline_.color, outline_.width};
  syncedChanges_ = Changes();
}

// The order matters: the instance must exist before settings are applied, and its reference is
// taken only after both steps.
void MeshRenderer::SyncRender(RenderService& service) {
  RenderServer& server = service.Server();
  if (!server.instance(instance_)) CreateInstance(service);
  if (syncedChanges_ != Changes()) ApplySettings(service);
  Instance& inst = *server.instance(instance_);
  // Changes made through material() raise only that object's version, not the component's change
  // count, so they need their own test.
  if (own_ && syncedOwnVersion_ != own_->Version()) inst.material = ServerMaterial(service);
  const Transform& t = transform();
  if (t.Version() != syncedTransform_) {
    inst.transform = t.LocalToWorld();
    syncedTransform_ = t.Version();
  }
  inst.visible = Shown();
  // The layer number becomes a bit mask, so layer 5 gives 32. It must lie in 0..31, the width of
  // the shifted value.
  inst.layer = 1u << gameObject().layer();
}

void MeshRenderer::ReleaseRender(RenderService& service) {
  service.Server().destroyInstance(instance_);
  service.Server().destroyMaterial(ownMaterial_);
  // Empty handles make the next SyncRender create a new instance, and a new private material if
  // own_ is still there.
  instance_ = {};
  ownMaterial_ = {};
  meshKey_.clear();
}

}  // namespace rc

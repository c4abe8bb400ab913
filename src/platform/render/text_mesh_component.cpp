/*
 * Keeps a text object on the render server in step with a component's settings. The setters only
 * store a value and mark the component changed; SyncRender later creates the server object if its
 * handle finds none, then copies what moved since the last sync. ReleaseRender destroys the object
 * and clears the handle, so the next sync starts afresh.
 */
#include "platform/render/text_mesh_component.h"

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"

namespace rc {

void rc::TextMesh::Describe(TypeBuilder<rc::TextMesh>& t) {
  t.Field("text", &rc::TextMesh::text_)
      .Field("size", &rc::TextMesh::size_)
      .Field("anchor", &rc::TextMesh::anchor_)
      .Field("billboard", &rc::TextMesh::billboard_);
  t.Field("color", &rc::TextMesh::color_);
}
[[maybe_unused]] static const bool registeredTextMesh = RegisterComponent<rc::TextMesh>("TextMesh");

namespace {

// The nine-way anchor splits into a column here and a row in verticalOf; UpperRight becomes Right
// and Top. The default covers the centre column.
TextAlign alignOf(TextMeshAnchor a) {
  switch (a) {
    case TextMeshAnchor::UpperLeft:
    case TextMeshAnchor::MiddleLeft:
    case TextMeshAnchor::LowerLeft:
      return TextAlign::Left;
    case TextMeshAnchor::UpperRight:
    case TextMeshAnchor::MiddleRight:
    case TextMeshAnchor::LowerRight:
      return TextAlign::Right;
    default:
      return TextAlign::Center;
  }
}

TextAnchor verticalOf(TextMeshAnchor a) {
  switch (a) {
    case TextMeshAnchor::UpperLeft:
    case TextMeshAnchor::UpperCenter:
    case TextMeshAnchor::UpperRight:
      return TextAnchor::Top;
    case TextMeshAnchor::LowerLeft:
    case TextMeshAnchor::LowerCenter:
    case TextMeshAnchor::LowerRight:
      return TextAnchor::Bottom;
    default:
      return TextAnchor::Middle;
  }
}

}  // namespace

void rc::TextMesh::SetText(std::string text) {
  text_ = std::move(text);
  MarkChanged();
}

void rc::TextMesh::SetSize(float metresPerLine) {
  size_ = metresPerLine;
  MarkChanged();
}

void rc::TextMesh::SetColor(const glm::vec4& color) {
  color_ = color;
  MarkChanged();
}

void rc::TextMesh::SetAnchor(TextMeshAnchor anchor) {
  anchor_ = anchor;
  MarkChanged();
}

void rc::TextMesh::SetBillboard(bool on) {
  billboard_ = on;
  MarkChanged();
}

void rc::TextMesh::SyncRender(RenderService& service) {
  RenderServer& server = service.Server();
  gfx::TextMesh* text = server.text(text3d_);
  if (!text) {
    gfx::TextMesh desc;
    desc.font = service.DefaultFont();
    text3d_ = server.createText(desc);
    text = server.text(text3d_);
    syncedChanges_ = 0;
    // Forgetting the old version makes the block below copy the transform into the new object,
    // even if it has not moved since the previous one was filled.
    syncedTransform_ = ~std::uint64_t{0};
  }
  if (syncedChanges_ != Changes()) {
    text->text = text_;
    text->size = size_;
    text->color = color_;
    text->align = alignOf(anchor_);
    text->anchor = verticalOf(anchor_);
    text->billboard = billboard_;
    syncedChanges_ = Changes();
  }
  if (transform().Version() != syncedTransform_) {
    text->transform = transform().LocalToWorld();
    syncedTransform_ = transform().Version();
  }
  // Visibility and layer are copied on every sync, outside both change checks. The layer number
  // becomes a single bit, so layer 3 is sent as 8.
  text->visible = Shown();
  text->layer = 1u << gameObject().layer();
}

// The synced counters can stay as they are, because SyncRender resets them when it creates the
// next object.
void rc::TextMesh::ReleaseRender(RenderService& service) {
  service.Server().destroyText(text3d_);
  text3d_ = {};
}

}  // namespace rc

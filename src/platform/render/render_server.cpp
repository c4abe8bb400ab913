/*
 * Keeps the scene's drawable records behind handles and turns them, once per render(), into a
 * FramePlan the backend can draw without looking anything up here. For each enabled camera, in
 * order, planView culls and sorts the instances, fits the shadow map and then adds ribbons, text
 * and particles. The views share one instance array, and each batch points into it by first index
 * and count. Shadow placements and text layouts survive between frames so that unchanged work is
 * not redone. Glyph uploads have to follow the planning of all views, because laying out text can
 * change an atlas.
 */
#include "platform/render/render_server.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/culling.h"

namespace rc {

// Vectors are cleared, not replaced, so their memory serves the next frame. The moving area is
// reset to an inverted rectangle, low corner (1,1) and high corner (0,0), which contains no point.
// The view's matrices, viewport and clear settings are left alone here because planView overwrites
// them right after.
void ViewPlan::reset() {
  opaque.clear();
  outlined.clear();
  transparent.clear();
  shadow.enabled = false;
  shadow.still.clear();
  shadow.moving.clear();
  shadow.movingArea = {1.0f, 1.0f, 0.0f, 0.0f};
  colorVertices.clear();
  colorIndices.clear();
  lines.clear();
  texts.clear();
  particles.clear();
  instancesVisible = instancesCulled = 0;
}

namespace {

// A soft round spot for particles: alpha falls off smoothly to the edge.
Image makeParticleImage(int size) {
  Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, mapped to -1..1: with size 64, x = 0 gives -0.984 and x = 63
      // gives 0.984, so the spot is symmetrical.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      // a * a * (3 - 2a) is the smoothstep curve: flat at the centre and at the rim, 0.5 at a =
      // 0.5. Corners lie beyond r = 1, where the clamp has already made alpha zero.
      img.set(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
    }
  }
  return img;
}

// The index half of a sort key. Two of them are packed into 64 bits, so an index has to fit in 32.
template <class Id>
std::uint64_t keyPart(Id id) {
  return id.index;
}

}  // namespace

// The spot texture is uploaded here, so the backend must accept uploads as soon as it is handed
// over.
RenderServer::RenderServer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  particleTexture_ =
      createTexture(makeParticleImage(64), {TextureFilter::Linear, true, TextureWrap::Clamp});
}

// Handles are not released one by one. backend_ is the first member declared, so it is destroyed
// after all the records.
RenderServer::~RenderServer() = default;

std::unique_ptr<RenderServer> RenderServer::headless() {
  return std::make_unique<RenderServer>(makeNullBackend());
}

// Only the bounds and triangle count stay here, for culling and batching; the geometry goes to the
// backend under the new handle, which therefore has to exist before the upload.
MeshId RenderServer::createMesh(const MeshData& mesh) {
  const MeshId id =
      meshes_.insert({mesh.bounds(), static_cast<std::uint32_t>(mesh.triangleCount())});
  backend_->uploadMesh(id, mesh);
  return id;
}

// The backend is told only when a record was really erased, so a second destroy of the same handle
// does nothing. Instances that still name the mesh are skipped while planning, since their lookup
// fails.
void RenderServer::destroyMesh(MeshId id) {
  if (meshes_.erase(id)) backend_->releaseMesh(id);
}

std::optional<Bounds> RenderServer::meshBounds(MeshId id) const {
  const MeshRecord* m = meshes_.get(id);
  return m ? std::optional<Bounds>(m->bounds) : std::nullopt;
}

TextureId RenderServer::createTexture(const Image& image, const TextureParams& params) {
  // The stored char means nothing: the slot map is used to issue handles and to tell live ones
  // from stale ones.
  const TextureId id = textures_.insert(0);
  backend_->uploadTexture(id, image, params);
  return id;
}

bool RenderServer::updateTexture(TextureId id, const Image& image, const TextureParams& params) {
  if (!textures_.get(id)) return false;
  backend_->uploadTexture(id, image, params);
  return true;
}

void RenderServer::destroyTexture(TextureId id) {
  if (textures_.erase(id)) backend_->releaseTexture(id);
}

MaterialId RenderServer::createMaterial(const Material& material) {
  return materials_.insert(material);
}

// The backend need not be told: batches carry their own copy of the material.
void RenderServer::destroyMaterial(MaterialId id) {
  materials_.erase(id);
}

InstanceId RenderServer::createInstance(const Instance& instance) {
  return instances_.insert(instance);
}

void RenderServer::destroyInstance(InstanceId id) {
  instances_.erase(id);
}

CameraId RenderServer::createCamera(const Camera& camera) {
  return cameras_.insert(camera);
}

void RenderServer::destroyCamera(CameraId id) {
  cameras_.erase(id);
}

LineId RenderServer::createLine(const Line& line) {
  return lines_.insert(line);
}

void RenderServer::destroyLine(LineId id) {
  lines_.erase(id);
}

// A font that fails to open leaves no record and no texture behind. The version is noted straight
// after the first upload, so syncFontTextures uploads again only once the atlas has changed.
LoadResult<FontId> RenderServer::loadFont(const std::string& path, int pixelSize) {
  auto atlas = FontAtlas::open(path, pixelSize);
  if (!atlas) return LoadResult<FontId>::failure(atlas.error());
  FontRecord record;
  record.atlas = std::move(atlas.value());
  record.texture =
      createTexture(record.atlas->image(), {TextureFilter::Linear, false, TextureWrap::Clamp});
  record.uploadedVersion = record.atlas->version();
  return fonts_.insert(std::move(record));
}

// The atlas sits on the heap behind its record, so the pointer stays good when more fonts are
// loaded.
FontAtlas* RenderServer::font(FontId id) {
  FontRecord* f = fonts_.get(id);
  return f ? f->atlas.get() : nullptr;
}

TextureId RenderServer::fontTexture(FontId id) const {
  const FontRecord* f = fonts_.get(id);
  return f ? f->texture : TextureId{};
}

// The layout starts empty and is filled by planTexts the first time a view shows the text.
TextId RenderServer::createText(const TextMesh& text) {
  return texts_.insert({text, {}, {}, {}});
}

TextMesh* RenderServer::text(TextId id) {
  TextRecord* t = texts_.get(id);
  return t ? &t->desc : nullptr;
}

void RenderServer::destroyText(TextId id) {
  texts_.erase(id);
}

ParticlesId RenderServer::createParticles(const EmitterParams& params, std::uint32_t seed) {
  return particles_.insert(ParticleSystem(params, seed));
}

void RenderServer::destroyParticles(ParticlesId id) {
  particles_.erase(id);
}

// render() does not advance particles, so the caller has to do it. Hidden systems are advanced
// too.
void RenderServer::updateParticles(float dt) {
  particles_.forEach([dt](ParticlesId, ParticleSystem& p) { p.update(dt); });
}

// Clamping keeps quality_ a valid index, which render() relies on when it reads the table
// unchecked: -1 becomes 0 and 7 becomes the highest level.
void RenderServer::setQuality(int level) {
  quality_ = std::clamp(level, 0, static_cast<int>(kQualityLevels.size()) - 1);
}

// Fills what depends on the instance's mesh, material and outline. The caller still has to set
// first, count and distance.
MeshBatch RenderServer::batchFor(const Instance& inst, const MeshRecord& mesh,
                                 const Material& mat) const {
  MeshBatch b;
  b.mesh = inst.mesh;
  b.material = mat;
  b.triangles = mesh.triangles;
  b.meshCenter = mesh.bounds.center();
  b.outlineColor = inst.outline.color;
  b.outlineWidth = inst.outline.widthPixels;
  return b;
}

// Works in two passes: collect what the camera can see into visible_ and sort it, then walk the
// sorted list and append transforms to plan_.instances. No record is erased in between, so the
// second pass looks ids up without checking them again.
void RenderServer::planInstances(const Camera& camera, ViewPlan& view, const glm::mat4& viewProj) {
  const Frustum frustum = Frustum::fromMatrix(viewProj);
  visible_.clear();
  instances_.forEach([&](InstanceId id, const Instance& inst) {
    if (!inst.visible || (inst.layer & camera.cullingMask) == 0) return;
    const MeshRecord* mesh = meshes_.get(inst.mesh);
    const Material* mat = materials_.get(inst.material);
    if (!mesh || !mat) return;
    const Sphere s = worldSphere(mesh->bounds, inst.transform);
    // Only instances that pass the visibility, layer and handle checks reach the counters; a
    // hidden one counts as neither visible nor culled.
    if (!frustum.intersects(s)) {
      ++view.instancesCulled;
      return;
    }
    ++view.instancesVisible;
    // An outlined instance is kept out of batching even when opaque, because outline colour and
    // width are stored once per batch.
    const bool batched = !inst.outline.enabled && mat->blend == BlendMode::Opaque;
    // Batched instances sort first, by material then mesh, so each run of equal
    // keys becomes one instanced draw.
    const std::uint64_t key =
        batched ? (keyPart(inst.material) << 32) | keyPart(inst.mesh) : ~std::uint64_t{0};
    // Material 2 with mesh 5 gives the key (2 << 32) | 5. The all-ones key marks an instance that
    // needs a draw of its own, and being the largest value it sorts after every batched one.
    visible_.push_back({key, glm::length(s.center - view.eye), id});
  });
  std::sort(visible_.begin(), visible_.end(), [&](const Visible& a, const Visible& b) {
    if (a.key != b.key) return a.key < b.key;
    // Near to far inside a run, so the first instance of a batch is also its nearest.
    if (a.key != ~std::uint64_t{0}) return a.distance < b.distance;
    // The rest are blended or outlined: sort order first, then far to near.
    const int oa = instances_.get(a.id)->sortOrder, ob = instances_.get(b.id)->sortOrder;
    if (oa != ob) return oa < ob;
    return a.distance > b.distance;
  });

  // The all-ones value here means that no batch is open yet.
  std::uint64_t openKey = ~std::uint64_t{0};
  for (const Visible& v : visible_) {
    const Instance& inst = *instances_.get(v.id);
    const Material& mat = *materials_.get(inst.material);
    const auto index = static_cast<std::uint32_t>(plan_.instances.size());
    plan_.instances.push_back({inst.transform, inst.tint});
    // Transforms are appended in sorted order, so a run occupies consecutive slots. Starting from
    // an empty array, keys A, A, B give one batch with first 0, count 2 and another with first 2,
    // count 1.
    if (v.key != ~std::uint64_t{0} && v.key == openKey) {
      ++view.opaque.back().count;
      continue;
    }
    MeshBatch b = batchFor(inst, *meshes_.get(inst.mesh), mat);
    b.first = index;
    b.count = 1;
    // For an opaque batch this is the distance of its nearest instance, which the final sort
    // compares. The outlined and transparent lists are not sorted again: their order is already
    // the drawing order.
    b.distance = v.distance;
    if (v.key != ~std::uint64_t{0}) {
      view.opaque.push_back(b);
      openKey = v.key;
    } else if (inst.outline.enabled) {
      view.outlined.push_back(b);
    } else {
      view.transparent.push_back(b);
    }
  }
  // A software rasteriser shades every pixel that passes the depth test, so
  // drawing the nearest batches first saves the most work.
  std::sort(view.opaque.begin(), view.opaque.end(),
            [](const MeshBatch& a, const MeshBatch& b) { return a.distance < b.distance; });
}

namespace {

// The light's axes: a rotation only, the same for every frame with the same
// sun, so positions in it can be snapped to a fixed grid.
glm::vec3 lightUp(const glm::vec3& dir) {
  // lookAt breaks down when the up vector is parallel to the view direction, so a light within
  // about 8 degrees of vertical takes the x axis instead.
  return std::abs(dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
}

}  // namespace

// Encloses the shadowed part of the view in a sphere, places an orthographic light box around it,
// and sorts the casters into still and moving ones. It reads the view's matrix, viewport and draw
// distance, so planView must have set them. viewIndex picks the placement kept from earlier
// frames.
void RenderServer::planShadow(const Camera& camera, ViewPlan& view, std::size_t viewIndex) {
  const QualityLevel& q = plan_.quality;
  // Leaving early is enough to switch shadows off, because reset() has already cleared
  // shadow.enabled.
  if (!q.shadows || !light_.enabled || !light_.castShadows) return;
  const glm::vec3 dir = glm::normalize(light_.direction);

  // Bounding sphere of the part of the view frustum the shadow map covers.
  const float farD = std::min(q.shadowDistance, view.drawDistance);
  const glm::mat4 proj = camera.projectionMatrix(
      static_cast<float>(view.viewport.z) / static_cast<float>(std::max(view.viewport.w, 1)), farD);
  const glm::mat4 inv = glm::inverse(proj * view.view);
  glm::vec3 corners[8];
  glm::vec3 centre{0.0f};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sides of the clip cube: i = 5, binary 101, gives (1, -1,
    // 1). Dividing by w on the next line undoes the perspective.
    const glm::vec4 c = inv * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    corners[i] = glm::vec3(c) / c.w;
    centre += corners[i] / 8.0f;
  }
  float sliceRadius = 0.0f;
  for (const glm::vec3& c : corners) sliceRadius = std::max(sliceRadius, glm::length(c - centre));

  // The map is made a quarter larger than the part of the view it covers,
  // and its centre stays where it is for as long as that part is inside it:
  // the still casters drawn into it are kept while the camera moves within
  // that margin. When it has to move, its centre goes to the nearest point
  // of a grid in the light's own axes, whole texels apart, so that shadow
  // edges do not crawl.
  const float radius = std::ceil(sliceRadius * 1.25f);
  const float texel = 2.0f * radius / static_cast<float>(q.shadowMapSize);
  // Example: a slice radius of 40 m gives radius 50, and with a 2048 map a texel of 0.0488 m and a
  // step of 204 texels, 9.96 m. Rounding then shifts the centre at most half a step per axis, 8.6
  // m along the diagonal, so the slice still fits: 48.6 <= 50. The lower limit of one texel keeps
  // the later division by step from dividing by zero.
  const float step = std::max(1.0f, std::floor(sliceRadius * 0.25f / texel)) * texel;
  const glm::vec3 up = lightUp(dir);
  const glm::mat4 rotation = glm::lookAt(glm::vec3(0.0f), dir, up);
  const glm::vec3 local = glm::vec3(rotation * glm::vec4(centre, 1.0f));
  // Grown before the reference below is taken, since resizing may move the elements.
  if (shadowViews_.size() <= viewIndex) shadowViews_.resize(viewIndex + 1);
  ShadowView& fit = shadowViews_[viewIndex];
  // The slice fits if the distance between centres plus its radius does not exceed the map's
  // radius. A view not placed yet has radius 0 and so never matches. Direction is compared
  // exactly, so a turning sun forces a new placement each time it changes.
  const bool covered = fit.radius == radius && fit.direction == dir &&
                       glm::length(local - fit.centre) + sliceRadius <= radius;
  if (!covered) {
    fit.centre = glm::round(local / step) * step;
    fit.radius = radius;
    fit.direction = dir;
  }
  // The transpose of a pure rotation is its inverse, so this takes the centre from the light's
  // axes back to the world.
  const glm::vec3 snapped = glm::vec3(glm::transpose(rotation) * glm::vec4(fit.centre, 0.0f));

  // Casters behind the covered sphere (towards the sun) still throw shadows into it.
  constexpr float kCasterReach = 80.0f;  // metres
  // With radius 50 the light's eye stands 130 m before the centre and the depth range is 0 to 180:
  // the first 80 m hold casters outside the sphere, the rest spans the sphere itself.
  const glm::mat4 lightView = glm::lookAt(snapped - dir * (radius + kCasterReach), snapped, up);
  const glm::mat4 lightProj =
      glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
  ShadowPass& shadow = view.shadow;
  shadow.enabled = true;
  shadow.lightViewProj = lightProj * lightView;
  shadow.mapSize = q.shadowMapSize;
  shadow.pcfRadius = q.pcfRadius;

  ShadowCasters& casters = fit.casters;
  casters.begin(shadow.lightViewProj, shadow.mapSize);
  const Frustum frustum = Frustum::fromMatrix(shadow.lightViewProj);
  // The camera's own frustum is not tested, since an object off screen can throw a shadow into the
  // view. Casters outside the light's box are still offered, with the test result as a flag.
  instances_.forEach([&](InstanceId id, const Instance& inst) {
    if (!inst.visible || !inst.castShadows || (inst.layer & camera.cullingMask) == 0) return;
    const MeshRecord* mesh = meshes_.get(inst.mesh);
    const Material* mat = materials_.get(inst.material);
    if (!mesh || !mat || mat->blend == BlendMode::Transparent) return;
    casters.offer(id, inst.mesh, inst.transform,
                  frustum.intersects(worldSphere(mesh->bounds, inst.transform)));
  });
  // The key and both caster lists are read only after finish() has closed the round that begin()
  // opened.
  casters.finish();
  shadow.stillKey = casters.stillKey();
  batchCasters(casters.stillCasters(), shadow.still);
  batchCasters(casters.movingCasters(), shadow.moving);

  // The part of the map the moving casters cover, a few texels wider for the
  // depth offset and the filter.
  glm::vec2 lo{1.0f}, hi{0.0f};
  const float margin = 3.0f / static_cast<float>(shadow.mapSize);
  for (const InstanceId id : casters.movingCasters()) {
    const Instance& inst = *instances_.get(id);
    const Sphere s = worldSphere(meshes_.get(inst.mesh)->bounds, inst.transform);
    // An orthographic projection leaves w at 1, so no divide is needed; scaling by a half and
    // adding a half turns -1..1 into map coordinates 0..1.
    const glm::vec2 at = glm::vec2(shadow.lightViewProj * glm::vec4(s.center, 1.0f)) * 0.5f + 0.5f;
    // The map is 2 * radius metres wide, so this is the caster's radius as a fraction of it: 1 m
    // on a radius of 50 is 0.01, plus 3 / 2048 for the margin.
    const float reach = s.radius / (2.0f * radius) + margin;
    lo = glm::min(lo, at - reach);
    hi = glm::max(hi, at + reach);
  }
  // With no moving casters lo and hi keep their starting values, and the result is the same empty
  // rectangle that reset() sets.
  shadow.movingArea = glm::vec4(glm::clamp(lo, 0.0f, 1.0f), glm::clamp(hi, 0.0f, 1.0f));
}

// Instances into instanced draws by mesh, for a depth-only pass.
void RenderServer::batchCasters(const std::vector<InstanceId>& ids,
                                std::vector<MeshBatch>& batches) {
  // The scratch list serves the still and then the moving casters, so each call starts by emptying
  // it. Only the mesh goes into the key, which lets casters with different materials share a draw.
  shadowOrder_.clear();
  for (const InstanceId id : ids)
    shadowOrder_.push_back({keyPart(instances_.get(id)->mesh), 0.0f, id});
  std::sort(shadowOrder_.begin(), shadowOrder_.end(),
            [](const Visible& a, const Visible& b) { return a.key < b.key; });
  for (std::size_t i = 0; i < shadowOrder_.size(); ++i) {
    const Instance& inst = *instances_.get(shadowOrder_[i].id);
    const auto index = static_cast<std::uint32_t>(plan_.instances.size());
    plan_.instances.push_back({inst.transform, inst.tint});
    // The first entry always opens a batch, so back() exists whenever this branch is taken.
    if (i > 0 && shadowOrder_[i].key == shadowOrder_[i - 1].key) {
      ++batches.back().count;
      continue;
    }
    MeshBatch b;
    b.mesh = inst.mesh;
    b.first = index;
    b.count = 1;
    b.triangles = meshes_.get(inst.mesh)->triangles;
    batches.push_back(b);
  }
}

void RenderServer::planLines(const Camera& camera, ViewPlan& view) {
  // Lines, texts and particles share the view's colour buffers, so each draw records where its
  // indices begin. All ribbons use no texture and fit in one draw; an empty range adds none.
  const auto first = static_cast<std::uint32_t>(view.colorIndices.size());
  lines_.forEach([&](LineId, const Line& line) {
    if (!line.visible || (line.layer & camera.cullingMask) == 0) return;
    appendRibbon(line, view.eye, view.colorVertices, view.colorIndices);
  });
  const auto count = static_cast<std::uint32_t>(view.colorIndices.size()) - first;
  if (count > 0) view.lines.push_back({TextureId{}, false, first, count});
}

void RenderServer::planTexts(const Camera& camera, ViewPlan& view) {
  // The first two columns of the camera's world matrix are its right and up axes.
  const glm::mat4 world = glm::inverse(view.view);
  const glm::vec3 right = glm::vec3(world[0]), up = glm::vec3(world[1]);
  // Looping over fonts outside and texts inside gathers all texts of a font into one draw with its
  // atlas texture.
  fonts_.forEach([&](FontId fontId, FontRecord& font) {
    const auto first = static_cast<std::uint32_t>(view.colorIndices.size());
    texts_.forEach([&](TextId, TextRecord& t) {
      if (t.desc.font != fontId || !t.desc.visible || (t.desc.layer & camera.cullingMask) == 0) {
        return;
      }
      // The layout is reused by later frames and other views until the string or the font differs
      // from the one it was made for.
      if (t.laidOutText != t.desc.text || t.laidOutFont != fontId) {
        t.layout = font.atlas->layout(t.desc.text, t.desc.align);
        t.laidOutText = t.desc.text;
        t.laidOutFont = fontId;
      }
      appendTextQuads(t.desc, t.layout, font.atlas->lineHeight(), right, up, view.colorVertices,
                      view.colorIndices);
    });
    const auto count = static_cast<std::uint32_t>(view.colorIndices.size()) - first;
    if (count > 0) view.texts.push_back({font.texture, false, first, count});
  });
}

// Systems are drawn far to near by the position of their transform, one draw each, since texture
// and additive blending can differ between them. The pointers in the scratch list are used only
// within this call.
void RenderServer::planParticles(const Camera& camera, ViewPlan& view) {
  const glm::mat4 world = glm::inverse(view.view);
  const glm::vec3 right = glm::vec3(world[0]), up = glm::vec3(world[1]);
  auto& order = particleOrder_;
  order.clear();
  particles_.forEach([&](ParticlesId, const ParticleSystem& p) {
    if (!p.visible || p.particles().empty() || (p.layer & camera.cullingMask) == 0) return;
    order.emplace_back(glm::length(glm::vec3(p.transform()[3]) - view.eye), &p);
  });
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, system] : order) {
    const auto first = static_cast<std::uint32_t>(view.colorIndices.size());
    appendBillboards(*system, right, up, view.colorVertices, view.colorIndices);
    const auto count = static_cast<std::uint32_t>(view.colorIndices.size()) - first;
    const TextureId texture = system->params().roundShape ? particleTexture_ : TextureId{};
    view.particles.push_back({texture, system->params().additive, first, count});
  }
}

// Fills one view from one camera. The viewport, matrices, eye and draw distance come first because
// the planning steps read them.
void RenderServer::planView(const Camera& camera, ViewPlan& view, std::size_t viewIndex) {
  view.reset();
  const glm::ivec2 size = plan_.size;
  view.viewport = {static_cast<int>(std::lround(camera.viewport.x * size.x)),
                   static_cast<int>(std::lround(camera.viewport.y * size.y)),
                   static_cast<int>(std::lround(camera.viewport.width * size.x)),
                   static_cast<int>(std::lround(camera.viewport.height * size.y))};
  view.view = camera.view;
  view.eye = camera.position();
  view.clear = camera.clear;
  view.clearColor = camera.clearColor;
  // The nearer of the camera's far plane and the quality level's limit. It shapes the projection,
  // so it also decides what is culled.
  view.drawDistance = std::min(camera.farPlane, plan_.quality.drawDistance);
  // A very small viewport can round to zero pixels; the lower limit of 1 keeps the aspect ratio
  // finite.
  const float aspect = static_cast<float>(std::max(view.viewport.z, 1)) /
                       static_cast<float>(std::max(view.viewport.w, 1));
  view.projection = camera.projectionMatrix(aspect, view.drawDistance);
  planInstances(camera, view, view.projection * view.view);
  planShadow(camera, view, viewIndex);
  planLines(camera, view);
  planTexts(camera, view);
  planParticles(camera, view);
}

// Runs after every view has laid out its text and before the draw, so new glyphs are in the
// texture when it is used. Atlases whose version has not changed cost no upload.
void RenderServer::syncFontTextures() {
  fonts_.forEach([&](FontId, FontRecord& f) {
    if (f.uploadedVersion == f.atlas->version()) return;
    backend_->uploadTexture(f.texture, f.atlas->image(),
                            {TextureFilter::Linear, false, TextureWrap::Clamp});
    f.uploadedVersion = f.atlas->version();
  });
}

void RenderServer::render(glm::ivec2 framebufferSize) {
  const auto start = std::chrono::steady_clock::now();
  stats_ = {};
  // Measured from start to start, so it includes the time spent outside render(). The first frame
  // has no predecessor and keeps the default.
  if (lastFrameStart_) {
    stats_.frameMilliseconds =
        std::chrono::duration<double, std::milli>(start - *lastFrameStart_).count();
  }
  lastFrameStart_ = start;

  // A minimised window may report a size of zero; the plan never goes below one pixel each way.
  plan_.size = glm::max(framebufferSize, glm::ivec2(1));
  plan_.quality = kQualityLevels[static_cast<std::size_t>(quality_)];
  plan_.light = light_;
  plan_.ambient = ambient_;
  plan_.sky = sky_;
  plan_.postFx = postFx_;
  // Emptied once per frame, not per view, because batches of all views index into this one array.
  plan_.instances.clear();

  std::vector<const gfx::Camera*>& order = cameraOrder_;
  order.clear();
  cameras_.forEach([&](CameraId, const Camera& c) {
    if (c.enabled && c.viewport.width > 0.0f && c.viewport.height > 0.0f) order.push_back(&c);
  });
  // A handful of cameras: an insertion sort keeps equal orders in creation
  // order without the buffer std::stable_sort allocates every frame.
  for (std::size_t i = 1; i < order.size(); ++i) {
    for (std::size_t j = i; j > 0 && order[j]->order < order[j - 1]->order; --j) {
      std::swap(order[j], order[j - 1]);
    }
  }
  // The list only grows, so views keep their buffers when a camera is switched off for a while.
  // viewCount tells how many entries belong to this frame.
  if (plan_.views.size() < order.size()) plan_.views.resize(order.size());
  plan_.viewCount = order.size();
  for (std::size_t i = 0; i < order.size(); ++i) planView(*order[i], plan_.views[i], i);
  syncFontTextures();
  planOverlay(overlay_, plan_.overlayVertices, plan_.overlayDraws);

  backend_->draw(plan_, stats_);
  // The culling totals are added after the draw, once the backend has had its turn with stats_. An
  // instance seen by two cameras counts twice.
  for (std::size_t i = 0; i < plan_.viewCount; ++i) {
    stats_.instancesVisible += static_cast<int>(plan_.views[i].instancesVisible);
    stats_.instancesCulled += static_cast<int>(plan_.views[i].instancesCulled);
  }
  stats_.views = static_cast<int>(plan_.viewCount);
  overlay_.clear();
  // Covers planning and the backend's draw call on the CPU; a GPU may still be working when it is
  // taken.
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Call it after render(). An empty image becomes a failure with a message instead of an empty
// file; error may be null if the caller needs only the result.
bool RenderServer::saveScreenshot(const std::string& path, std::string* error) {
  const Image image = readPixels();
  if (image.empty()) {
    if (error)
      *error = fmt::format("{}: no frame to capture: the {} renderer draws nothing", path,
                           backendName());
    return false;
  }
  return writePng(image, path, 1, error);
}

}  // namespace rc

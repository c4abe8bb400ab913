/*
 * Keeps a list of render components and lets each one update its server objects just before the
 * server draws a frame. Components enter through Add and leave through Remove, and the index
 * stored in each proxy ties it to its place in the list. The meshes, materials and textures they
 * ask for are made once and cached by key. With a window, a drawn frame passes through two flags:
 * Render() sets framePending_, Present() trades it for showDue_, and the next Render() swaps the
 * buffers before drawing again.
 */
#include "platform/render/render_service.h"

#include <algorithm>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "platform/render/material_asset.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_server.h"
#include "platform/render/sky_preset.h"
#include "platform/render/window.h"

namespace rc {

RenderService* RenderService::current_ = nullptr;

namespace {

constexpr int kTextFontPixels = 48;  // glyph resolution of 3D text in the atlas

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Leaves the texture at its default, because resolving a name needs the service's cache;
// ApplyMaterial fills it in afterwards.
Material toServerMaterial(const MaterialAsset& look) {
  Material m;
  m.baseColor = look.color;
  m.textureOffset = look.offset;
  m.textureTiling = look.tiling;
  m.lit = !look.unlit;
  m.blend = look.transparent ? BlendMode::Transparent : BlendMode::Opaque;
  m.emissive = look.emission;
  m.emissiveIntensity = look.emissionIntensity;
  m.doubleSided = look.doubleSided;
  m.specular = look.specular;
  return m;
}

}  // namespace

LoadResult<std::unique_ptr<RenderService>> RenderService::CreateForWindow(
    Window& window, const BackendWrapper& wrap) {
  auto backend = makeGlBackend();
  if (!backend) return LoadResult<std::unique_ptr<RenderService>>::failure(backend.error());
  std::unique_ptr<RenderBackend> drawing = std::move(backend.value());
  // An empty wrapper, the default argument, tests false here; calling it would throw
  // std::bad_function_call.
  if (wrap) drawing = wrap(std::move(drawing));
  auto server = std::make_unique<RenderServer>(std::move(drawing));
  return std::make_unique<RenderService>(std::move(server), &window);
}

std::unique_ptr<RenderService> RenderService::CreateHeadless() {
  return std::make_unique<RenderService>(RenderServer::headless(), nullptr);
}

RenderService::RenderService(std::unique_ptr<RenderServer> server, Window* window)
    : server_(std::move(server)), window_(window) {
  if (current_) spdlog::warn("renderer: a second render service replaces the first");
  current_ = this;
  // No Light component means no sun; a scene switches it on by having one.
  server_->light().enabled = false;
  AdoptExistingComponents();
}

RenderService::~RenderService() {
  // Components outlive a service that goes first: they forget its objects
  // so a later service starts them afresh.
  for (RenderProxy* proxy : proxies_) {
    // The destructor's body runs before the members are destroyed, so server_ is still alive for
    // these calls.
    proxy->ReleaseRender(*this);
    // Add ignores a proxy whose index is not negative, so without this reset a later service could
    // not adopt the component.
    proxy->proxyIndex_ = -1;
  }
  proxies_.clear();
  // If a newer service has taken over, current_ points to that one and must stay.
  if (current_ == this) current_ = nullptr;
}

bool RenderService::Headless() const {
  return std::string_view(server_->backendName()) == "null";
}

// Picks up components that woke before this service existed. Those already registered are skipped
// by Add.
void RenderService::AdoptExistingComponents() {
  World* world = World::Current();
  if (!world) return;
  world->ForEachObject(
      [this](GameObject& go) {
        for (const auto& c : go.Components()) {
          auto* proxy = dynamic_cast<RenderProxy*>(c.get());
          if (proxy && c->IsAwake() && !c->IsDestroying()) Add(*proxy);
        }
      },
      true);
}

void RenderService::Add(RenderProxy& proxy) {
  if (proxy.proxyIndex_ >= 0) return;
  proxy.proxyIndex_ = static_cast<int>(proxies_.size());
  proxies_.push_back(&proxy);
}

// Removes in constant time by moving the last proxy into the gap, so the list keeps no order. With
// four proxies, removing index 1 puts the proxy from index 3 there and sets its index to 1.
void RenderService::Remove(RenderProxy& proxy) {
  const int index = proxy.proxyIndex_;
  // The pointer comparison turns away a proxy whose index refers to another service's list.
  if (index < 0 || index >= static_cast<int>(proxies_.size()) || proxies_[index] != &proxy) return;
  proxy.ReleaseRender(*this);
  proxies_[index] = proxies_.back();
  proxies_[index]->proxyIndex_ = index;
  proxies_.pop_back();
  // Must come after the index update above: when the removed proxy is itself the last one, that
  // line has just written its old index back.
  proxy.proxyIndex_ = -1;
}

MeshId RenderService::Mesh(const std::string& key, const std::function<MeshData()>& build) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  // build runs only on a miss, so a key must stand for one shape: a different build under a known
  // key is ignored.
  const MeshId id = server_->createMesh(build());
  meshes_.emplace(key, id);
  return id;
}

MaterialId RenderService::SharedMaterial(const std::shared_ptr<const MaterialAsset>& look) {
  if (!look) return {};
  if (auto it = materials_.find(look.get()); it != materials_.end()) return it->second.id;
  const MaterialId id = server_->createMaterial();
  ApplyMaterial(id, *look);
  // The map is keyed by address, and the stored shared_ptr keeps the look alive so that its
  // address cannot be reused by another look.
  materials_.emplace(look.get(), SharedLook{look, id});
  return id;
}

void RenderService::ApplyMaterial(MaterialId id, const MaterialAsset& look) {
  Material* m = server_->material(id);
  if (!m) return;
  *m = toServerMaterial(look);
  // Set after the assignment above, which overwrites the whole material, texture included.
  m->texture = look.texture.empty() ? TextureId{} : Texture(look.texture);
}

TextureId RenderService::Texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // Procedural names win; a content file is tried only when this gives an empty image.
  Image image = proceduralTexture(name);
  if (image.empty()) {
    std::string error;
    ContentLibrary* content = ContentLibrary::Current();
    if (checkTextureName(name, error) && content) {
      auto loaded = loadPng((content->Root() / name).string());
      if (loaded) {
        image = std::move(loaded.value());
      } else {
        error = loaded.error();
      }
    }
    if (image.empty()) spdlog::warn("renderer: texture '{}' cannot be made: {}", name, error);
  }
  const TextureId id = image.empty() ? TextureId{} : server_->createTexture(image);
  // Failures are stored too, as an empty id, so a bad name is neither loaded nor logged again.
  textures_.emplace(name, id);
  return id;
}

FontId RenderService::DefaultFont() {
  if (fontTried_) return font_;
  // Set before loading so that a failed attempt also counts and is not repeated for each text.
  fontTried_ = true;
  auto font = server_->loadFont(kFontPath, kTextFontPixels);
  if (font) {
    font_ = font.value();
  } else {
    spdlog::warn("renderer: 3D text has no font: {}", font.error());
  }
  return font_;
}

void RenderService::SetQuality(int level) {
  server_->setQuality(level);
}

int RenderService::Quality() const {
  return server_->quality();
}

bool RenderService::SetSkyPreset(const std::string& name, std::string* error) {
  std::string why;
  const auto preset = Assets::Load<SkyPreset>(name, why);
  if (!preset) {
    spdlog::warn("renderer: {}", why);
    if (error) *error = why;
    return false;
  }
  SetSky(*preset);
  return true;
}

void RenderService::SetSky(const SkyPreset& preset) {
  server_->sky() = preset.sky;
  server_->ambient() = preset.ambient;
}

void RenderService::Render() {
  // Headless nothing is ever drawn, so nothing needs to be kept in step.
  if (!drawing_ && !window_) return;
  if (framePending_) Present();
  // Swaps before anything new is drawn, since rendering would overwrite the finished frame in the
  // back buffer.
  ShowPresentedFrame();
  frameSeconds_ = Time::deltaTime();
  // Walks by index and reads the size each time, so a component added during a sync is still
  // reached even if the vector reallocates.
  for (std::size_t i = 0; i < proxies_.size(); ++i) proxies_[i]->SyncRender(*this);
  server_->updateParticles(frameSeconds_);
  if (!drawing_) return;
  if (window_) frameSize_ = window_->drawableSize();
  server_->render(frameSize_);
  // The flags are set before the pending screenshots are written, because SaveScreenshot checks
  // them.
  frameDrawn_ = true;
  framePending_ = window_ != nullptr;
  RecordTotals();
  WritePendingScreenshots();
}

void RenderService::Present() {
  if (!framePending_ || !window_) return;
  framePending_ = false;
  showDue_ = true;
}

void RenderService::ShowPresentedFrame() {
  if (!showDue_) return;
  // window_ needs no null check: showDue_ is set only in Present(), which returns early without a
  // window.
  window_->swap();
  showDue_ = false;
  const auto now = std::chrono::steady_clock::now();
  // The first swap has nothing to measure from, so ten swaps give nine intervals.
  if (lastSwap_) {
    totals_.swapIntervals.add(std::chrono::duration<double, std::milli>(now - *lastSwap_).count());
  }
  lastSwap_ = now;
  if (!totals_.firstSwap) totals_.firstSwap = now;
}

void RenderService::RecordTotals() {
  const FrameStats& s = server_->stats();
  ++totals_.frames;
  totals_.cpuMillisecondsSum += s.cpuMilliseconds;
  totals_.cpuMillisecondsMax = std::max(totals_.cpuMillisecondsMax, s.cpuMilliseconds);
  totals_.drawCallsSum += s.drawCalls;
  totals_.trianglesSum += s.triangles;
}

bool RenderService::SaveScreenshot(const std::string& path, std::string* error) {
  std::string why;
  if (!frameDrawn_) {
    why = path + ": no frame has been drawn yet";
  } else if (window_ && !framePending_) {
    // Applies as soon as Present() is called, although the swap itself waits for the next
    // Render().
    why = path + ": the frame was already shown; take screenshots before Present()";
  } else if (server_->saveScreenshot(path, &why)) {
    return true;
  }
  if (error) *error = why;
  return false;
}

void RenderService::RequestScreenshot(std::string path) {
  // Requests wait through frames with drawing off, since Render() returns before it reaches them.
  pendingScreenshots_.push_back(std::move(path));
}

void RenderService::WritePendingScreenshots() {
  for (const std::string& path : pendingScreenshots_) {
    std::string error;
    if (SaveScreenshot(path, &error)) {
      spdlog::info("renderer: screenshot written to {}", path);
    } else {
      spdlog::warn("renderer: screenshot not written: {}", error);
    }
  }
  // Cleared whatever the outcome, so a failed screenshot is logged once and not tried again.
  pendingScreenshots_.clear();
}

const FrameStats& RenderService::Stats() const {
  return server_->stats();
}

}  // namespace rc

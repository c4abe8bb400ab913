/*
 * Flattens the active canvases into one list of nodes, back to front, and uses that list for
 * drawing, hit tests and scripted pointers alike. BeginFrame lays out and feeds the input pointers
 * to Process, which finds the object hit, updates hover and sends events to handlers found up the
 * parent chain. Render lays out again, builds the meshes, adds the queued labels on top and
 * submits everything. The scripted calls name objects by path and end in the same Process. Nodes
 * hold raw object pointers, so each of these entry points runs Layout before it reads them.
 */
#include "platform/ui/ui_service.h"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_renderer.h"

namespace rc {

UiService* UiService::current_ = nullptr;

namespace {

// Clips are stored as left, top, right, bottom in screen pixels; this one is wide enough to cut
// nothing on an ordinary screen.
constexpr glm::vec4 kNoClip{-1e6f, -1e6f, 1e6f, 1e6f};
constexpr glm::ivec2 kDefaultScreen{1280, 720};

/// Canvas units (y up) to screen pixels (y down) for a screen `height` tall.
glm::mat3 CanvasToScreen(float scale, float height) {
  glm::mat3 m(1.0f);
  m[0] = {scale, 0, 0};
  m[1] = {0, -scale, 0};
  m[2] = {0, height, 1};
  return m;
}

// Rectangles that do not overlap give a result whose left exceeds its right, or top its bottom.
// InClip then accepts no point, so such a node can't be hit.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

bool InClip(glm::vec4 clip, glm::vec2 p) {
  return p.x >= clip.x && p.y >= clip.y && p.x <= clip.z && p.y <= clip.w;
}

template <class T>
T* EnabledComponent(const GameObject& go) {
  for (T* c : go.GetComponents<T>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

// Splits at the first slash: in "Canvas/PausePanel" the first part must name an object without a
// parent and the rest is looked up below it. If several roots share the name, the search goes on
// until one of them has the rest.
GameObject* FindPath(std::string_view path) {
  World* world = World::Current();
  if (!world || path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  GameObject* found = nullptr;
  world->ForEachObject(
      [&](GameObject& go) {
        if (found || go.transform().Parent() || go.name() != first) return;
        if (rest.empty()) {
          found = &go;
        } else if (Transform* t = go.transform().Find(rest)) {
          found = &t->gameObject();
        }
      },
      true);
  return found;
}

}  // namespace

/// What a subtree inherits from above, and where a canvas that sorts on its
/// own starts.
struct UiService::Branch {
  GameObject* root = nullptr;
  int sortingOrder = 0;
  UiRect rect;
  glm::mat3 toScreen{1.0f};
  float alpha = 1.0f;
  glm::vec4 clip = kNoClip;
  bool blocksRaycasts = true;
};

void ImmediateLabel::Draw(PixelRect rect, std::string_view text, const LabelStyle& style) {
  if (UiService* ui = UiService::Current()) ui->QueueLabel(rect, text, style);
}

UiService::UiService(RenderServer& render, const InputState& input)
    : renderer_(std::make_unique<UiRenderer>(render)), input_(input) {
  assert(!current_ && "only one UiService runs at a time");
  current_ = this;
}

UiService::~UiService() {
  // Only the registered service clears the pointer, so destroying another instance leaves the
  // current one in place.
  if (current_ == this) current_ = nullptr;
}

// An explicitly set size wins, then the size of the last rendered frame. The default serves until
// a frame has been rendered, so layout never works with a zero size.
glm::ivec2 UiService::ScreenSize() const {
  if (screenSize_.x > 0 && screenSize_.y > 0) return screenSize_;
  const glm::ivec2 last = renderer_->LastFrameSize();
  return last.x > 0 && last.y > 0 ? last : kDefaultScreen;
}

// --- layout --------------------------------------------------------------------

void UiService::Layout() {
  nodes_.clear();
  World* world = World::Current();
  if (!world) return;
  const glm::vec2 screen = ScreenSize();
  std::vector<Branch> branches;
  // A copy: a canvas may be woken or destroyed while the frame lays out.
  const std::vector<Canvas*> canvases = Canvas::AwakeCanvases();
  for (Canvas* canvas : canvases) {
    if (!canvas->isActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
    const CanvasScaler* scaler = EnabledComponent<CanvasScaler>(canvas->gameObject());
    const float scale = scaler ? scaler->ComputeScale(screen) : 1.0f;
    canvas->SetScaleFactor(scale);
    Branch b;
    b.root = &canvas->gameObject();
    b.sortingOrder = canvas->sortingOrder;
    // The canvas rect is in canvas units: a 1280 x 720 screen at scale 2 gives 640 x 360 units,
    // which toScreen multiplies back up to pixels.
    b.rect = {glm::vec2(0.0f), screen / scale};
    b.toScreen = CanvasToScreen(scale, screen.y);
    branches.push_back(b);
  }
  // Nested canvases that sort on their own are found while walking and
  // appended; each branch's nodes are kept apart until all are sorted.
  std::vector<std::vector<Node>> lists;
  for (std::size_t i = 0; i < branches.size(); ++i) {
    std::vector<Node> list;
    // Must be a copy: Traverse may append to branches, and a reallocation would leave a reference
    // dangling. The loop tests the size anew each time, so appended branches are walked as well.
    const Branch branch = branches[i];
    Traverse(*branch.root, branch, true, list, branches);
    lists.push_back(std::move(list));
  }
  std::vector<std::size_t> order(branches.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted so that lists and branches stay paired. The sort is stable: with equal
  // orders, root canvases keep their awake order and nested ones follow the roots, since they were
  // appended later.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return branches[a].sortingOrder < branches[b].sortingOrder;
  });
  for (std::size_t i : order) nodes_.insert(nodes_.end(), lists[i].begin(), lists[i].end());
}

// Adds one node for this object, then its children, so a parent is drawn before its children and a
// later sibling over an earlier one. Inactive objects end the walk, and their whole subtree gets
// no nodes.
void UiService::Traverse(GameObject& go, const Branch& inherited, bool branchRoot,
                         std::vector<Node>& out, std::vector<Branch>& branches) {
  if (!go.activeInHierarchy()) return;
  Canvas* canvas = EnabledComponent<Canvas>(go);
  // The subtree leaves this list and becomes a branch of its own, but keeps the rect, matrix,
  // alpha, clip and raycast state inherited here. The branchRoot test stops it from being queued
  // again when that branch is walked.
  if (!branchRoot && canvas && canvas->overrideSorting) {
    Branch nested = inherited;
    nested.root = &go;
    nested.sortingOrder = canvas->sortingOrder;
    branches.push_back(nested);
    return;
  }
  Node node;
  node.object = &go;
  node.alpha = inherited.alpha;
  node.clip = inherited.clip;
  node.blocksRaycasts = inherited.blocksRaycasts;
  RectTransform* rt = go.GetComponent<RectTransform>();
  const bool screenCanvas = branchRoot && canvas && canvas->IsRootCanvas();
  // The top canvas is given the screen rect outright, while other rects are worked out from their
  // parent's. An object with no RectTransform passes its parent's rect and matrix on unchanged.
  if (rt && screenCanvas) {
    rt->SetLayout(inherited.rect, inherited.toScreen);
  } else if (rt) {
    rt->Layout(inherited.rect, inherited.toScreen);
  }
  node.rect = rt ? rt->Rect() : inherited.rect;
  node.toScreen = rt ? rt->LocalToScreen() : inherited.toScreen;
  const float det = glm::determinant(node.toScreen);
  // A rect scaled to nothing has no inverse. The zero matrix marks that case, and Raycast skips
  // such nodes.
  node.fromScreen = std::abs(det) > 1e-12f ? glm::inverse(node.toScreen) : glm::mat3(0.0f);

  for (CanvasGroup* group : go.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
    // With an inherited alpha of 0.5, a group at 0.5 gives 0.25; if it ignores its parents it
    // gives 0.5. Raycast blocking follows the same pattern, and one group that turns it off does
    // so for everything below that doesn't ignore its parents.
    node.alpha = group->ignoreParentGroups ? alpha : node.alpha * alpha;
    node.blocksRaycasts = group->ignoreParentGroups ? group->blocksRaycasts
                                                    : node.blocksRaycasts && group->blocksRaycasts;
  }
  if (EnabledComponent<RectMask2D>(go)) {
    // The clip is an upright box in pixels, so a rotated mask clips to the bounds of its four
    // corners. All four are needed because the y flip and any rotation change which corner is the
    // smallest. The mask's own graphic is clipped by it too.
    UiRect bounds{node.toScreen * glm::vec3(node.rect.min, 1.0f),
                  node.toScreen * glm::vec3(node.rect.min, 1.0f)};
    for (glm::vec2 corner : {node.rect.max, glm::vec2(node.rect.min.x, node.rect.max.y),
                             glm::vec2(node.rect.max.x, node.rect.min.y)}) {
      const glm::vec2 p = glm::vec2(node.toScreen * glm::vec3(corner, 1.0f));
      bounds.min = glm::min(bounds.min, p);
      bounds.max = glm::max(bounds.max, p);
    }
    node.clip = Intersect(node.clip, {bounds.min, bounds.max});
  }
  node.graphic = EnabledComponent<Graphic>(go);
  out.push_back(node);

  Branch below = inherited;
  below.rect = node.rect;
  below.toScreen = node.toScreen;
  below.alpha = node.alpha;
  below.clip = node.clip;
  below.blocksRaycasts = node.blocksRaycasts;
  const std::vector<Transform*> children = go.transform().Children();
  for (Transform* child : children) Traverse(child->gameObject(), below, false, out, branches);
}

// The result points into nodes_, so the next Layout invalidates it.
const UiService::Node* UiService::NodeOf(const GameObject& go) const {
  for (const Node& n : nodes_) {
    if (n.object == &go) return &n;
  }
  return nullptr;
}

// Walks from the front to the back, so the first match is what the user sees on top. Alpha plays
// no part here: a fully transparent graphic isn't drawn but can still take the pointer.
GameObject* UiService::Raycast(glm::vec2 screen) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) continue;
    if (!InClip(n.clip, screen)) continue;
    if (n.fromScreen == glm::mat3(0.0f)) continue;
    if (n.rect.Contains(glm::vec2(n.fromScreen * glm::vec3(screen, 1.0f)))) return n.object;
  }
  return nullptr;
}

// --- drawing ---------------------------------------------------------------------

void UiService::Render() {
  // With nothing drawn, the layout of the frame's start (which pointers and scripted clicks
  // use) is all that is needed; laying out again is for drawing what the frame changed.
  if (!drawing_) {
    labels_.clear();
    return;
  }
  Layout();
  for (int attempt = 0; attempt < 2; ++attempt) {
    drawList_.Clear();
    if (BuildMeshes()) break;
    if (attempt == 1) {
      spdlog::warn(
          "ui: one frame's sprites and glyphs do not fit the {} px atlas; some are left out",
          atlas_.Size());
      break;
    }
    // Packing starts afresh, which makes the uvs already in the draw list worthless; that is why
    // the next attempt clears the list and builds every mesh again.
    atlas_.Reset(true);
  }
  BuildLabels();
  labels_.clear();
  renderer_->Submit(drawList_, atlas_);
}

// Returns false as soon as a graphic finds the atlas full, leaving the draw list partly filled.
// The caller decides whether to start over or to draw what is there.
bool UiService::BuildMeshes() {
  for (const Node& n : nodes_) {
    if (!n.graphic || n.alpha <= 0.0f) continue;
    mesh_.Clear();
    // The length of the matrix's first column is the number of screen pixels per local unit, so a
    // graphic can choose its detail for the size it will really have.
    GraphicContext ctx{atlas_, glm::length(glm::vec2(n.toScreen[0])), false};
    n.graphic->Populate(mesh_, n.rect, ctx);
    if (ctx.atlasFull) return false;
    for (UiVertex& v : mesh_.vertices) {
      v.position = glm::vec2(n.toScreen * glm::vec3(v.position, 1.0f));
      v.color.a *= n.alpha;
    }
    drawList_.Append(mesh_.vertices, mesh_.indices, n.clip);
  }
  return true;
}

// The text is copied, so the caller's buffer need not last until Render.
void UiService::QueueLabel(PixelRect rect, std::string_view text, const LabelStyle& style) {
  labels_.push_back({rect, std::string(text), style});
}

void UiService::BuildLabels() {
  if (labels_.empty()) return;
  std::string error;
  // Fonts are loaded when the first label needs them. A failed load leaves the pointer empty, so
  // it is tried again in the next frame that has labels. Without the bold font, bold labels use
  // the regular one.
  if (!labelFont_) labelFont_ = Assets::Load<Font>("DejaVuSans", error);
  if (!labelBold_) labelBold_ = Assets::Load<Font>("DejaVuSans-Bold", error);
  if (!labelFont_) {
    spdlog::error("ui: immediate labels have no font: {}", error);
    return;
  }
  const float height = static_cast<float>(ScreenSize().y);
  const glm::mat3 flip = CanvasToScreen(1.0f, height);
  for (const Label& label : labels_) {
    TextSettings s;
    s.regular = label.style.bold && labelBold_ ? labelBold_.get() : labelFont_.get();
    s.bold = labelBold_ ? labelBold_.get() : s.regular;
    s.fontSize = label.style.fontSize;
    s.alignment = label.style.alignment;
    s.wrap = label.style.wrap;
    s.truncate = false;
    s.color = kTextBaseColor;
    // Labels are placed with y down but text is laid out with y up. On a 720 pixel screen, y 10
    // and height 20 become the span 690 to 710, and flip turns 710 back into 10.
    const UiRect rect{{label.rect.x, height - label.rect.y - label.rect.height},
                      {label.rect.x + label.rect.width, height - label.rect.y}};
    const TextLayoutResult layout = LayoutText(label.text, s, rect, 1.0f);
    const TextLook look{label.style.color, label.style.outline ? 2 : 0, label.style.outlineColor,
                        glm::vec2(label.style.outlineWidth)};
    mesh_.Clear();
    if (!EmitText(mesh_, layout, glm::vec2(0.0f), look, atlas_)) {
      atlas_.Reset(true);
      spdlog::warn("ui: the atlas filled up while drawing immediate labels");
      return;
    }
    for (UiVertex& v : mesh_.vertices) v.position = glm::vec2(flip * glm::vec3(v.position, 1.0f));
    drawList_.Append(mesh_.vertices, mesh_.indices, kNoClip);
  }
}

// --- pointer dispatch ----------------------------------------------------------

void UiService::BeginFrame() {
  Layout();
  std::vector<std::int64_t> seen;
  for (const Pointer& p : input_.Pointers()) {
    seen.push_back(p.id);
    PointerTrack& track = tracks_[p.id];
    track.id = p.id;
    if (p.released && !input_.Focused()) {
      // Losing the window lifts every finger; that is no click.
      Cancel(track);
      tracks_.erase(p.id);
      continue;
    }
    // A pointer that is down while its track is not counts as pressed, even if the frame of the
    // press itself was missed.
    Process(track, p.position, p.pressed || (p.down && !track.down && !p.released), p.released);
    if (p.released || !p.down) tracks_.erase(p.id);
  }
  // A pointer that vanished without coming up (focus lost) is cancelled:
  // what it pressed is released, and nothing is clicked.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    // Scripted pointers never appear in the input, so without this test they would be cancelled at
    // the next frame.
    const bool scripted = std::any_of(scripted_.begin(), scripted_.end(),
                                      [&](const auto& entry) { return entry.second == it->first; });
    if (scripted || std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
      ++it;
      continue;
    }
    Cancel(it->second);
    it = tracks_.erase(it);
  }
}

// Climbs from the object to its root and returns the nearest one with an active handler for at
// least one of the events in the mask. This is how a press on a label reaches the button around
// it.
GameObject* UiService::FindHandler(GameObject* from, std::uint32_t event) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent()) {
    GameObject& go = t->gameObject();
    for (const auto& c : go.Components()) {
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && c->isActiveAndEnabled() && !c->IsDestroying() &&
          (handler->HandledPointerEvents() & event))
        return &go;
    }
  }
  return nullptr;
}

void UiService::Send(const Ref<GameObject>& target, std::uint32_t event,
                     const PointerEventData& data) {
  GameObject* go = target.Get();
  if (!go || !go->activeInHierarchy()) return;
  // Handlers may add or destroy components, so the receivers are held as references and checked
  // again just before each call. An empty reference makes the cast give null, which ends the test
  // before c is used.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : go->Components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    auto* handler = dynamic_cast<PointerHandler*>(c);
    if (!handler || !c->isActiveAndEnabled() || c->IsDestroying() ||
        !(handler->HandledPointerEvents() & event))
      continue;
    // Matches single events only; a combined mask, which FindHandler accepts, would call nothing.
    switch (event) {
      case kPointerEnter:
        handler->OnPointerEnter(data);
        break;
      case kPointerExit:
        handler->OnPointerExit(data);
        break;
      case kPointerDown:
        handler->OnPointerDown(data);
        break;
      case kPointerUp:
        handler->OnPointerUp(data);
        break;
      case kPointerClick:
        handler->OnPointerClick(data);
        break;
      case kBeginDrag:
        handler->OnBeginDrag(data);
        break;
      case kDrag:
        handler->OnDrag(data);
        break;
      case kEndDrag:
        handler->OnEndDrag(data);
        break;
      default:
        break;
    }
  }
}

// Hover covers the hit object and all its parents. Moving between two buttons on one panel sends
// exit to the first and enter to the second, while the panel hears nothing. Exits run from the
// inside out, enters from the outside in.
void UiService::UpdateHover(PointerTrack& track, GameObject* hit, const PointerEventData& data) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
    chain.emplace_back(&t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
    return std::find(list.begin(), list.end(), go) != list.end();
  };
  const std::vector<Ref<GameObject>> old = std::move(track.hovered);
  // Stored before any event is sent, so the track already holds the new state while handlers run.
  track.hovered = chain;
  for (const Ref<GameObject>& go : old) {
    if (go && !contains(chain, go)) Send(go, kPointerExit, data);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!contains(old, *it)) Send(*it, kPointerEnter, data);
  }
}

// One step of one pointer: hover, then press or drag, then release. Pressed and released may both
// be true, so a tap within one frame still gives down, up and click in that order.
void UiService::Process(PointerTrack& track, glm::vec2 position, bool pressed, bool released) {
  PointerEventData data;
  data.pointerId = track.id;
  data.delta = track.down ? position - track.position : glm::vec2(0.0f);
  data.position = position;
  track.position = position;
  GameObject* hit = Raycast(position);
  data.hit = hit;
  data.pressPosition = track.down ? track.pressPosition : position;
  UpdateHover(track, hit, data);

  if (pressed && !track.down) {
    track.down = true;
    track.pressPosition = position;
    track.press = FindHandler(hit, kPointerDown);
    track.click = FindHandler(hit, kPointerClick);
    // If nothing takes the press itself, the click object stands in, so that it can still receive
    // the pointer up.
    if (!track.press) track.press = track.click;
    track.drag = FindHandler(hit, kBeginDrag | kDrag);
    Send(track.press, kPointerDown, data);
    // Dragging begins with the press, with no minimum distance; kDrag follows only in later steps
    // in which the pointer moved.
    Send(track.drag, kBeginDrag, data);
  } else if (track.down && data.delta != glm::vec2(0.0f)) {
    Send(track.drag, kDrag, data);
  }

  if (released && track.down) {
    Send(track.press, kPointerUp, data);
    // A click needs the release to find the same object as the press did. The first test matters
    // when that object is gone: two nulls would otherwise compare equal.
    if (track.click && track.click.Get() == FindHandler(hit, kPointerClick))
      Send(track.click, kPointerClick, data);
    Send(track.drag, kEndDrag, data);
    track.down = false;
    track.press = track.click = track.drag = nullptr;
    // A finger that lifts leaves whatever it was over.
    UpdateHover(track, nullptr, data);
  }
}

// Ends the press and any drag without a click and leaves everything hovered. Both callers erase
// the track afterwards.
void UiService::Cancel(PointerTrack& track) {
  PointerEventData data;
  data.pointerId = track.id;
  data.position = track.position;
  data.pressPosition = track.pressPosition;
  if (track.down) {
    Send(track.press, kPointerUp, data);
    Send(track.drag, kEndDrag, data);
  }
  track.down = false;
  UpdateHover(track, nullptr, data);
}

// --- scripts ---------------------------------------------------------------------

UiService::Target UiService::Resolve(std::string_view path, glm::vec2 offset) {
  Target t;
  const std::string name(path);
  t.object = FindPath(path);
  if (!t.object) {
    t.problem = "no object at '" + name + "'";
    return t;
  }
  if (!t.object->activeInHierarchy()) {
    t.problem = "'" + name + "' is hidden (it or a parent is inactive)";
    return t;
  }
  Layout();
  const Node* node = NodeOf(*t.object);
  if (!node) {
    t.problem = "'" + name + "' is not under an active canvas";
    return t;
  }
  // The offset counts in half sizes from the centre, so 1 reaches the edge: on a rect 200 wide, an
  // x offset of 0.5 is 50 units to the right.
  const glm::vec2 local = node->rect.Center() + offset * node->rect.Size() * 0.5f;
  t.point = glm::vec2(node->toScreen * glm::vec3(local, 1.0f));
  return t;
}

// Reports whether a pointer at the target's point would reach the widget that the path stands for.
// Comparing handlers and not the objects hit lets a button's own label count as the button.
UiResult UiService::CheckReceiver(const Target& target, std::string_view path) {
  const std::string name(path);
  const std::uint32_t kinds = kPointerClick | kPointerDown;
  GameObject* expected = FindHandler(target.object, kinds);
  if (!expected) return {false, "'" + name + "' has no enabled widget that takes pointers"};
  GameObject* hit = Raycast(target.point);
  if (!hit) return {false, "'" + name + "' has no raycast target under its centre"};
  if (FindHandler(hit, kinds) != expected)
    return {false, "'" + name + "' is covered by '" + hit->name() + "'"};
  if (auto* selectable = expected->GetComponent<Selectable>();
      selectable && !selectable->IsInteractable())
    return {false, "'" + name + "' is not interactable"};
  return {true, ""};
}

UiResult UiService::Click(std::string_view path) {
  const Target target = Resolve(path, glm::vec2(0.0f));
  if (!target.problem.empty()) return {false, target.problem};
  UiResult check = CheckReceiver(target, path);
  // The click goes through the dispatch even when it will do nothing (a
  // non-interactable button still takes the press), exactly as a finger.
  PointerTrack track;
  // Each scripted pointer takes a fresh id, counting down. This track is local, since press and
  // release both happen here and BeginFrame has nothing to follow.
  track.id = nextScriptedId_--;
  Process(track, target.point, true, false);
  Process(track, target.point, false, true);
  if (check) check.message = "clicked '" + std::string(path) + "'";
  return check;
}

UiResult UiService::PointerDown(std::string_view path, glm::vec2 offset) {
  if (scripted_.count(path)) return {false, "'" + std::string(path) + "' is already held"};
  const Target target = Resolve(path, offset);
  if (!target.problem.empty()) return {false, target.problem};
  // A failed check does not stop the press: the pointer is held all the same and must be let go
  // with PointerUp. Only a path that can't be resolved leaves nothing held.
  UiResult check = CheckReceiver(target, path);
  const std::int64_t id = nextScriptedId_--;
  scripted_.emplace(std::string(path), id);
  PointerTrack& track = tracks_[id];
  track.id = id;
  Process(track, target.point, true, false);
  if (check) check.message = "holding '" + std::string(path) + "'";
  return check;
}

// The path serves twice: it picks the held pointer and names the object whose rect the offset
// refers to. If the object can't be resolved, the pointer stays held where it was.
UiResult UiService::PointerMove(std::string_view path, glm::vec2 offset) {
  auto it = scripted_.find(path);
  if (it == scripted_.end()) return {false, "'" + std::string(path) + "' is not held"};
  const Target target = Resolve(path, offset);
  if (!target.problem.empty()) return {false, target.problem};
  Process(tracks_[it->second], target.point, false, false);
  return {true, "moved on '" + std::string(path) + "'"};
}

UiResult UiService::PointerUp(std::string_view path) {
  auto it = scripted_.find(path);
  if (it == scripted_.end()) return {false, "'" + std::string(path) + "' is not held"};
  Layout();
  PointerTrack& track = tracks_[it->second];
  // Releases at the last known position without resolving the path, so a widget that was hidden or
  // destroyed while held can still be let go.
  Process(track, track.position, false, true);
  tracks_.erase(it->second);
  scripted_.erase(it);
  return {true, "released '" + std::string(path) + "'"};
}

bool UiService::PressDefaultButton() {
  Layout();
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (it->alpha <= 0.0f) continue;
    Button* button = nullptr;
    for (Button* b : it->object->GetComponents<Button>()) {
      if (b->isDefault && b->isActiveAndEnabled()) button = b;
    }
    if (!button) continue;
    // The topmost default decides: if something covers it, the panel on top
    // has no default of its own and Enter does nothing.
    const glm::vec2 centre = glm::vec2(it->toScreen * glm::vec3(it->rect.Center(), 1.0f));
    // Raycast gives null if nothing is there, and FindHandler passes that on, so a default button
    // that can't be hit at its centre is not pressed either.
    if (FindHandler(Raycast(centre), kPointerClick) != it->object) return false;
    return button->Press();
  }
  return false;
}

}  // namespace rc

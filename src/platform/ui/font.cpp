#include "platform/ui/font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <map>

#include <spdlog/spdlog.h>

#include "platform/render/font_atlas.h"
#include "platform/scene/assets.h"
#include "platform/scene/content_library.h"

namespace rc {
namespace {

// Raster steps about 20% apart: a glyph is never scaled down by more than
// that, which keeps strokes sharp, and a frame needs few atlases.
constexpr std::array<int, 16> kRasterSteps = {10, 12, 14, 16, 19, 22, 26,  31,
                                              37, 44, 53, 64, 76, 91, 109, 128};

// Limits a name to one path component, because LoadFont joins it to its font folders.
bool SafeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

// Runs during static initialisation, so that asset requests for a Font reach LoadFont; the bool
// exists only to trigger the call.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<Font>(LoadFont);
  return true;
}();

}  // namespace

struct Font::Faces {
  std::map<int, std::unique_ptr<FontAtlas>> bySize;
};

Font::Font(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), faces_(std::make_unique<Faces>()) {}

// Defined here because destroying the unique_ptr needs the complete Faces type, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Open(std::string name, const std::string& path,
                                       std::string& error) {
  // This atlas is dropped on return; it only tests the file, so a bad path fails here and not at
  // first drawing.
  auto probe = FontAtlas::open(path, kRasterSteps[3], 64);
  if (!probe) {
    error = probe.error();
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const Font>(new Font(std::move(name), path));
}

int Font::RasterSize(float pixels) {
  for (int step : kRasterSteps) {
    // The half pixel of slack keeps 14.4 on step 14, while 17 goes up to 19. Anything above 128.5
    // gets the last step, 128.
    if (static_cast<float>(step) >= pixels - 0.5f) return step;
  }
  return kRasterSteps.back();
}

FontAtlas* Font::Face(int rasterSize) const {
  auto& slot = faces_->bySize[rasterSize];
  if (!slot) {
    // The glyphs are copied from here into the interface's atlas, and a size is often used
    // for a few of them only: the face starts a few rows tall and grows as glyphs come.
    const int rows = static_cast<int>(std::bit_ceil(static_cast<unsigned>(rasterSize) * 3));
    auto opened = FontAtlas::open(path_, rasterSize, rasterSize > 60 ? 1024 : 512, rows);
    if (!opened) {
      spdlog::error("font {}: {}", name_, opened.error());
      return nullptr;
    }
    slot = std::move(opened.value());
  }
  return slot.get();
}

float Font::LineHeight(int rasterSize) const {
  FontAtlas* face = Face(rasterSize);
  return face ? face->lineHeight() : static_cast<float>(rasterSize);
}

float Font::Ascent(int rasterSize) const {
  FontAtlas* face = Face(rasterSize);
  return face ? face->ascent() : static_cast<float>(rasterSize) * 0.8f;
}

float Font::LayoutRun(std::string_view utf8, int rasterSize, float pen,
                      std::vector<GlyphPlacement>& out) const {
  FontAtlas* face = Face(rasterSize);
  if (!face || utf8.empty()) return 0.0f;
  // This has to run before the image size is read, since the uvs relate to the atlas size after
  // layout.
  const TextLayout layout = face->layout(utf8);
  // Layout gives uvs against the atlas as it is now; glyph pixels never move
  // when the atlas grows, so they are kept as pixel positions.
  const auto aw = static_cast<float>(face->image().width);
  const auto ah = static_cast<float>(face->image().height);
  for (const GlyphQuad& q : layout.quads) {
    GlyphPlacement g;
    g.position = {q.rect.x + pen, q.rect.y};
    g.size = {q.rect.width, q.rect.height};
    g.source = face;
    // Rounding recovers whole pixels from the uvs: 0.25 in a 512 wide atlas is column 128, even if
    // the product lands just below it.
    g.src = glm::ivec4(static_cast<int>(std::lround(q.uv.x * aw)),
                       static_cast<int>(std::lround(q.uv.y * ah)), static_cast<int>(q.rect.width),
                       static_cast<int>(q.rect.height));
    out.push_back(g);
  }
  return layout.width;
}

float Font::Measure(std::string_view utf8, int rasterSize) const {
  FontAtlas* face = Face(rasterSize);
  return face && !utf8.empty() ? face->layout(utf8).width : 0.0f;
}

std::shared_ptr<const Font> LoadFont(const std::string& name, std::string& error) {
  if (!SafeName(name)) {
    error = "font name '" + name + "' must be a plain file name without extension";
    return nullptr;
  }
  std::vector<std::filesystem::path> candidates;
  if (const ContentLibrary* library = ContentLibrary::Current()) {
    candidates.push_back(library->Root() / "ui" / "fonts" / (name + ".ttf"));
  }
  candidates.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf"));
  for (const auto& path : candidates) {
    if (!std::filesystem::is_regular_file(path)) continue;
    // The first existing file decides: if it cannot be read, the error is returned without trying
    // the next folder.
    return Font::Open(name, path.string(), error);
  }
  error = "font '" + name + "': no ui/fonts/" + name +
          ".ttf in the content folder and no system DejaVu font of that name";
  return nullptr;
}

}  // namespace rc

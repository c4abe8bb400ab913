/*
 * Finds a sprite by name under the content root and builds it from a JSON recipe or a PNG.
 * LoadSprite checks the name, picks the file and hands it to one of two readers, which both end in
 * Sprite::Create, where the sprite gets its id. Failures return null and put a message naming the
 * sprite or file in `error`.
 */
#include "platform/ui/sprite.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/image.h"
#include "platform/scene/assets.h"
#include "platform/scene/content_library.h"
#include "platform/ui/sprite_recipe.h"

namespace rc {
namespace {

constexpr std::uintmax_t kMaxRecipeBytes = 1 << 20;

std::uint64_t NextSpriteId() {
  // Atomic, so sprites created on several threads still get distinct ids; counting starts at 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  // Compared part by part, so "icons/../gear" is refused while a name such as "a..b" passes.
  for (const auto& part : std::filesystem::path(name)) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

std::shared_ptr<const Sprite> FromRecipe(const std::string& name, const std::filesystem::path& path,
                                         std::string& error) {
  const std::string file = "ui/sprites/" + name + ".json";
  std::error_code ec;
  // On failure file_size returns the largest value and sets `ec`, so a missing file is refused as
  // well. The test comes before the whole file is read into memory.
  if (std::filesystem::file_size(path, ec) > kMaxRecipeBytes || ec) {
    error = file + ": cannot read the recipe (missing or larger than 1 MiB)";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // The last argument turns exceptions off; a syntax error gives a discarded value instead.
  const nlohmann::json recipe = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (recipe.is_discarded()) {
    error = file + ": not valid JSON";
    return nullptr;
  }
  Bitmap pixels;
  glm::vec4 border(0.0f);
  std::string reason;
  if (!DrawRecipe(recipe, pixels, border, reason)) {
    error = file + ": " + reason;
    return nullptr;
  }
  return Sprite::Create(name, std::move(pixels), border);
}

std::shared_ptr<const Sprite> FromPng(const std::string& name, const std::filesystem::path& path,
                                      std::string& error) {
  auto image = loadPng(path.string());
  if (!image) {
    error = "ui/sprites/" + name + ".png: " + image.error();
    return nullptr;
  }
  Bitmap pixels;
  pixels.width = image->width;
  pixels.height = image->height;
  pixels.pixels = std::move(image->pixels);
  return Sprite::Create(name, std::move(pixels));
}

// Initialising this constant registers the loader as a side effect; its value is not used.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<Sprite>(LoadSprite);
  return true;
}();

}  // namespace

Sprite::Sprite(std::string name, Bitmap pixels, glm::vec4 border)
    : name_(std::move(name)), pixels_(std::move(pixels)), border_(border), id_(NextSpriteId()) {}

std::shared_ptr<const Sprite> Sprite::Create(std::string name, Bitmap pixels, glm::vec4 border) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const Sprite>(new Sprite(std::move(name), std::move(pixels), border));
}

std::shared_ptr<const Sprite> LoadSprite(const std::string& name, std::string& error) {
  if (!SafeName(name)) {
    error = "sprite name '" + name + "' must be a relative path inside ui/sprites";
    return nullptr;
  }
  const ContentLibrary* library = ContentLibrary::Current();
  if (!library) {
    error = "sprite '" + name + "': no content library is running";
    return nullptr;
  }
  const std::filesystem::path base = library->Root() / "ui" / "sprites" / name;
  std::filesystem::path recipe = base, png = base;
  // Appending keeps dots in the name: "gear.v2" becomes "gear.v2.json", where replace_extension
  // would drop ".v2".
  recipe += ".json";
  png += ".png";
  // The recipe wins when both files exist.
  if (std::filesystem::is_regular_file(recipe)) return FromRecipe(name, recipe, error);
  if (std::filesystem::is_regular_file(png)) return FromPng(name, png, error);
  error = "sprite '" + name + "': neither ui/sprites/" + name + ".json nor .png exists";
  return nullptr;
}

}  // namespace rc

#include "platform/audio/clip_library.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/audio/recipe.h"
#include "platform/audio/wav.h"

namespace rc {

namespace fs = std::filesystem;

Result<ClipLibrary> ClipLibrary::OpenFolder(const std::string& folder) {
  using R = Result<ClipLibrary>;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    const std::string ext = item.path().extension().string();
    if (item.is_regular_file() && (ext == ".json" || ext == ".wav")) files.push_back(item.path());
  }
  if (ec) return R::Fail(fmt::format("{}: cannot read the sound folder: {}", folder, ec.message()));
  std::sort(files.begin(), files.end());

  ClipLibrary library;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    if (library.entries_.count(name)) {
      return R::Fail(fmt::format("{}: the sound \"{}\" is given twice", file.string(), name));
    }
    Entry entry;
    entry.path = file.string();
    entry.isWav = file.extension() == ".wav";
    if (!entry.isWav) {
      auto recipe = synth::LoadRecipeFile(entry.path);
      if (!recipe) return R::Fail(recipe.error());
      entry.recipe = std::move(recipe.value());
    }
    library.entries_.emplace(name, std::move(entry));
  }
  return R::Ok(std::move(library));
}

bool ClipLibrary::Has(std::string_view name) const {
  return entries_.find(name) != entries_.end();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, _] : entries_) names.push_back(name);
  return names;
}

Result<ClipPtr> ClipLibrary::Load(std::string_view name) {
  using R = Result<ClipPtr>;
  auto it = entries_.find(name);
  if (it == entries_.end()) return R::Fail(fmt::format("no sound named \"{}\"", name));
  Entry& entry = it->second;
  if (entry.clip) return R::Ok(entry.clip);
  if (!entry.error.empty()) return R::Fail(entry.error);
  auto clip = entry.isWav ? LoadWav(entry.path) : synth::Render(entry.recipe, it->first);
  if (!clip) {
    entry.error = clip.error();
    return clip;
  }
  entry.clip = clip.value();
  return clip;
}

ClipPtr ClipLibrary::Get(std::string_view name) {
  auto clip = Load(name);
  if (clip) return clip.value();
  if (warned_.insert(std::string(name)).second) spdlog::warn("Sound not played: {}", clip.error());
  return nullptr;
}

}  // namespace rc

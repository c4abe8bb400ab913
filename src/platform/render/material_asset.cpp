/*
 * Turns material presets from JSON into MaterialAsset values, shares equal looks, and lets a
 * renderer change its own copy. Assets calls loadPreset, which passes each key of the file to its
 * reader in a table and fails on the first one it cannot accept. Texture names from presets and
 * from RendererMaterial::SetTexture go through the same check. RendererMaterial pairs its look
 * with a version number that rises on every change, so a watcher can compare numbers instead of
 * looks.
 */
#include "platform/render/material_asset.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/render/procedural_textures.h"
#include "platform/scene/content_library.h"
#include "platform/scene/field_codec.h"

namespace rc {
namespace {

// T is deduced from the field passed in, so a table entry picks the right codec without naming a
// type.
template <class T>
bool readValue(const Json& j, T& out, ReadContext& ctx) {
  return FieldCodec<T>::Read(j, out, ctx);
}

using KeyReader = std::function<bool(const Json&, MaterialAsset&, ReadContext&)>;

// Built on the first call and shared afterwards. A new MaterialAsset field needs an entry here
// before a preset can set it. The map is sorted, so the list of known keys in the error message is
// alphabetical.
const std::map<std::string, KeyReader>& keyReaders() {
  static const std::map<std::string, KeyReader> readers = {
      {"color",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.color, c); }},
      {"texture",
       [](const Json& j, MaterialAsset& m, ReadContext& c) {
         if (!readValue(j, m.texture, c)) return false;
         std::string error;
         // An empty name means plain colour and skips the check. The name is already stored in m
         // when the check fails, which does no harm because loadPreset then drops the whole look.
         return m.texture.empty() || checkTextureName(m.texture, error) || c.Fail(error);
       }},
      {"tiling",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.tiling, c); }},
      {"offset",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.offset, c); }},
      {"emission",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.emission, c); }},
      {"emissionIntensity", [](const Json& j, MaterialAsset& m,
                               ReadContext& c) { return readValue(j, m.emissionIntensity, c); }},
      {"specular",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.specular, c); }},
      {"unlit",
       [](const Json& j, MaterialAsset& m, ReadContext& c) { return readValue(j, m.unlit, c); }},
      {"transparent", [](const Json& j, MaterialAsset& m,
                         ReadContext& c) { return readValue(j, m.transparent, c); }},
      {"doubleSided", [](const Json& j, MaterialAsset& m,
                         ReadContext& c) { return readValue(j, m.doubleSided, c); }},
  };
  return readers;
}

// A preset file is one object of the keys above; anything else is an error
// that names the file and the key.
std::shared_ptr<const MaterialAsset> loadPreset(const std::string& name, std::string& error) {
  ContentLibrary* content = ContentLibrary::Current();
  if (!content) {
    error = "material '" + name + "': no content folder is set";
    return nullptr;
  }
  const std::string file = "render/materials/" + name;
  ContentError loadError;
  const auto json = content->Load(file, loadError);
  if (!json) {
    error = "material '" + name + "': " + loadError.ToString();
    return nullptr;
  }
  if (!json->is_object()) {
    error = ContentLibrary::FileName(file) + ": a material is an object of named values";
    return nullptr;
  }
  // Starts from the defaults, so keys absent from the file keep them and an empty object gives a
  // plain white material. The look is local, so a failure part way never hands out a half-read
  // one.
  MaterialAsset look;
  for (const auto& [key, value] : json->items()) {
    ReadContext ctx(ContentLibrary::FileName(file), "", key, nullptr);
    const auto reader = keyReaders().find(key);
    if (reader == keyReaders().end()) {
      std::string known;
      for (const auto& [k, r] : keyReaders()) known += (known.empty() ? "" : ", ") + k;
      error = fmt::format("{}: unknown material value '{}' (known: {})",
                          ContentLibrary::FileName(file), key, known);
      return nullptr;
    }
    if (!reader->second(value, look, ctx)) {
      error = fmt::format("{}: '{}': {}", ContentLibrary::FileName(file), key, ctx.Error());
      return nullptr;
    }
  }
  return std::make_shared<const MaterialAsset>(std::move(look));
}

// Initialising this constant registers the loader during static initialisation, with no explicit
// call needed. Its value is of no interest, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<MaterialAsset>(loadPreset);
  return true;
}();

}  // namespace

// The list holds weak pointers, so it does not keep a look alive: once the last holder lets go,
// the entry expires and a later call erases it. The mutex covers both search and insertion, so two
// threads asking for equal looks cannot each add one. The search is linear in the number of live
// looks.
std::shared_ptr<const MaterialAsset> internMaterial(const MaterialAsset& look) {
  static std::mutex mutex;
  static std::vector<std::weak_ptr<const MaterialAsset>> looks;
  std::lock_guard lock(mutex);
  std::erase_if(looks, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : looks) {
    // The lock can still fail after the erase above, since another thread may release the last
    // holder in between without taking this mutex.
    if (auto shared = weak.lock(); shared && *shared == look) return shared;
  }
  auto shared = std::make_shared<const MaterialAsset>(look);
  looks.push_back(shared);
  return shared;
}

bool checkTextureName(const std::string& name, std::string& error) {
  const auto& names = proceduralTextureNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  if (!name.ends_with(".png")) {
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    error = fmt::format("texture '{}': not a procedural texture ({}) nor a .png file", name, known);
    return false;
  }
  // Must come before the join with Root() below: joining an absolute path with operator/ discards
  // the root.
  if (!IsContentRelativePath(name)) {
    error = "texture '" + name + "': the path must be relative and stay inside the content folder";
    return false;
  }
  ContentLibrary* content = ContentLibrary::Current();
  if (!content || !std::filesystem::is_regular_file(content->Root() / name)) {
    error = "texture '" + name + "': no such file in the content folder";
    return false;
  }
  return true;
}

// Like the other setters, this raises the version even when the new value equals the old one, so a
// call that changes nothing still looks like a change to a watcher.
void RendererMaterial::SetColor(const glm::vec4& color) {
  look_.color = color;
  ++version_;
}

void RendererMaterial::SetEmission(const glm::vec4& color, float intensity) {
  look_.emission = color;
  look_.emissionIntensity = intensity;
  ++version_;
}

void RendererMaterial::SetTextureOffset(const glm::vec2& offset) {
  look_.offset = offset;
  ++version_;
}

void RendererMaterial::SetTextureScale(const glm::vec2& tiling) {
  look_.tiling = tiling;
  ++version_;
}

bool RendererMaterial::SetTexture(const std::string& name, std::string* error) {
  std::string why;
  // Checking before assigning means a refused name leaves both the texture and the version as they
  // were. An empty name is accepted and removes the texture.
  if (!name.empty() && !checkTextureName(name, why)) {
    if (error) *error = why;
    return false;
  }
  look_.texture = name;
  ++version_;
  return true;
}

// The whole replacement counts as one version step. The texture name is taken as given, without
// the check SetTexture makes.
void RendererMaterial::Set(const MaterialAsset& look) {
  look_ = look;
  ++version_;
}

}  // namespace rc

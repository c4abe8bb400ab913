/*
 * Reads sky presets from JSON and applies them, with optional overrides, to the render server. A
 * table maps each JSON key to a reader for one preset field, and loading stops at the first
 * unknown key or unreadable value. The loader is registered with Assets during static
 * initialisation. The setters only store a value and mark the component changed; SyncRender()
 * later compares change counts and writes to the server when they differ.
 */
#include "platform/render/sky_look.h"

#include <functional>
#include <map>

#include <fmt/format.h>

#include "platform/render/render_fields.h"
#include "platform/render/render_server.h"
#include "platform/render/sky_preset.h"
#include "platform/scene/content_library.h"

namespace rc {
namespace {

using KeyReader = std::function<bool(const Json&, SkyPreset&, ReadContext&)>;

// The pointer to member picks the field when the reader runs, so one lambda serves every sky
// colour: given &SkyParams::zenith, it writes p.sky.zenith.
KeyReader colorKey(gfx::Color SkyParams::*member) {
  return [member](const Json& j, SkyPreset& p, ReadContext& ctx) {
    return FieldCodec<glm::vec4>::Read(j, p.sky.*member, ctx);
  };
}

KeyReader ambientColorKey(gfx::Color AmbientLight::*member) {
  return [member](const Json& j, SkyPreset& p, ReadContext& ctx) {
    return FieldCodec<glm::vec4>::Read(j, p.ambient.*member, ctx);
  };
}

KeyReader numberKey(float SkyParams::*member) {
  return [member](const Json& j, SkyPreset& p, ReadContext& ctx) {
    return FieldCodec<float>::Read(j, p.sky.*member, ctx);
  };
}

// Built on the first call, so it does not depend on the initialisation order of other statics.
// Keys are the names used in JSON and may differ from the fields: sunSize fills sunSizeDegrees.
const std::map<std::string, KeyReader>& keyReaders() {
  static const std::map<std::string, KeyReader> readers = {
      {"zenith", colorKey(&SkyParams::zenith)},
      {"horizon", colorKey(&SkyParams::horizon)},
      {"ground", colorKey(&SkyParams::ground)},
      {"horizonSharpness", numberKey(&SkyParams::horizonSharpness)},
      {"sunColor", colorKey(&SkyParams::sunColor)},
      {"sunSize", numberKey(&SkyParams::sunSizeDegrees)},
      {"sunGlow", numberKey(&SkyParams::sunGlow)},
      {"cloudCover", numberKey(&SkyParams::cloudCover)},
      {"cloudColor", colorKey(&SkyParams::cloudColor)},
      {"cloudScale", numberKey(&SkyParams::cloudScale)},
      {"fogDensity", numberKey(&SkyParams::fogDensity)},
      {"ambientSky", ambientColorKey(&AmbientLight::sky)},
      {"ambientGround", ambientColorKey(&AmbientLight::ground)},
      {"ambientIntensity",
       [](const Json& j, SkyPreset& p, ReadContext& ctx) {
         return FieldCodec<float>::Read(j, p.ambient.intensity, ctx);
       }},
  };
  return readers;
}

// Returns null with error set on failure, discarding a half-read preset. Keys absent from the file
// keep SkyPreset's defaults, so an empty object yields a default sky.
std::shared_ptr<const SkyPreset> loadSky(const std::string& name, std::string& error) {
  ContentLibrary* content = ContentLibrary::Current();
  if (!content) {
    error = "sky '" + name + "': no content folder is set";
    return nullptr;
  }
  const std::string file = "render/skies/" + name;
  ContentError loadError;
  const auto json = content->Load(file, loadError);
  if (!json) {
    error = "sky '" + name + "': " + loadError.ToString();
    return nullptr;
  }
  if (!json->is_object()) {
    error = ContentLibrary::FileName(file) + ": a sky is an object of named values";
    return nullptr;
  }
  auto preset = std::make_shared<SkyPreset>();
  for (const auto& [key, value] : json->items()) {
    const auto reader = keyReaders().find(key);
    if (reader == keyReaders().end()) {
      std::string known;
      // The map is sorted, so the message lists the known keys alphabetically.
      for (const auto& [k, r] : keyReaders()) known += (known.empty() ? "" : ", ") + k;
      error = fmt::format("{}: unknown sky value '{}' (known: {})", ContentLibrary::FileName(file),
                          key, known);
      return nullptr;
    }
    ReadContext ctx(ContentLibrary::FileName(file), "", key, nullptr);
    if (!reader->second(value, *preset, ctx)) {
      error = fmt::format("{}: '{}': {}", ContentLibrary::FileName(file), key, ctx.Error());
      return nullptr;
    }
  }
  return preset;
}

[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<SkyPreset>(loadSky);
  return true;
}();

}  // namespace

void SkyLook::Describe(TypeBuilder<SkyLook>& t) {
  t.Field("sky", &SkyLook::preset_);
  render_fields::optional(t, "fogDensity", &SkyLook::fogDensity_);
  render_fields::optional(t, "ambientIntensity", &SkyLook::ambientIntensity_);
}
RC_REGISTER_COMPONENT(SkyLook)

bool SkyLook::SetPreset(const std::string& name, std::string* error) {
  std::string why;
  auto preset = Assets::Get<SkyPreset>(name, why);
  if (!preset) {
    if (error) *error = why;
    return false;
  }
  // Reached only with a loaded preset; a failed call leaves the previous sky and the change count
  // alone.
  preset_ = preset;
  MarkChanged();
  return true;
}

// Overrides the preset's own fog, and keeps doing so after a later SetPreset().
void SkyLook::SetFogDensity(float perMetre) {
  fogDensity_ = perMetre;
  MarkChanged();
}

void SkyLook::SetAmbientIntensity(float intensity) {
  ambientIntensity_ = intensity;
  MarkChanged();
}

void SkyLook::SyncRender(RenderService& service) {
  // Applied when it becomes visible or changes; hiding it keeps the sky as it is.
  const bool shown = Shown();
  if (!shown) {
    // Zero stands for not applied, so when the component is shown again a change count above zero
    // differs and the look is written afresh.
    applied_ = 0;
    return;
  }
  if (applied_ == Changes()) return;
  applied_ = Changes();
  // The preset goes first because it replaces the whole sky and ambient light. With 0.01 fog in
  // the preset and an override of 0.03, the server ends at 0.03; without a preset, the overrides
  // adjust whatever sky is already set.
  if (preset_) service.SetSky(*preset_);
  RenderServer& server = service.Server();
  if (fogDensity_) server.sky().fogDensity = *fogDensity_;
  if (ambientIntensity_) server.ambient().intensity = *ambientIntensity_;
}

}  // namespace rc

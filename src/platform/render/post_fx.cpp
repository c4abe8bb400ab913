/*
 * Loads post-processing profiles from JSON and puts the chosen one on the render server. A table
 * maps each allowed key to a reader that writes one PostFxProfile member, and loadProfile() runs
 * every key of the file through it. The loader is registered with Assets during static
 * initialization. At each sync a shown PostProcessing component copies its profile into the
 * server's PostFxParams, and applied_ remembers whether it has done so.
 */
#include "platform/render/post_fx.h"

#include <functional>
#include <map>

#include <fmt/format.h>

#include "platform/render/render_server.h"
#include "platform/render/render_service.h"
#include "platform/scene/content_library.h"

namespace rc {
namespace {

using KeyReader = std::function<bool(const Json&, PostFxProfile&, ReadContext&)>;

KeyReader numberKey(float PostFxProfile::*member) {
  return [member](const Json& j, PostFxProfile& p, ReadContext& ctx) {
    return FieldCodec<float>::Read(j, p.*member, ctx);
  };
}

// A new profile member can be set from content only once it has an entry here. The sorted map also
// gives the key list in the error message its order.
const std::map<std::string, KeyReader>& keyReaders() {
  static const std::map<std::string, KeyReader> readers = {
      {"bloomThreshold", numberKey(&PostFxProfile::bloomThreshold)},
      {"bloomIntensity", numberKey(&PostFxProfile::bloomIntensity)},
      {"bloomRadius", numberKey(&PostFxProfile::bloomRadius)},
      {"exposure", numberKey(&PostFxProfile::exposure)},
      {"contrast", numberKey(&PostFxProfile::contrast)},
      {"saturation", numberKey(&PostFxProfile::saturation)},
      {"vignette", numberKey(&PostFxProfile::vignette)},
      {"tint", [](const Json& j, PostFxProfile& p,
                  ReadContext& ctx) { return FieldCodec<glm::vec3>::Read(j, p.tint, ctx); }},
  };
  return readers;
}

// Returns null with error set on any failure, so a half-read profile is never handed out. Keys
// absent from the file keep their struct defaults: a file holding only exposure leaves contrast at
// 1.
std::shared_ptr<const PostFxProfile> loadProfile(const std::string& name, std::string& error) {
  ContentLibrary* content = ContentLibrary::Current();
  if (!content) {
    error = "post-processing profile '" + name + "': no content folder is set";
    return nullptr;
  }
  const std::string file = "render/postfx/" + name;
  ContentError loadError;
  const auto json = content->Load(file, loadError);
  if (!json) {
    error = "post-processing profile '" + name + "': " + loadError.ToString();
    return nullptr;
  }
  if (!json->is_object()) {
    error = ContentLibrary::FileName(file) + ": a profile is an object of named values";
    return nullptr;
  }
  auto profile = std::make_shared<PostFxProfile>();
  for (const auto& [key, value] : json->items()) {
    const auto reader = keyReaders().find(key);
    // Unknown keys fail the load instead of being skipped, so a misspelt name is reported together
    // with the valid ones.
    if (reader == keyReaders().end()) {
      std::string known;
      for (const auto& [k, r] : keyReaders()) known += (known.empty() ? "" : ", ") + k;
      error = fmt::format("{}: unknown value '{}' (known: {})", ContentLibrary::FileName(file), key,
                          known);
      return nullptr;
    }
    ReadContext ctx(ContentLibrary::FileName(file), "", key, nullptr);
    if (!reader->second(value, *profile, ctx)) {
      error = fmt::format("{}: '{}': {}", ContentLibrary::FileName(file), key, ctx.Error());
      return nullptr;
    }
  }
  return profile;
}

// The variable exists only so that its initializer runs the registration; nothing reads its value.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<PostFxProfile>(loadProfile);
  return true;
}();

}  // namespace

void PostProcessing::Describe(TypeBuilder<PostProcessing>& t) {
  t.Field("profile", &PostProcessing::profile_);
}
RC_REGISTER_COMPONENT(PostProcessing)

void PostProcessing::SetProfile(const AssetRef<PostFxProfile>& profile) {
  profile_ = profile;
  MarkChanged();
}

void PostProcessing::SyncRender(RenderService& service) {
  const bool on = Shown() && profile_;
  // A component that is off and has nothing applied must not touch the shared params, or it would
  // switch off an effect that another one set. After being on, it passes once more to clear
  // enabled.
  if (!on && !applied_) return;
  PostFxParams& params = service.Server().postFx();
  params.enabled = on;
  // Copied at every sync while on, so a profile given to SetProfile() takes effect at the next
  // one.
  if (on) params.profile = *profile_;
  applied_ = on;
}

void PostProcessing::ReleaseRender(RenderService& service) {
  // Clears the flag only if this component had set it.
  if (applied_) service.Server().postFx().enabled = false;
  applied_ = false;
}

}  // namespace rc

/*
 * Builds animation clips from JSON and works out a track's value at a given time.
 * LoadAnimationClip fetches the JSON through the content library and passes it to FromJson, which
 * reads tracks through ReadTrack and their keys through ReadKey. The first error text ends the
 * load and travels back up, gaining the track index and file name on the way. Reading leaves each
 * track with at least one key, sorted by time, and Sample depends on both.
 */
#include "platform/animation/clip.h"

#include <algorithm>

#include "platform/object/transform.h"
#include "platform/scene/assets.h"
#include "platform/scene/content_library.h"

namespace rc {

namespace {

// Names must match exactly, in lower case; out is left alone when none does.
bool ReadProperty(const std::string& text, ClipProperty& out) {
  static constexpr std::pair<const char*, ClipProperty> kNames[] = {
      {"position", ClipProperty::Position},
      {"rotation", ClipProperty::Rotation},
      {"scale", ClipProperty::Scale},
      {"active", ClipProperty::Active}};
  for (const auto& [name, property] : kNames) {
    if (text == name) {
      out = property;
      return true;
    }
  }
  return false;
}

bool ReadVector(const nlohmann::json& j, glm::vec3& out) {
  // On failure out may already hold the first numbers, so the caller must discard the key.
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Reads one key; returns an error text or empty.
std::string ReadKey(const nlohmann::json& j, ClipProperty property, ClipKey& key) {
  if (!j.is_object()) return "a key must be an object with \"time\" and \"value\"";
  auto time = j.find("time");
  if (time == j.end() || !time->is_number() || time->get<float>() < 0.0f) {
    return "a key's \"time\" must be a number of seconds, 0 or more";
  }
  key.time = time->get<float>();
  auto value = j.find("value");
  if (value == j.end()) return "a key needs a \"value\"";
  // The property decides the form of the value: a boolean for active, three numbers for the
  // others.
  if (property == ClipProperty::Active) {
    if (!value->is_boolean()) return "an active key's value must be true or false";
    key.active = value->get<bool>();
    return {};
  }
  if (!ReadVector(*value, key.value)) return "a key's value must be a list of three numbers";
  // Converted once at load, so Sample can interpolate between quaternions directly.
  if (property == ClipProperty::Rotation) key.rotation = EulerToQuat(key.value);
  return {};
}

std::string ReadTrack(const nlohmann::json& j, ClipTrack& track) {
  if (!j.is_object()) return "a track must be an object";
  auto target = j.find("target");
  // The target is optional; the Animator takes an empty one as its own object.
  if (target != j.end()) {
    if (!target->is_string()) return "a track's \"target\" must be a path text";
    track.target = target->get<std::string>();
  }
  // The property must be known before the keys are read, because ReadKey checks each value against
  // it.
  auto property = j.find("property");
  if (property == j.end() || !property->is_string() ||
      !ReadProperty(property->get<std::string>(), track.property)) {
    return "a track's \"property\" must be position, rotation, scale or active";
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) {
    return "a track needs a non-empty \"keys\" list";
  }
  for (const auto& k : *keys) {
    ClipKey key;
    if (std::string error = ReadKey(k, track.property, key); !error.empty()) return error;
    track.keys.push_back(key);
  }
  // Stable, so keys with equal times keep their file order and form a jump: with A and then B at
  // time 1, the value heads for A before 1 and starts from B at 1.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  return {};
}

}  // namespace

// Expects sorted, non-empty keys. With keys at 0 and 2, time 0.5 gives f = 0.25, a quarter of the
// way from the first to the second.
ClipSample AnimationClip::Sample(const ClipTrack& track, float time) {
  ClipSample out;
  const auto& keys = track.keys;
  // The first key after `time`; the one before it is the segment's start.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
  if (track.property == ClipProperty::Active) {
    // A flag cannot be blended, so the latest key at or before the time holds; before the first
    // key, that key's flag is used.
    out.active = next == keys.begin() ? keys.front().active : std::prev(next)->active;
    return out;
  }
  const ClipKey* a = nullptr;
  const ClipKey* b = nullptr;
  if (next == keys.begin()) {
    // Outside the keys both ends are the same key, so the nearest pose is held rather than
    // extrapolated.
    a = b = &keys.front();
  } else if (next == keys.end()) {
    a = b = &keys.back();
  } else {
    a = &*std::prev(next);
    b = &*next;
  }
  const float span = b->time - a->time;
  // The span is 0 when both ends are one key; the test avoids dividing by it.
  const float f = span > 0.0f ? std::clamp((time - a->time) / span, 0.0f, 1.0f) : 0.0f;
  // Both results are filled whatever the property is, and the caller takes the one that fits.
  out.vector = glm::mix(a->value, b->value, f);
  out.rotation = glm::slerp(a->rotation, b->rotation, f);
  return out;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json,
                                                             const std::string& file,
                                                             std::string& error) {
  // Sets the error and returns a null pointer in one step, so each check can simply return the
  // result.
  auto fail = [&](const std::string& reason) {
    error = file + ": " + reason;
    return nullptr;
  };
  if (!json.is_object()) return fail("a clip must be a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  auto name = json.find("name");
  if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
    return fail("a clip needs a \"name\" (the state it plays as)");
  }
  clip->name = name->get<std::string>();
  if (auto loop = json.find("loop"); loop != json.end()) {
    if (!loop->is_boolean()) return fail("\"loop\" must be true or false");
    clip->loop = loop->get<bool>();
  }
  auto tracks = json.find("tracks");
  if (tracks == json.end() || !tracks->is_array()) return fail("a clip needs a \"tracks\" list");
  for (size_t i = 0; i < tracks->size(); ++i) {
    ClipTrack track;
    if (std::string reason = ReadTrack((*tracks)[i], track); !reason.empty()) {
      return fail("track " + std::to_string(i) + ": " + reason);
    }
    // The last key is the latest because ReadTrack sorted them. Tracks ending at 1.5 and 2 give a
    // length of 2.
    clip->length = std::max(clip->length, track.keys.back().time);
    clip->tracks.push_back(std::move(track));
  }
  if (auto length = json.find("length"); length != json.end()) {
    if (!length->is_number() || length->get<float>() < 0.0f) {
      return fail("\"length\" must be a number of seconds, 0 or more");
    }
    // A stated length replaces the computed one, even a shorter one. A longer one holds the last
    // pose until the clip ends or loops.
    clip->length = length->get<float>();
  }
  return clip;
}

// Returns null with error filled in when no library is running, the file does not load or its
// content is not a valid clip.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& name,
                                                       std::string& error) {
  ContentLibrary* library = ContentLibrary::Current();
  if (!library) {
    error = "animation clip '" + name + "': no content library is running";
    return nullptr;
  }
  // The name is given without the folder: "Lift" becomes "animation/Lift".
  const std::string file = "animation/" + name;
  ContentError contentError;
  auto json = library->Load(file, contentError);
  if (!json) {
    error = contentError.ToString();
    return nullptr;
  }
  return AnimationClip::FromJson(*json, ContentLibrary::FileName(file), error);
}

namespace {
// The initialiser is run for its side effect, registering the loader during static initialisation;
// the constant itself is never read.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<AnimationClip>(LoadAnimationClip);
  return true;
}();
}  // namespace

}  // namespace rc

#pragma once
// AnimationClip: a named set of keyframe tracks read from a content file.
//
//   {"name": "Lift", "length": 2.0, "loop": false,
//    "tracks": [
//      {"target": "Arm/Hook", "property": "position",
//       "keys": [{"time": 0, "value": [0, -0.5, 0]}, {"time": 2, "value": [0, -1.4, 0]}]},
//      {"target": "Jaw", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 30]}]},
//      {"target": "Light", "property": "active", "keys": [{"time": 1, "value": true}]}]}
//
// A target is a path below the animated object ("a/b"), a bare name found anywhere below it,
// or "" for the object itself. Positions and scales are local and blend linearly; rotations
// are local Euler degrees and blend by spherical interpolation; the active flag steps (it
// takes the value of the last key at or before the time). Before the first key a track holds
// the first key's value; after the last, the last one's.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace rc {

enum class ClipProperty { Position, Rotation, Scale, Active };

struct ClipKey {
  float time = 0.0f;                           ///< s from the clip's start
  glm::vec3 value{0.0f};                       ///< position (m), scale, or Euler degrees
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< rotation keys, from `value`
  bool active = true;                          ///< active-flag keys
};

struct ClipTrack {
  std::string target;
  ClipProperty property = ClipProperty::Position;
  std::vector<ClipKey> keys;  ///< sorted by time, at least one
};

/// A track's value at one time.
struct ClipSample {
  glm::vec3 vector{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool active = true;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  ///< s; the time of the last key when the file gives none
  bool loop = false;
  std::vector<ClipTrack> tracks;

  /// The value of `track` at `time` (seconds, already wrapped or clamped by the caller).
  static ClipSample Sample(const ClipTrack& track, float time);

  /// Reads a clip; on failure returns null and says which field is wrong.
  static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json,
                                                       const std::string& file, std::string& error);
};

/// Loads "animation/<name>" from the running content library (the asset loader).
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& name, std::string& error);

}  // namespace rc

#pragma once
// Animator: plays keyframe clips on an object and its children. Each clip in
// `clips` is a state named after the clip; Play(name) starts that state from
// its beginning. Time advances with the scaled frame time while the animator
// is enabled on an active object, so disabling it freezes the pose where it
// is. A clip that does not loop holds its last pose and stops playing.
//
//   {"type": "Animator", "clips": ["TowTruckAnimation", "TowTruckAnimationPick"],
//    "defaultState": "", "speed": 1}
//
// With a `defaultState`, that state starts whenever the animator is enabled.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/scene/component_registry.h"

namespace rc {

class Animator : public Behaviour {
  RC_COMPONENT(Animator, Behaviour)
 public:
  std::vector<AssetRef<AnimationClip>> clips;
  std::string defaultState;  ///< started on every enabling; empty for none
  float speed = 1.0f;        ///< playback rate (1 = the clip's own timing)

  /// Starts the state `state` from its beginning and applies its first pose at
  /// once. Unknown states are logged and ignored (the current one keeps playing).
  bool Play(std::string_view state);
  /// Stops playback, leaving the pose as it is.
  void Stop();
  /// A state is running (a looping one never ends; others until their length).
  bool IsPlaying() const { return clip_ != nullptr && playing_; }
  bool IsPlaying(std::string_view state) const;
  /// The state last started (empty when none).
  const std::string& CurrentState() const { return state_; }
  /// Seconds into the current state.
  float StateTime() const { return time_; }
  bool HasState(std::string_view state) const { return Find(state) != nullptr; }

  void OnEnable() override;
  void Update() override;

  /// Moves the current state on by `seconds` and applies the pose (the frame calls it with
  /// the scaled frame time).
  void Advance(float seconds);

 private:
  const AnimationClip* Find(std::string_view state) const;
  void Apply();
  Transform* TargetOf(const std::string& path) const;
  /// The target of track `index`, found once per state and looked for again only when it
  /// is gone or no longer below the animator.
  Transform* CachedTarget(size_t index);

  const AnimationClip* clip_ = nullptr;
  std::vector<Ref<GameObject>> targets_;  // per track of clip_
  std::string state_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace rc

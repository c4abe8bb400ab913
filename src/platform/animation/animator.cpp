/*
 * Plays one clip at a time by sampling its tracks and writing the results to objects below the
 * animator. Play selects the clip and resets the clock, Update moves it through Advance, and both
 * finish in Apply. The targets_ list runs parallel to the current clip's tracks, so the two must
 * change together.
 */
#include "platform/animation/animator.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <functional>

#include "platform/time/clock.h"

namespace rc {

namespace {

// The first object named `name` below `root`, breadth first (the nearest wins).
Transform* FindByName(Transform& root, std::string_view name) {
  std::vector<Transform*> level = root.Children();
  while (!level.empty()) {
    std::vector<Transform*> next;
    for (Transform* t : level) {
      if (t->gameObject().name() == name) return t;
      next.insert(next.end(), t->Children().begin(), t->Children().end());
    }
    level = std::move(next);
  }
  return nullptr;
}

}  // namespace

// Empty references are skipped, and if two clips share a name the first in the list wins.
const AnimationClip* Animator::Find(std::string_view state) const {
  for (const auto& clip : clips) {
    if (clip && clip->name == state) return clip.Get();
  }
  return nullptr;
}

bool Animator::Play(std::string_view state) {
  const AnimationClip* clip = Find(state);
  if (!clip) {
    spdlog::warn("Animator on '{}' has no state '{}'", name(), state);
    return false;
  }
  clip_ = clip;
  // Empties the cache to one slot per track, since entries left from the previous clip would steer
  // the wrong objects.
  targets_.assign(clip->tracks.size(), nullptr);
  state_ = std::string(state);
  time_ = 0.0f;
  playing_ = true;
  Apply();
  return true;
}

void Animator::Stop() {
  playing_ = false;
}

bool Animator::IsPlaying(std::string_view state) const {
  return IsPlaying() && state_ == state;
}

// Without a default state nothing restarts, and a clip that was playing when disabled carries on
// from its time.
void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  Advance(Time::deltaTime());
}

void Animator::Advance(float seconds) {
  if (!IsPlaying()) return;
  time_ += seconds * speed;
  // Wrapping keeps the overshoot: at length 2, a time of 2.2 becomes 0.2. A looping clip of zero
  // length takes the other branch, as fmod by zero gives NaN, and so it ends at once.
  if (clip_->loop && clip_->length > 0.0f) {
    time_ = std::fmod(time_, clip_->length);
  } else if (time_ >= clip_->length) {
    // Clamped before Apply, so a long frame still lands exactly on the last pose.
    time_ = clip_->length;
    playing_ = false;
  }
  Apply();
}

// An empty path means the animator's own object. A path with a slash is looked up only as written,
// while a plain name falls back to a search at any depth.
Transform* Animator::TargetOf(const std::string& path) const {
  Transform& root = transform();
  if (path.empty()) return &root;
  if (path.find('/') != std::string::npos) return root.Find(path);
  if (Transform* child = root.Find(path)) return child;
  return FindByName(root, path);
}

Transform* Animator::CachedTarget(size_t index) {
  Ref<GameObject>& cached = targets_[index];
  GameObject* go = cached.Get();
  // Checked on every use, because the object may have been destroyed or moved to another parent
  // since it was found.
  if (go && go->transform().IsChildOf(transform())) {
    return &go->transform();
  }
  Transform* found = TargetOf(clip_->tracks[index].target);
  cached = found ? &found->gameObject() : nullptr;
  return found;
}

void Animator::Apply() {
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const ClipTrack& track = clip_->tracks[i];
    Transform* target = CachedTarget(i);
    if (!target) continue;  // a part that is gone (destroyed, moved away) is left out
    const ClipSample sample = AnimationClip::Sample(track, time_);
    switch (track.property) {
      case ClipProperty::Position:
        target->SetLocalPosition(sample.vector);
        break;
      case ClipProperty::Rotation:
        target->SetLocalRotation(sample.rotation);
        break;
      case ClipProperty::Scale:
        target->SetLocalScale(sample.vector);
        break;
      case ClipProperty::Active:
        target->gameObject().SetActive(sample.active);
        break;
    }
  }
}

// Only the configured fields are listed; playback state such as time_ is not among them.
void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("clips", &Animator::clips)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed);
}
RC_REGISTER_COMPONENT(Animator)

}  // namespace rc

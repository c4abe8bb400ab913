#pragma once
// platform/animation: keyframe clips stored in content files and the Animator
// that plays them. A clip (content/animation/<name>.json) holds tracks, each
// moving one property of one object below the animator: position, rotation,
// scale or the active flag. An Animator lists its clips as states by name,
// plays one at a time (Play("Lift")), and says whether it is still playing.
//
//   clip.h      AnimationClip: tracks, keys, sampling, the content loader
//   animator.h  Animator: the component that plays clips by state name

#include "platform/animation/animator.h"
#include "platform/animation/clip.h"

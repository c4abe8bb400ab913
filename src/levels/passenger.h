#pragma once
// What the passenger scenes ask of a person (a figure with an animator, a path follower and
// PassengerComponents): play an animator state by name, walk along a path or toward a place,
// stop walking, sit down at a seat marker, and puff out of sight in its smoke. Each step does
// nothing on a person that lacks the part it needs.

#include <string_view>

#include "platform/object/objects.h"

namespace roadcrew {

namespace passenger {

/// Plays `state` ("Walking", "Standing Idle", "SittingIdle") on the person's animator.
void Play(rc::GameObject& person, std::string_view state);
/// Walks the waypoints of `path` from its first one.
void WalkAlong(rc::GameObject& person, rc::GameObject& path);
/// Walks straight to `place`, and stands there.
void WalkTo(rc::GameObject& person, rc::Transform& place);
void StopWalking(rc::GameObject& person);
/// Takes the world position and rotation of `seat`, and plays "SittingIdle".
void SitAt(rc::GameObject& person, const rc::Transform& seat);
/// The person's smoke, left where it stands in the world and shown; null when it has none.
rc::GameObject* PuffSmoke(rc::GameObject& person);
/// Another person like `person`, built from the same template at its pose and scale; null
/// when it was not built from one.
rc::GameObject* CopyOf(rc::GameObject& person);

}  // namespace passenger

}  // namespace roadcrew

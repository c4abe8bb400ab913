#pragma once
// AimGuide: what the player sees while a work tool aims — the driving camera leaves the
// chase view for one that shows the tool and its target side by side, a one-line hint naming
// the controls shows the first time the tool aims on this install (its controls' AimHint),
// and a label at the ray's end (their AimReading) says whether the ray falls short of the
// target, reaches past it, passes it to one side or is on it. A tool feeds it each frame it aims
// (Tool::ShowAim); the guide is over once a frame passes without it.

#include <string>

#include <glm/vec3.hpp>

#include "platform/object/objects.h"

namespace roadcrew {

class MissionContext;
class ToolControls;

/// How the end of an aiming ray stands to the target.
enum class AimReading { Short, Long, Left, Right, OnTarget };

/// Seen from the tool's `base` across the ground, a ray ending nearer than the target falls
/// short and one ending farther reaches past it, unless it misses more to one side than in
/// reach: then it is left or right of the target as the view sees it (`viewRight`, the
/// camera's right). `onTarget` (the ray touches the target) wins.
AimReading ReadAim(const glm::vec3& base, const glm::vec3& end, const glm::vec3& target,
                   bool onTarget, const glm::vec3& viewRight);

/// The words the reading label shows.
const char* AimReadingText(AimReading reading);

/// One frame of aiming: where the tool aims from, where its ray ends, what it aims at.
struct AimShot {
  glm::vec3 base{0.0f};
  glm::vec3 end{0.0f};
  glm::vec3 target{0.0f};
  bool onTarget = false;
};

class AimGuide {
 public:
  /// Seconds the first-time hint stays up while the tool aims.
  static constexpr double kHintSeconds = 8.0;

  /// The store key that remembers the hint of the controls named `controlsName` was shown.
  static std::string HintShownKey(const std::string& controlsName);

  /// This frame's aim, shown on the controls and the context's driving camera.
  void Show(const AimShot& shot, ToolControls* controls, MissionContext* context);
  /// Hides what the guide shows; the camera goes back by itself.
  void Hide(ToolControls* controls);

 private:
  void ShowHint(ToolControls& controls);
  void PlaceReading(const AimShot& shot, ToolControls& controls, MissionContext* context);

  bool aiming_ = false;
  double hintUntil_ = 0.0;  // Time::time() the hint goes at; 0: not shown this aim
};

}  // namespace roadcrew

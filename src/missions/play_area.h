#pragma once
// PlayArea: the ground a level's player may drive on, as rectangles, with what lies
// beyond them fenced off. A vehicle that gets out anyway — past the fences, off an edge,
// below the floor — or lies on its side or roof for a few seconds is faded out and set
// back on its wheels where it last passed a checkpoint (or where it started), facing
// the way it was going then, so a player is never stuck.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class PlayArea : public rc::Behaviour {
  RC_COMPONENT(PlayArea, rc::Behaviour)
 public:
  /// Rectangles of the place's own frame: (centre x, centre z, size x, size z), metres.
  std::vector<glm::vec4> areas;
  float floor = -3.0f;          ///< m: a vehicle below this has fallen off
  float tippedSeconds = 3.0f;   ///< s on its side or roof before it is righted
  float outsideSeconds = 0.5f;  ///< s outside every rectangle before it is brought back

  /// Whether the world point (x, z) lies in one of the rectangles.
  bool Contains(glm::vec3 world) const;
  /// Where the current vehicle would be set back to.
  glm::vec3 RestorePosition() const { return restorePosition_; }
  float RestoreHeading() const { return restoreHeading_; }
  /// True while a recovery (fade, move, fade back) runs.
  bool Recovering() const { return recovering_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void RememberPose(rc::GameObject& vehicle);
  void OnCheckpoint();
  void OnMissionOver();
  bool Lost(rc::GameObject& vehicle);
  rc::Sequence Recover(rc::Ref<rc::GameObject> vehicle);
  void SetBack(rc::GameObject& vehicle);

  rc::Ref<rc::GameObject> tracked_;  // the vehicle the restore pose belongs to
  glm::vec3 restorePosition_{0.0f};
  float restoreHeading_ = 0.0f;  // degrees about +y
  float tipped_ = 0.0f;          // s the vehicle has lain tipped over
  float outside_ = 0.0f;         // s it has been out of every rectangle
  bool recovering_ = false;
  bool over_ = false;  // the mission has ended: nothing more to save
};

}  // namespace roadcrew

#pragma once
// TrailerHitch: a trailer model of a truck that, once shown, is pulled as a trailer of its own —
// a body on its own wheels held to the truck's fifth wheel by a joint that turns about the
// kingpin (the trailer's CharacterJoint), so that the pair bends in a turn and reversing it is
// a matter of steering the trailer with the truck. Shown, it leaves the truck's hierarchy (a
// body under a moving body would be dragged along with it) and is framed by the truck's chase
// camera as carried. It brakes when the truck brakes and stands on the truck's stopping drag;
// set back with the truck (the truck moved by the game, far from where the joint holds it), it
// is set back in line behind it. It goes when its truck goes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {
class Rigidbody;
class VehicleController;
}  // namespace rc

namespace roadcrew {

class TrailerHitch : public rc::Behaviour {
  RC_COMPONENT(TrailerHitch, rc::Behaviour)
 public:
  /// The truck's body it is coupled to.
  rc::Ref<rc::Rigidbody> truck;
  /// m, in the trailer's own axes: the kingpin, where the truck holds it.
  glm::vec3 kingpin{0.0f};
  /// N·m the truck's engine gives while it pulls this trailer.
  float towingTorque = 3000.0f;

  /// m the kingpin may stray from the truck's fifth wheel before the trailer is set back.
  static constexpr float kTornApart = 1.5f;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  /// Puts the trailer back where it rides behind the truck, moving with it.
  void SetBehindTruck();
  /// m between the kingpin and the truck's fifth wheel now.
  float Gap() const;
  /// The truck it is shown for, or null before it is first shown.
  rc::GameObject* Truck() const { return truckObject_.Get(); }

 private:
  void Couple();
  void FollowTruck();

  rc::Ref<rc::GameObject> truckObject_;
  rc::Ref<rc::VehicleController> truckController_;
  bool coupled_ = false;
  glm::vec3 restPosition_{0.0f};  // the trailer's position in the truck's frame when coupled
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace roadcrew

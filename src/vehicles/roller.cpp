/*
 * Turns trigger callbacks into pressing, marker popping and dust. The enter, stay and exit
 * callbacks share isOnce, so the dust object is switched on once per stretch instead of at every
 * physics step.
 */
#include "vehicles/roller.h"

#include "missions/mission_collider.h"
#include "platform/time/clock.h"
#include "roadworks/green_marker.h"
#include "roadworks/road_segment.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {

void Roller::Awake() {
  doneAsphaltObjects.clear();
}

void Roller::OnEnable() {
  MissionCollider::OnMissionCompleted.Add(this, &Roller::TurnOffDustParticles);
}

void Roller::OnDisable() {
  MissionCollider::OnMissionCompleted.Remove(this, &Roller::TurnOffDustParticles);
}

void Roller::OnTriggerEnter(rc::Collider& other) {
  PopGreenMarker(other.gameObject());
}

void Roller::OnTriggerStay(rc::Collider& other) {
  rc::GameObject& segment = other.gameObject();
  if (!road_segment::Is(segment)) return;
  // Comes before the isOnce test, so pressing goes on every step and only the dust switch is
  // limited. A false result ends the step without dust.
  if (!road_segment::Press(segment, rc::Time::deltaTime())) return;
  if (isOnce) return;
  rc::SetActive(dustParticles, true);
  isOnce = true;
}

void Roller::OnTriggerExit(rc::Collider& other) {
  if (!road_segment::Is(other.gameObject())) return;
  isOnce = false;
  rc::SetActive(dustParticles, false);
}

// Leaves isOnce as it is: if it was set, later presses raise no dust until a segment leaves the
// volume.
void Roller::TurnOffDustParticles() {
  rc::SetActive(dustParticles, false);
}

void Roller::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void Roller::LerpCameraToFront() {
  if (MissionContext* context = context_.Get())
    StartCoroutine(SwingToFrontView(context->driveCamera));
}

void Roller::Describe(rc::TypeBuilder<Roller>& t) {
  t.Field("dustParticles", &Roller::dustParticles)
      .Field("doneAsphaltObjects", &Roller::doneAsphaltObjects)
      .Field("isOnce", &Roller::isOnce)
      .Operation("LerpCameraToFront", &Roller::LerpCameraToFront);
}
RC_REGISTER_COMPONENT(Roller)

}  // namespace roadcrew

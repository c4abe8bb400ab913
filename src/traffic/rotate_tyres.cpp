/*
 * Applies one small rotation per set flag each frame, scaled by the frame's length so the turning
 * rate does not depend on the frame rate.
 */
#include "traffic/rotate_tyres.h"

#include "platform/time/clock.h"

namespace roadcrew {

void RotateTyres::Update() {
  // At 360 degrees per second, a 0.02 s frame gives a step of 7.2 degrees.
  const float step = speed * rc::Time::deltaTime();
  const struct {
    bool set;
    glm::vec3 turn;
  } turns[] = {{ForwardX, {step, 0, 0}},  {ForwardY, {0, step, 0}},  {ForwardZ, {0, 0, step}},
               {ReverseX, {-step, 0, 0}}, {ReverseY, {0, -step, 0}}, {ReverseZ, {0, 0, -step}}};
  for (const auto& t : turns) {
    if (t.set) transform().Rotate(t.turn);
  }
}

void RotateTyres::Describe(rc::TypeBuilder<RotateTyres>& t) {
  using R = RotateTyres;
  t.Field("speed", &R::speed)
      .Field("ForwardX", &R::ForwardX)
      .Field("ForwardY", &R::ForwardY)
      .Field("ForwardZ", &R::ForwardZ)
      .Field("ReverseX", &R::ReverseX)
      .Field("ReverseY", &R::ReverseY)
      .Field("ReverseZ", &R::ReverseZ);
}
RC_REGISTER_COMPONENT(RotateTyres)

}  // namespace roadcrew

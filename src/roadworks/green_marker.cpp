/*
 * Plays a marker's one-time vanishing: PopGreenMarker checks the tag and finds or adds the
 * component, Pop guards and starts the coroutine, and TurnOffGreen animates the scale and switches
 * the object off. `popping_` is not reset here, so a marker pops once in its life.
 */
#include "roadworks/green_marker.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/object/objects.h"
#include "platform/physics/components.h"
#include "platform/time/clock.h"

namespace roadcrew {

void GreenMarker::Pop() {
  if (popping_ || !gameObject().activeInHierarchy()) return;
  popping_ = true;
  // The shape shrinks to nothing: nothing should touch it on the way.
  for (rc::Collider* collider : gameObject().GetComponents<rc::Collider>()) {
    collider->SetEnabled(false);
  }
  StartCoroutine(TurnOffGreen());
}

rc::Sequence GreenMarker::TurnOffGreen() {
  rc::Transform& t = transform();
  const glm::vec3 swollen = t.LocalScale() + glm::vec3(kSwell);
  for (float time = 0.0f; time < kSwellSeconds;) {
    time += rc::Time::deltaTime();
    // Blends from the current scale, not the first one, so steps compound: at 0.1 s a frame the
    // blends 0.2 and 0.4 already cover 52% of the swelling. The factor 2 is 1 / `kSwellSeconds`;
    // change them together.
    t.SetLocalScale(glm::mix(t.LocalScale(), swollen, std::clamp(2.0f * time, 0.0f, 1.0f)));
    co_await rc::NextFrame();
  }
  t.SetLocalScale(swollen);
  for (float time = 0.0f; time < kShrinkSeconds;) {
    time += rc::Time::deltaTime();
    t.SetLocalScale(
        glm::mix(t.LocalScale(), glm::vec3(0.0f), std::clamp(time / kShrinkSeconds, 0.0f, 1.0f)));
    co_await rc::NextFrame();
  }
  t.SetLocalScale(glm::vec3(0.0f));
  gameObject().SetActive(false);
}

bool PopGreenMarker(rc::GameObject& marker) {
  if (!marker.CompareTag(GreenMarker::kTag)) return false;
  auto* pop = marker.GetComponent<GreenMarker>();
  if (!pop) pop = marker.AddComponent<GreenMarker>();
  pop->Pop();
  // True means that the tag matched, even when Pop left the marker alone.
  return true;
}

void GreenMarker::Describe(rc::TypeBuilder<GreenMarker>&) {}
RC_REGISTER_COMPONENT(GreenMarker)

}  // namespace roadcrew

#include "vehicles/green_marker_pop.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/time/clock.h"

namespace roadcrew {

namespace {

constexpr float kSwell = 0.05f;        ///< added to each axis of the scale
constexpr float kSwellSeconds = 0.5f;  ///< scaled seconds
constexpr float kSwellRate = 2.0f;     ///< the swell's blend runs at 2t, done in a quarter second
constexpr float kShrinkSeconds = 0.2f;

// Each frame the scale closes the share `rate` x t of what is left toward `target`, then
// lands on it exactly.
rc::Sequence BlendScale(rc::Ref<rc::GameObject> marker, glm::vec3 target, float seconds,
                        float rate) {
  for (float t = 0.0f; t < seconds; t += rc::Time::deltaTime()) {
    if (!marker) co_return;
    rc::Transform& transform = marker->transform();
    const float share = std::clamp(rate * t, 0.0f, 1.0f);
    transform.SetLocalScale(glm::mix(transform.LocalScale(), target, share));
    co_await rc::NextFrame();
  }
  if (!marker) co_return;
  marker->transform().SetLocalScale(target);
}

}  // namespace

rc::Sequence TurnOffGreen(rc::Ref<rc::GameObject> marker) {
  if (!marker) co_return;
  const glm::vec3 swollen = marker->transform().LocalScale() + glm::vec3(kSwell);
  co_await BlendScale(marker, swollen, kSwellSeconds, kSwellRate);
  if (!marker) co_return;
  co_await BlendScale(marker, glm::vec3(0.0f), kShrinkSeconds, 1.0f / kShrinkSeconds);
  if (marker) marker->SetActive(false);
}

}  // namespace roadcrew

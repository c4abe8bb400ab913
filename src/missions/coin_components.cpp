/*
 * Plays a coin's pick-up as a coroutine in two half-second phases, a rise and then a shrink, and
 * then switches the whole object off. The mesh is tested again after each wait because it may be
 * destroyed in between.
 */
#include "missions/coin_components.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace roadcrew {

namespace {
constexpr float kPhaseSeconds = 0.5f;
}

void CoinComponents::CoinPicked() { StartCoroutine(CoinPicked_()); }


rc::Sequence CoinComponents::CoinPicked_() {
  if (!coinMesh) co_return;
  float elapsed = 0.0f;
  const glm::vec3 target = coinMesh->transform().Position() + glm::vec3(0.0f, height, 0.0f);
  while (elapsed < kPhaseSeconds) {
    if (!coinMesh) co_return;
    rc::Transform& mesh = coinMesh->transform();
    // Doubling the elapsed time maps the half second to a weight from 0 to 1. The blend starts
    // from the current position, so the steps compound: with height 1 and frames of 0.1 s the
    // weights 0, 0.2 and 0.4 put the coin at 0, 0.2 and 0.52.
    mesh.SetPosition(glm::mix(mesh.Position(), target, std::clamp(elapsed * 2.0f, 0.0f, 1.0f)));
    elapsed += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  if (!coinMesh) co_return;
  // The last weight in the loop is below 1, so the exact height is set here.
  coinMesh->transform().SetPosition(target);
  elapsed = 0.0f;
  while (elapsed < kPhaseSeconds) {
    if (!coinMesh) co_return;
    rc::Transform& mesh = coinMesh->transform();
    const float t = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
    mesh.SetLocalScale(glm::mix(mesh.LocalScale(), glm::vec3(0.0f), t));
    elapsed += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  if (coinMesh) coinMesh->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject().SetActive(false);
}

void CoinComponents::Describe(rc::TypeBuilder<CoinComponents>& t) {
  t.Field("coinMesh", &CoinComponents::coinMesh)
      .Field("height", &CoinComponents::height)
      .Operation("CoinPicked", &CoinComponents::CoinPicked);
}
RC_REGISTER_COMPONENT(CoinComponents)

}  // namespace roadcrew

/*
 * Registers the scene's shared cameras, effects, light, controls and skyboxes under their field
 * names. Other code reaches them through Instance(): LevelControl and MissionContext take the
 * cameras from here, and check for a missing manager first.
 */
#include "core/reference_manager.h"

namespace roadcrew {

void ReferenceManager::Describe(rc::TypeBuilder<ReferenceManager>& t) {
  t.Field("driveCamera", &ReferenceManager::driveCamera)
      .Field("cutsceneCamera", &ReferenceManager::cutsceneCamera)
      .Field("starsExplosion", &ReferenceManager::starsExplosion)
      .Field("smokeParticles", &ReferenceManager::smokeParticles)
      .Field("directionLight", &ReferenceManager::directionLight)
      .Field("controllerButtons", &ReferenceManager::controllerButtons)
      .Field("citySkybox", &ReferenceManager::citySkybox)
      .Field("desertSkybox", &ReferenceManager::desertSkybox)
      .Field("offroadSkybox", &ReferenceManager::offroadSkybox);
}
RC_REGISTER_COMPONENT(ReferenceManager)

}  // namespace roadcrew

/*
 * Looks up the HUD by a fresh scene search on each call.
 */
#include "core/hud.h"

#include "platform/object/objects.h"

namespace roadcrew {

Hud* FindHud() {
  const std::vector<Hud*> found = rc::FindObjectsOfType<Hud>(/*includeInactive=*/true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace roadcrew

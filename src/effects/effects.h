#pragma once
// effects/: small components placed in scenes and templates for looks and for authoring.
//   TurnOffOnQuestComplete, TurnOnOffOnEnableDisable, OnEnableDisableEventCallerNew,
//   DeactivateByTime   objects switched on and off by mission steps, by other objects and by
//                      time (quest_toggles.h)
//   LightsBlinker, ScrollingUVs, ChangeSkybox, FpsDisplay  blinking lamps, sliding textures,
//                      the level's sky and the F3 frame-rate readout (scene_effects.h)

#include "effects/quest_toggles.h"
#include "effects/scene_effects.h"

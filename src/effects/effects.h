#pragma once
// effects/: small components placed in scenes and templates for looks and for authoring.
//   TurnOffOnQuestComplete, TurnOnOffOnEnableDisable, OnEnableDisableEventCallerNew,
//   DeactivateByTime   objects switched on and off by mission steps, by other objects and by
//                      time (quest_toggles.h)
//   LightsBlinker, ScrollingUVs, ChangeSkybox, FpsDisplay  blinking lamps, sliding textures,
//                      the level's sky and the F3 frame-rate readout (scene_effects.h)
//   PlayPlaneAnimation the aeroplane over the market after the last drop (plane_fly_over.h)
//   BezierCurveCar     the guide curve ahead of the player's vehicle (bezier_curve_car.h)
//   PostFxActivater    bloom and colour grading where the machine can afford them
//                      (post_fx_activater.h)
//   TurnOffDirLight, SetSortOrder, ScreenToCameraPos, AdoptRot, PEDestoryTimed
//                      one-job helpers for scene objects (scene_helpers.h)
//   CheckForComponent, InspectorFuncs  authoring tools nothing in the game calls
//                      (maintenance.h)

#include "effects/bezier_curve_car.h"
#include "effects/maintenance.h"
#include "effects/plane_fly_over.h"
#include "effects/post_fx_activater.h"
#include "effects/quest_toggles.h"
#include "effects/scene_effects.h"
#include "effects/scene_helpers.h"

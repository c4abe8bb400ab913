#pragma once
// The render components game code and content use, named as a game engine
// names them: MeshRenderer (with its materials), Camera, Light, SkyLook,
// LineRenderer, TextMesh and ParticleSystem, FadeNearCamera that fades an
// object's renderers as the camera comes close, PostProcessing (bloom and
// colour grading of the frame), and the RenderService that keeps the render
// server in step with them.

#include "platform/render/camera_component.h"
#include "platform/render/fade_near_camera.h"
#include "platform/render/light_component.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material_asset.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_component.h"
#include "platform/render/post_fx.h"
#include "platform/render/render_service.h"
#include "platform/render/sky_look.h"
#include "platform/render/text_mesh_component.h"

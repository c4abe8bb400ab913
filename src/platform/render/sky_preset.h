#pragma once
// A sky look as content keeps it (content/render/skies/<name>.json): the sky
// gradient, sun disc and clouds, the ambient light that goes with them and
// the distance fog. Loaded through Assets as SkyPreset.

#include "platform/render/environment.h"

namespace rc {

struct SkyPreset {
  SkyParams sky;
  AmbientLight ambient;
};

}  // namespace rc

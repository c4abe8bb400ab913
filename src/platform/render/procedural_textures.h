#pragma once
// Textures made in code from a name, so materials in content can say
// "texture": "road" and the game still needs no downloaded art. Every one
// tiles and is the same on every run.

#include <string>
#include <vector>

#include "platform/render/image.h"

namespace rc {

/// The names proceduralTexture() knows, for error messages and tests.
const std::vector<std::string>& proceduralTextureNames();

/// The image for a procedural name ("asphalt", "road", "grass", "concrete",
/// "brick", "windows", "tyre", "dirt", "sand", "hazard", "checker", "metal",
/// "panel"); an empty image for an unknown name.
Image proceduralTexture(const std::string& name);

}  // namespace rc

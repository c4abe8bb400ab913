#pragma once
// Sprite recipes: pictures described as layers of shapes, drawn from signed
// distance fields so every edge is anti-aliased at any size. A recipe is
//
//   {"size": [w, h], "border": [left, bottom, right, top],
//    "layers": [{"shape": "rect", "rect": [x, y, w, h], "radius": 24,
//                "gradient": ["#7be07b", "#2fae49"]}, ...]}
//
// in pixels with the origin at the top-left. Shapes: rect (radius), circle
// (center, radius), ring (center, radius, width), polygon (points, round),
// polyline (points, width; round caps), arc (center, radius, width, from, to
// in degrees clockwise from the right), star (center, outer, inner, points,
// rotation, round), gear (center, outer, inner, teeth, hole). Each layer has a
// "color" or a vertical "gradient" [top, bottom] over its bounds, and may add
// "stroke" (an inner outline of that width), "blur" (soft edge for shadows),
// "offset" [dx, dy] and "mode": "erase" (cuts its shape out of the layers
// below).

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/ui/sprite.h"

namespace rc {

/// Draws a recipe; false with `error` (naming the layer and the key) when the
/// recipe is malformed. Limits: 2048 pixels a side, 64 layers, 256 points.
bool DrawRecipe(const nlohmann::json& recipe, Bitmap& out, glm::vec4& border, std::string& error);

}  // namespace rc

#pragma once
// The triangles of an image, by its type: simple (one quad), sliced (nine
// quads that keep the sprite's borders at their size), and filled (cut by an
// amount horizontally, vertically or radially around the centre), in local
// units. Kept apart from the Image component so the geometry can be tested.

#include "platform/ui/ui_types.h"

namespace rc {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial360 0 bottom, 1 right, 2 top, 3 left.
struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.0f;  ///< 0..1
};

void BuildSimpleImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, glm::vec4 color);

/// `border` in sprite pixels (left, bottom, right, top), drawn at
/// border / pixelsPerUnitMultiplier canvas units and shrunk evenly when the
/// rectangle is smaller than the borders.
void BuildSlicedImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, glm::vec2 spriteSize,
                      glm::vec4 border, float pixelsPerUnitMultiplier, bool fillCenter,
                      glm::vec4 color);

void BuildFilledImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const FillSettings& fill,
                      glm::vec4 color);

/// The largest rectangle of the sprite's aspect inside `rect`, centred.
UiRect FitAspect(const UiRect& rect, glm::vec2 spriteSize);

}  // namespace rc

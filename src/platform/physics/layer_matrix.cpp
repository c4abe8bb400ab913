/*
 * Keeps one 32-bit row per layer, where bit b of row a means that a and b collide. Set writes both
 * mirrored bits, so either order of arguments reads the same answer.
 */
#include "platform/physics/layer_matrix.h"

#include <stdexcept>
#include <string>

namespace rc {

void CheckLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    throw std::out_of_range("physics: layer " + std::to_string(layer) + " is outside 0..31");
  }
}

LayerMatrix::LayerMatrix() {
  rows_.fill(~uint32_t{0});
}

void LayerMatrix::Set(int a, int b, bool collide) {
  // Both layers are checked before any write, so a throw leaves the matrix unchanged.
  CheckLayer(a);
  CheckLayer(b);
  if (collide) {
    rows_[a] |= uint32_t{1} << b;
    rows_[b] |= uint32_t{1} << a;
  } else {
    rows_[a] &= ~(uint32_t{1} << b);
    rows_[b] &= ~(uint32_t{1} << a);
  }
}

bool LayerMatrix::Collides(int a, int b) const {
  CheckLayer(a);
  CheckLayer(b);
  return (rows_[a] >> b) & 1u;
}

uint32_t LayerMatrix::Row(int layer) const {
  CheckLayer(layer);
  return rows_[layer];
}

// Layers 0 and 2, for example, are passed as 0b101 and give rows_[0] | rows_[2]; an empty mask
// gives 0.
uint32_t LayerMatrix::RowsOf(uint32_t layers) const {
  uint32_t result = 0;
  for (int i = 0; i < 32; ++i) {
    if ((layers >> i) & 1u) result |= rows_[i];
  }
  return result;
}

}  // namespace rc

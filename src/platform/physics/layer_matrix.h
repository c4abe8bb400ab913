#pragma once
// Which of the 32 collision layers touch each other: a symmetric 32x32 bit matrix. Pairs of layers
// that do not collide neither touch nor report triggers. Every pair collides by default.

#include <array>
#include <cstdint>

namespace rc {

class LayerMatrix {
 public:
  LayerMatrix();

  /// Sets whether layers a and b (0..31) collide, both ways. Throws std::out_of_range.
  void Set(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  /// Bit i is set when `layer` collides with layer i.
  uint32_t Row(int layer) const;
  /// The layers that collide with at least one of the layers whose bits are set in `layers`.
  uint32_t RowsOf(uint32_t layers) const;

 private:
  std::array<uint32_t, 32> rows_;
};

/// Throws std::out_of_range unless 0 <= layer < 32.
void CheckLayer(int layer);

}  // namespace rc

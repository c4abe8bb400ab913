#pragma once
// Random: the game's one source of random choices, seeded from the command
// line so a headless run with the same seed and inputs repeats exactly.

#include <cstdint>
#include <random>

namespace rc {

class Random {
 public:
  static void Seed(uint64_t seed) { Engine() = std::mt19937_64(seed); }
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
  }
  /// A float in [min, max].
  static float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Engine());
  }
  /// A float in [0, 1].
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine(1);
    return engine;
  }
};

}  // namespace rc

#pragma once
// Seeded random numbers with the game's conventions: a float drawn in [a, b] may be
// either end; a whole number drawn in [min, max) never reaches max.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);

  /// Uniform float in [a, b], both ends included.
  float range(float a, float b);
  /// Uniform whole number in [min, max); min when max <= min.
  int range(int min, int maxExclusive);
  /// Uniform float in [0, 1).
  float value01();
  /// Uniform float in [0, 1], both ends included.
  float value() { return range(0.0f, 1.0f); }
  std::uint32_t next();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine

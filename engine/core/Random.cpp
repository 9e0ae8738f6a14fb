/*
 * Expands one seed into four words of state and steps that state once per 32-bit draw. The ranged
 * calls scale a single draw, so the same seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
  // splitmix advances seed through its reference, so each word comes from a different step.
  for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**: small, fast and the same on every platform (unlike std distributions).
std::uint32_t Random::next() {
  std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return static_cast<std::uint32_t>(result >> 32);
}

float Random::range(float a, float b) {
  double u = static_cast<double>(next()) / 4294967295.0;  // [0, 1] with both ends
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::range(int min, int maxExclusive) {
  // Returns before drawing, so an empty range does not advance the sequence.
  if (maxExclusive <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // The high half of draw * span lies in 0..span-1: for range(0, 6), a draw of 0x80000000 gives 3
  // and the largest draw gives 5.
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32));
}

float Random::value01() {
  return static_cast<float>(static_cast<double>(next()) / 4294967296.0);
}

}  // namespace engine

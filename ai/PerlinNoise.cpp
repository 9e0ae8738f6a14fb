#include "ai/PerlinNoise.h"

// Debian's libstb (linked by the engine) already carries the stb_perlin implementation,
// so this file only needs its declarations; defining STB_PERLIN_IMPLEMENTATION here
// would put a second copy of the same functions into the program.
#include <stb/stb_perlin.h>

#include <algorithm>

namespace zelkar {

float perlinNoise01(float x, float y) {
  // The z = 0.5 plane stays off the lattice, where Perlin noise is always exactly 0.
  const float n = stb_perlin_noise3(x, y, 0.5f, 0, 0, 0);
  return std::clamp(0.5f * (n + 1.0f), 0.0f, 1.0f);
}

}  // namespace zelkar

#pragma once
// Smooth two-dimensional noise for the opponents' wander: the same inputs always give
// the same value, nearby inputs give nearby values, and every value lies in [0, 1].

namespace zelkar {

/// Perlin noise at (x, y), mapped from its natural -1..1 to [0, 1].
float perlinNoise01(float x, float y);

}  // namespace zelkar

/*
 * Paints square textures by name: makeProceduralTexture finds the name in a table of shaders and
 * sizes, calls the shader once per pixel and stores its grey level and alpha as bytes. The shaders
 * depend on (u, v) alone; one that leaves alpha untouched gives an opaque image.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

using Shader = float (*)(float u, float v, float& alpha);  // grey level 0..1 at (u, v) in 0..1

// Gives 0 up to e0 and 1 from e1 on; the two must differ, since their distance is the divisor.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A cheap hash noise on a lattice, smoothed: enough for wood grain and speckles.
float lattice(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
float valueNoise(float x, float y, int period) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // The double modulo brings negative indices into 0..period-1 too, so the noise repeats: with
  // period 16, column 16 is column 0 again.
  auto at = [&](int i, int j) { return lattice(((x0 + i) % period + period) % period, ((y0 + j) % period + period) % period); };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (at(0, 0) * (1 - sx) + at(1, 0) * sx) * (1 - sy) + (at(0, 1) * (1 - sx) + at(1, 1) * sx) * sy;
}

float white(float, float, float&) { return 1; }
float circle(float u, float v, float& a) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  // d is 1 at the middle of each side, so the soft edge takes the last 4% of the radius, about 2.5
  // pixels at size 128.
  a = 1 - smooth(0.96f, 1.0f, d);
  return 1;
}
float ringShape(float u, float v, float& a) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  a = (1 - smooth(0.96f, 1.0f, d)) * smooth(0.70f, 0.74f, d);
  return 1;
}
float rounded(float u, float v, float& a) {
  // A rounded square: corners of a quarter of the side.
  float r = 0.25f;
  // Distance beyond an inner square of half side 0.25, zero inside it: (0.95, 0.5) gives 0.2 and
  // is opaque, (0.95, 0.95) gives 0.28 and is clear.
  float dx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.0f), dy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.0f);
  a = 1 - smooth(r - 0.01f, r, std::hypot(dx, dy));
  return 1;
}
float gradient(float, float v, float&) { return 1.0f - 0.45f * v; }
float checker(float u, float v, float&) { return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) & 1) ? 1.0f : 0.72f; }
float stripes(float u, float, float&) { return (static_cast<int>(u * 6) & 1) ? 1.0f : 0.25f; }
float crate(float u, float v, float&) {
  // Planks across the face with dark seams and grain along them.
  float plank = v * 5;
  float seam = smooth(0.0f, 0.06f, plank - std::floor(plank)) * smooth(0.0f, 0.06f, std::ceil(plank) - plank);
  // The floor(plank) * 13 term jumps to other noise rows at each seam, so the coarse grain breaks
  // between planks. Grain adds at most 0.35, which keeps the brightest grey at 0.97.
  float grain = valueNoise(u * 3, plank * 8 + std::floor(plank) * 13, 64) * 0.25f + valueNoise(u * 24, plank * 2, 64) * 0.1f;
  return (0.62f + grain) * (0.55f + 0.45f * seam);
}
float noise(float u, float v, float&) { return 0.75f + 0.25f * valueNoise(u * 16, v * 16, 16); }

}  // namespace

bool makeProceduralTexture(std::string_view name, PixelImage& out) {
  struct Entry {
    std::string_view name;
    Shader shade;
    int size;
  };
  static const Entry kTextures[] = {{"white", white, 4},       {"circle", circle, 128},   {"ring", ringShape, 128},
                                    {"rounded", rounded, 128}, {"gradient", gradient, 64}, {"checker", checker, 128},
                                    {"stripes", stripes, 128}, {"crate", crate, 256},      {"noise", noise, 128}};
  for (const Entry& e : kTextures) {
    if (e.name != name) continue;
    out.width = out.height = e.size;
    out.rgba.assign(static_cast<std::size_t>(e.size) * e.size * 4, 255);
    for (int y = 0; y < e.size; ++y)
      for (int x = 0; x < e.size; ++x) {
        float alpha = 1;
        // Sampling at pixel centres keeps u and v strictly between 0 and 1, so checker's column
        // index stops at 7.
        float g = e.shade((x + 0.5f) / e.size, (y + 0.5f) / e.size, alpha);
        std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * e.size + x) * 4];
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255 + 0.5f);
        p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
      }
    return true;
  }
  // An unknown name leaves out as it was.
  return false;
}

}  // namespace engine

#pragma once
// Textures made in code: the built-in sprite shapes of the interface and the surface
// patterns materials name ("crate", "stripes", ...). RGBA, 8 bits per channel.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Fills `out` with the named pattern; false for a name it does not know. Names:
/// "white", "circle", "ring", "rounded", "gradient" (interface shapes, white with alpha),
/// "checker", "stripes", "crate", "noise" (grey-scale surface patterns that tint with
/// the material colour).
bool makeProceduralTexture(std::string_view name, PixelImage& out);

}  // namespace engine

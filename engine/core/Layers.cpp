/*
 * Translates layer numbers and names both ways through one 32-entry table whose index is the layer
 * number.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine::layers {
namespace {
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "", "UI", "", "",
    "IgnoreCollision", "", "Water", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
}

int fromName(std::string_view n) {
  // Empty entries are skipped, so an empty name gives -1, not 3.
  for (int i = 0; i < 32; ++i)
    if (!kNames[i].empty() && kNames[i] == n) return i;
  return -1;
}

std::string_view name(int layer) { return layer >= 0 && layer < 32 ? kNames[layer] : std::string_view{}; }

}  // namespace engine::layers

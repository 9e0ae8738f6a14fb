#pragma once
// Named physics layers (0-31).
#include <string_view>

namespace engine::layers {

inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
/// Knocked-out and respawning racers: touches only water and static scenery.
inline constexpr int kIgnoreCollision = 8;
inline constexpr int kWater = 10;

/// Layer number of a name ("IgnoreCollision" -> 8), -1 when unknown.
int fromName(std::string_view name);
/// Name of a layer ("" when unnamed).
std::string_view name(int layer);
inline constexpr unsigned kAllLayers = 0xffffffffu;
/// Every layer except "Ignore Raycast" (what ray casts use by default).
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

}  // namespace engine::layers

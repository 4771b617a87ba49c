#pragma once
// Named layers of scene objects (0 to 31) and masks of them.
//
// Cameras draw and physics queries hit the layers in their masks. The engine names the first
// few; the game names its own at start (`Layers::Define(8, "Road")`).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Layers {

inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr std::uint32_t kEverything = 0xffffffffu;

// Names layer `index` (0..31); an index out of range is ignored.
void Define(int index, std::string_view name);
// The layer of a name, or -1.
int NameToLayer(std::string_view name);
// The mask of the named layers; unknown names add nothing.
std::uint32_t Mask(std::initializer_list<std::string_view> names);
inline bool InMask(std::uint32_t mask, int layer) {
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace Layers

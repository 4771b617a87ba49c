/*
 * Keeps one table of 32 layer names, filled with the engine's own on first use, and answers
 * lookups by scanning it.
 */
#include "engine/render/layers.h"

#include <array>

namespace Layers {

namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[kDefault] = "Default";
    n[kTransparentFX] = "TransparentFX";
    n[kIgnoreRaycast] = "Ignore Raycast";
    n[kWater] = "Water";
    n[kUI] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

void Define(int index, std::string_view name) {
  if (index < 0 || index >= 32) return;
  Names()[static_cast<size_t>(index)] = name;
}

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i) {
    // If two layers share a name, the lower index wins.
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    int layer = NameToLayer(n);
    // The -1 of an unknown name must not reach the shift. "Water" and "UI" give 0x10 | 0x20 =
    // 0x30.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace Layers

/*
 * Translates between layer names and numbers through one fixed table, where an entry's position is
 * its layer number; masks are built by looking up each name and setting that bit.
 */
#include "engine/physics/layers.h"

#include <array>

namespace LayerMask {
namespace {

constexpr std::array<std::string_view, kLayers> kNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "PlayerCar",
    "OpponentCar",
    "Road",
    "CarCollider",
    "Obstacles",
    "Environment",
    "Garage",
    "Reflections",
    "Particles",
    "Cars",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayers; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < kLayers ? kNames[layer] : std::string_view();
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    // An unknown name gives -1, which is no valid shift count, so it is skipped. "Water" (4) and
    // "Road" (10) together give 0x410.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace LayerMask

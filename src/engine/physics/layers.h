#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The 32 layers of scene objects, shared by collision filtering, queries and rendering. Layer
// names are fixed here; an unnamed layer has an empty name.
namespace LayerMask {

inline constexpr int kLayers = 32;
inline constexpr uint32_t kAll = 0xffffffffu;

// The layer of a name, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// The name of a layer; empty for an unnamed layer or a number outside 0..31.
std::string_view LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);

}  // namespace LayerMask

/*
 * Gives the scenes fixed 32-bit numbers, from 0 to 6, and registers their names for reflection.
 */
#pragma once

#include <cstdint>

#include "engine/runtime/reflection.h"

// The scenes loaded by name.
enum class SceneName : int32_t {
  First = 0,
  Lobby = 1,
  Shop = 2,
  Garage = 3,
  AugmentedReality = 4,
  Customization = 5,
  CarShowroom = 6,
};
REFLECT_ENUM(SceneName, First, Lobby, Shop, Garage, AugmentedReality, Customization, CarShowroom);

// The kinds of emoji, as the pictures and the races name them.
#pragma once

#include <cstdint>

#include "engine/runtime/reflection.h"

enum class SmileType : uint8_t {
  None = 0,
  Fun = 1,
  Tired = 2,
  Mockery = 3,
  Angry = 4,
  Sad = 5,
  Disconnect = 6,    // shown by the race for a lost opponent
  EngineCrashed = 7  // shown by the race for a failed engine
};
REFLECT_ENUM(SmileType, None, Fun, Tired, Mockery, Angry, Sad, Disconnect, EngineCrashed);

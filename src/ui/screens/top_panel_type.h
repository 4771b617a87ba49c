// The looks of the top bar that a screen asks for while it is shown.
#pragma once

#include <cstdint>

#include "engine/runtime/reflection.h"

enum class TopPanelType : int32_t {
  None = 0,
  Normal = 1,
  QuickInfo = 2,
  OnlyBackVisible = 3,
  DisabledPremiumShop = 4,
  OnlyBackInteractable = 5,
  QuickInfoWithNoBackground = 6,
  NoBackground = 7,
  NoBackNoShop = 8,
};
REFLECT_ENUM(TopPanelType, None, Normal, QuickInfo, OnlyBackVisible, DisabledPremiumShop,
             OnlyBackInteractable, QuickInfoWithNoBackground, NoBackground, NoBackNoShop);

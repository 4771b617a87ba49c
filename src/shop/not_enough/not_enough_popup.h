#pragma once

// Opening the popup that stands in for a purchase the player cannot pay, for callers that need
// nothing else of it (the popup itself is in no_enough_currency.h).

#include <cstdint>

#include "engine/runtime/delegate.h"

class NoEnoughCurrency;

// Opens the popup of premium funds or of funds and sets it up (NoEnoughCurrency::Init); null
// where there is no UI (a service test).
NoEnoughCurrency* OpenNotEnoughPopup(bool premium, int32_t notEnoughAmount, Callback<> shop = {},
                                     Callback<> cancel = {}, bool allowVideoAd = false);

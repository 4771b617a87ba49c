// What a label shows for a price: its amount in one currency, or "Not for sale" when the price
// cannot be charged (a part below zero, PriceChecks::IsPossible). Such a price is the server's
// fault; no screen shows it with a minus sign, nor sells the good for it. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "wire/wire_fwd.h"

class UiText;

namespace PriceLabels {

// "Not for sale", in the player's language.
std::string NotForSale();
// UIExtensions::ShowSingleCurrency when the price is possible; "Not for sale" on the label
// otherwise. Returns whether the price is possible, so that the caller can dim its button.
bool ShowSingleCurrency(UiText& label, const wire::Price* price,
                        std::optional<wire::CurrencyType> forceCurrency = std::nullopt,
                        bool richText = false);

}  // namespace PriceLabels

// Amounts of gold and cash, and real-time bets, written into rich-text labels with their
// currency's sprite and colour: "- <sprite name="gold"> 5" for -5.
#pragma once

#include <cstdint>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class UiText;

namespace SdfTextExtensions {

void SetGold(UiText& label, int32_t amount);
void SetCash(UiText& label, int32_t amount);
// No bet hides the label's object; a bet in gold shows the gold, else the cash. Never shows
// a hidden label.
void ParseBet(UiText& label, const Ptr<wire::RealtimeBet>& bet);

}  // namespace SdfTextExtensions

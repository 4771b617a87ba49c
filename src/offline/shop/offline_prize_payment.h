// How offline mode pays a prize into the player's account: cash, gold, kits, blueprints and
// prize boxes go onto the balances, into storage and among the unopened boxes, and the change is
// announced as a profile update would be, so the top bar and bound screens hear of it. Other
// kinds of a prize are not paid offline.
#pragma once

#include "wire/wire_fwd.h"

class Profile;

namespace OfflinePrizePayment {

void Pay(Profile& profile, const wire::Prize& prize);
void Announce(Profile& profile);

}  // namespace OfflinePrizePayment

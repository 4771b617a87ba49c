// Banners for prizes that did not fit into storage: one "labelLimitExceeded" ticker per
// consumable or car booster, naming it.
#pragma once

#include <vector>

#include "engine/runtime/containers.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/wire_fwd.h"

namespace TickersHelper {

inline constexpr const char* OverflowBoostersAndConsumablesLocalizationKey = "labelLimitExceeded";

void ShowTickerForOverflowConsumables(const std::vector<wire::Consumable>& consumables);
void ShowTickerForOverflowConsumables(const Ptr<List<Ptr<wire::PrizeConsumable>>>& prizes);
void ShowTickerForOverflowBoosters(const std::vector<wire::CarBooster>& boosters);
void ShowTickerForOverflowBoosters(const Ptr<List<Ptr<wire::PrizeCarBooster>>>& prizes);

}  // namespace TickersHelper

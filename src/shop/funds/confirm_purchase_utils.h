// Confirmation texts for one kind of thing bought a number of times: blueprint improvers,
// upgrade units and suspension parts, through PriceManager::GetConfirmPurchaseMessage.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace STV::ConfirmPurchaseUtils {

std::string GetConfirmPurchaseMessage(wire::UpgradeBlueprintImproverType type,
                                      const Ptr<wire::Price>& price, int32_t amount);
std::string GetConfirmPurchaseMessage(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                      const Ptr<wire::Price>& price, int32_t amount);
std::string GetConfirmPurchaseMessage(wire::SuspensionTuningType type,
                                      const Ptr<wire::Price>& price, int32_t amount);
// The display name of an improver: the universal upgrade or redraw card, or the car's own.
std::string GetBlueprintName(wire::UpgradeBlueprintImproverType type);

}  // namespace STV::ConfirmPurchaseUtils

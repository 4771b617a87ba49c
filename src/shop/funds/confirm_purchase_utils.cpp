#include "shop/funds/confirm_purchase_utils.h"

#include "core/injector.h"
#include "shop/funds/price_manager.h"
#include "ui/localization.h"
#include "ui/localization_extensions.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningType.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace STV::ConfirmPurchaseUtils {
namespace {

std::string ForOne(const Ptr<wire::Price>& price, const std::string& name, int32_t amount) {
  return Injector::Resolve<PriceManager>()->GetConfirmPurchaseMessage(price, {{name, amount}});
}

bool IsUniversalImprover(wire::UpgradeBlueprintImproverType type) {
  return static_cast<int32_t>(type) >=
         static_cast<int32_t>(wire::UpgradeBlueprintImproverType::UNIVERSAL_UPGRADE_1);
}

bool IsUpgradeCard(wire::UpgradeBlueprintImproverType type) {
  using T = wire::UpgradeBlueprintImproverType;
  return type == T::UPGRADE_1 || type == T::UPGRADE_2 || type == T::UNIVERSAL_UPGRADE_1 ||
         type == T::UNIVERSAL_UPGRADE_2;
}

}  // namespace

std::string GetBlueprintName(wire::UpgradeBlueprintImproverType type) {
  // TODO(InventoryItemHelper): ask its IsUniversalImprover and IsUpgradeCard once it exists.
  if (IsUniversalImprover(type))
    return Localize(IsUpgradeCard(type) ? "labelNewMechanicUpgraderName"
                                        : "labelNewMechanicModifierName");
  return Localize("labelInventory_Improver_" + std::string(wire::EnumName(type)));
}

std::string GetConfirmPurchaseMessage(wire::UpgradeBlueprintImproverType type,
                                      const Ptr<wire::Price>& price, int32_t amount) {
  return ForOne(price, GetBlueprintName(type), amount);
}

std::string GetConfirmPurchaseMessage(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                      const Ptr<wire::Price>& price, int32_t amount) {
  return ForOne(price, LocalizationExtensions::GetUpgradeUnitName(category, unit, true), amount);
}

std::string GetConfirmPurchaseMessage(wire::SuspensionTuningType type,
                                      const Ptr<wire::Price>& price, int32_t amount) {
  return ForOne(price, Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(type))), amount);
}

}  // namespace STV::ConfirmPurchaseUtils

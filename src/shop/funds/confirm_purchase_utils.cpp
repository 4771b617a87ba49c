/*
 * Builds the question shown before a purchase by turning the bought thing into a localized name
 * and letting PriceManager word the message. The public overloads differ only in how they find
 * that name; they all go through ForOne, which resolves the PriceManager from the injector, so it
 * must be registered before a text is requested.
 */
#include "shop/funds/confirm_purchase_utils.h"

#include "core/injector.h"
#include "shop/funds/price_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningType.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace STV::ConfirmPurchaseUtils {
namespace {

// The text for a purchase list of one entry.
std::string GetConfirmPurchaseMessageForBlueprints(PriceManager& priceManager,
                                                   const Ptr<wire::Price>& price,
                                                   const std::string& stuffName, int32_t amount) {
  return priceManager.GetConfirmPurchaseMessage(price, {{stuffName, amount}});
}

// The amount travels beside the name as one list entry and the price is passed on as given, with
// no multiplication here.
std::string ForOne(const Ptr<wire::Price>& price, const std::string& name, int32_t amount) {
  return GetConfirmPurchaseMessageForBlueprints(*DependencyInjector::Resolve<PriceManager>(), price,
                                                name, amount);
}

}  // namespace

std::string GetBlueprintName(wire::UpgradeBlueprintImproverType type) {
  // Universal improvers share two names, one for upgrade cards and one for the rest, so they are
  // sorted out before the key per type is built.
  if (InventoryItemHelper::IsUniversalImprover(type))
    return Localize(InventoryItemHelper::IsUpgradeCard(type) ? "labelNewMechanicUpgraderName"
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
  // The key ends in the enum's name, so renaming a value or adding one needs a matching
  // localization entry.
  return ForOne(price, Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(type))), amount);
}

}  // namespace STV::ConfirmPurchaseUtils

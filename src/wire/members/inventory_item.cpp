/*
 * Sorts inventory items into kinds by which content pointer is present, with improvers split
 * further by their type number.
 */
#include "wire/InventoryItem.h"

#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

namespace wire {

bool InventoryItem::IsBlueprint() const {
  return UpgradeBlueprint() != nullptr;
}
bool InventoryItem::IsWildCard() const {
  return WildCard() != nullptr;
}
bool InventoryItem::IsSuspensionUpgrade() const {
  return SuspensionTuningUpgrade() != nullptr;
}

// The types compare as unsigned numbers, so a negative type counts as a redrawer.
bool InventoryItem::IsUpgrader() const {
  // Without an improver both this test and IsRedrawer are false; with one, exactly one of them is
  // true. Type 1 passes here, while -1 turns into 4294967295 and fails.
  const Ptr<wire::UpgradeBlueprintImprover>& improver = UpgradeBlueprintImprover();
  return improver && static_cast<uint32_t>(improver->Type()) < 2;
}

bool InventoryItem::IsRedrawer() const {
  const Ptr<wire::UpgradeBlueprintImprover>& improver = UpgradeBlueprintImprover();
  return improver && static_cast<uint32_t>(improver->Type()) > 1;
}

}  // namespace wire

/*
 * Takes one pass over the active profile's inventory to count wild cards and improvers and to keep
 * a sample item of each, then a second pass to pick the blueprints those improvers fit. Improver
 * counts are stored under a type and car pair, with -1 in place of the car for universal cards,
 * and Count adds the two entries that serve one blueprint. UpgradersForBp and RedrawersForBp rest
 * on Count, and the second pass rests on them. FilterBlueprints hands the finished snapshot to the
 * grouping functions.
 */
#include "upgrades/model/mechanic_inventory.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "core/data/thrift_record_extensions.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

namespace {
using T = wire::UpgradeBlueprintImproverType;
}

Ptr<MechanicInventory> MechanicInventory::BuildArgs(const Settings& settings) {
  auto summary = New<MechanicInventory>();
  for (auto type : {wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_YELLOW,
                    wire::WildCardType::BLUEPRINT_BLACK}) {
    // Each colour starts with a zero count and a null sample, so a colour the player lacks still
    // has an entry in both maps.
    summary->wildCards_->Set(type, 0);
    summary->oneWildCard_->Set(type, nullptr);
  }
  for (int32_t t = 0; t <= 9; ++t) summary->totalImprovers_->Set(static_cast<T>(t), 0);
  const auto& profile = settings.Profile();
  const auto& items = profile ? profile->Thrift()->InventoryItems() : nullptr;
  // Without a profile or an inventory the result is still usable: the seeded zeros stay and the
  // blueprint list is empty.
  if (!items) return summary;
  std::vector<Ptr<wire::InventoryItem>> blueprints;
  for (const auto& item : *items) {
    if (!item) continue;
    if (item->UpgradeBlueprint()) blueprints.push_back(item);
    if (const auto& card = item->WildCard()) {
      (*summary->wildCards_)[card->Type()] += 1;
      // The entry is set again for each card met, so the sample ends up as the last one of its
      // colour in inventory order.
      summary->oneWildCard_->Set(card->Type(), item);
    }
    if (const auto& improver = item->UpgradeBlueprintImprover()) {
      (*summary->totalImprovers_)[improver->Type()] += 1;
      // A universal improver is filed under -1 whatever car id its record carries; Count looks it
      // up under the same -1, so the two must change together.
      ImproverKey key{improver->Type(), InventoryItemHelper::IsUniversalImprover(improver->Type())
                                            ? -1
                                            : improver->CarId()};
      summary->oneImprover_->Set(key, item);
      (*summary->improversForCar_)[key] += 1;
    }
  }
  // This has to wait until the first pass is over: an improver may come after its blueprint in the
  // inventory, and the counts would still miss it.
  for (const auto& item : blueprints) {
    const auto& bp = *item->UpgradeBlueprint();
    if (profile->PlayerCars->HasStockCar(bp.CarId()) &&
        (summary->UpgradersForBp(bp) > 0 || summary->RedrawersForBp(bp) > 0))
      summary->blueprints_->Add(item);
  }
  return summary;
}

// With two cards of the car's own type for car 7 and one universal card, the result for car 7 is 3
// and for any other car 1, unless that car has cards of its own.
int32_t MechanicInventory::Count(T carType, T universalType, int32_t carId) const {
  return improversForCar_->Get({carType, carId}, 0) + improversForCar_->Get({universalType, -1}, 0);
}

// The improver types of a blueprint come from the record helpers, which hold the one rule of
// which plus points have an upgrade or a modify card.
int32_t MechanicInventory::UpgradersForBp(const wire::UpgradeBlueprint& bp) const {
  const std::optional<T> own = ThriftExtensions::GetBpUpgradeType(bp);
  const std::optional<T> universal = ThriftExtensions::GetUniversalBpUpgradeType(bp);
  // Both types must exist for the blueprint's plus points; if either is missing the count is 0,
  // which keeps the blueprint out of the list unless the other kind of card fits.
  return own && universal ? Count(*own, *universal, bp.CarId()) : 0;
}

int32_t MechanicInventory::RedrawersForBp(const wire::UpgradeBlueprint& bp) const {
  const std::optional<T> own = ThriftExtensions::GetBpRedrawType(bp);
  const std::optional<T> universal = ThriftExtensions::GetUniversalBpRedrawType(bp);
  return own && universal ? Count(*own, *universal, bp.CarId()) : 0;
}

bool MechanicInventory::HasWildCards() const {
  // The map is never empty after BuildArgs because of the seeded zeros, so the counts themselves
  // have to be looked at.
  for (const auto& [type, count] : *wildCards_)
    if (count != 0) return true;
  return false;
}

std::vector<MechanicInventoryFilter::FilterEntry> MechanicInventory::FilterBlueprints(
    MechanicInventoryFilter::FilterMode mode, const Settings& settings) const {
  using MechanicInventoryFilter::FilterMode;
  switch (mode) {
    case FilterMode::ByCar: {
      // Stays unset without a profile, a current car or its stock car; the groups then keep the
      // order in which they were found.
      std::optional<int32_t> current;
      const Ptr<::Profile>& profile = settings.Profile();
      if (Ptr<PlayerCar> car = profile ? profile->PlayerCars->CurrentCar() : nullptr) {
        if (Ptr<Cars::Car> stock = car->StockCar()) current = stock->Id();
      }
      return MechanicInventoryFilter::ApplyCar(*this, current);
    }
    case FilterMode::ByCategory:
      return MechanicInventoryFilter::ApplyCategory(*this);
    case FilterMode::ByPlusPoints:
      return MechanicInventoryFilter::ApplyPlusPoints(*this);
  }
  throw std::out_of_range("mechanic filter mode " + std::to_string(static_cast<int>(mode)));
}

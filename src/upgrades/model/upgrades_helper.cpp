/*
 * Works out what can go into the current car's upgrade slots and which blueprints are worth
 * fitting. StorageBlueprints takes its list from the market's storage, while CountPositive walks
 * the inventory in the profile and compares ranks. GetDefaultUpgrades combines the active map, the
 * purchased map and the stored blueprints to find empty slots, then has CreateDefault choose a
 * schema for each and CreateDataModel fill in the entry. Nothing is kept between calls, so each
 * answer reflects the profile at that moment.
 */
#include "upgrades/model/upgrades_helper.h"

#include "core/injector.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "tutorial/tutorials_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"

namespace UpgradesHelper {

namespace {

// GetDefaultUpgrades walks this array, so its order is also the order of the entries it returns. A
// unit left out here would get no default entry.
constexpr wire::UpgradeUnit kUnits[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2,
                                        wire::UpgradeUnit::UNIT_3, wire::UpgradeUnit::UNIT_4,
                                        wire::UpgradeUnit::UNIT_5};

// The stored blueprints of the car and category that are neither on sale nor being improved or
// rerolled, as the storage lists them.
std::vector<Ptr<wire::InventoryItem>> StorageBlueprints(const Profile&,
                                                        wire::UpgradeCategory category,
                                                        int32_t carId) {
  std::vector<Ptr<wire::InventoryItem>> out;
  auto market = DependencyInjector::Resolve<MarketManager>();
  // Callers read UpgradeBlueprint() of the results without a null check, so the test for it here
  // has to stay.
  for (const auto& model : market->GetStorageBlueprints(category, carId))
    if (model->InventoryItem && model->InventoryItem->UpgradeBlueprint() &&
        !model->InventoryItem->Locked())
      out.push_back(model->InventoryItem);
  return out;
}

Ptr<PlayerCar> CurrentCar(const Profile* profile) {
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// An absent category or unit means no filter on it. The three public counters differ just in which
// filters they pass. A missing car, inventory or catalogue car gives 0.
int32_t CountPositive(const Profile* profile, std::optional<wire::UpgradeCategory> category,
                      std::optional<wire::UpgradeUnit> unit) {
  auto car = CurrentCar(profile);
  if (!car || !profile->Thrift()->HasInventoryItems() || !profile->Thrift()->InventoryItems())
    return 0;
  auto stock = car->StockCar();
  if (!stock) return 0;
  Locks locks(profile->Thrift()->UnlockedContent());
  int32_t count = 0;
  for (const auto& item : *profile->Thrift()->InventoryItems()) {
    if (!item || !item->HasUpgradeBlueprint() || !item->UpgradeBlueprint()) continue;
    const auto& bp = *item->UpgradeBlueprint();
    // A blueprint belongs to one car model, so those for other cars are passed over even when
    // category and unit match.
    if (bp.CarId() != car->CarId()) continue;
    if (category && bp.Category() != *category) continue;
    if (unit && bp.Unit() != *unit) continue;
    if (!locks.IsUnlockedUpgrade(bp.Category())) continue;
    // The catalogue car may lack the slot, and then the blueprint could not be fitted whatever its
    // rank.
    if (!PlayerCarUpgrades::HasUpgrade(*stock, bp.Category(), bp.Unit())) continue;
    int32_t rank = 0;
    // GetAffections is called here for the rank it writes through its reference argument; the
    // returned figures are dropped.
    Upgrade::GetAffections(*car, bp.Category(), bp.Unit(), bp.Schema(), rank, false);
    // The rank is the car's total with the blueprint fitted, not a difference. On a car of rank
    // 500, a blueprint giving 512 counts, and one giving 500 or 480 does not.
    if (rank > PlayerCarUpgrades::CarRank(*car)) ++count;
  }
  return count;
}

}  // namespace

// Does not return null: a category without an entry gives a new empty map. That map is not
// attached to the car, so anything written to it is lost.
Ptr<ActiveMap> GetActiveUpgrades(const PlayerCar& playerCar, wire::UpgradeCategory category) {
  const auto& all = playerCar.Thrift()->ActiveUpgrades();
  auto found = all ? all->Get(category) : nullptr;
  return found ? found : New<ActiveMap>();
}

// Follows the same rule as GetActiveUpgrades, with an empty map standing for no purchases, so
// callers can look up units without a check.
Ptr<BoughtMap> GetPurchasedUpgrades(const PlayerCar& playerCar, wire::UpgradeCategory category) {
  const auto& all = playerCar.Thrift()->PurchasedUpgrades();
  auto found = all ? all->Get(category) : nullptr;
  return found ? found : New<BoughtMap>();
}

// The source of the entry is decided in order: an inventory item wins over an owned upgrade, and
// with neither the entry is a default one that carries its schema. Price, figures and rank change
// are filled in the same way for all three. Null means there is no current car.
Ptr<UpgradeItemDataModel> CreateDataModel(const Settings& settings, wire::UpgradeCategory category,
                                          wire::UpgradeUnit unit, int16_t schema,
                                          const Ptr<wire::InventoryItem>& inventoryItem,
                                          const Ptr<wire::PlayerCarUpgrade>& playerCarUpgrade,
                                          int32_t upgradeId) {
  auto car = CurrentCar(settings.Profile().get());
  if (!car) return nullptr;
  auto stock = PlayerCarUpgrades::StockCarOf(*car);
  auto model = New<UpgradeItemDataModel>();
  model->Category = category;
  model->Unit = unit;
  model->StockCarId = car->CarId();
  // The install price is looked up as for a WHITE blueprint, whatever the type of the blueprint
  // passed in.
  model->InstallPrice =
      Upgrade::GetUpgradePrice(settings, *stock, category, unit, wire::UpgradeBlueprintType::WHITE);
  model->InstallPriceKnown = Upgrade::IsUpgradePriceKnown(settings, *stock, category, unit,
                                                          wire::UpgradeBlueprintType::WHITE);
  int32_t rank = 0;
  // This must run before RankChange, which needs the rank it writes. RankChange turns that total
  // into the change stored in the entry.
  model->Parameters = Upgrade::GetAffections(*car, category, unit, schema, rank, false);
  model->CarRankAffect = Upgrade::RankChange(*car, rank);
  if (inventoryItem) {
    model->InventoryItem = inventoryItem;
    model->Blueprint = inventoryItem->UpgradeBlueprint();
    model->PlusPoints = model->Blueprint ? model->Blueprint->PlusPoints() : 0;
    model->IsNew = settings.Profile()->NewUpgrades->IsNew(*inventoryItem);
  } else if (playerCarUpgrade) {
    model->PlayerCarUpgrade = playerCarUpgrade;
    model->PlayerCarUpgradeId = upgradeId;
    model->PlusPoints = playerCarUpgrade->PlusPoints();
  } else {
    model->DefaultUpgradeSchema = schema;
  }
  return model;
}

Ptr<UpgradeItemDataModel> CreateDefault(const Settings& settings, wire::UpgradeCategory category,
                                        wire::UpgradeUnit unit) {
  auto car = CurrentCar(settings.Profile().get());
  if (!car) return nullptr;
  auto schema = PlayerCarUpgrades::GetDefaultUpgradeSchema(*PlayerCarUpgrades::StockCarOf(*car),
                                                           category, unit);
  if (!schema) return nullptr;
  // With both sources null, CreateDataModel takes its last branch and ignores the id, so -1 is a
  // mere filler.
  return CreateDataModel(settings, category, unit, *schema, nullptr, nullptr, -1);
}

// Returns an entry for each slot that has nothing installed, nothing bought and no stored
// blueprint. The list is empty, not null, when there is no current car.
Ptr<List<Ptr<UpgradeItemDataModel>>> GetDefaultUpgrades(wire::UpgradeCategory category) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto out = New<List<Ptr<UpgradeItemDataModel>>>();
  const auto& profile = settings->Profile();
  auto car = CurrentCar(profile.get());
  if (!car) return out;
  auto active = GetActiveUpgrades(*car, category);
  auto bought = GetPurchasedUpgrades(*car, category);
  auto stored = StorageBlueprints(*profile, category, car->CarId());
  for (auto unit : kUnits) {
    const bool installed = active->Contains(unit);
    const int32_t installedId = active->Get(unit, 0);
    // Counts what else the player could put in this slot. The installed upgrade is left out of the
    // bought ones: with ids 3 and 7 bought and 7 installed, the count is 1.
    int32_t n = 0;
    if (auto upgrades = bought->Get(unit))
      for (const auto& [id, upgrade] : *upgrades)
        if (!installed || id != installedId) ++n;
    for (const auto& item : stored)
      if (item->UpgradeBlueprint()->Unit() == unit) ++n;
    // CreateDefault returns null for a slot the car lacks, so such units drop out here.
    if (n == 0 && !installed)
      if (auto model = CreateDefault(*settings, category, unit)) out->Add(model);
  }
  return out;
}

// The rank is tested first because it can change on its own; a null parameter list counts as no
// change.
bool ChangesNothing(const UpgradeItemDataModel& model) {
  if (model.CarRankAffect != 0) return false;
  if (model.Parameters) {
    for (const auto& p : *model.Parameters)
      if (p && !p->IsZero(true, false)) return false;
  }
  return true;
}

bool IsUpgradesUnlocked(const Profile* profile) {
  return profile &&
         Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::UPGRADE);
}

bool IsUpgradeNitroTutorialAvailable(const Profile* profile) {
  if (!IsUpgradesUnlocked(profile)) return false;
  return !DependencyInjector::Resolve<TutorialsManager>()->IsTutorialCompleted(
      wire::TutorialType::UPGRADE_NITRO);
}

bool HasNitroUpgrade(int32_t carId) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& profile = settings->Profile();
  if (!profile) return false;
  return !StorageBlueprints(*profile, wire::UpgradeCategory::NITRO, carId).empty();
}

int32_t CountPositiveBlueprintsForCurrentCar(const Profile* profile) {
  return CountPositive(profile, std::nullopt, std::nullopt);
}

int32_t CountPositiveBlueprintsForCategory(const Profile* profile, wire::UpgradeCategory category) {
  return CountPositive(profile, category, std::nullopt);
}

int32_t CountPositiveBlueprintsForUnit(const Profile* profile, wire::UpgradeCategory category,
                                       wire::UpgradeUnit unit) {
  return CountPositive(profile, category, unit);
}

}  // namespace UpgradesHelper

// The offline player's storage items and the offline market's listings.
#include <array>

#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/MarketPriceType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/Tier.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/schema.h"

namespace {

// The schema CreateUpgradeBlueprint gives its blueprints; CreateMarketItem takes one from its
// caller instead.
constexpr int16_t kSchema = 4096;
// These two counts wrap a running number into a category and a unit in CreateBlueprint. The casts
// there rely on the enumerations running from 0 without gaps, up to 6 and up to 4.
constexpr int kCategories = 7;
constexpr int kUnits = 5;

// Every named value of an enumeration, in declaration order.
template <class E>
std::vector<E> Values() {
  // The values come from the schema's description of the enumeration, so a value added there also
  // appears in the lists built below.
  const auto& info = wire::Describe(E{});
  std::vector<E> values;
  for (uint32_t i = 0; i < info.count; ++i) values.push_back(static_cast<E>(info.entries[i].value));
  return values;
}

Ptr<wire::SuspensionTuningUpgrade> Suspension(int32_t carId, wire::SuspensionTuningType type,
                                              wire::SuspensionTuningLevel level) {
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetCarId(carId);
  upgrade->SetType(type);
  upgrade->SetLevel(level);
  return upgrade;
}

// Regular funds come first and premium funds second; the two are easy to swap, as both are plain
// integers.
Ptr<wire::Price> MakePrice(int32_t funds, int32_t premium) {
  auto price = New<wire::Price>();
  price->SetAmount(funds);
  price->SetPremiumAmount(premium);
  return price;
}

// Plus points 1, 2 and 3 redraw with MODIFY_1 to MODIFY_3; 1 and 2 upgrade with UPGRADE_1, 2.
wire::UpgradeBlueprintImproverType RedrawType(int32_t plusPoints) {
  // Relies on the three MODIFY values being consecutive: 3 plus points give MODIFY_1 + 2. Zero
  // would land one below MODIFY_1, so callers must pass at least 1.
  return static_cast<wire::UpgradeBlueprintImproverType>(
      static_cast<int32_t>(wire::UpgradeBlueprintImproverType::MODIFY_1) + plusPoints - 1);
}
// The same arithmetic as for redraws, but valid for 1 and 2 only. CreateBlueprintsAndImporvers
// leaves out blueprints with 3 plus points for this reason.
wire::UpgradeBlueprintImproverType UpgradeType(int32_t plusPoints) {
  return static_cast<wire::UpgradeBlueprintImproverType>(
      static_cast<int32_t>(wire::UpgradeBlueprintImproverType::UPGRADE_1) + plusPoints - 1);
}

}  // namespace

// Gives the bare blueprint, without an inventory item or an id around it. The arguments are stored
// unchecked, so a caller may also ask for 0 plus points, as the sell list does.
Ptr<wire::UpgradeBlueprint> OfflineModeManager::CreateUpgradeBlueprint(
    int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit, int32_t plusPoints) {
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCarId(carId);
  blueprint->SetCategory(category);
  blueprint->SetUnit(unit);
  blueprint->SetSchema(kSchema);
  blueprint->SetPlusPoints(plusPoints);
  return blueprint;
}

// Spreads a running number over categories, units and plus points: n = 6 gives category 6, unit 1
// and 1 plus point, as 6 % 3 + 1 is 1. n must not be negative, because the remainder would be
// negative too. Unlike the overloads below, this one returns a blueprint and not an inventory
// item.
Ptr<wire::UpgradeBlueprint> OfflineModeManager::CreateBlueprint(const ::PlayerCar& car, int32_t n) {
  return CreateUpgradeBlueprint(car.CarId(), static_cast<wire::UpgradeCategory>(n % kCategories),
                                static_cast<wire::UpgradeUnit>(n % kUnits), n % 3 + 1);
}

// Wraps the blueprint in an inventory item with an id of its own, so two calls with equal
// arguments give two distinct items.
Ptr<wire::InventoryItem> OfflineModeManager::CreateBlueprint(int32_t carId,
                                                             wire::UpgradeCategory category,
                                                             wire::UpgradeUnit unit,
                                                             int32_t plusPoints) {
  auto item = New<wire::InventoryItem>();
  item->SetId(NextId());
  item->SetUpgradeBlueprint(CreateUpgradeBlueprint(carId, category, unit, plusPoints));
  return item;
}

// Carries over car, category, unit and plus points only. The new blueprint gets the standard
// schema and a new item id, and a brand on the source is not copied.
Ptr<wire::InventoryItem> OfflineModeManager::CreateBlueprint(
    const wire::UpgradeBlueprint& blueprint) {
  return CreateBlueprint(blueprint.CarId(), blueprint.Category(), blueprint.Unit(),
                         blueprint.PlusPoints());
}

// Number 0 stands for the first category, the first unit and 1 plus point.
Ptr<wire::InventoryItem> OfflineModeManager::CreateBlueprintInventoryItem(const ::PlayerCar& car) {
  auto item = New<wire::InventoryItem>();
  item->SetId(NextId());
  item->SetUpgradeBlueprint(CreateBlueprint(car, 0));
  return item;
}

// Returns the improver alone; the caller puts it into an item and chooses the type, which is not
// checked against any blueprint.
Ptr<wire::UpgradeBlueprintImprover> OfflineModeManager::CreateBlueprintImprover(
    const ::PlayerCar& car, wire::UpgradeBlueprintImproverType type) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(car.CarId());
  improver->SetType(type);
  return improver;
}

// The improver fits the blueprint by car and by plus points, so those must be 1 to 3. A blueprint
// with 2 plus points gets MODIFY_2.
Ptr<wire::InventoryItem> OfflineModeManager::CreateImproverRedrawForBlueprint(
    const wire::UpgradeBlueprint& bp) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(bp.CarId());
  improver->SetType(RedrawType(bp.PlusPoints()));
  auto item = New<wire::InventoryItem>();
  item->SetId(NextId());
  item->SetUpgradeBlueprintImprover(improver);
  return item;
}

// Takes blueprints with 1 or 2 plus points only; the caller has to filter out the rest.
Ptr<wire::InventoryItem> OfflineModeManager::CreateImproverUpgradeForBlueprint(
    const wire::UpgradeBlueprint& bp) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(bp.CarId());
  improver->SetType(UpgradeType(bp.PlusPoints()));
  auto item = New<wire::InventoryItem>();
  item->SetId(NextId());
  item->SetUpgradeBlueprintImprover(improver);
  return item;
}

// Each entry becomes an item of its own, so a type given twice yields two items with different ids
// instead of one with amount 2. An empty vector gives an empty list.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineModeManager::CreateWildCards(
    const std::vector<wire::WildCardType>& types) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (auto type : types) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    auto item = New<wire::InventoryItem>();
    item->SetId(NextId());
    item->SetWildCard(card);
    items->Add(item);
  }
  return items;
}

// A sample storage for one car: one of each consumable, three blueprints, and a suspension upgrade
// for each pairing of type and level.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineModeManager::CreateInventoryItems(
    const ::PlayerCar& car) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (auto consumable : Values<wire::Consumable>()) {
    auto item = New<wire::InventoryItem>();
    item->SetId(NextId());
    item->SetConsumable(consumable);
    item->SetAmount(1);
    items->Add(item);
  }
  // The numbers 0, 1 and 2 give 1, 2 and 3 plus points, so each grade is present once, and
  // category and unit move on with the number as well.
  for (int32_t n = 0; n < 3; ++n) {
    auto item = New<wire::InventoryItem>();
    item->SetId(NextId());
    item->SetUpgradeBlueprint(CreateBlueprint(car, n));
    items->Add(item);
  }
  for (auto type : Values<wire::SuspensionTuningType>()) {
    for (auto level : Values<wire::SuspensionTuningLevel>()) {
      auto item = New<wire::InventoryItem>();
      item->SetId(NextId());
      item->SetSuspensionTuningUpgrade(Suspension(car.CarId(), type, level));
      items->Add(item);
    }
  }
  return items;
}

// Fills the storage with the blueprints of each owned car and the improvers that go with them.
// Taking the 7 categories and 5 units of the constants above, a car has 5 * 5 + 2 * 4 = 33 pairs,
// which makes 99 blueprints, 99 redraws and 66 upgrades, 264 items in all.
void OfflineModeManager::CreateBlueprintsAndImporvers() {
  const auto& profile = settings->Profile();
  if (!profile) return;
  auto blueprints = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& car : profile->PlayerCars->Items()) {
    for (auto category : Values<wire::UpgradeCategory>()) {
      for (auto unit : Values<wire::UpgradeUnit>()) {
        // Forced induction and nitro have four units here, so their fifth is skipped.
        bool noFifth = category == wire::UpgradeCategory::FORCED_INDUCTION ||
                       category == wire::UpgradeCategory::NITRO;
        if (noFifth && unit == wire::UpgradeUnit::UNIT_5) continue;
        for (int32_t plus = 1; plus <= 3; ++plus)
          blueprints->Add(CreateBlueprint(car->CarId(), category, unit, plus));
      }
    }
  }
  // A second list keeps the blueprints together at the front with the improvers behind them. It
  // also lets the loop below add items without growing the list it is walking through.
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& item : *blueprints) items->Add(item);
  for (const auto& item : *blueprints) {
    const auto& bp = *item->UpgradeBlueprint();
    items->Add(CreateImproverRedrawForBlueprint(bp));
    if (bp.PlusPoints() < 3) items->Add(CreateImproverUpgradeForBlueprint(bp));
  }
  // The new list replaces the whole storage, so consumables, wild cards and other items held
  // before are gone from it.
  profile->Thrift()->SetInventoryItems(items);
  settings->SetProfile(profile);
}

// Assembles a blueprint, the item that holds it and the listing around that. The caller supplies
// the item id, so keeping ids distinct is up to him. Without a brand the blueprint's brand is left
// unset. The bid time is fixed at 2 hours.
Ptr<wire::MarketItem> OfflineModeManager::CreateMarketItem(
    int32_t carId, int32_t itemId, int32_t amount, wire::UpgradeCategory category,
    wire::UpgradeUnit unit, int32_t plusPoints, int16_t schema, int32_t fundsPrice,
    int32_t premiumPrice, int64_t sellerId, const std::string& sellerName,
    std::optional<wire::UpgradeBrand> brand) {
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCarId(carId);
  blueprint->SetCategory(category);
  blueprint->SetPlusPoints(plusPoints);
  blueprint->SetUnit(unit);
  blueprint->SetSchema(schema);
  if (brand) blueprint->SetBrand(*brand);
  auto item = New<wire::InventoryItem>();
  item->SetId(itemId);
  item->SetAmount(amount);
  item->SetUnmarketable(false);
  item->SetUpgradeBlueprint(blueprint);
  auto listing = New<wire::MarketItem>();
  listing->SetBidTimeInHours(2);
  listing->SetInventoryItem(item);
  listing->SetPrice(MakePrice(fundsPrice, premiumPrice));
  listing->SetUserId(sellerId);
  listing->SetUsername(sellerName);
  return listing;
}

// One blueprint listing for each category, at 1 regular and 1 premium, followed by a single
// suspension listing, so both kinds of goods appear in the offline market.
Ptr<List<Ptr<wire::MarketItem>>> OfflineModeManager::CreateMarketItems(const ::PlayerCar& car) {
  auto listings = New<List<Ptr<wire::MarketItem>>>();
  for (auto category : Values<wire::UpgradeCategory>())
    listings->Add(CreateMarketItem(car.CarId(), NextId(), 1, category, wire::UpgradeUnit::UNIT_1, 1,
                                   kSchema, 1, 1, 1, "riv ize"));
  auto item = New<wire::InventoryItem>();
  item->SetId(NextId());
  item->SetAmount(1);
  item->SetSuspensionTuningUpgrade(Suspension(
      car.CarId(), wire::SuspensionTuningType::ANTI_ROLL_BARS, wire::SuspensionTuningLevel::FULL));
  auto listing = New<wire::MarketItem>();
  listing->SetBidTimeInHours(2);
  listing->SetInventoryItem(item);
  // The price object is there but no amount is set on it, unlike the blueprint listings above.
  listing->SetPrice(New<wire::Price>());
  listing->SetUserId(1);
  listing->SetUsername("amber falcon");
  listings->Add(listing);
  return listings;
}

// Uses the given car, or else the profile's current one. With neither, the car id stays 0 and the
// three items are still built.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineModeManager::CreateSellMarketItems(
    const Ptr<Cars::Car>& car) {
  int32_t carId = 0;
  if (car) {
    carId = car->Id();
  } else if (settings->Profile() && settings->Profile()->PlayerCars) {
    if (auto current = settings->Profile()->PlayerCars->CurrentCar()) carId = current->CarId();
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  // The ids are fixed at 1 to 3 and not drawn from NextId, so repeated calls return the same ids
  // and the items should not be mixed with a storage numbered from elsewhere.
  auto blueprint = [&](int32_t id, wire::UpgradeCategory category) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetAmount(2);
    item->SetUnmarketable(false);
    item->SetUpgradeBlueprint(
        CreateUpgradeBlueprint(carId, category, wire::UpgradeUnit::UNIT_1, 0));
    items->Add(item);
  };
  blueprint(1, wire::UpgradeCategory::DRIVETRAIN);
  blueprint(2, wire::UpgradeCategory::NITRO);
  auto item = New<wire::InventoryItem>();
  item->SetId(3);
  item->SetUnmarketable(false);
  item->SetSuspensionTuningUpgrade(Suspension(carId, wire::SuspensionTuningType::ANTI_ROLL_BARS,
                                              wire::SuspensionTuningLevel::BASIC));
  items->Add(item);
  return items;
}

// Builds three listings with the fixed ids 1 to 3 and one shared seller id, though the seller
// names differ.
Ptr<List<Ptr<wire::MarketItem>>> OfflineModeManager::CreateSaleItems(const ::PlayerCar& car) {
  auto listings = New<List<Ptr<wire::MarketItem>>>();
  // Callers fill in only what the item contains; id, amount and the marketable flag are written
  // here, onto the item passed in. The arguments run hours, id, amount, item, regular price,
  // premium price, seller.
  auto add = [&](int32_t hours, int32_t id, int32_t amount, Ptr<wire::InventoryItem> item,
                 int32_t funds, int32_t premium, const char* seller) {
    item->SetId(id);
    item->SetAmount(amount);
    item->SetUnmarketable(false);
    auto listing = New<wire::MarketItem>();
    listing->SetBidTimeInHours(hours);
    listing->SetInventoryItem(item);
    listing->SetPrice(MakePrice(funds, premium));
    listing->SetUserId(123456);
    listing->SetUsername(seller);
    listings->Add(listing);
  };
  auto first = New<wire::InventoryItem>();
  first->SetUpgradeBlueprintImprover(
      CreateBlueprintImprover(car, wire::UpgradeBlueprintImproverType::UPGRADE_1));
  first->SetUpgradeBlueprint(CreateUpgradeBlueprint(car.CarId(), wire::UpgradeCategory::ENGINE,
                                                    wire::UpgradeUnit::UNIT_1, 3));
  add(2, 1, 2, first, 100, 1, "A very nice user");
  auto second = New<wire::InventoryItem>();
  second->SetUpgradeBlueprint(CreateUpgradeBlueprint(car.CarId(), wire::UpgradeCategory::WEIGHT,
                                                     wire::UpgradeUnit::UNIT_1, 0));
  // Read by position: 3 hours, id 2, amount 3, priced at 200 regular and 2 premium.
  add(3, 2, 3, second, 200, 2, "A very nice user");
  auto third = New<wire::InventoryItem>();
  third->SetSuspensionTuningUpgrade(Suspension(
      car.CarId(), wire::SuspensionTuningType::ANTI_ROLL_BARS, wire::SuspensionTuningLevel::BASIC));
  add(3, 3, 3, third, 200, 2, "amberfalcon");
  return listings;
}

// Gives each combination of car class, tier and blueprint type the same three prices, so a price
// lookup does not depend on which car is looked at. Does nothing when there is no configuration
// record.
void OfflineModeManager::FillBlueprintMarketPrice() {
  auto record = settings->Config()->GetThriftData();
  if (!record) return;
  // A market configuration that already exists is kept, and only its blueprint prices are replaced
  // at the end.
  if (!record->Market()) record->SetMarket(New<wire::MarketConfig>());
  using Prices = Map<wire::MarketPriceType, Ptr<wire::Price>>;
  using ByType = Map<wire::UpgradeBlueprintType, Ptr<Prices>>;
  auto all = New<Map<Ptr<wire::CarClassTier>, Ptr<ByType>>>();
  for (auto carClass : Values<wire::CarClass>()) {
    for (auto tier : Values<wire::Tier>()) {
      auto key = New<wire::CarClassTier>();
      key->SetCarClass(carClass);
      key->SetTier(tier);
      // Each class and tier gets its own inner maps, so a later change to one combination does not
      // spill over into the others.
      auto byType = New<ByType>();
      for (auto type : Values<wire::UpgradeBlueprintType>()) {
        auto prices = New<Prices>();
        auto premium = [](int32_t amount) {
          auto price = New<wire::Price>();
          price->SetPremiumAmount(amount);
          return price;
        };
        // All three are premium prices, with the NPC price of 15 midway between the limits 10 and
        // 20; the regular amount is not set.
        prices->Set(wire::MarketPriceType::MIN, premium(10));
        prices->Set(wire::MarketPriceType::MAX, premium(20));
        prices->Set(wire::MarketPriceType::NPC, premium(15));
        byType->Set(type, prices);
      }
      all->Set(key, byType);
    }
  }
  record->Market()->SetBlueprintMarketPrice(all);
}

// The map is created only when missing, so calls for different types add up on the same
// attributes. A second call for a type overwrites its price id.
void OfflineModeManager::SetPrice(wire::UpgradeAttributes& attributes, int32_t priceId,
                                  wire::UpgradeBlueprintType type) {
  if (!attributes.InstallPriceMap())
    attributes.SetInstallPriceMap(New<Map<wire::UpgradeBlueprintType, int32_t>>());
  attributes.InstallPriceMap()->Set(type, priceId);
}

// The offline player's storage items, the offline market's listings and the store's goods.
#include "offline/shop/offline_shop_builders.h"
#include "offline/offline_world.h"

#include <array>
#include "core/injector.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CurrencyType.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/InventoryItem.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/MarketPriceType.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProductBadge.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SuspensionUpgradeMarketPriceKey.h"
#include "wire/Tier.h"
#include "wire/UniqueGoodType.h"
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

// The schema of each blueprint made here, save those of CreateMarketItem, whose caller passes one.
constexpr int16_t kSchema = 4096;
// The two divisors by which CreateBlueprint turns a running number into a category and a unit.
// They count on both enumerations starting at 0 without gaps, so a change to either enumeration
// has to be followed here.
constexpr int kCategories = 7;
constexpr int kUnits = 5;

// Every named value of an enumeration, in declaration order.
template <class E>
std::vector<E> Values() {
  // The value passed to Describe only selects the enumeration. Reading the values from its table
  // rather than counting up keeps this right for enumerations with gaps.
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

// Sets both amounts even when they are 0, unlike Funds below, which leaves a zero amount unset.
Ptr<wire::Price> MakePrice(int32_t funds, int32_t premium) {
  auto price = New<wire::Price>();
  price->SetAmount(funds);
  price->SetPremiumAmount(premium);
  return price;
}

// Plus points 1, 2 and 3 redraw with MODIFY_1 to MODIFY_3; 1 and 2 upgrade with UPGRADE_1, 2.
wire::UpgradeBlueprintImproverType RedrawType(int32_t plusPoints) {
  // Relies on the three MODIFY values being consecutive: one plus point adds 0 to MODIFY_1, three
  // add 2. The argument must be from 1 to 3, as nothing checks the cast.
  return static_cast<wire::UpgradeBlueprintImproverType>(
      static_cast<int32_t>(wire::UpgradeBlueprintImproverType::MODIFY_1) + plusPoints - 1);
}
wire::UpgradeBlueprintImproverType UpgradeType(int32_t plusPoints) {
  // The same arithmetic from UPGRADE_1, for 1 or 2 plus points only. A blueprint with three has no
  // upgrade, so the caller has to leave it out.
  return static_cast<wire::UpgradeBlueprintImproverType>(
      static_cast<int32_t>(wire::UpgradeBlueprintImproverType::UPGRADE_1) + plusPoints - 1);
}

Ptr<wire::Price> Funds(int32_t funds, int32_t premium = 0) {
  auto price = New<wire::Price>();
  if (funds) price->SetAmount(funds);
  if (premium) price->SetPremiumAmount(premium);
  return price;
}

}  // namespace

REFLECT(OfflineShopBuilders, Object);
SERVICE(OfflineShopBuilders)

OfflineShopBuilders::OfflineShopBuilders() = default;
OfflineShopBuilders::~OfflineShopBuilders() = default;

// Makes the bare blueprint, without an inventory item or an id around it. The overloads that
// return an InventoryItem add those.
Ptr<wire::UpgradeBlueprint> OfflineShopBuilders::CreateUpgradeBlueprint(
    int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit, int32_t plusPoints) {
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCarId(carId);
  blueprint->SetCategory(category);
  blueprint->SetUnit(unit);
  blueprint->SetSchema(kSchema);
  blueprint->SetPlusPoints(plusPoints);
  return blueprint;
}

// Spreads a running number over categories, units and plus points: n = 4 takes category 4, unit 4
// and two plus points, n = 5 takes category 5, unit 0 and three. Plus points run from 1 to 3, so
// an improver type exists for each result.
Ptr<wire::UpgradeBlueprint> OfflineShopBuilders::CreateBlueprint(const ::PlayerCar& car,
                                                                 int32_t n) {
  return CreateUpgradeBlueprint(car.CarId(), static_cast<wire::UpgradeCategory>(n % kCategories),
                                static_cast<wire::UpgradeUnit>(n % kUnits), n % 3 + 1);
}

// Wraps the blueprint in a storage item with a fresh id from the world. The amount is left unset.
Ptr<wire::InventoryItem> OfflineShopBuilders::CreateBlueprint(int32_t carId,
                                                              wire::UpgradeCategory category,
                                                              wire::UpgradeUnit unit,
                                                              int32_t plusPoints) {
  auto item = New<wire::InventoryItem>();
  item->SetId(world->NextId());
  item->SetUpgradeBlueprint(CreateUpgradeBlueprint(carId, category, unit, plusPoints));
  return item;
}

// Takes over the car, category, unit and plus points only. The new item has its own id and the
// standard schema, and a brand on the source is not carried over.
Ptr<wire::InventoryItem> OfflineShopBuilders::CreateBlueprint(
    const wire::UpgradeBlueprint& blueprint) {
  return CreateBlueprint(blueprint.CarId(), blueprint.Category(), blueprint.Unit(),
                         blueprint.PlusPoints());
}

// Uses number 0, which means the first category, the first unit and one plus point.
Ptr<wire::InventoryItem> OfflineShopBuilders::CreateBlueprintInventoryItem(const ::PlayerCar& car) {
  auto item = New<wire::InventoryItem>();
  item->SetId(world->NextId());
  item->SetUpgradeBlueprint(CreateBlueprint(car, 0));
  return item;
}

// Gives the improver alone, with the type left to the caller. The two methods below derive the
// type from a blueprint and wrap the result in an item.
Ptr<wire::UpgradeBlueprintImprover> OfflineShopBuilders::CreateBlueprintImprover(
    const ::PlayerCar& car, wire::UpgradeBlueprintImproverType type) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(car.CarId());
  improver->SetType(type);
  return improver;
}

// The redraw improver fits the blueprint it is made for, by the same car and the type that matches
// its plus points: two points give MODIFY_2.
Ptr<wire::InventoryItem> OfflineShopBuilders::CreateImproverRedrawForBlueprint(
    const wire::UpgradeBlueprint& bp) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(bp.CarId());
  improver->SetType(RedrawType(bp.PlusPoints()));
  auto item = New<wire::InventoryItem>();
  item->SetId(world->NextId());
  item->SetUpgradeBlueprintImprover(improver);
  return item;
}

// Call it only for a blueprint with one or two plus points, for the reason given at UpgradeType.
Ptr<wire::InventoryItem> OfflineShopBuilders::CreateImproverUpgradeForBlueprint(
    const wire::UpgradeBlueprint& bp) {
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(bp.CarId());
  improver->SetType(UpgradeType(bp.PlusPoints()));
  auto item = New<wire::InventoryItem>();
  item->SetId(world->NextId());
  item->SetUpgradeBlueprintImprover(improver);
  return item;
}

// Each entry of the list becomes an item of its own with its own id, so a type named twice gives
// two items rather than one with an amount of 2. An empty list gives an empty result.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineShopBuilders::CreateWildCards(
    const std::vector<wire::WildCardType>& types) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (auto type : types) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    auto item = New<wire::InventoryItem>();
    item->SetId(world->NextId());
    item->SetWildCard(card);
    items->Add(item);
  }
  return items;
}

// A sample of the storage for one car: one of each consumable, then blueprints with one, two and
// three plus points, then each suspension type at each level. The list is only returned; putting
// it into the profile is up to the caller.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineShopBuilders::CreateInventoryItems(
    const ::PlayerCar& car) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (auto consumable : Values<wire::Consumable>()) {
    auto item = New<wire::InventoryItem>();
    item->SetId(world->NextId());
    item->SetConsumable(consumable);
    item->SetAmount(1);
    items->Add(item);
  }
  for (int32_t n = 0; n < 3; ++n) {
    auto item = New<wire::InventoryItem>();
    item->SetId(world->NextId());
    item->SetUpgradeBlueprint(CreateBlueprint(car, n));
    items->Add(item);
  }
  for (auto type : Values<wire::SuspensionTuningType>()) {
    for (auto level : Values<wire::SuspensionTuningLevel>()) {
      auto item = New<wire::InventoryItem>();
      item->SetId(world->NextId());
      item->SetSuspensionTuningUpgrade(Suspension(car.CarId(), type, level));
      items->Add(item);
    }
  }
  return items;
}

// Fills the player's storage with each blueprint that exists for each owned car, plus the
// improvers to go with them. With seven categories and five units a car has 35 pairs less two, so
// 33; that makes 99 blueprints, 99 redraws and 66 upgrades, 264 items in all. Without a profile
// nothing happens.
void OfflineShopBuilders::CreateBlueprintsAndImporvers() {
  const auto& profile = world->settings->Profile();
  if (!profile) return;
  auto blueprints = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& car : profile->PlayerCars->Items()) {
    for (auto category : Values<wire::UpgradeCategory>()) {
      for (auto unit : Values<wire::UpgradeUnit>()) {
        // Forced induction and nitro have no fifth unit, so no blueprint is made for it.
        bool noFifth = category == wire::UpgradeCategory::FORCED_INDUCTION ||
                       category == wire::UpgradeCategory::NITRO;
        if (noFifth && unit == wire::UpgradeUnit::UNIT_5) continue;
        for (int32_t plus = 1; plus <= 3; ++plus)
          blueprints->Add(CreateBlueprint(car->CarId(), category, unit, plus));
      }
    }
  }
  // The improvers go into a second list, because adding to the one being walked could invalidate
  // the loop. It also keeps the blueprints together ahead of the improvers.
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& item : *blueprints) items->Add(item);
  for (const auto& item : *blueprints) {
    const auto& bp = *item->UpgradeBlueprint();
    items->Add(CreateImproverRedrawForBlueprint(bp));
    // Three plus points are the top, so such a blueprint gets a redraw but no upgrade.
    if (bp.PlusPoints() < 3) items->Add(CreateImproverUpgradeForBlueprint(bp));
  }
  // The list replaces the whole storage; items held before, such as consumables, are gone
  // afterwards.
  profile->Thrift()->SetInventoryItems(items);
  world->settings->SetProfile(profile);
}

// Builds one blueprint listing entirely from the arguments, so the caller is answerable for a
// unique item id. `sellerId` and `sellerName` go on the listing, not on the item, and the brand is
// set only when one is given.
Ptr<wire::MarketItem> OfflineShopBuilders::CreateMarketItem(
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

// One blueprint listing per category, each for the first unit with one plus point at 1 cash and 1
// gold, followed by a single suspension listing.
Ptr<List<Ptr<wire::MarketItem>>> OfflineShopBuilders::CreateMarketItems(const ::PlayerCar& car) {
  auto listings = New<List<Ptr<wire::MarketItem>>>();
  for (auto category : Values<wire::UpgradeCategory>())
    listings->Add(CreateMarketItem(car.CarId(), world->NextId(), 1, category,
                                   wire::UpgradeUnit::UNIT_1, 1, kSchema, 1, 1, 1, "riv ize"));
  auto item = New<wire::InventoryItem>();
  item->SetId(world->NextId());
  item->SetAmount(1);
  item->SetSuspensionTuningUpgrade(Suspension(
      car.CarId(), wire::SuspensionTuningType::ANTI_ROLL_BARS, wire::SuspensionTuningLevel::FULL));
  auto listing = New<wire::MarketItem>();
  listing->SetBidTimeInHours(2);
  listing->SetInventoryItem(item);
  // This listing has a price record with neither amount set, unlike the blueprints above.
  listing->SetPrice(New<wire::Price>());
  listing->SetUserId(1);
  listing->SetUsername("amber falcon");
  listings->Add(listing);
  return listings;
}

// Sample items the player could put up for sale. They belong to the given car, else to the
// player's current one; with neither, the car id stays 0 and the items are made all the same.
Ptr<List<Ptr<wire::InventoryItem>>> OfflineShopBuilders::CreateSellMarketItems(
    const Ptr<Cars::Car>& car) {
  int32_t carId = 0;
  if (car) {
    carId = car->Id();
  } else if (world->settings->Profile() && world->settings->Profile()->PlayerCars) {
    if (auto current = world->settings->Profile()->PlayerCars->CurrentCar())
      carId = current->CarId();
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  // The lambda reads carId by reference, so the car has to be settled before the first call. The
  // ids are fixed at 1, 2 and 3 rather than drawn from the world, so the lists of two calls share
  // their ids.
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

// The player's own running sales, three listings with fixed ids from 1 to 3. Each item is made
// with its content only; `add` fills in the rest and wraps it.
Ptr<List<Ptr<wire::MarketItem>>> OfflineShopBuilders::CreateSaleItems(const ::PlayerCar& car) {
  auto listings = New<List<Ptr<wire::MarketItem>>>();
  // Works on the item passed in, not on a copy, so an item must be used for one listing only. The
  // arguments run hours, id, amount, item, cash, gold, seller: the second call lists id 2 for
  // three hours, three pieces at 200 cash and 2 gold.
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
  add(3, 2, 3, second, 200, 2, "A very nice user");
  auto third = New<wire::InventoryItem>();
  third->SetSuspensionTuningUpgrade(Suspension(
      car.CarId(), wire::SuspensionTuningType::ANTI_ROLL_BARS, wire::SuspensionTuningLevel::BASIC));
  add(3, 3, 3, third, 200, 2, "amberfalcon");
  return listings;
}

// Gives each pairing of car class and tier a price table for each blueprint type, the same figures
// throughout. It edits the loaded config record itself and replaces any earlier blueprint prices;
// without a record it does nothing.
void OfflineShopBuilders::FillBlueprintMarketPrice() {
  auto record = world->settings->Config()->GetThriftData();
  if (!record) return;
  if (!record->Market()) record->SetMarket(New<wire::MarketConfig>());
  using Prices = Map<wire::MarketPriceType, Ptr<wire::Price>>;
  using ByType = Map<wire::UpgradeBlueprintType, Ptr<Prices>>;
  auto all = New<Map<Ptr<wire::CarClassTier>, Ptr<ByType>>>();
  for (auto carClass : Values<wire::CarClass>()) {
    for (auto tier : Values<wire::Tier>()) {
      auto key = New<wire::CarClassTier>();
      key->SetCarClass(carClass);
      key->SetTier(tier);
      auto byType = New<ByType>();
      for (auto type : Values<wire::UpgradeBlueprintType>()) {
        auto prices = New<Prices>();
        // Makes a new price at each call, so changing one entry later does not change the others.
        // Only the gold amount is set.
        auto premium = [](int32_t amount) {
          auto price = New<wire::Price>();
          price->SetPremiumAmount(amount);
          return price;
        };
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

// Does for improvers and suspension parts what FillBlueprintMarketPrice does for blueprints, on
// the same market record. The two can run in either order, as each creates the market when it is
// missing and sets only its own tables.
void OfflineShopBuilders::FillImproverAndSuspensionMarketPrice() {
  auto record = world->settings->Config()->GetThriftData();
  if (!record) return;
  if (!record->Market()) record->SetMarket(New<wire::MarketConfig>());
  using Prices = Map<wire::MarketPriceType, Ptr<wire::Price>>;
  using ByType = Map<wire::UpgradeBlueprintImproverType, Ptr<Prices>>;
  using SuspensionKey = wire::SuspensionUpgradeMarketPriceKey;
  // As a blueprint: 10 to 20 gold asked of a player, 15 paid by the market's own buyer.
  const std::pair<wire::MarketPriceType, int32_t> bounds[] = {{wire::MarketPriceType::MIN, 10},
                                                              {wire::MarketPriceType::MAX, 20},
                                                              {wire::MarketPriceType::NPC, 15}};
  auto premium = [](int32_t amount) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(amount);
    return price;
  };
  // The tables differ in shape. Improver prices are nested by class and tier, then type, then
  // price type; suspension prices are flat, with all of these and the level in one key.
  auto improvers = New<Map<Ptr<wire::CarClassTier>, Ptr<ByType>>>();
  auto suspension = New<Map<Ptr<SuspensionKey>, Ptr<wire::Price>>>();
  for (auto carClass : Values<wire::CarClass>()) {
    for (auto tier : Values<wire::Tier>()) {
      auto key = New<wire::CarClassTier>();
      key->SetCarClass(carClass);
      key->SetTier(tier);
      auto byType = New<ByType>();
      for (auto type : Values<wire::UpgradeBlueprintImproverType>()) {
        auto prices = New<Prices>();
        for (const auto& [priceType, amount] : bounds) prices->Set(priceType, premium(amount));
        byType->Set(type, prices);
      }
      improvers->Set(key, byType);
      for (auto type : Values<wire::SuspensionTuningType>()) {
        for (auto level : Values<wire::SuspensionTuningLevel>()) {
          for (const auto& [priceType, amount] : bounds) {
            // A flat entry needs its own key for each price type, so a suspension type at one
            // level gets three entries: 10, 20 and 15 gold.
            auto k = New<SuspensionKey>();
            k->SetPriceType(priceType);
            k->SetTuningType(type);
            k->SetTuningLevel(level);
            // The class and tier key is one object shared by the improver table and these
            // suspension keys. It must not be changed once it is in use.
            k->SetCarClassTier(key);
            suspension->Set(k, premium(amount));
          }
        }
      }
    }
  }
  record->Market()->SetImproverMarketPrice(improvers);
  record->Market()->SetSuspensionUpgradeMarketPrice(suspension);
}

// Stores the id of a price, not an amount. The map is made at the first call, and a second call
// for the same type replaces the id.
void OfflineShopBuilders::SetPrice(wire::UpgradeAttributes& attributes, int32_t priceId,
                                   wire::UpgradeBlueprintType type) {
  if (!attributes.InstallPriceMap())
    attributes.SetInstallPriceMap(New<Map<wire::UpgradeBlueprintType, int32_t>>());
  attributes.InstallPriceMap()->Set(type, priceId);
}

Ptr<List<Ptr<wire::PurchasePrizeBox>>> OfflineShopBuilders::CreatePrizeBoxes() {
  auto boxes = New<List<Ptr<wire::PurchasePrizeBox>>>();
  const std::tuple<const char*, wire::PrizeBoxType, int32_t> kBoxes[] = {
      {"0", wire::PrizeBoxType::BASIC, 10},
      {"1", wire::PrizeBoxType::PRO, 50},
      {"2", wire::PrizeBoxType::ELITE, 100}};
  for (const auto& [id, type, premium] : kBoxes) {
    auto box = New<wire::PurchasePrizeBox>();
    box->SetId(id);
    box->SetType(type);
    // With 0 for cash only the gold amount is set, so a box costs gold alone: 10, 50 or 100.
    box->SetPrice(Funds(0, premium));
    boxes->Add(box);
  }
  return boxes;
}

// Lists the store's products in a fixed order: car offers, currency packs, single-purchase goods,
// gold passes, investment plans. Each kind fills different fields of the same record, so a reader
// has to tell them apart by which fields are set.
Ptr<List<Ptr<wire::PurchaseProduct>>> OfflineShopBuilders::CreateProducts() {
  auto products = New<List<Ptr<wire::PurchaseProduct>>>();
  std::vector<Ptr<Cars::Car>> cars = world->settings->Cars()->Active();
  // The offers need a car, the last active one. With no active cars the whole list is empty, packs
  // and passes included.
  if (cars.empty()) return products;
  auto car = New<wire::PrizeCar>();
  car->SetCarId(cars.back()->Id());
  // Both offers point to this one prize, so a change to it shows in both.
  auto prize = New<wire::Prize>();
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  prize->PrizeCars()->Add(car);
  prize->SetPremiumFunds(200);
  // The career's offer and the drift school's, each the same car with some gold.
  for (const char* id : {"stv.careeroffer2", "stv.driftoffer2"}) {
    auto offer = New<wire::PurchaseProduct>();
    offer->SetId(id);
    offer->SetSku(id);
    offer->SetPriceInDollars(4990);
    offer->SetPrizeDiscountPercent(50000);
    offer->SetVipPoints(50);
    offer->SetPrize(prize);
    products->Add(offer);
  }
  // The premium store's packs and the licence unlock, priced as the phone's store would.
  struct Pack {
    const char* id;
    wire::CurrencyType currency;
    int32_t base, bonus, dollars;
    wire::PurchaseProductBadge badge;
    bool special;
  };
  const Pack packs[] = {
      {"stv.gold.starter", wire::CurrencyType::GOLD, 80, 0, 990, wire::PurchaseProductBadge::NONE,
       false},
      {"stv.gold.bag", wire::CurrencyType::GOLD, 500, 50, 4990,
       wire::PurchaseProductBadge::MOST_POPULAR, false},
      {"stv.gold.champion", wire::CurrencyType::GOLD, 1200, 300, 9990,
       wire::PurchaseProductBadge::BEST_VALUE, false},
      {"stv.cash.starter", wire::CurrencyType::CASH, 20000, 0, 990,
       wire::PurchaseProductBadge::NONE, false},
      {"stv.cash.case", wire::CurrencyType::CASH, 120000, 20000, 4990,
       wire::PurchaseProductBadge::MOST_POPULAR, false},
  };
  for (const Pack& pack : packs) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(pack.id);
    product->SetSku(pack.id);
    product->SetCurrencyType(pack.currency);
    product->SetBaseAmount(pack.base);
    // A pack without a bonus, such as the two starters, leaves the field unset rather than 0.
    if (pack.bonus) product->SetBonusAmount(pack.bonus);
    product->SetPriceInDollars(pack.dollars);
    product->SetBadge(pack.badge);
    // Whole-number division drops the rest: a price of 990 gives 9 VIP points, 4990 gives 49 and
    // 9990 gives 99.
    product->SetVipPoints(pack.dollars / 100);
    products->Add(product);
  }
  // Goods bought once: every licence, and the larger storage.
  struct Unique {
    const char* id;
    int32_t dollars;
    wire::UniqueGoodType type;
  };
  const Unique uniques[] = {
      {"stv.all_licenses", 2990, wire::UniqueGoodType::ACCESS_ALL_LICENSES},
      {"stv.extended_storage", 1990, wire::UniqueGoodType::EXTENDED_STORAGE},
  };
  for (const Unique& unique : uniques) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(unique.id);
    product->SetSku(unique.id);
    product->SetPriceInDollars(unique.dollars);
    product->SetUniqueGoodType(unique.type);
    products->Add(product);
  }
  // The gold passes: premium funds each day for a month, a year or for good.
  struct Pass {
    const char* id;
    wire::SubscriptionSubType subType;
    int32_t days, perDay, dollars;
  };
  const Pass passes[] = {
      {"stv.gold.month.pass", wire::SubscriptionSubType::GOLD_PASS_MONTH, 30, 20, 4990},
      {"stv.gold.year.pass", wire::SubscriptionSubType::GOLD_PASS_YEAR, 365, 25, 39990},
      {"stv.gold.lifetime.pass", wire::SubscriptionSubType::GOLD_PASS_LIFETIME, 0, 30, 99990},
  };
  for (const Pass& pass : passes) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(pass.id);
    product->SetSku(pass.id);
    product->SetSubscriptionType(wire::SubscriptionType::GOLD_PASS);
    product->SetSubscriptionSubType(pass.subType);
    // The lifetime pass has 0 days in its row, which means no end, so its term stays unset.
    if (pass.days) product->SetSubscriptionTerm(pass.days);
    // The total amount holds the gold of one day, 20 for the month pass, and not the sum over the
    // term.
    product->SetTotalAmount(pass.perDay);
    product->SetPriceInDollars(pass.dollars);
    product->SetVipPoints(pass.dollars / 100);
    products->Add(product);
  }
  // The investment plans: gold at once, then gold each day of the plan's term.
  struct Plan {
    const char* id;
    wire::SubscriptionTypeV2 type;
    int32_t atOnce, perDay, days, dollars;
  };
  const Plan plans[] = {
      {"stv.invest.month", wire::SubscriptionTypeV2::MONTHLY, 100, 20, 30, 4990},
      {"stv.invest.quarter", wire::SubscriptionTypeV2::QUARTERLY, 400, 25, 90, 11990},
      {"stv.invest.year", wire::SubscriptionTypeV2::YEARLY, 2000, 30, 365, 39990},
  };
  for (const Plan& plan : plans) {
    auto product = New<wire::PurchaseProduct>();
    product->SetId(plan.id);
    product->SetSku(plan.id);
    product->SetSubscriptionTypeV2(plan.type);
    // The fields have another meaning here than in the packs: the bonus is the gold paid at once,
    // and the base is the gold of each day.
    product->SetBonusAmount(plan.atOnce);
    product->SetBaseAmount(plan.perDay);
    product->SetSubscriptionTerm(plan.days);
    // The gold of the whole plan: the month gives 100 + 20 * 30 = 700, the quarter 400 + 25 * 90 =
    // 2650 and the year 2000 + 30 * 365 = 12950.
    const int32_t total = plan.atOnce + plan.perDay * plan.days;
    product->SetTotalSubscriptionAmount(total);
    // Against the premium store's best pack, 1,500 gold for $99.90.
    product->SetTotalSubscriptionProfit(total - plan.dollars * 1500 / 99990);
    product->SetPriceInDollars(plan.dollars);
    products->Add(product);
  }
  return products;
}

// Makes one gift per pair, to open the given number of seconds from now. A delay of 0 gives the
// current server time. The map holds one gift per type, so of two pairs with the same type the
// later one stays.
Ptr<Map<wire::GiftType, Ptr<wire::Gift>>> OfflineShopBuilders::CreateGifts(
    const std::vector<std::pair<wire::GiftType, int32_t>>& delaysInSeconds) {
  auto gifts = New<Map<wire::GiftType, Ptr<wire::Gift>>>();
  // The time is read once, so the gifts keep their exact distance from each other: delays of 60
  // and 90 open 30 seconds apart.
  int64_t now = world->settings->CurrentServerTimestamp();
  for (const auto& [type, delay] : delaysInSeconds) {
    auto gift = New<wire::Gift>();
    gift->SetType(type);
    gift->SetOpenTime(static_cast<int32_t>(now + delay));
    gifts->Set(type, gift);
  }
  return gifts;
}

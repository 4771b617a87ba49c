// The offline world's shop side, built as the game server would send it: blueprints, their
// improvers, wild cards, consumables and suspension upgrades as storage items, the market's
// listings and prices, the store's prize boxes and products, and the player's gifts.
//
// A service of the injector that the offline manager, the substitutes of the shop and garage
// services and the scenarios inject. It keeps no state: every item takes a new id
// from the world's counter (except the fixed ids of CreateSellMarketItems) and reads the
// offline world's settings root. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/GiftType.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class OfflineWorld;
class PlayerCar;

class OfflineShopBuilders : public Object {
  REFLECTED;

 public:
  OfflineShopBuilders();
  ~OfflineShopBuilders() override;

  // Storage items. Blueprint pattern n of a car is category n mod 7, unit n mod 5 and plus
  // points n mod 3 + 1.
  Ptr<wire::UpgradeBlueprint> CreateBlueprint(const ::PlayerCar& car, int32_t pattern);
  static Ptr<wire::UpgradeBlueprint> CreateUpgradeBlueprint(int32_t carId,
                                                            wire::UpgradeCategory category,
                                                            wire::UpgradeUnit unit,
                                                            int32_t plusPoints);
  Ptr<wire::InventoryItem> CreateBlueprint(int32_t carId, wire::UpgradeCategory category,
                                           wire::UpgradeUnit unit, int32_t plusPoints);
  // Car, category, unit and plus points of the given one; schema 4096.
  Ptr<wire::InventoryItem> CreateBlueprint(const wire::UpgradeBlueprint& blueprint);
  Ptr<wire::InventoryItem> CreateBlueprintInventoryItem(const ::PlayerCar& car);
  static Ptr<wire::UpgradeBlueprintImprover> CreateBlueprintImprover(
      const ::PlayerCar& car, wire::UpgradeBlueprintImproverType type);
  Ptr<wire::InventoryItem> CreateImproverRedrawForBlueprint(const wire::UpgradeBlueprint& bp);
  Ptr<wire::InventoryItem> CreateImproverUpgradeForBlueprint(const wire::UpgradeBlueprint& bp);
  Ptr<List<Ptr<wire::InventoryItem>>> CreateWildCards(const std::vector<wire::WildCardType>& types);
  // Every consumable once, blueprint patterns 0 to 2 and every suspension upgrade of the car.
  Ptr<List<Ptr<wire::InventoryItem>>> CreateInventoryItems(const ::PlayerCar& car);
  // Replaces the active profile's storage with blueprints of every car, category and unit at
  // plus points 1 to 3, and their improvers.
  void CreateBlueprintsAndImporvers();

  // Market listings and their prices.
  Ptr<wire::MarketItem> CreateMarketItem(int32_t carId, int32_t itemId, int32_t amount,
                                         wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                         int32_t plusPoints, int16_t schema, int32_t fundsPrice,
                                         int32_t premiumPrice, int64_t sellerId,
                                         const std::string& sellerName,
                                         std::optional<wire::UpgradeBrand> brand = {});
  Ptr<List<Ptr<wire::MarketItem>>> CreateMarketItems(const ::PlayerCar& car);
  // With no catalogue car, the one of the active profile's current car.
  Ptr<List<Ptr<wire::InventoryItem>>> CreateSellMarketItems(const Ptr<Cars::Car>& car);
  Ptr<List<Ptr<wire::MarketItem>>> CreateSaleItems(const ::PlayerCar& car);
  void FillBlueprintMarketPrice();
  // What an improver or a suspension upgrade may ask on the market, by class.
  void FillImproverAndSuspensionMarketPrice();
  static void SetPrice(wire::UpgradeAttributes& attributes, int32_t priceId,
                       wire::UpgradeBlueprintType type);

  // Store goods: the prize boxes for premium currency, and the player's gifts opening after the
  // given delays from now.
  Ptr<List<Ptr<wire::PurchasePrizeBox>>> CreatePrizeBoxes();
  // The store products a career offer can sell: "stv.careeroffer2" gives the last catalogue car
  // with gold and VIP points.
  Ptr<List<Ptr<wire::PurchaseProduct>>> CreateProducts();
  Ptr<Map<wire::GiftType, Ptr<wire::Gift>>> CreateGifts(
      const std::vector<std::pair<wire::GiftType, int32_t>>& delaysInSeconds);

  // The world these records belong to.
  Inject<OfflineWorld> world{this};
};

// The binding context of one stored, listed or market item for the sell views: its names and
// icons, the car it is for, what installing it costs, what the game pays for it, what it
// changes on the car, an improver's kind and stars, and whether it may go to the market.
// Views bind to "SellingItem.<Name>"; the names below are the bound ones.
//
//   ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
//   selling->Init(itemId);     // then the view reads SellingItem.SalePremium and so on
//
// Init overwrites the common properties and those of the item's kind; the other kinds'
// properties keep the previous item's values, and the views pick their parts by
// IsBlueprintImprover and the item kind. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/binding/bindable.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class Settings;
class ViewDataIntValue;

namespace Upgrade {
class Parameter;
using Parameters = List<Ptr<Parameter>>;
}  // namespace Upgrade

class ViewDataSellingItem : public BindingContext {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssets{this};

  Property<bool> ShowSelectedProperty{this, "ShowSelected", false};
  Property<int> InventoryItemIDProperty{this, "InventoryItemID", -1};
  Property<bool> UnmarketableProperty{this, "Unmarketable", false};
  Property<std::string> UnmarketableItemMessageProperty{this, "UnmarketableItemMessage"};
  Property<bool> GoldCurrencyProperty{this, "GoldCurrency", false};
  Property<std::string> SaleIconProperty{this, "SaleIcon"};
  Property<bool> IsBlueprintImproverProperty{this, "IsBlueprintImprover", false};
  Property<int> BlueprintCategoryProperty{this, "BlueprintCategory", -1};
  Property<std::string> NodeNameProperty{this, "NodeName"};
  Property<std::string> CarNameProperty{this, "CarName"};
  Property<int> PlusPointsProperty{this, "PlusPoints", -1};
  Property<int> GridPatternProperty{this, "GridPattern", 0};
  Property<std::string> GridPatternSpriteProperty{this, "GridPatternSprite"};
  Property<std::string> BlueprintIconProperty{this, "BlueprintIcon"};
  Property<std::string> BrandIconProperty{this, "BrandIcon"};
  Property<std::string> ProducerIconProperty{this, "ProducerIcon"};
  Property<std::string> BrandTextureProperty{this, "BrandTexture"};  // a picture name
  Property<int> PriceFundsProperty{this, "PriceFunds", -1};
  Property<int> SalePremiumProperty{this, "SalePremium", -1};
  Property<bool> NeedConsumableProperty{this, "NeedConsumable", false};
  Property<std::string> NeedConsumableIconProperty{this, "NeedConsumableIcon"};
  Property<std::string> NeedConsumableCountStringProperty{this, "NeedConsumableCountString"};
  Property<int> ParametersCountProperty{this, "ParametersCount", 0};
  Property<std::string> Param1NameProperty{this, "Param1Name"};
  Property<std::string> Param2NameProperty{this, "Param2Name"};
  Property<std::string> Param3NameProperty{this, "Param3Name"};
  Property<std::string> Param1AffectProperty{this, "Param1Affect"};
  Property<std::string> Param2AffectProperty{this, "Param2Affect"};
  Property<std::string> Param3AffectProperty{this, "Param3Affect"};
  Property<std::string> Param1BaseAffectProperty{this, "Param1BaseAffect"};
  Property<std::string> Param2BaseAffectProperty{this, "Param2BaseAffect"};
  Property<std::string> Param3BaseAffectProperty{this, "Param3BaseAffect"};
  Property<int> AuctionItemPriceProperty{this, "AuctionItemPrice", -1};
  Property<bool> IsUpgradeCardProperty{this, "IsUpgradeCard", false};
  Property<bool> IsRedrawCardProperty{this, "IsRedrawCard", false};
  Property<int> UpgradeFromStarsProperty{this, "UpgradeFromStars", 1};
  Property<int> UpgradeToStarsProperty{this, "UpgradeToStars", 1};
  Property<std::string> BlueprintImproverIconProperty{this, "BlueprintImproverIcon"};
  Property<std::string> ImproverActionNameProperty{this, "ImproverActionName"};
  Property<int> ImproverCategoryProperty{this, "ImproverCategory", -1};
  Property<int> ImproverStarsCountProperty{this, "ImproverStarsCount", 0};

  // Not bound. Price: what installing the item costs; SalePrice: what the game pays for it.
  Ptr<wire::Price> Price;
  Ptr<wire::Price> SalePrice;
  int Category = -1;
  int Unit = -1;
  // An installed upgrade to sell instead of the item; Init clears it.
  Ptr<wire::PlayerCarUpgrade> PlayerCarUpgrade;
  // The auction popup's asking-price chooser, set by that popup.
  Ptr<ViewDataIntValue> ValuePrice;

  ViewDataSellingItem();
  explicit ViewDataSellingItem(const Ptr<wire::InventoryItem>& item);

  // The context registered at the binding root, made and registered when missing.
  static ViewDataSellingItem* GetOrAdd();

  void Init(const Ptr<wire::InventoryItem>& item);
  // The active profile's item of that id; an id the profile lacks changes nothing.
  void Init(int32_t inventoryItemId);
  void SetProducerIcon(std::string logo) { BrandIconProperty.Set(std::move(logo)); }
  // Up to three parameters into the slots; the slots after the last are emptied.
  void FillParametersRaw(const Ptr<Upgrade::Parameters>& parameters);

  // Setting the plus points also sets the grid pattern (clamped into 0..3); a pattern of 3 is
  // stored as 2 with the black ground.
  void SetPlusPoints(int value);
  void SetGridPattern(int value);

 private:
  // Fills the blueprint's, suspension upgrade's or improver's properties; returns the icon
  // and sets car to the item's catalogue car.
  std::string InitBlueprint(const wire::UpgradeBlueprint& blueprint, Ptr<Cars::Car>& car);
  std::string InitSuspension(const wire::SuspensionTuningUpgrade& upgrade, Ptr<Cars::Car>& car);
  std::string InitImprover(const wire::UpgradeBlueprintImprover& improver, Ptr<Cars::Car>& car);
};

// A blueprint of the storage as the sell views describe it, with the price of one more storage
// slot beside it: the premium part of that price, or its funds part when it has no premium part
// (-1 while the price list has none).
class ViewDataBlueprint : public ViewDataSellingItem {
  REFLECTED;

 public:
  Property<int> slotPrice{this, "SlotPrice", -1};

  ViewDataBlueprint();
  explicit ViewDataBlueprint(const Ptr<wire::InventoryItem>& item);

  // The context registered at the binding root ("Blueprint"), made and registered when missing.
  static ViewDataBlueprint* GetOrAdd();

  void Init(const Ptr<wire::InventoryItem>& item);
  void Init(int32_t inventoryItemId);

 private:
  void ReadSlotPrice();
};

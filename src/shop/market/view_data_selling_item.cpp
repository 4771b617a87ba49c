/*
 * Turns one stored item into the texts, icons, prices and flags that UI bindings read. Init sets
 * the values common to all kinds, then hands a blueprint, suspension upgrade or improver to its
 * own step, which sets the sale price, returns the icon and passes the car back through a
 * reference. After that step Init publishes the car's brand and name, the icon and the sale
 * amount. Each Init overwrites the same object, so whatever a step leaves alone keeps its earlier
 * value. The blueprint variant runs the same path and then adds the price of an additional storage
 * slot.
 */
#include "shop/market/view_data_selling_item.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/extensions/game_domain_extensions.h"
#include "engine/runtime/format.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/binding/qor_root_context.h"
#include "ui/binding/value_contexts.h"
#include "ui/text/localization.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/Upgrades.h"
#include "wire/schema.h"

REFLECT(ViewDataSellingItem, BindingContext);

namespace {

// Replaces a missing price with an empty object, so Price and SalePrice can be dereferenced after
// a step without a null check.
Ptr<wire::Price> OrEmpty(Ptr<wire::Price> price) {
  return price ? price : New<wire::Price>();
}

}  // namespace

ViewDataSellingItem::ViewDataSellingItem() {
  DependencyInjector::InjectObject(*this);
}

// Delegates to the default constructor because Init reads the injected settings and car assets;
// injection has to be finished before it runs.
ViewDataSellingItem::ViewDataSellingItem(const Ptr<wire::InventoryItem>& item)
    : ViewDataSellingItem() {
  Init(item);
}

ViewDataSellingItem* ViewDataSellingItem::GetOrAdd() {
  return QorRootContext::GetContext<ViewDataSellingItem>();
}

// The property keeps the raw value, while only the background choice is limited to 0..3: 5 points
// stay 5 but use pattern 3.
void ViewDataSellingItem::SetPlusPoints(int value) {
  PlusPointsProperty.Set(value);
  SetGridPattern(std::clamp(value, 0, 3));
}

// Value 3 has no index of its own: it shares pattern 2 and differs only by sprite. So 2 gives (2,
// Blueprints_bg_w) and 3 gives (2, Blueprints_bg_b).
void ViewDataSellingItem::SetGridPattern(int value) {
  GridPatternProperty.Set(value == 3 ? 2 : value);
  GridPatternSpriteProperty.Set(value == 3 ? "Blueprints_bg_b" : "Blueprints_bg_w");
}

// Looks the id up in the current profile. With no settings, no profile or no such item nothing is
// set, and the object goes on showing what it held before.
void ViewDataSellingItem::Init(int32_t inventoryItemId) {
  Settings* s = settings.get();
  const Ptr<Profile>& profile = s ? s->Profile() : nullptr;
  if (Ptr<wire::InventoryItem> item =
          profile ? profile->GetInventoryItem(inventoryItemId) : nullptr)
    Init(item);
}

// A null item returns before any property changes.
void ViewDataSellingItem::Init(const Ptr<wire::InventoryItem>& item) {
  if (!item) return;
  Settings* s = settings.get();
  InventoryItemIDProperty.Set(item->Id());
  PlayerCarUpgrade = nullptr;
  const Ptr<Profile>& profile = s ? s->Profile() : nullptr;
  // The item's own flag counts only once the profile has unlocked the market. Before that, or
  // without a profile, every item is reported as unmarketable and the message names the market
  // lock instead.
  if (profile && profile->Locks().IsUnlocked(wire::UnlockableContent::MARKET)) {
    UnmarketableProperty.Set(item->Unmarketable());
    UnmarketableItemMessageProperty.Set("labelItemUnmarketable");
  } else {
    UnmarketableProperty.Set(true);
    UnmarketableItemMessageProperty.Set("labelLockMarket");
  }
  GoldCurrencyProperty.Set(true);
  SaleIconProperty.Set("Icon-SvCoin");
  // Only InitImprover sets this to true, so it must be cleared before the steps run; otherwise a
  // blueprint shown after an improver would still be flagged as one.
  IsBlueprintImproverProperty.Set(false);

  // Both are filled by the step that matches. The car stays null when the catalogue is absent or
  // the step finds no car, and the icon stays empty for an item of none of the three kinds.
  Ptr<Cars::Car> car;
  std::string icon;
  if (const auto& blueprint = item->UpgradeBlueprint())
    icon = InitBlueprint(*blueprint, car);
  else if (const auto& suspension = item->SuspensionTuningUpgrade())
    icon = InitSuspension(*suspension, car);
  else if (const auto& improver = item->UpgradeBlueprintImprover())
    icon = InitImprover(*improver, car);

  NodeNameProperty.Set(MarketManager::GetInventoryItemName(*item));
  // Without a car both texts are emptied, so the previous item's brand and name do not linger.
  if (car) {
    BrandTextureProperty.Set(carAssets ? carAssets->GetBrandLogo(CarInfoView::BrandText(*car))
                                       : "");
    CarNameProperty.Set(car->ModelName());
  } else {
    BrandTextureProperty.Set("");
    CarNameProperty.Set("");
  }
  BlueprintIconProperty.Set(icon);
  // An item of another kind runs no pricing step, so this may still be null on the first fill, and
  // the next statement dereferences it.
  if (!SalePrice) SalePrice = New<wire::Price>();
  // A premium amount of at least 1 wins over the ordinary one: premium 5 with amount 2000 shows 5,
  // premium 0 with amount 2000 shows 2000.
  SalePremiumProperty.Set(SalePrice->PremiumAmount() >= 1 ? SalePrice->PremiumAmount()
                                                          : SalePrice->Amount());
  ShowSelectedProperty.Set(true);
}

std::string ViewDataSellingItem::InitBlueprint(const wire::UpgradeBlueprint& blueprint,
                                               Ptr<Cars::Car>& car) {
  Settings& s = *settings;
  car = s.Cars() ? s.Cars()->Item(blueprint.CarId()) : nullptr;
  BlueprintCategoryProperty.Set(static_cast<int>(blueprint.Category()));
  Category = static_cast<int>(blueprint.Category());
  Unit = static_cast<int>(blueprint.Unit());
  SetPlusPoints(blueprint.PlusPoints());
  const wire::Upgrades* upgrades = car ? car->Thrift()->Upgrades().get() : nullptr;
  SetProducerIcon(AbstractItemSubcontroller::GetManufacturerLogo(
      upgrades, blueprint, car ? car->TuningAtelier() : std::nullopt));
  if (car) {
    // The plus points double as the blueprint type here, so the price depends on them as well as
    // on category and unit.
    Price = OrEmpty(
        Upgrade::GetUpgradePrice(s, *car, blueprint.Category(), blueprint.Unit(),
                                 static_cast<wire::UpgradeBlueprintType>(blueprint.PlusPoints())));
    // A blueprint without plus points sells at the plain upgrade's price; from 1 point on the
    // blueprint's own sale price applies.
    SalePrice = OrEmpty(blueprint.PlusPoints() < 1
                            ? Upgrade::GetUpgradeSalePrice(s, *car, blueprint.PlusPoints(),
                                                           blueprint.Category(), blueprint.Unit())
                            : Upgrade::GetBlueprintSalePrice(s, *car, blueprint));
  } else {
    Price = New<wire::Price>();
    SalePrice = New<wire::Price>();
  }
  PriceFundsProperty.Set(Price->Amount());
  NeedConsumableProperty.Set(Price->HaveConsumables());
  // begin() is only valid on a non-empty map, hence the check. Only the first consumable is shown;
  // without any, the icon and count keep their old values and the flag above tells the UI to
  // ignore them.
  if (Price->HaveConsumables()) {
    const auto& [consumable, count] = *Price->Consumables()->begin();
    NeedConsumableIconProperty.Set("Consumable-" + std::string(wire::EnumName(consumable)));
    NeedConsumableCountStringProperty.Set(Format("{0:0}", count));
  }
  // The call needs this variable, but nothing here reads it afterwards.
  int32_t rankDiff = 0;
  FillParametersRaw(Upgrade::GetAffections(s, blueprint, rankDiff, true));
  return UpgradeBlueprintExtensions::GetIcon(blueprint);
}

std::string ViewDataSellingItem::InitSuspension(const wire::SuspensionTuningUpgrade& upgrade,
                                                Ptr<Cars::Car>& car) {
  Settings& s = *settings;
  car = s.Cars() ? s.Cars()->Item(upgrade.CarId()) : nullptr;
  // The suspension level takes the place of plus points, so it also picks the background pattern.
  SetPlusPoints(static_cast<int>(upgrade.Level()));
  SetProducerIcon(AbstractItemSubcontroller::GetSuspensionManufacturerLogo(
      car ? car->TuningAtelier() : std::nullopt));
  // The attribute carries both price ids; without a car or attribute both prices become empty
  // objects, not null.
  auto attribute = car ? Upgrade::GetSuspensionUpgradeAttribute(*car, upgrade) : nullptr;
  // A price id missing from the list prices the item at nothing.
  Price =
      attribute ? OrEmpty(s.GetCarEntityPrice(attribute->InstallPriceId())) : New<wire::Price>();
  SalePrice =
      attribute ? OrEmpty(s.GetCarEntityPrice(attribute->SalePriceId())) : New<wire::Price>();
  PriceFundsProperty.Set(Price->Amount());
  NeedConsumableProperty.Set(false);
  return UpgradeBlueprintExtensions::GetIcon(upgrade);
}

std::string ViewDataSellingItem::InitImprover(const wire::UpgradeBlueprintImprover& improver,
                                              Ptr<Cars::Car>& car) {
  Settings& s = *settings;
  car = s.Cars() ? s.Cars()->Item(improver.CarId()) : nullptr;
  IsBlueprintImproverProperty.Set(true);
  const wire::UpgradeBlueprintImproverType type = improver.Type();
  // A universal improver reads as its car-bound twin: its texts, stars and sale price.
  const int basic = static_cast<int>(InventoryItemHelper::SwitchToBasic(type));
  const bool upgradeCard = InventoryItemHelper::IsUpgradeCard(type);
  IsUpgradeCardProperty.Set(upgradeCard);
  IsRedrawCardProperty.Set(!upgradeCard);
  std::string icon;
  // Basic type 0 turns 1 star into 2 on pattern 1; basic type 1 turns 2 stars into 3 on pattern 2.
  // The star range is written for upgrade cards only, so read it together with
  // IsUpgradeCardProperty.
  if (upgradeCard) {
    BlueprintImproverIconProperty.Set(basic == 0 ? "Bluprints_upgrades_info_up1"
                                                 : "Bluprints_upgrades_info_up2");
    ImproverActionNameProperty.Set(
        Localize(basic == 0 ? "labelNewMechanicUpgadeToYellow" : "labelNewMechanicUpgadeToBlack"));
    UpgradeFromStarsProperty.Set(basic + 1);
    UpgradeToStarsProperty.Set(basic + 2);
    SetGridPattern(basic + 1);
    icon = "Crew_star";
  } else {
    BlueprintImproverIconProperty.Set("Bluprints_upgrades_info_modify");
    ImproverActionNameProperty.Set(Localize("labelNewMechanicRerollBlueprint"));
    // Redraw cards sit one lower than their basic type: 2 gives pattern 1, and 4 gives 3, which
    // SetGridPattern shows as pattern 2 with the other sprite.
    SetGridPattern(std::clamp(basic - 1, 0, 3));
    icon = "Bluprints_icon_modify";
  }
  // Keeps the original type, not the basic one, so bindings can still tell a universal improver
  // from its car-bound twin.
  ImproverCategoryProperty.Set(static_cast<int>(type));
  const wire::Upgrades* upgrades = car ? car->Thrift()->Upgrades().get() : nullptr;
  const auto& map = upgrades ? upgrades->ImproverSalePriceMap() : nullptr;
  const auto key = static_cast<wire::UpgradeBlueprintImproverType>(basic);
  // Without an entry for the type the game pays nothing.
  SalePrice =
      map && map->Contains(key) ? OrEmpty(s.GetCarEntityPrice(map->At(key))) : New<wire::Price>();
  ImproverStarsCountProperty.Set(InventoryItemHelper::GetImproverStars(type));
  return icon;
}

// Always writes all three slots: with two parameters the third is blanked, and a null list blanks
// them all, so no text from an earlier item remains. The count property holds the full list size,
// even above three.
void ViewDataSellingItem::FillParametersRaw(const Ptr<Upgrade::Parameters>& parameters) {
  Property<std::string>* names[] = {&Param1NameProperty, &Param2NameProperty, &Param3NameProperty};
  Property<std::string>* affects[] = {&Param1AffectProperty, &Param2AffectProperty,
                                      &Param3AffectProperty};
  Property<std::string>* bases[] = {&Param1BaseAffectProperty, &Param2BaseAffectProperty,
                                    &Param3BaseAffectProperty};
  const size_t count = parameters ? parameters->size() : 0;
  ParametersCountProperty.Set(static_cast<int>(count));
  for (size_t i = 0; i < 3; ++i) {
    const Upgrade::Parameter* p = i < count ? (*parameters)[i].get() : nullptr;
    if (!p) {
      names[i]->Set("");
      affects[i]->Set("");
      bases[i]->Set("");
      continue;
    }
    names[i]->Set(Localize("UpgradeParam_" + std::string(wire::EnumName(p->Attribute))));
    affects[i]->Set(p->GetAffectText(true, true, true));
    bases[i]->Set(p->GetAffectText(false, true, true));
  }
}

REFLECT(ViewDataBlueprint, ViewDataSellingItem);

ViewDataBlueprint::ViewDataBlueprint() = default;

// The base default constructor has already injected the settings by now, and ReadSlotPrice
// dereferences them unchecked.
ViewDataBlueprint::ViewDataBlueprint(const Ptr<wire::InventoryItem>& item) {
  Init(item);
}

ViewDataBlueprint* ViewDataBlueprint::GetOrAdd() {
  return QorRootContext::GetContext<ViewDataBlueprint>();
}

void ViewDataBlueprint::Init(const Ptr<wire::InventoryItem>& item) {
  ViewDataSellingItem::Init(item);
  ReadSlotPrice();
}

// The slot price does not depend on the item, so it is refreshed even when the id is not found.
void ViewDataBlueprint::Init(int32_t inventoryItemId) {
  ViewDataSellingItem::Init(inventoryItemId);
  ReadSlotPrice();
}

// Publishes -1 when the price list has no such entry, which keeps a missing price distinct from a
// price of 0. Otherwise premium wins from 1 upwards, as for the sale amount.
void ViewDataBlueprint::ReadSlotPrice() {
  auto price = settings->GetPrice(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID);
  if (!price) return slotPrice.Set(-1);
  slotPrice.Set(price->PremiumAmount() >= 1 ? price->PremiumAmount() : price->Amount());
}

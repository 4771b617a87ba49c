/*
 * Wraps an inventory item, a market offer or an empty slot and answers for it by kind: payload,
 * sale price, stars and car. The constructors settle the type once, from the record that the item
 * carries, and the later methods switch on it. Each payload getter returns null when the type does
 * not match, and the price, star and car methods turn that null into an empty price or 0. The
 * helper functions at the top sort the improver types, partly by name and partly by their numbers.
 */
#include "upgrades/model/inventory_item_model.h"

#include "core/data/thrift_record_extensions.h"
#include "player/settings.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/Upgrades.h"
#include "wire/WildCard.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace InventoryItemHelper {

using T = wire::UpgradeBlueprintImproverType;

// The first record found decides, so the order of the tests matters if an item carries several. An
// improver counts as Improver only for the four upgrade card types; other types, and a null
// improver record, give Reroll.
ItemType GetItemType(const wire::InventoryItem& item) {
  if (item.HasUpgradeBlueprint()) return ItemType::Blueprint;
  if (item.HasUpgradeBlueprintImprover())
    return item.UpgradeBlueprintImprover() && IsUpgradeCard(item.UpgradeBlueprintImprover()->Type())
               ? ItemType::Improver
               : ItemType::Reroll;
  if (item.HasWildCard()) return ItemType::WildCard;
  if (item.HasSuspensionTuningUpgrade()) return ItemType::SuspensionUpgrade;
  return ItemType::Empty;
}

bool IsUpgradeCard(T type) {
  return type == T::UPGRADE_1 || type == T::UPGRADE_2 || type == T::UNIVERSAL_UPGRADE_1 ||
         type == T::UNIVERSAL_UPGRADE_2;
}

// This relies on the numbers in the wire enum: the universal types must stay together at 5 to 9.
// Renumbering them there would break this test and SwitchToBasic without a compile error.
bool IsUniversalImprover(T type) {
  const int32_t v = static_cast<int32_t>(type);
  return v >= 5 && v <= 9;
}

// Each universal type lies five above its basic one, so 7 becomes 2, while 3 is outside the range
// and comes back unchanged.
T SwitchToBasic(T type) {
  return IsUniversalImprover(type) ? static_cast<T>(static_cast<int32_t>(type) - 5) : type;
}

bool IsFirstLevelUpgradeCard(T type) {
  return type == T::UPGRADE_1 || type == T::UNIVERSAL_UPGRADE_1;
}

bool IsSecondLevelUpgradeCard(T type) {
  return type == T::UPGRADE_2 || type == T::UNIVERSAL_UPGRADE_2;
}

// The count is read from the digits in the enum value's name: UPGRADE_2 gives 2,
// UNIVERSAL_UPGRADE_1 gives 1, and a name without digits gives 0. Renaming a value can therefore
// change its stars.
int32_t GetImproverStars(T type) {
  std::string_view name = wire::Describe(type).NameOf(static_cast<int32_t>(type));
  int32_t stars = 0;
  // Digits are joined in reading order wherever they stand, so a name holding a 1 and later a 2
  // would give 12.
  for (char c : name)
    if (c >= '0' && c <= '9') stars = stars * 10 + (c - '0');
  return stars;
}

}  // namespace InventoryItemHelper

// A slot has no item, so its price is fixed here as a premium amount, and GetSellPrice returns it
// unchanged.
InventoryItemModel::InventoryItemModel(bool buySlot, int32_t price)
    : Type(buySlot ? ItemType::BuySlot : ItemType::Empty), sellPrice_(New<wire::Price>()) {
  sellPrice_->SetPremiumAmount(price);
}

InventoryItemModel::InventoryItemModel(Ptr<wire::MarketItem> marketItem, bool lockMarket,
                                       bool lockImprove, bool lockReroll)
    : MarketItem(std::move(marketItem)),
      LockMarket(lockMarket),
      LockImprove(lockImprove),
      LockReroll(lockReroll) {
  // The test reads the member, because the parameter has already been moved from. Without an
  // inventory item inside the offer, the type keeps its default.
  if (MarketItem && MarketItem->InventoryItem())
    Type = InventoryItemHelper::GetItemType(*MarketItem->InventoryItem());
}

InventoryItemModel::InventoryItemModel(Ptr<wire::InventoryItem> inventoryItem, bool isNew,
                                       bool lockMarket, bool lockImprove, bool lockReroll)
    : InventoryItem(std::move(inventoryItem)),
      LockMarket(lockMarket),
      LockImprove(lockImprove),
      LockReroll(lockReroll),
      IsNew(isNew) {
  if (InventoryItem) Type = InventoryItemHelper::GetItemType(*InventoryItem);
}

InventoryItemModel::~InventoryItemModel() = default;

// The item inside a market offer wins over the model's own. The pointer is not owning, so it must
// not outlive the records held by this model, and it is null for slots.
const wire::InventoryItem* InventoryItemModel::Item() const {
  if (MarketItem && MarketItem->InventoryItem()) return MarketItem->InventoryItem().get();
  return InventoryItem.get();
}

int32_t InventoryItemModel::Id() const {
  const auto* item = Item();
  return item ? item->Id() : 0;
}

bool InventoryItemModel::Unmarketable() const {
  const auto* item = Item();
  return item && item->Unmarketable();
}

// Null covers both another type and a missing item, so callers need a single check.
Ptr<wire::UpgradeBlueprint> InventoryItemModel::GetBlueprint() const {
  if (!IsBlueprint() || !Item()) return nullptr;
  return Item()->UpgradeBlueprint();
}

Ptr<wire::UpgradeBlueprintImprover> InventoryItemModel::GetImprover() const {
  if ((!IsReroll() && !IsImprover()) || !Item()) return nullptr;
  return Item()->UpgradeBlueprintImprover();
}

Ptr<wire::WildCard> InventoryItemModel::GetWildCard() const {
  if (!IsWildCard() || !InventoryItem) return nullptr;
  return InventoryItem->WildCard();
}

Ptr<wire::SuspensionTuningUpgrade> InventoryItemModel::GetSuspensionTuningUpgrade() const {
  if (!IsSuspensionUpgrade() || !Item()) return nullptr;
  return Item()->SuspensionTuningUpgrade();
}

namespace {

// Keeps a failed price lookup from handing null to the caller.
Ptr<wire::Price> OrEmpty(Ptr<wire::Price> price) {
  return price ? price : New<wire::Price>();
}

}  // namespace

// For real items the price is worked out again at each call and replaces sellPrice_, so it follows
// the settings passed in. A missing payload, car or price entry gives an empty price.
Ptr<wire::Price> InventoryItemModel::GetSellPrice(const Settings& settings) {
  switch (Type) {
    case ItemType::Blueprint: {
      auto bp = GetBlueprint();
      auto car = bp ? settings.Cars()->Item(bp->CarId()) : nullptr;
      if (!car) return sellPrice_ = New<wire::Price>();
      // Below one plus point the item is priced as a plain upgrade, by category and unit; from 1
      // up it is priced as a blueprint. So 0 takes the first branch and 1 the second.
      sellPrice_ = bp->PlusPoints() < 1
                       ? Upgrade::GetUpgradeSalePrice(settings, *car, bp->PlusPoints(),
                                                      bp->Category(), bp->Unit())
                       : Upgrade::GetBlueprintSalePrice(settings, *car, *bp);
      return sellPrice_;
    }
    case ItemType::Reroll:
    case ItemType::Improver: {
      auto improver = GetImprover();
      auto car = improver ? settings.Cars()->Item(improver->CarId()) : nullptr;
      // The conditional yields a temporary, which the const reference keeps alive to the end of
      // the block.
      const auto& upgrades = car ? car->Thrift()->Upgrades() : nullptr;
      const auto& map = upgrades ? upgrades->ImproverSalePriceMap() : nullptr;
      // The price map is searched by basic type, so a universal improver sells at the price of its
      // basic counterpart: type 6 is looked up as 1. The default value is never used as a key,
      // since without an improver there is no car and hence no map.
      const auto basic = improver ? InventoryItemHelper::SwitchToBasic(improver->Type())
                                  : wire::UpgradeBlueprintImproverType{};
      if (!map || !map->Contains(basic)) return sellPrice_ = New<wire::Price>();
      return sellPrice_ = OrEmpty(settings.GetCarEntityPrice(map->At(basic)));
    }
    case ItemType::WildCard: {
      auto card = GetWildCard();
      const auto& list = wire::network_commonConstants::WILD_CARD_SALE_PRICELIST();
      if (!card || !list || !list->Contains(card->Type())) return sellPrice_ = New<wire::Price>();
      return sellPrice_ = OrEmpty(settings.GetPrice(list->At(card->Type())));
    }
    case ItemType::SuspensionUpgrade: {
      auto upgrade = GetSuspensionTuningUpgrade();
      auto car = upgrade ? settings.Cars()->Item(upgrade->CarId()) : nullptr;
      auto attribute = car ? Upgrade::GetSuspensionUpgradeAttribute(*car, *upgrade) : nullptr;
      sellPrice_ = attribute ? OrEmpty(settings.GetCarEntityPrice(attribute->SalePriceId()))
                             : New<wire::Price>();
      return sellPrice_;
    }
    case ItemType::Empty:
    case ItemType::BuySlot:
      break;
  }
  // Slots arrive here with the price set in their constructor.
  return sellPrice_;
}

// A count of zero or less gives an empty text. In UTF-8 each star takes three bytes, so the
// string's size is not the number of stars.
std::string InventoryItemModel::StarsText(int32_t stars) {
  std::string text;
  for (int32_t i = 0; i < stars; ++i) text += "\u2605";  // a black star
  return text;
}

// The source differs by type: plus points for a blueprint, digits of the type name for improvers
// and rerolls, the level for a suspension upgrade.
int32_t InventoryItemModel::GetStarsCount() const {
  switch (Type) {
    case ItemType::Blueprint:
      return GetBlueprint() ? GetBlueprint()->PlusPoints() : 0;
    case ItemType::Reroll:
    case ItemType::Improver:
      return GetImprover() ? InventoryItemHelper::GetImproverStars(GetImprover()->Type()) : 0;
    case ItemType::WildCard:
      return GetWildCard() ? ThriftExtensions::GetWildCardStars(*GetWildCard()) : 0;
    case ItemType::SuspensionUpgrade:
      return GetSuspensionTuningUpgrade()
                 ? static_cast<int32_t>(GetSuspensionTuningUpgrade()->Level())
                 : 0;
    default:
      return 0;
  }
}

// A wild card shows the number of its type here rather than the count from GetStarsCount; other
// types show the same in both.
int32_t InventoryItemModel::GetShownStars() const {
  if (Type == ItemType::WildCard)
    return GetWildCard() ? static_cast<int32_t>(GetWildCard()->Type()) : 0;
  return GetStarsCount();
}

// Wild cards and slots fall to the default, so 0 means that no car is tied to the item.
int32_t InventoryItemModel::GetCarId() const {
  switch (Type) {
    case ItemType::Reroll:
    case ItemType::Improver:
      return GetImprover() ? GetImprover()->CarId() : 0;
    case ItemType::SuspensionUpgrade:
      return GetSuspensionTuningUpgrade() ? GetSuspensionTuningUpgrade()->CarId() : 0;
    case ItemType::Blueprint:
      return GetBlueprint() ? GetBlueprint()->CarId() : 0;
    default:
      return 0;
  }
}

std::string InventoryItemModel::ToString(int tabs) const {
  // Indexed by the number of the ItemType, so the names must keep the enum's order, and a new type
  // needs its name here or the lookup runs past the end.
  static const char* kNames[] = {"Empty",    "Blueprint", "Reroll",           "Improver",
                                 "WildCard", "BuySlot",   "SuspensionUpgrade"};
  // A negative depth is taken as 0, because cast to size_t it would ask for an enormous string.
  const std::string p(tabs > 0 ? static_cast<size_t>(tabs) : 0, '\t');
  auto flag = [](bool v) { return v ? "True" : "False"; };
  return p + "InventoryItemModel(\n" + p + "\tType = " + kNames[static_cast<int>(Type)] + ",\n" +
         p + "\tMarketItem = " + (MarketItem ? MarketItem->ToString() : "") + ",\n" + p +
         "\tInventoryItem = " + (InventoryItem ? InventoryItem->ToString() : "") + "\n" + p +
         "\tLocks = {" + flag(LockMarket) + ", " + flag(LockImprove) + ", " + flag(LockReroll) +
         "}\n" + p + ")";
}

// One entry of the player's storage or of the auction market (a blueprint, an upgrade or
// reroll card, a wild card, a suspension upgrade, the slot-buying entry or an empty slot), with
// what the tiles, panels and filters ask of it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/wire_fwd.h"

class Settings;

enum class ItemType : int32_t {
  Empty = 0,
  Blueprint = 1,
  Reroll = 2,
  Improver = 3,
  WildCard = 4,
  BuySlot = 5,
  SuspensionUpgrade = 6,
};

namespace InventoryItemHelper {
ItemType GetItemType(const wire::InventoryItem& item);
bool IsUpgradeCard(wire::UpgradeBlueprintImproverType type);
bool IsUniversalImprover(wire::UpgradeBlueprintImproverType type);
// A universal type becomes its car-bound twin; others stay.
wire::UpgradeBlueprintImproverType SwitchToBasic(wire::UpgradeBlueprintImproverType type);
bool IsFirstLevelUpgradeCard(wire::UpgradeBlueprintImproverType type);
bool IsSecondLevelUpgradeCard(wire::UpgradeBlueprintImproverType type);
// The number in the type's name (UPGRADE_2 has 2 stars).
int32_t GetImproverStars(wire::UpgradeBlueprintImproverType type);
}  // namespace InventoryItemHelper

class InventoryItemModel : public Object {
 public:
  // The slot-buying entry (buySlot) or an empty slot; the price is in premium currency.
  InventoryItemModel(bool buySlot, int32_t price);
  InventoryItemModel(Ptr<wire::MarketItem> marketItem, bool lockMarket, bool lockImprove,
                     bool lockReroll);
  InventoryItemModel(Ptr<wire::InventoryItem> inventoryItem, bool isNew, bool lockMarket,
                     bool lockImprove, bool lockReroll);
  ~InventoryItemModel() override;

  ItemType Type = ItemType::Empty;
  Ptr<wire::MarketItem> MarketItem;
  Ptr<wire::InventoryItem> InventoryItem;
  bool LockMarket = false, LockImprove = false, LockReroll = false;
  bool IsNew = false;

  bool IsEmpty() const { return Type == ItemType::Empty; }
  bool IsBlueprint() const { return Type == ItemType::Blueprint; }
  bool IsReroll() const { return Type == ItemType::Reroll; }
  bool IsImprover() const { return Type == ItemType::Improver; }
  bool IsWildCard() const { return Type == ItemType::WildCard; }
  bool IsBuySlot() const { return Type == ItemType::BuySlot; }
  bool IsSuspensionUpgrade() const { return Type == ItemType::SuspensionUpgrade; }
  bool IsAnyLock() const { return LockMarket || LockImprove || LockReroll; }
  void UnmarkNewItem() { IsNew = false; }

  // The listing's item comes before the player's.
  int32_t Id() const;
  bool Unmarketable() const;
  Ptr<wire::UpgradeBlueprint> GetBlueprint() const;
  Ptr<wire::UpgradeBlueprintImprover> GetImprover() const;
  // The player's item only: a listing's wild card is not read.
  Ptr<wire::WildCard> GetWildCard() const;
  Ptr<wire::SuspensionTuningUpgrade> GetSuspensionTuningUpgrade() const;
  // Recomputed on every call and kept; an empty price when a lookup finds nothing.
  Ptr<wire::Price> GetSellPrice(const Settings& settings);
  // The stars an item ranks by in sorts and filters: a wild card's type number plus 255, which
  // puts wild cards ahead of every blueprint.
  int32_t GetStarsCount() const;
  // The stars a row or a panel shows: a wild card's type number (one for blue, three for
  // black), otherwise GetStarsCount.
  int32_t GetShownStars() const;
  // The rating as the lists show it: one star glyph per star, none for 0 or less.
  static std::string StarsText(int32_t stars);
  int32_t GetCarId() const;
  std::string ToString(int tabs = 0) const;

 private:
  const wire::InventoryItem* Item() const;
  Ptr<wire::Price> sellPrice_;
};

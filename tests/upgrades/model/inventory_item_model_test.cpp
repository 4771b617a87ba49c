/*
 * Checks how InventoryItemModel classifies an inventory item, a market listing or a bare slot, and
 * how it finds the sell price. The fixture fills three separate sale maps with price ids and gives
 * each id its own amount, so the amount a model returns shows which map it went through. The last
 * test covers the static helper functions and the text dump.
 */
#include "upgrades/model/inventory_item_model.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

using testing_garage::GarageTest;
using wire::UpgradeBlueprintImproverType;

class InventoryItemModelTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
    // Amounts follow from the ids: 11 gives 1100, 12 gives 1200 and 13 gives 1300.
    for (int id : {11, 12, 13}) {
      auto p = New<wire::Price>();
      p->SetAmount(id * 100);
      prices->Set(id, p);
    }
    settings_->UpdateCarPriceList(prices);
    auto unit = stock_->Thrift()->Upgrades()->Engine()->Unit_2();
    auto sale = New<Map<wire::UpgradeBlueprintType, int32_t>>();
    // WHITE is only in this map and YELLOW only in the blueprint map below, so a lookup in the
    // wrong one cannot find the expected id.
    sale->Set(wire::UpgradeBlueprintType::WHITE, 11);
    unit->SetSalePriceMap(sale);
    auto bpSale = New<Map<wire::UpgradeBlueprintType, int32_t>>();
    bpSale->Set(wire::UpgradeBlueprintType::YELLOW, 12);
    unit->SetBlueprintSalePriceMap(bpSale);
    auto improvers = New<Map<UpgradeBlueprintImproverType, int32_t>>();
    improvers->Set(UpgradeBlueprintImproverType::MODIFY_2, 13);
    stock_->Thrift()->Upgrades()->SetImproverSalePriceMap(improvers);
  }
  // Car, category and unit must match the place where the fixture put the sale maps, engine unit 2
  // of the stock car. The plus points decide the colour: 0 is priced as WHITE, 2 as YELLOW.
  Ptr<wire::InventoryItem> Blueprint(int32_t plusPoints) {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(stock_->Id());
    bp->SetCategory(wire::UpgradeCategory::ENGINE);
    bp->SetUnit(wire::UpgradeUnit::UNIT_2);
    bp->SetPlusPoints(plusPoints);
    auto item = New<wire::InventoryItem>();
    item->SetId(5);
    item->SetUpgradeBlueprint(bp);
    return item;
  }
};

TEST_F(InventoryItemModelTest, KindsIdsAndPrices) {
  InventoryItemModel white(Blueprint(0), false, false, false, false);
  EXPECT_TRUE(white.IsBlueprint());
  EXPECT_EQ(white.GetSellPrice(*settings_)->Amount(), 1100);  // the unit's sale map
  InventoryItemModel yellow(Blueprint(2), true, false, true, false);
  EXPECT_EQ(yellow.GetSellPrice(*settings_)->Amount(), 1200);  // the blueprint map, YELLOW
  EXPECT_EQ(yellow.GetStarsCount(), 2);
  EXPECT_EQ(yellow.GetCarId(), stock_->Id());
  EXPECT_TRUE(yellow.IsAnyLock());
  yellow.UnmarkNewItem();
  EXPECT_FALSE(yellow.IsNew);

  auto improver = New<wire::UpgradeBlueprintImprover>();
  // The fixture prices MODIFY_2 alone, so the universal type gets a price only if it is first
  // reduced to its basic type.
  improver->SetType(UpgradeBlueprintImproverType::UNIVERSAL_MODIFY_2);
  improver->SetCarId(stock_->Id());
  auto item = New<wire::InventoryItem>();
  item->SetUpgradeBlueprintImprover(improver);
  InventoryItemModel reroll(item, false, false, false, false);
  EXPECT_TRUE(reroll.IsReroll());
  EXPECT_EQ(reroll.GetStarsCount(), 2);
  EXPECT_EQ(reroll.GetSellPrice(*settings_)->Amount(), 1300);  // looked up as MODIFY_2
  // Changes the record that the item already holds. The helper is given the item itself, so it
  // sees the new type and answers Improver where the earlier one counted as a reroll.
  improver->SetType(UpgradeBlueprintImproverType::UPGRADE_1);
  EXPECT_EQ(InventoryItemHelper::GetItemType(*item), ItemType::Improver);

  InventoryItemModel slot(true, 50);
  EXPECT_TRUE(slot.IsBuySlot());
  // A buy slot has no item to look up: the 50 from its constructor comes back as a premium amount,
  // and the ordinary amount stays unset.
  auto price = slot.GetSellPrice(*settings_);
  EXPECT_EQ(price->PremiumAmount(), 50);
  EXPECT_FALSE(price->HasAmount());

  auto listing = New<wire::MarketItem>();
  // A listing without an item is accepted and yields an empty model with id 0.
  InventoryItemModel empty(listing, false, false, false);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Id(), 0);
  auto card = New<wire::WildCard>();
  card->SetType(wire::WildCardType::BLUEPRINT_BLACK);
  auto cardItem = New<wire::InventoryItem>();
  cardItem->SetWildCard(card);
  listing->SetInventoryItem(cardItem);
  InventoryItemModel listed(listing, false, false, false);
  EXPECT_TRUE(listed.IsWildCard());
  EXPECT_EQ(listed.GetWildCard(), nullptr);  // a listing's wild card is not read
  // The same card item, now passed directly instead of through the listing, does have its wild
  // card read for the count.
  InventoryItemModel owned(cardItem, false, false, false, false);
  EXPECT_EQ(owned.GetStarsCount(), 258);
}

TEST_F(InventoryItemModelTest, HelpersAndText) {
  using T = UpgradeBlueprintImproverType;
  EXPECT_EQ(InventoryItemHelper::SwitchToBasic(T::UNIVERSAL_UPGRADE_2), T::UPGRADE_2);
  // A type that is already basic comes back unchanged.
  EXPECT_EQ(InventoryItemHelper::SwitchToBasic(T::MODIFY_3), T::MODIFY_3);
  EXPECT_TRUE(InventoryItemHelper::IsFirstLevelUpgradeCard(T::UNIVERSAL_UPGRADE_1));
  EXPECT_FALSE(InventoryItemHelper::IsSecondLevelUpgradeCard(T::UPGRADE_1));
  EXPECT_TRUE(InventoryItemHelper::IsUniversalImprover(T::UNIVERSAL_MODIFY_3));
  InventoryItemModel slot(false, 0);
  const std::string text = slot.ToString(1);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. Indent 1 puts one tab before the outer line and two before the fields.
  EXPECT_EQ(text.rfind("\tInventoryItemModel(\n\t\tType = Empty,\n", 0), 0u);
  EXPECT_NE(text.find("\t\tLocks = {False, False, False}\n\t)"), std::string::npos);
}

}  // namespace

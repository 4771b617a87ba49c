// What the sell views read of an item: whether it may go to the market and why not, an
// improver's kind, texts and stars, the blueprint ground of its plus points, the prices of an
// item whose car prices nothing, and the parameter slots.
#include "shop/market/view_data_selling_item.h"

#include <gtest/gtest.h>

#include <set>

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SyncResponse.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"

namespace {

class ViewDataSellingItemTest : public shop_testing::ServiceTest {
 protected:
  // Builds an item that carries an improver and an id of 7, which tests read back through
  // InventoryItemIDProperty. Neither a car nor the unmarketable flag is set, so a test that
  // depends on the flag sets it itself.
  static Ptr<wire::InventoryItem> Improver(wire::UpgradeBlueprintImproverType type) {
    auto improver = New<wire::UpgradeBlueprintImprover>();
    improver->SetType(type);
    auto item = New<wire::InventoryItem>();
    item->SetId(7);
    item->SetUpgradeBlueprintImprover(improver);
    return item;
  }
  // Sets the whole unlocked-content value to the bits for MARKET alone, so content set on the
  // record earlier is replaced, not added to. Call Init() again afterwards, as the first test
  // does, before reading the verdict.
  void OpenMarket() {
    Record()->SetUnlockedContent(
        Locks::ToBits({static_cast<int32_t>(wire::UnlockableContent::MARKET)}));
  }
};

// Walks one view through three states: locked with the flag false gives true, open with the flag
// false gives false, open with the flag true gives true. As the same object is reused, Init() must
// overwrite the earlier verdict rather than keep it.
TEST_F(ViewDataSellingItemTest, ALockedMarketMakesEveryItemUnmarketableWhateverItsOwnFlag) {
  auto selling = New<ViewDataSellingItem>();
  auto item = Improver(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  item->SetUnmarketable(false);
  selling->Init(item);
  EXPECT_TRUE(selling->UnmarketableProperty());
  EXPECT_EQ(selling->UnmarketableItemMessageProperty(), "labelLockMarket");
  OpenMarket();
  selling->Init(item);
  EXPECT_FALSE(selling->UnmarketableProperty());
  // The message holds the general text even though the item can be sold here, so a non-empty
  // message is no sign of a refusal; UnmarketableProperty decides.
  EXPECT_EQ(selling->UnmarketableItemMessageProperty(), "labelItemUnmarketable");
  item->SetUnmarketable(true);
  selling->Init(item);
  EXPECT_TRUE(selling->UnmarketableProperty());
  EXPECT_EQ(selling->InventoryItemIDProperty(), 7);
  EXPECT_TRUE(selling->GoldCurrencyProperty());
  EXPECT_EQ(selling->SaleIconProperty(), "Icon-SvCoin");
  EXPECT_TRUE(selling->ShowSelectedProperty());
}

TEST_F(ViewDataSellingItemTest, AnImproverShowsItsKindTextsStarsAndGround) {
  using T = wire::UpgradeBlueprintImproverType;
  struct Case {
    T type;
    bool upgrade;
    const char* info;
    const char* action;
    int from, to, grid;
    const char* ground;
    const char* icon;
    int stars;
  };
  // An upgrade card lifts a blueprint by one star, 1 to 2 or 2 to 3, while a modify card stays at
  // 1 to 1. MODIFY_3 has three stars but grid 2, and is told from a two-star card by its
  // Blueprints_bg_b ground; UPGRADE_2 has the same grid on Blueprints_bg_w.
  const Case cases[] = {
      {T::UPGRADE_1, true, "Bluprints_upgrades_info_up1", "labelNewMechanicUpgadeToYellow", 1, 2, 1,
       "Blueprints_bg_w", "Crew_star", 1},
      {T::UPGRADE_2, true, "Bluprints_upgrades_info_up2", "labelNewMechanicUpgadeToBlack", 2, 3, 2,
       "Blueprints_bg_w", "Crew_star", 2},
      {T::MODIFY_1, false, "Bluprints_upgrades_info_modify", "labelNewMechanicRerollBlueprint", 1,
       1, 1, "Blueprints_bg_w", "Bluprints_icon_modify", 1},
      {T::MODIFY_3, false, "Bluprints_upgrades_info_modify", "labelNewMechanicRerollBlueprint", 1,
       1, 2, "Blueprints_bg_b", "Bluprints_icon_modify", 3},
  };
  for (const Case& c : cases) {
    auto selling = New<ViewDataSellingItem>();
    selling->Init(Improver(c.type));
    SCOPED_TRACE(c.info);
    EXPECT_TRUE(selling->IsBlueprintImproverProperty());
    EXPECT_EQ(selling->IsUpgradeCardProperty(), c.upgrade);
    EXPECT_EQ(selling->IsRedrawCardProperty(), !c.upgrade);
    EXPECT_EQ(selling->BlueprintImproverIconProperty(), c.info);
    EXPECT_EQ(selling->ImproverActionNameProperty(), Localize(c.action));
    EXPECT_EQ(selling->UpgradeFromStarsProperty(), c.from);
    EXPECT_EQ(selling->UpgradeToStarsProperty(), c.to);
    EXPECT_EQ(selling->GridPatternProperty(), c.grid);
    EXPECT_EQ(selling->GridPatternSpriteProperty(), c.ground);
    EXPECT_EQ(selling->BlueprintIconProperty(), c.icon);
    EXPECT_EQ(selling->ImproverCategoryProperty(), static_cast<int>(c.type));
    EXPECT_EQ(selling->ImproverStarsCountProperty(), c.stars);
    // The catalogue has no car for it: nothing to pay and no car named.
    EXPECT_EQ(selling->SalePremiumProperty(), 0);
    EXPECT_EQ(selling->CarNameProperty(), "");
  }
}

// The points are kept as given, but the grid is held to 0 to 2 and the ground changes between 2
// and 3. So -1 reads back as -1 with grid 0, and 7 gives grid 2 on Blueprints_bg_b. The grid alone
// can't tell 2 points from 3; both properties must be read together.
TEST_F(ViewDataSellingItemTest, PlusPointsPickTheBlueprintGround) {
  auto selling = New<ViewDataSellingItem>();
  const std::pair<int, std::pair<int, const char*>> cases[] = {
      {-1, {0, "Blueprints_bg_w"}}, {0, {0, "Blueprints_bg_w"}}, {2, {2, "Blueprints_bg_w"}},
      {3, {2, "Blueprints_bg_b"}},  {7, {2, "Blueprints_bg_b"}},
  };
  for (const auto& [points, want] : cases) {
    selling->SetPlusPoints(points);
    EXPECT_EQ(selling->PlusPointsProperty(), points);
    EXPECT_EQ(selling->GridPatternProperty(), want.first) << points;
    EXPECT_EQ(selling->GridPatternSpriteProperty(), want.second) << points;
  }
}

// Init() must cope with a car id that this test never adds to the catalogue: both prices fall to 0
// and no consumable is asked for, while what comes from the upgrade itself, such as level 2 as
// plus points, is still filled.
TEST_F(ViewDataSellingItemTest, ASuspensionUpgradeWithoutATuningPriceCostsAndSellsForNothing) {
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetCarId(424242);
  upgrade->SetLevel(static_cast<wire::SuspensionTuningLevel>(2));
  auto item = New<wire::InventoryItem>();
  item->SetSuspensionTuningUpgrade(upgrade);
  auto selling = New<ViewDataSellingItem>();
  selling->Init(item);
  EXPECT_EQ(selling->PriceFundsProperty(), 0);
  EXPECT_EQ(selling->SalePremiumProperty(), 0);
  EXPECT_FALSE(selling->NeedConsumableProperty());
  EXPECT_EQ(selling->PlusPointsProperty(), 2);
  EXPECT_EQ(selling->BrandIconProperty(), "Drift-Icon");
  EXPECT_FALSE(selling->IsBlueprintImproverProperty());
}

// An offline catalogue car carries its maker as a brand number alone: the item still shows that
// maker's logo beside the car's model.
TEST_F(ViewDataSellingItemTest, AnItemOfAnOfflineCarShowsItsMakersLogoAndModel) {
  auto record = New<wire::Car>();
  record->SetId(5151);
  record->SetModel("Kazen R");
  record->SetBrandId(1);
  auto car = New<Cars::Car>(record);
  // The item names its car by id alone, so the car has to be in the catalogue under 5151 before
  // Init() is called.
  settings_->Cars()->AddCar(car);
  // Pins the precondition: with a brand name on the record, the logo could be found without the
  // brand number and the test would prove nothing.
  ASSERT_TRUE(record->BrandName().empty());
  const std::string logo =
      DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo(CarInfoView::BrandText(*car));
  // Without this check an empty logo on both sides would count as a match.
  ASSERT_FALSE(logo.empty());
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetCarId(5151);
  upgrade->SetLevel(static_cast<wire::SuspensionTuningLevel>(1));
  auto item = New<wire::InventoryItem>();
  item->SetSuspensionTuningUpgrade(upgrade);
  auto selling = New<ViewDataSellingItem>();
  selling->Init(item);
  EXPECT_EQ(selling->BrandTextureProperty(), logo);
  EXPECT_EQ(selling->CarNameProperty(), "Kazen R");
}

TEST_F(ViewDataSellingItemTest, TwoParametersFillTwoSlotsAndEmptyTheThird) {
  auto selling = New<ViewDataSellingItem>();
  // Filled beforehand so that the empty text expected below proves that the slot was cleared, not
  // merely never written.
  selling->Param3NameProperty.Set("left over");
  auto parameters = New<Upgrade::Parameters>();
  parameters->Add(New<Upgrade::Parameter>(true, wire::UpgradeAttribute::POWER, 10, 100, 5, 105));
  parameters->Add(New<Upgrade::Parameter>(false, wire::UpgradeAttribute::WEIGHT, -3, 900, 0, 900));
  selling->FillParametersRaw(parameters);
  EXPECT_EQ(selling->ParametersCountProperty(), 2);
  EXPECT_EQ(selling->Param1NameProperty(), Localize("UpgradeParam_POWER"));
  EXPECT_FALSE(selling->Param1AffectProperty().empty());
  EXPECT_FALSE(selling->Param2BaseAffectProperty().empty());
  EXPECT_EQ(selling->Param3NameProperty(), "");
  EXPECT_EQ(selling->Param3AffectProperty(), "");
}

}  // namespace

namespace {

// A storage blueprint reads as a selling item and adds the price of one more storage slot; it
// sits at the binding root under its own name.
TEST_F(ViewDataSellingItemTest, ABlueprintAddsThePriceOfOneMoreSlot) {
  auto blueprint = New<ViewDataBlueprint>();
  blueprint->Init(Improver(wire::UpgradeBlueprintImproverType::MODIFY_3));
  EXPECT_EQ(blueprint->InventoryItemIDProperty(), 7);
  EXPECT_TRUE(blueprint->IsBlueprintImproverProperty());
  // The -1 stands for an unknown price and keeps it apart from a slot that costs 0.
  EXPECT_EQ(blueprint->slotPrice(), -1);  // no price list yet

  auto slot = New<wire::Price>();
  slot->SetPremiumAmount(30);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  list->Items()->Set(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID, slot);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  settings_->Update(sync);
  blueprint->Init(Improver(wire::UpgradeBlueprintImproverType::UPGRADE_2));
  EXPECT_EQ(blueprint->slotPrice(), 30);
  EXPECT_NE(ViewDataBlueprint::GetOrAdd(), nullptr);
  // Cast to the base so that two pointers of one type are compared. They must differ: if both
  // names led to one object, a storage blueprint and a selling item would overwrite each other's
  // values.
  EXPECT_NE(static_cast<ViewDataSellingItem*>(ViewDataBlueprint::GetOrAdd()),
            ViewDataSellingItem::GetOrAdd());
}

}  // namespace

// The offer of one more storage slot shows the won item that does not fit as its large card,
// scaled into the slot: a blueprint on the big blueprint card, a suspension upgrade on its own;
// an item of no kind a card shows keeps the slot's empty mark.
#include "cars/purchase_slots_screen.h"

#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SyncResponse.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class PurchaseSlotViewTest : public career_testing::OfflineLobbyTest {
 protected:
  PurchaseSlotsScreen* Open(const Ptr<wire::InventoryItem>& item) {
    auto* slots = Ui().Open<PurchaseSlotsScreen>();
    EXPECT_NE(slots, nullptr);
    if (!slots) return nullptr;
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add(item);
    slots->Init(items, true);
    EXPECT_TRUE(Until([&] { return slots->Shown() && Ui().IsInputEnabled(); }));
    return slots;
  }
};

TEST_F(PurchaseSlotViewTest, APendingItemShowsOnTheBigCardOfItsKind) {
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(2);
  auto item = New<wire::InventoryItem>();
  item->SetId(7);
  item->SetUpgradeBlueprint(blueprint);
  PurchaseSlotsScreen* slots = Open(item);
  ASSERT_NE(slots, nullptr);
  PurchaseSlotView& view = *slots->purchaseSlotView;
  ASSERT_NE(view.Card(), nullptr);
  EXPECT_NE(view.Card()->GetComponent<BlueprintBig>(), nullptr);
  EXPECT_EQ(view.Card()->Parent(), view.itemSlot.get());
  EXPECT_FALSE(view.itemSlot->Find("Icon")->ActiveSelf());
  // Scaled to fit the slot.
  const UiRect* card = view.Card()->GetComponent<UiRect>();
  const UiRect* slot = view.itemSlot->GetComponent<UiRect>();
  EXPECT_LE(card->Size().y * card->scale.y, slot->Size().y + 0.5f);
  EXPECT_LE(card->Size().x * card->scale.x, slot->Size().x + 0.5f);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_purchase_slot_blueprint.png");

  // The same panel for a suspension upgrade: its big card replaces the blueprint's.
  auto upgrade = New<wire::InventoryItem>();
  upgrade->SetId(8);
  auto suspension = New<wire::SuspensionTuningUpgrade>();
  suspension->SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
  suspension->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  upgrade->SetSuspensionTuningUpgrade(suspension);
  view.Init(upgrade, nullptr);
  ASSERT_NE(view.Card(), nullptr);
  EXPECT_NE(view.Card()->GetComponent<SuspensionUpgradeTileBig>(), nullptr);
  Frames(2);
  EXPECT_EQ(view.itemSlot->Find("Element-BlueprintBig(Clone)"), nullptr);

  // An item of no kind a card shows: the empty mark is back.
  auto unknown = New<wire::InventoryItem>();
  unknown->SetId(9);
  view.Init(unknown, nullptr);
  EXPECT_EQ(view.Card(), nullptr);
  EXPECT_TRUE(view.itemSlot->Find("Icon")->ActiveSelf());

  Frames(20);
  Click(view.cancelButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<PurchaseSlotsScreen>(); }));
}

// A storage slot whose price the server sent below zero is not for sale: the offer reads so on
// a dimmed buy button, and a press charges nothing and keeps the offer up.
TEST_F(PurchaseSlotViewTest, ASlotPricedBelowZeroReadsNotForSaleAndBuysNothing) {
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto below = New<wire::Price>();
  below->SetPremiumAmount(-5);
  list->Items()->Set(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID, below);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Update(sync);
  settings->Profile()->Thrift()->SetPremiumFunds(100);
  auto item = New<wire::InventoryItem>();
  item->SetId(7);
  item->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  PurchaseSlotsScreen* slots = Open(item);
  ASSERT_NE(slots, nullptr);
  PurchaseSlotView& view = *slots->purchaseSlotView;
  EXPECT_EQ(view.priceLabel->Text(), Localize("labelShopNotForSale"));
  UiButton* buy = view.buyButton->GetComponent<UiButton>();
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(buy->Interactable());
  int bought = 0;
  slots->SlotsPurchased += {slots, [&](int32_t) { ++bought; }};
  Frames(20);
  Click(view.buyButton.get());
  Frames(30);
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(settings->Profile()->PremiumFunds(), 100);
  EXPECT_EQ(Ui().GetScreen<PurchaseSlotsScreen>(), slots);
  EXPECT_FALSE(Ui().GetAlert()->Shown());
}

}  // namespace

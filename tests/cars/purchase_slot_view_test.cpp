// The offer of one more storage slot shows the won item that does not fit as its large card,
// scaled into the slot: a blueprint on the big blueprint card, a suspension upgrade on its own;
// an item of no kind a card shows keeps the slot's empty mark.
#include "cars/purchase_slots_screen.h"

#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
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

}  // namespace

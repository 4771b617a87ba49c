// Buying a storage slot for a waiting reward by mouse against the test game server while it
// refuses the purchase or makes it and loses the answer. A refusal closes the offer with the
// slot unbought; a slot sold though its answer was lost ends the offer as a purchase does,
// once the player has read so, and is paid for once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../net/online_screens_fixture.h"
#include "cars/purchase_slots_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "ui/text/localization.h"
#include "wire/InventoryItem.h"
#include "wire/Operation.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class PurchaseSlotsOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // The slot offer for a won blueprint, shown and idle.
  PurchaseSlotsScreen* Offer(int* bought) {
    auto item = New<wire::InventoryItem>();
    item->SetId(42);
    item->SetAmount(1);
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetCarId(1);
    item->SetUpgradeBlueprint(blueprint);
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add(item);
    auto* screen = Ui().Open<PurchaseSlotsScreen>();
    if (!screen) return nullptr;
    screen->Init(items, true);
    screen->SlotsPurchased += {Keep{&Ui()}, [bought](int32_t n) { *bought += n; }};
    int idle = 0;
    Await([&] {
      const bool still = screen->Shown() && Ui().IsInputEnabled() && !Client()->Active();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30 ? screen : nullptr;
  }
  int32_t SlotsHeld() { return Saves()->Profile()->Thrift()->InventoryPurchasedSlots(); }
};

TEST_F(PurchaseSlotsOnlineTest, ARefusalClosesTheOfferUnboughtAndALostAnswerEndsThePurchaseOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int op = static_cast<int>(wire::Operation::INVENTORY_PURCHASE_SLOT);
  const int64_t premium = Player()["premiumFunds"];

  int bought = 0;
  PurchaseSlotsScreen* screen = Offer(&bought);
  ASSERT_NE(screen, nullptr);
  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(screen->purchaseSlotView->buyButton.get());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<PurchaseSlotsScreen>(); }));
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(Player()["slotsBought"], 0);
  EXPECT_EQ(Player()["premiumFunds"], premium);
  EXPECT_EQ(Sent(op), 1);

  screen = Offer(&bought);
  ASSERT_NE(screen, nullptr);
  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(screen->purchaseSlotView->buyButton.get());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<PurchaseSlotsScreen>(); }));
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(SlotsHeld(), 1);
  EXPECT_EQ(Player()["slotsBought"], 1);
  EXPECT_EQ(Player()["premiumFunds"], premium - 5);
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace

// A stored blueprint or upgrade card sold to the game from the blueprint manager or the
// storage's sale view, against the test game server through the real screen: SELL names the
// price the car's sale prices give, the press sends that price, and the server takes the item
// out of the storage and pays it once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "shop/market/market_manager.h"
#include "ui/widgets/planimator.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/manage_blueprint_screen.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Operation.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"

namespace {

class PartSaleOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  template <class T>
  T* OnTop() {
    auto* s = Ui().GetScreen<T>();
    return s && s->Shown() && Ui().ActiveScreen() == s && Ui().IsInputEnabled() ? s : nullptr;
  }

  // The first lot of the market, bought into the storage: a white blueprint of the engine.
  // The inventory stays open.
  Ptr<wire::InventoryItem> BuyALot() {
    VMInventory::Open(VMInventory::MarketTab::Market);
    EXPECT_TRUE(Await([&] {
      VMInventory* market = OnTop<VMInventory>();
      return market && !market->Loading() && market->SelectedItemModel();
    }));
    const int bought = Player()["lotsBought"].get<int>();
    Press(OnTop<VMInventory>()->GameObject()->Find("Info/Actions/Button-Buy"));
    EXPECT_TRUE(Await([&] { return Player()["lotsBought"].get<int>() == bought + 1; }));
    EXPECT_TRUE(SyncNow());
    // The storage, where the player manages the part from.
    EXPECT_TRUE(Await([&] { return OnTop<VMInventory>() != nullptr; }));
    const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
    for (const auto& item : items ? *items : List<Ptr<wire::InventoryItem>>{})
      if (item && item->UpgradeBlueprint()) return item;
    return nullptr;
  }
};

TEST_F(PartSaleOnlineTest, SellNamesTheCarsSalePriceAndTheServerPaysItOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("grant {} 100", id));
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  const Ptr<wire::InventoryItem> item = BuyALot();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->UpgradeBlueprint()->PlusPoints(), 0);

  auto* screen = Ui().Open<ManageBlueprintScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(item);
  ASSERT_TRUE(Await([&] {
    return OnTop<ManageBlueprintScreen>() && screen->animator->IsCurrentState("Main") &&
           !screen->Busy();
  }));
  // The test server pays 20 funds for a white part.
  EXPECT_EQ(screen->systemSaleTxt->Text(), "~20");

  const nlohmann::json before = Player();
  ASSERT_EQ(before["storedItems"].size(), 1u);
  const int sent = Sent(static_cast<int>(wire::Operation::INVENTORY_SALE));
  Press(screen->UITest().Sell->GameObject());
  ASSERT_TRUE(Await([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }))
      << "the screen closes on the sale";
  const nlohmann::json after = Player();
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::INVENTORY_SALE)), sent + 1);
  EXPECT_TRUE(after["storedItems"].empty());
  EXPECT_EQ(after["funds"], before["funds"].get<int>() + 20);
  EXPECT_TRUE(Await([&] { return Saves()->Profile()->Funds() == after["funds"].get<int>(); }))
      << "the wallet shows what the server holds";
}

// The storage's own SELL on a marketable blueprint. While the player's upgrades are still
// locked it is shown dimmed from the start, as the install beside it, and a press opens and
// sends nothing; once they open, the press brings the sale view over the storage, its sale to
// the game sends the price it names, and the part leaves the storage paid once.
TEST_F(PartSaleOnlineTest, TheStoragesSellWaitsForUpgradesThenSellsThePartOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("grant {} 100", id));
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  const Ptr<wire::InventoryItem> item = BuyALot();
  ASSERT_NE(item, nullptr);

  VMInventory* storage = nullptr;
  // The storage shown afresh (through the market's tab and back), the bought part chosen.
  auto showStorage = [&] {
    storage = OnTop<VMInventory>();
    ASSERT_NE(storage, nullptr);
    Press(storage->GameObject()->Find("Tabs/Tab-Market"));
    ASSERT_TRUE(Await([&] {
      return storage->SelectedTab() == VMInventory::MarketTab::Market && !storage->Loading();
    }));
    Press(storage->GameObject()->Find("Tabs/Tab-Storage"));
    ASSERT_TRUE(Await([&] {
      Ptr<InventoryItemModel> selected = storage->SelectedItemModel();
      return OnTop<VMInventory>() && storage->SelectedTab() == VMInventory::MarketTab::Storage &&
             !storage->Loading() && selected && selected->InventoryItem &&
             selected->Id() == item->Id();
    })) << "the bought part is chosen in the storage";
  };
  showStorage();
  ASSERT_FALSE(HasFatalFailure());
  SceneObject* sell = storage->GameObject()->Find("Info/Actions/Button-Sell");
  SceneObject* install = storage->GameObject()->Find("Info/Actions/Button-Install");
  ASSERT_TRUE(sell && sell->ActiveInHierarchy() && install && install->ActiveInHierarchy());
  // A new player's upgrades are locked: both buttons look it before anyone touches them.
  for (SceneObject* button : {sell, install}) {
    EXPECT_FALSE(button->GetComponent<UiButton>()->interactable) << button->Name();
    EXPECT_EQ(button->GetComponent<UiStyled>()->State(), "disabled") << button->Name();
  }
  const int sent = Sent(static_cast<int>(wire::Operation::INVENTORY_SALE));
  Press(sell);
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<VMStorageSell>(), nullptr);
  EXPECT_EQ(sell->GetComponent<UiStyled>()->State(), "disabled");

  server_->Control(fmt::format("unlock {} UPGRADE", id));
  ASSERT_TRUE(SyncNow());
  showStorage();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(sell->GetComponent<UiButton>()->interactable) << "SELL opens with the upgrades";
  EXPECT_NE(sell->GetComponent<UiStyled>()->State(), "disabled");

  const nlohmann::json before = Player();
  ASSERT_EQ(before["storedItems"].size(), 1u);
  Press(sell);
  VMStorageSell* view = nullptr;
  ASSERT_TRUE(Await([&] { return (view = OnTop<VMStorageSell>()) != nullptr; }, 10))
      << "the sale view opens over the storage";
  // The view keeps the storage in sight behind its scrim, so the list stays as it was.
  EXPECT_FALSE(storage->Loading()) << "the storage stays in sight behind the view";
  EXPECT_TRUE(storage->SelectedItemModel() && storage->SelectedItemModel()->Id() == item->Id())
      << "the storage's list still holds the part behind the view";
  EXPECT_NE(view->salePriceLabel->Text().find("20"), std::string::npos)
      << "the view names the server's price: " << view->salePriceLabel->Text();
  Press(view->GameObject()->Find("Dialog/Buttons/Button-Sell"));
  ASSERT_TRUE(Await([&] { return !Ui().GetScreen<VMStorageSell>() && OnTop<VMInventory>(); }))
      << "the sale view closes on the sale";
  EXPECT_TRUE(Await([&] { return !storage->Loading(); })) << "the storage is back";
  const nlohmann::json after = Player();
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::INVENTORY_SALE)), sent + 1);
  EXPECT_TRUE(after["storedItems"].empty());
  EXPECT_EQ(after["funds"], before["funds"].get<int>() + 20);
  EXPECT_TRUE(Await([&] { return Saves()->Profile()->Funds() == after["funds"].get<int>(); }))
      << "the wallet shows what the server holds";
  EXPECT_TRUE(Await([&] {
    for (const auto& m : storage->marketManager->GetStorageItems())
      if (m && m->Id() == item->Id()) return false;
    return true;
  })) << "the part has left the storage";
}

// A redraw card sold to the game from the storage's sale view: the view names what the card's
// car pays for its kind, the press sends that price, and the server takes the card and pays it.
TEST_F(PartSaleOnlineTest, ARedrawCardSoldToTheGameIsPaidWhatTheViewNames) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control(fmt::format("cards {}", id));
  server_->Control(fmt::format("unlock {} CREW_MECHANIC", id));
  server_->Control(fmt::format("unlock {} UPGRADE", id));
  ASSERT_TRUE(SyncNow());
  Ptr<wire::InventoryItem> card;
  const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
  for (const auto& item : items ? *items : List<Ptr<wire::InventoryItem>>{})
    if (item && item->UpgradeBlueprintImprover() &&
        item->UpgradeBlueprintImprover()->Type() == wire::UpgradeBlueprintImproverType::MODIFY_2)
      card = item;
  ASSERT_NE(card, nullptr) << "the cards control stored a two-star redraw card";

  auto* view = Ui().Open<VMStorageSell>();
  ASSERT_NE(view, nullptr);
  view->Init(card->Id());
  ASSERT_TRUE(Await([&] { return OnTop<VMStorageSell>() != nullptr; }, 10));
  // The test server's cars pay 30 funds for a two-star redraw card.
  EXPECT_NE(view->salePriceLabel->Text().find("30"), std::string::npos)
      << "the view names the car's price for the card: " << view->salePriceLabel->Text();

  const nlohmann::json before = Player();
  const int sent = Sent(static_cast<int>(wire::Operation::INVENTORY_SALE));
  Press(view->GameObject()->Find("Dialog/Buttons/Button-Sell"));
  ASSERT_TRUE(Await([&] { return !Ui().GetScreen<VMStorageSell>(); }))
      << "the sale view closes on the sale";
  const nlohmann::json after = Player();
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::INVENTORY_SALE)), sent + 1);
  EXPECT_EQ(after["funds"], before["funds"].get<int>() + 30);
  EXPECT_EQ(after["storedCards"].size(), before["storedCards"].size() - 1);
  for (const auto& stored : after["storedCards"]) EXPECT_NE(stored.get<int>(), card->Id());
  EXPECT_TRUE(Await([&] { return Saves()->Profile()->Funds() == after["funds"].get<int>(); }))
      << "the wallet shows what the server holds";
  EXPECT_EQ(ShownAlert(), nullptr) << "no error box";
}

}  // namespace

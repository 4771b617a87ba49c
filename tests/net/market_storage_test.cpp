// A lot bought from the market into a full storage, against the test game server through the
// real screens: the slot popup asks for the lot's and the slot's gold together, the server is
// sent both, charges both once and keeps the lot in a slot of its own.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "shop/market/buy_slot_popup_controller.h"
#include "shop/market/market_manager.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Operation.h"

namespace {

class MarketStorageTest : public net::testing::OnlineScreensTest {
 protected:
  template <class T>
  T* OnTop() {
    auto* s = Ui().GetScreen<T>();
    return s && s->Shown() && Ui().ActiveScreen() == s && Ui().IsInputEnabled() ? s : nullptr;
  }
};

TEST_F(MarketStorageTest, ALotBoughtIntoAFullStorageComesWithASlotAndCostsBoth) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("grant {} 100", id));
  server_->Control("storage_slots 0");
  // The first car, free: the market offers parts of the current car.
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  ASSERT_LT(DependencyInjector::Resolve<MarketManager>()->StorageEmptySlotsCount, 1);

  VMInventory::Open(VMInventory::MarketTab::Market);
  ASSERT_TRUE(Await([&] {
    VMInventory* market = OnTop<VMInventory>();
    return market && !market->Loading() && market->SelectedItemModel();
  }));
  const nlohmann::json before = Player();
  Press(OnTop<VMInventory>()->GameObject()->Find("Info/Actions/Button-Buy"));
  ASSERT_TRUE(Await([&] { return OnTop<BuySlotPopupController>() != nullptr; }));
  // The test server's lot and slot prices: 4 and 5 gold.
  EXPECT_NE(OnTop<BuySlotPopupController>()->premium->Text().find('9'), std::string::npos);
  const int sent = Sent(static_cast<int>(wire::Operation::MARKET_PURCHASE));
  Press(OnTop<BuySlotPopupController>()->okButton.get());
  ASSERT_TRUE(Await([&] { return Player()["lotsBought"] == before["lotsBought"].get<int>() + 1; }));

  const nlohmann::json after = Player();
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::MARKET_PURCHASE)), sent + 1);
  EXPECT_EQ(after["slotsBought"], before["slotsBought"].get<int>() + 1);
  EXPECT_EQ(after["premiumFunds"], before["premiumFunds"].get<int>() - 9);
  EXPECT_TRUE(Await([&] {
    return Saves()->Profile()->PremiumFunds() == after["premiumFunds"].get<int>();
  })) << "the wallet shows what the server holds";
}

// The market's lots are composed for the car the player drives: a player whose first car is
// not the catalogue's first is offered parts of that car, not of another.
TEST_F(MarketStorageTest, TheMarketOffersPartsOfTheCarThePlayerDrives) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar(2));
  ASSERT_TRUE(SyncNow());
  ASSERT_EQ(Saves()->Profile()->PlayerCars->CurrentCar()->CarId(), 2);

  VMInventory::Open(VMInventory::MarketTab::Market);
  ASSERT_TRUE(Await([&] {
    VMInventory* market = OnTop<VMInventory>();
    return market && !market->Loading() && market->SelectedItemModel();
  }));
  std::vector<int32_t> cars;
  for (const auto& lot : OnTop<VMInventory>()->Entries())
    if (lot && lot->IsBlueprint()) cars.push_back(lot->GetCarId());
  ASSERT_FALSE(cars.empty()) << "the market lists the car's blueprints";
  EXPECT_EQ(cars, std::vector<int32_t>(cars.size(), 2)) << "every lot is a part of the Kaze";
}

// The server says how many of each kit the storage holds: the consumables' tiles count the
// player's against it, in white while there is room, not "x0/0" in red as if the storage had
// no room at all.
TEST_F(MarketStorageTest, TheStoragesKitsCountAgainstTheRoomTheServerGives) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  VMInventory::Open(VMInventory::MarketTab::Storage);
  ASSERT_TRUE(Await([&] {
    VMInventory* storage = OnTop<VMInventory>();
    return storage && !storage->Loading();
  }));
  Press(OnTop<VMInventory>()->GameObject()->Find("Sections/Section-Consumables"));
  SceneObject* count = nullptr;
  ASSERT_TRUE(Await([&] {
    count = OnTop<VMInventory>() ? OnTop<VMInventory>()->GameObject()->Find(
                                       "Info/Consumables/Tiles/Tile-Engine/Label-Count")
                                 : nullptr;
    return count && count->ActiveInHierarchy();
  }));
  const std::string text = count->GetComponent<UiText>()->Text();
  EXPECT_NE(text.find("x0/50"), std::string::npos) << text;
  EXPECT_EQ(text.find("FF0000"), std::string::npos) << text;
}

}  // namespace

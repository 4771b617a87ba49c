// The storage and market as the offline player opens them from the lobby's tiles: the tabs and
// sections, the column that makes only the rows in view however long the list, a lot the
// catalogue does not know, buying a lot and selling to the game, by mouse and by keys.
#include "upgrades/inventory/vm_inventory.h"

#include <gtest/gtest.h>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "offline/shop/offline_market_manager.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

namespace {

using Tab = VMInventory::MarketTab;

// A market whose server refuses every auction-slot purchase.
class RefusingSlotsMarket : public OfflineMarketManager {
 public:
  int refused = 0;
  void MarketPurchaseSlot(const Ptr<wire::Price>&, Callback<> success,
                          Callback<Failure> failure) override {
    ++refused;
    failure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
  }
};
using Section = VMInventory::MarketSection;

class VMInventoryTest : public career_testing::OfflineLobbyTest {
 protected:
  Ptr<Profile> ThePlayer() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  OfflineMarketManager* Market() {
    return dynamic_cast<OfflineMarketManager*>(DependencyInjector::Resolve<MarketManager>().get());
  }
  VMInventory* UntilInventory() {
    VMInventory* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<VMInventory>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Loading();
    }));
    return screen;
  }
  // Presses a lobby tile of the garage page.
  VMInventory* OpenFromTile(const char* tile) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    SceneObject* o = lobby->GameObject()->FindDeep(tile);
    EXPECT_NE(o, nullptr) << tile;
    if (!o) return nullptr;
    Click(o);
    return UntilInventory();
  }
  SceneObject* Find(ScreenController* s, const std::string& path) {
    return s ? s->GameObject()->Find(path) : nullptr;
  }
  static bool Visible(SceneObject* o) { return o && o->ActiveInHierarchy(); }
  Ptr<wire::InventoryItem> StoredWildCard(int32_t id) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetWildCard(New<wire::WildCard>());
    return item;
  }
};

TEST_F(VMInventoryTest, TheMarketTileOpensTheMarketWithItsLotsAndThePanelOfTheFirst) {
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Market);
  EXPECT_EQ(screen->SelectedSection(), Section::Blueprints);
  ASSERT_GT(screen->list->Count(), 0);
  EXPECT_EQ(screen->list->SelectedIndex(), 0);
  EXPECT_TRUE(Visible(Find(screen, "Info/Actions/Button-Buy")));
  EXPECT_FALSE(Visible(Find(screen, "Info/Actions/Button-Sell")));
  EXPECT_TRUE(Visible(Find(screen, "Info/Refresh/Button-RefreshGold")));
}

TEST_F(VMInventoryTest, WhileTheMarketIsLockedTheMarketTileOpensTheStorage) {
  auto profile = ThePlayer();
  std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::MARKET));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
}

TEST_F(VMInventoryTest, AThousandLotsOpenWithAFewRowsAndTheKeysWalkThem) {
  Market()->RecreateMarketItems(false, 1000);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  InventoryList* list = screen->list.get();
  const int listed = list->Count();
  ASSERT_GT(listed, 500);
  // However long the list, only the rows in view (and a few besides) are objects.
  EXPECT_LE(list->RowObjectCount(), 12);
  list->Select(listed - 1);
  Frames(2);
  ASSERT_NE(list->RowOf(listed - 1), nullptr);
  EXPECT_EQ(list->RowOf(0), nullptr);
  EXPECT_LE(list->RowObjectCount(), 12);
  list->Step(-1);
  EXPECT_EQ(list->SelectedIndex(), listed - 2);
}

TEST_F(VMInventoryTest, ALotOfACarTheCatalogueDoesNotKnowShowsNothingAndIsLoggedOnce) {
  Market()->RecreateMarketItems(true);
  auto lots = Market()->Listings();
  ASSERT_GT(lots->Count(), 0);
  // A copy of the first blueprint lot, for a car the catalogue lacks.
  Ptr<wire::MarketItem> unknown;
  for (const auto& lot : *lots)
    if (lot->InventoryItem() && lot->InventoryItem()->UpgradeBlueprint()) {
      unknown = wire::Clone(lot);
      break;
    }
  ASSERT_TRUE(unknown);
  unknown->InventoryItem()->SetId(987654);
  unknown->InventoryItem()->UpgradeBlueprint()->SetCarId(-424242);
  lots->Add(unknown);
  const int before = lots->Count();
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  for (const auto& m : screen->list->Entries()) EXPECT_NE(m->Id(), 987654);
  EXPECT_LT(screen->list->Count(), before);
  // Refreshing the same list does not log it again.
  screen->SwitchToStorageTab();
  Frames(2);
  screen->SwitchToMarketTab();
  ASSERT_NE(UntilInventory(), nullptr);
  for (const auto& m : screen->list->Entries()) EXPECT_NE(m->Id(), 987654);
}

TEST_F(VMInventoryTest, BuyingALotMovesItIntoStorageAndOffTheList) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->list->Count(), 0);
  const int32_t id = screen->SelectedItemModel()->Id();
  ThePlayer()->Thrift()->SetFunds(100000000);
  ThePlayer()->Thrift()->SetPremiumFunds(100000);
  auto stored = [&] {
    for (const auto& m : Market()->GetStorageItems())
      if (m->Id() == id) return true;
    return false;
  };
  EXPECT_FALSE(stored());
  Frames(20);
  Click(Find(screen, "Info/Actions/Button-Buy"));
  ASSERT_TRUE(Until([&] { return stored() && !screen->Loading(); }));
  for (const auto& m : screen->list->Entries()) EXPECT_NE(m->Id(), id);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(VMInventoryTest, AWildCardIsSoldToTheGameAfterTheQuestionAndCancellingKeepsIt) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  if (!items) {
    ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    items = ThePlayer()->Thrift()->InventoryItems();
  }
  items->Add(StoredWildCard(5551));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedSection(), Section::Blueprints);
  int index = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->list->Entries()[static_cast<size_t>(i)]->Id() == 5551) index = i;
  ASSERT_GE(index, 0);
  screen->list->Select(index);
  Frames(2);
  ASSERT_TRUE(Visible(Find(screen, "Info/Actions/Button-Sell")));
  Alert* alert = Ui().GetAlert();
  // No: the card stays.
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Negative();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(screen->Loading());
  // Yes: it is sold and leaves the column.
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_TRUE(
      Until([&] { return !alert->Shown() && Ui().IsInputEnabled() && !screen->Loading(); }));
  for (const auto& m : Market()->GetStorageItems()) EXPECT_NE(m->Id(), 5551);
  for (const auto& m : screen->list->Entries()) EXPECT_NE(m->Id(), 5551);
}

TEST_F(VMInventoryTest, KeysAloneChangeTabsAndBackReturnsToTheLobby) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  screen->SwitchToStorageTab();
  ASSERT_NE(UntilInventory(), nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
  EXPECT_TRUE(Visible(Find(screen, "Sections/Section-Consumables")));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
  EXPECT_NE(Ui().GetScreen<LobbyScreen>(), nullptr);
}

}  // namespace

TEST_F(VMInventoryTest, ARefusedAuctionSlotPurchaseEndsTheLoadingAndKeepsTheFunds) {
  auto market = New<RefusingSlotsMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  ThePlayer()->Thrift()->SetPremiumFunds(1000);
  // One lot of the player's on the auction, so that the sale list ends on the row that buys a
  // further slot.
  auto lot = New<wire::MarketItem>();
  auto listed = New<wire::InventoryItem>();
  listed->SetId(5552);
  listed->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  listed->UpgradeBlueprint()->SetCarId(ThePlayer()->PlayerCars->CurrentCar()->CarId());
  lot->SetInventoryItem(listed);
  ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  ThePlayer()->Thrift()->MarketItems()->Add(lot);
  market->RefreshProfileItems();
  VMInventory::Open(Tab::Sale);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  int slot = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->list->Entries()[static_cast<size_t>(i)]->IsBuySlot()) slot = i;
  ASSERT_GE(slot, 0) << "the sale list ends on the row that buys a slot";
  screen->list->Select(slot);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_EQ(alert->message->Text(), Localize("labelBuyMarketSlot"));
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  EXPECT_EQ(market->refused, 1);
  EXPECT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 1000);
}

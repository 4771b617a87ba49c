/*
 * Drives the offline market manager through listing, buying, selling, recalling and wild cards,
 * and checks the profile it changes. Answers come through callbacks, and the tests read them right
 * after the call without running any frames, so the manager has to answer before it returns.
 * Balances are set on the profile's record before a purchase or recall, then compared with what is
 * left. The fixture fixes the clock, builds the world and only then resolves the manager.
 */
#include "offline/shop/offline_market_manager.h"

#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <chrono>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/ApplyWildCardResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

class OfflineMarketTest : public offline_testing::OfflineWorldTest {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    OfflineWorldTest::SetUp();
    // The manager is resolved by its base type, as other code would ask for it, and then cast. A
    // null result means another implementation is registered, and the fatal check in SetUp keeps
    // the test body from running.
    market_ = Cast<OfflineMarketManager>(DependencyInjector::Resolve<MarketManager>());
    ASSERT_TRUE(market_);
  }
  wire::CustomizationVariant Variant() const override { return {}; }
  Runtime runtime_;
  Ptr<OfflineMarketManager> market_;
};

TEST_F(OfflineMarketTest, TheFirstListIsBuiltAndKeptWithinTheCooldown) {
  MarketManager::Lots first, second;
  market_->GetMarketItems({{Keep{market_}, [&](MarketManager::Lots l) { first = l; }}}, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Count(), 8);
  market_->GetMarketItems({{Keep{market_}, [&](MarketManager::Lots l) { second = l; }}}, false);
  // The clock isn't moved between the two requests, so the second still falls within the cooldown
  // and has to get the same list.
  EXPECT_EQ(first, second);

  // A direct rebuild doesn't wait for the cooldown: the eight lots give way to the three asked
  // for.
  market_->RecreateMarketItems(false, 3);
  const auto& lots = *market_->Listings();
  ASSERT_EQ(lots.Count(), 3);
  EXPECT_EQ(lots[2]->InventoryItem()->UpgradeBlueprint()->PlusPoints(), 2);
  // Prices grow with the index: lot 1 costs 100 funds or 2 premium, lot 2 costs 200 or 3. The
  // number in the seller's name is 42 times the position counted from one, so lot 2 gets 126.
  EXPECT_EQ(lots[1]->Price()->Amount(), 100);
  EXPECT_EQ(lots[1]->Price()->PremiumAmount(), 2);
  EXPECT_EQ(lots[0]->Username(), "User 000000042");
  EXPECT_EQ(lots[2]->Username(), "User 000000126");
}

TEST_F(OfflineMarketTest, ABoughtListingLeavesTheListAndIsChargedOnce) {
  market_->RecreateMarketItems(false, 3);
  // The test keeps its own pointer to the lot, so it can offer the same one again after it has
  // left the list.
  auto lot = (*market_->Listings())[2];
  Record()->SetFunds(1000);
  Record()->SetPremiumFunds(10);
  int before = Record()->InventoryItems()->Count();
  std::vector<std::pair<bool, int32_t>> done;
  MarketManager::BuyFinished finished{
      {Keep{market_}, [&](bool bought, int32_t id) { done.push_back({bought, id}); }}};
  market_->BuyMarketItem(lot, finished);
  market_->BuyMarketItem(lot, finished);
  // The first purchase reports success with id 2. The second finds the lot gone and reports false
  // with id 0, yet its callback still runs.
  EXPECT_EQ(done, (std::vector<std::pair<bool, int32_t>>{{true, 2}, {false, 0}}));
  EXPECT_EQ(Record()->InventoryItems()->Count(), before + 1);
  // The lot is shown at its 3 gold, and the 200 cash beside them are not taken.
  EXPECT_EQ(Record()->Funds(), 1000);
  EXPECT_EQ(Record()->PremiumFunds(), 7);
}

// A lot put on sale leaves the storage, and recalling it brings the item back for the recall
// price: nothing holds it offline once it has left the player's lots.
TEST_F(OfflineMarketTest, ARecalledLotComesBackToTheStorage) {
  Record()->SetFunds(1000);
  Record()->SetPremiumFunds(10);
  const auto& items = *Record()->InventoryItems();
  ASSERT_FALSE(items.empty());
  // The last item is chosen because a recalled item is appended at the end, so it should return to
  // the same place with the same id. The id is copied now, since the sale takes the item out of
  // the list.
  const int32_t id = items.Items().back()->Id();
  const size_t before = items.size();
  bool sold = false, recalled = false;
  auto asking = New<wire::Price>();
  asking->SetAmount(300);
  market_->MarketSale(id, asking, nullptr, {{Keep{market_}, [&] { sold = true; }}}, {});
  ASSERT_TRUE(sold);
  EXPECT_EQ(Record()->InventoryItems()->size(), before - 1);
  // Fatal, because the recall below takes the front of this list, which must not be empty.
  ASSERT_EQ(Record()->MarketItems()->size(), 1u);
  market_->RecallMarketItem(Record()->MarketItems()->Items().front(),
                            {{Keep{market_}, [&](bool done) { recalled = done; }}});
  ASSERT_TRUE(recalled);
  EXPECT_TRUE(Record()->MarketItems()->empty());
  ASSERT_EQ(Record()->InventoryItems()->size(), before);
  EXPECT_EQ(Record()->InventoryItems()->Items().back()->Id(), id);
  // Recalling costs one gold, 10 down to 9. The asking price of 300 was never paid out, so the
  // cash stays at 1000.
  EXPECT_EQ(Record()->PremiumFunds(), 9);
  EXPECT_EQ(Record()->Funds(), 1000);
}

// A player short of the lot's price buys nothing: the lot stays listed, the storage and the
// balance stay as they were, and the purchase ends unbought.
TEST_F(OfflineMarketTest, ALotThePlayerCannotPayForStaysListedAndNothingIsCharged) {
  market_->RecreateMarketItems(false, 3);
  auto lot = (*market_->Listings())[2];  // 200 funds and 3 premium
  Record()->SetFunds(1000);
  // One gold short of the lot's 3, while the cash would cover its 200: enough of the other
  // currency doesn't let the purchase through.
  Record()->SetPremiumFunds(2);
  const int before = Record()->InventoryItems()->Count();
  std::vector<std::pair<bool, int32_t>> done;
  market_->BuyMarketItem(
      lot, {{Keep{market_}, [&](bool bought, int32_t id) { done.push_back({bought, id}); }}});
  EXPECT_EQ(done, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));
  EXPECT_TRUE(market_->Listings()->Contains(lot));
  EXPECT_EQ(Record()->InventoryItems()->Count(), before);
  EXPECT_EQ(Record()->Funds(), 1000);
  EXPECT_EQ(Record()->PremiumFunds(), 2);
}

TEST_F(OfflineMarketTest, ABlackWildCardBecomesAThreePointBlueprint) {
  auto cards = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
      {wire::WildCardType::BLUEPRINT_BLACK});
  // ApplyWildCard gets only the card's id, so the card has to be in the player's storage before
  // the call.
  Record()->InventoryItems()->Add((*cards)[0]);
  auto car = settings_->Profile()->PlayerCars->CurrentCar();
  Ptr<wire::ApplyWildCardResponse> answer;
  market_->ApplyWildCard(
      car->Id(), (*cards)[0]->Id(), wire::UpgradeCategory::TIRES, wire::UpgradeUnit::UNIT_2,
      {{Keep{market_}, [&](Ptr<wire::ApplyWildCardResponse> r) { answer = r; }}}, {});
  ASSERT_TRUE(answer);
  Ptr<wire::InventoryItem> made;
  // One pass does both checks: it finds the blueprint by the id in the answer and makes sure the
  // used card is gone.
  for (const auto& item : *Record()->InventoryItems()) {
    if (item->Id() == answer->InventoryItemId()) made = item;
    EXPECT_NE(item->Id(), (*cards)[0]->Id());
  }
  ASSERT_TRUE(made);
  EXPECT_EQ(made->UpgradeBlueprint()->PlusPoints(), 3);
  EXPECT_EQ(made->UpgradeBlueprint()->Category(), wire::UpgradeCategory::TIRES);
  // Using the card also puts the mechanic on a cooldown, which reads as the full 20 seconds
  // because the clock hasn't moved.
  EXPECT_EQ(Record()->Crew()->Get(wire::CrewSpeciality::MECHANIC)->CooldownInSeconds(), 20);
  // The market's storage shows the new blueprint in place of the card.
  bool stored = false;
  for (const auto& model : market_->GetStorageItems()) {
    EXPECT_NE(model->Id(), (*cards)[0]->Id());
    // The result is accumulated, so a match found early isn't lost when later models have other
    // ids.
    stored |= model->Id() == answer->InventoryItemId();
  }
  EXPECT_TRUE(stored);
}

}  // namespace

namespace {

TEST_F(OfflineMarketTest, AllWhiteUpgradesNeedEverySlotOfTheCarInstalled) {
  auto car = settings_->Profile()->PlayerCars->CurrentCar();
  // The starting car has to fail first; otherwise the positive check below would prove nothing.
  EXPECT_FALSE(market_->IsAllWhiteUpgradesInstalled(*car));
  auto active = New<Map<wire::UpgradeCategory, Ptr<Map<wire::UpgradeUnit, int32_t>>>>();
  // Seven categories with five units each make 35 slots, all set to 1. The maps are built in full
  // before they are put on the car's record.
  for (int c = 0; c <= 6; ++c) {
    auto units = New<Map<wire::UpgradeUnit, int32_t>>();
    for (int u = 0; u <= 4; ++u) units->Set(static_cast<wire::UpgradeUnit>(u), 1);
    active->Set(static_cast<wire::UpgradeCategory>(c), units);
  }
  car->Thrift()->SetActiveUpgrades(active);
  EXPECT_TRUE(market_->IsAllWhiteUpgradesInstalled(*car));
  EXPECT_FALSE(market_->IsCategoryLocked(wire::UpgradeCategory::ENGINE));  // offline unlocks all
}

}  // namespace

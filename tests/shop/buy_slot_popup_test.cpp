/*
 * Drives the purchase of a market lot while the storage is full, when a popup offers an extra slot
 * together with the lot. The fixture sets up a player, the slot's price and a recording client, so
 * a test can read what would be bought from the requests the client keeps. Each test starts at the
 * market manager, waits for the popup and then confirms or cancels it. Confirming shows up as a
 * recorded request, cancelling as a call of the finish callback with nothing sent.
 */
#include "shop/market/buy_slot_popup_controller.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/market/market_manager.h"
#include "shop/recording_client.h"
#include "ui/ui_test_fixture.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/MarketPurchaseRequest.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class BuySlotPopupTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("shop");
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    client_ = shop_testing::RecordingClient::Install();
    auto slot = New<wire::Price>();
    slot->SetPremiumAmount(30);
    auto list = New<wire::Pricelist>();
    list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
    list->Items()->Set(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID, slot);
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(list);
    settings_->Update(sync);
    // Enough for the lot and the slot together: 40 + 30 = 70 out of 100.
    settings_->Profile()->Thrift()->SetPremiumFunds(100);
    Ui();
    market_ = DependencyInjector::Resolve<MarketManager>();
    market_->RefreshProfileItems();  // no slots configured: storage is full
  }
  void TearDown() override {
    client_->sent.clear();  // the recorded callbacks hold the client
    // Drained before and after the base teardown, so that work queued earlier and work queued by
    // the teardown itself both get up to five seconds to finish.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  Ptr<wire::MarketItem> Lot() {
    auto item = New<wire::InventoryItem>();
    item->SetId(5);
    item->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
    auto lot = New<wire::MarketItem>();
    lot->SetInventoryItem(item);
    auto price = New<wire::Price>();
    price->SetPremiumAmount(40);
    lot->SetPrice(price);
    return lot;
  }
  // Null until the popup is open, so waits test the pointer before they ask whether it is shown.
  BuySlotPopupController* Popup() { return Ui().GetScreen<BuySlotPopupController>(); }

  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<MarketManager> market_;
  std::vector<std::pair<bool, int32_t>> done_;
  // The callback writes to done_ through the fixture, so it must not run once the test object is
  // gone.
  MarketManager::BuyFinished Finished() {
    return {{Keep{client_}, [this](bool bought, int32_t id) { done_.push_back({bought, id}); }}};
  }
};

TEST_F(BuySlotPopupTest, AFullStorageOffersASlotWithTheLotAndSendsBothPrices) {
  ASSERT_LT(market_->StorageEmptySlotsCount, 1);
  market_->BuyMarketItem(Lot(), Finished());
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  // The popup shows the sum, 40 for the lot and 30 for the slot.
  EXPECT_NE(Popup()->premium->Text().find("70"), std::string::npos);
  if (const char* shot = std::getenv("STREVO_SHOP_SHOT")) SavePng(Render(), shot);
  Click(Popup()->okButton.get());
  auto request = client_->Last<wire::MarketPurchaseRequest>(wire::Operation::MARKET_PURCHASE);
  ASSERT_TRUE(request);
  // The request carries the two prices apart, not the 70 shown to the player.
  EXPECT_EQ(request->MarketItem()->Price()->PremiumAmount(), 40);
  EXPECT_EQ(request->InventorySlotPurchasePrice()->PremiumAmount(), 30);
}

// By keys alone the popup's choice is its confirmation: the first Return shows the keys on it,
// the second buys the slot with the lot.
TEST_F(BuySlotPopupTest, ReturnTwiceBuysTheSlotWithTheLot) {
  market_->BuyMarketItem(Lot(), Finished());
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(client_->sent.empty());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto request = client_->Last<wire::MarketPurchaseRequest>(wire::Operation::MARKET_PURCHASE);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->InventorySlotPurchasePrice()->PremiumAmount(), 30);
}

TEST_F(BuySlotPopupTest, CancellingTheSlotEndsThePurchaseUnbought) {
  market_->BuyMarketItem(Lot(), Finished());
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  Escape();
  // Comparing the whole list also catches a callback that runs twice.
  EXPECT_EQ(done_, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));
  EXPECT_TRUE(client_->sent.empty());
}

}  // namespace

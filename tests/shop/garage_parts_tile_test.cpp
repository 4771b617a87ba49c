// The extended storage on the shop's strip: offline it is the phone store's product, shown with
// its store price and the note, and a press only says where it is sold; when the goods catalogue
// sells the extended-storage good for gold, the press buys it after the funds check and its own
// tile is celebrated.
#include "shop/products/shop_scroll_garage_parts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/UniqueGoodType.h"
#include "wire/codec.h"

namespace {

// Fixture for the extended-storage tile, run in the offline lobby. A gold sale has to be set up
// with SellForGold before OpenTile, so that the good is already in the catalogue when the shop
// opens and the tile is looked up.
class GaragePartsTileTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  // Opens the shop through the lobby's own top-panel button, then picks the tile out of the strip
  // by its type. Returns null when the shop does not come up or the strip has no such tile, so
  // callers must check the result before using it.
  ShopScrollElementGarageParts* OpenTile() {
    Click(Ui().GetTopPanel()->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    // A fatal ASSERT cannot be used in a function that returns a value, so a timeout is only
    // recorded here and the null check below ends the call. The lambda sets the pointer before
    // testing readiness, so a shop that exists but never gets ready still goes on to the lookup.
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    if (!shop) return nullptr;
    ShopScrollElementGarageParts* found = nullptr;
    for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
      if (auto* e = dynamic_cast<ShopScrollElementGarageParts*>(element.get())) found = e;
    if (!found) return nullptr;
    shop->RequestOpenElement("garage_parts", SnapList::SnapAlignment::Center, "");
    // Gives the strip frames to bring the tile to the centre before a caller renders or clicks it.
    Frames(60);
    return found;
  }
  // The catalogue sells the extended-storage good for `premium` gold.
  void SellForGold(int32_t premium) {
    auto shop = DependencyInjector::Resolve<ShopScrollManager>();
    // The good is added to a clone, so the catalogue the manager currently holds is not edited in
    // place before UpdateGoods receives the new one.
    auto goods = wire::Clone(shop->PurchaseGoods);
    auto good = New<wire::PurchaseGood>();
    good->SetId("extended_storage");
    good->SetUniqueGoodType(wire::UniqueGoodType::EXTENDED_STORAGE);
    good->SetPrice(New<wire::GoodPrice>());
    // The gold amount sits two levels down, in a Price inside the GoodPrice; both must exist
    // before the chained accessors below can reach it.
    good->Price()->SetPrice(New<wire::Price>());
    good->Price()->Price()->SetPremiumAmount(premium);
    goods->Goods()->Add(good);
    shop->UpdateGoods(goods);
    // The manager and the goods storage each get the same extended catalogue, so the two agree on
    // what is sold.
    DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);
  }
  // A message counts whether it is on display now or still waiting in the queue. There may be no
  // displayer, hence the null check.
  static bool Ticked(const std::string& message) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

TEST_F(GaragePartsTileTest, OfflineTheStoreSellsItAndThePressSaysSo) {
  Player().SetPremiumFunds(500);
  ShopScrollElementGarageParts* tile = OpenTile();
  ASSERT_NE(tile, nullptr) << "the offline catalogue has the extended storage";
  EXPECT_EQ(tile->ElementName(), "garage_parts");
  EXPECT_EQ(tile->titleText->Text(), Localize("PurchaseProduct_stv.extended_storage"));
  EXPECT_EQ(tile->priceText->Text(), "$1.99");
  EXPECT_TRUE(tile->storeOnlyRoot->ActiveSelf());
  EXPECT_EQ(tile->Good(), nullptr);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_garage_parts.png");
  Click(tile->buyButton->GameObject());
  EXPECT_TRUE(Until([] { return Ticked(Localize("labelShopStoreOnly")); }));
  // Read after the ticker has appeared, so the press has been handled by then: the balance is
  // still the 500 set above.
  EXPECT_EQ(Player().PremiumFunds(), 500);
}

TEST_F(GaragePartsTileTest, SoldForGoldItIsBoughtAfterTheFundsCheckAndCelebrated) {
  Player().SetPremiumFunds(200);
  SellForGold(80);
  ShopScrollElementGarageParts* tile = OpenTile();
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->Good(), nullptr);
  EXPECT_FALSE(tile->storeOnlyRoot->ActiveSelf());
  EXPECT_NE(tile->priceText->Text().find("80"), std::string::npos) << tile->priceText->Text();
  EXPECT_EQ(tile->priceText->Color(), UiFormat::GOLD_COLOR);
  Click(tile->buyButton->GameObject());
  PurchaseCelebrationScreen* celebration = nullptr;
  ASSERT_TRUE(Until([&] {
    celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }));
  // 200 gold less the price of 80 leaves 120.
  EXPECT_EQ(Player().PremiumFunds(), 120);
  // Searched under the celebration screen, so this is its own tile and not the one in the strip.
  auto* copy = celebration->GameObject()->GetComponentInChildren<ShopScrollElementGarageParts>();
  ASSERT_NE(copy, nullptr) << "the extended storage is celebrated by its own tile";
  EXPECT_FALSE(copy->buyButton->GameObject()->ActiveSelf());
  // Storage slots are not currency: the line about the garage and the storage stays.
  EXPECT_TRUE(celebration->GameObject()->Find("Subtitle")->ActiveSelf());
  // By keys: the first key lands on OK, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
}

}  // namespace

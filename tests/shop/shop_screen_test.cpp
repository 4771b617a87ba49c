// The shop as an offline player meets it in the lobby: opened from the top bar, its tabs in
// the shop's order, goods bought with gold and with cash through real clicks and keys, a
// purchase that cannot be paid or that fails leaving the wallet alone, and goods the client
// does not know left out while the rest shows; the prize boxes with their prices, and a gift
// that gets ready making its box free.
#include "shop/screens/shop_scroll_main_screen.h"

#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "cars/garage/car_select_screen.h"
#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/shop/offline_prize_box_manager.h"
#include "offline/shop/offline_shop_and_social.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/crates/crate_views.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_manager.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "services/analytics/analytics_manager.h"
#include "services/video_offers_manager.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_popup.h"
#include "shop/premium/premium_screen.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/products/shop_scroll_cogs_offer.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_element_default.h"
#include "shop/screens/shop_scroll_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/drawn_glyphs.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarsCogsImprovers.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/EmojiPackType.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UniqueGoodType.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/codec.h"

namespace {

class ShopScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  void Hold(int32_t funds, int32_t premium) {
    Player().SetFunds(funds);
    Player().SetPremiumFunds(premium);
  }

  // Opens the shop with the top bar's plus button and waits until its strip is laid out.
  ShopScrollMainScreen* OpenFromTopBar() {
    TopPanel* top = Ui().GetTopPanel();
    EXPECT_NE(top, nullptr);
    if (!top || !top->premiumShop) return nullptr;
    Click(top->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    return shop;
  }

  static ShopScrollElementDefault* Tile(ShopScrollMainScreen& shop, const std::string& goodId) {
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (auto* tile = dynamic_cast<ShopScrollElementDefault*>(element.get());
          tile && tile->ElementName() == goodId)
        return tile;
    return nullptr;
  }
  static SceneObject* PriceButton(ShopScrollElementDefault& tile) {
    const auto& buttons = tile.view->purchaseGoodPrice->Buttons();
    return buttons.empty() ? nullptr : buttons.front()->GameObject();
  }

  // The prize-box tab's tiles, in the profile's order.
  std::vector<ProductTilePrizebox*> PrizeBoxTiles(ShopScrollMainScreen& shop) {
    ShopScrollTab* tab = shop.tabs->TryGetTab("prizebox");
    EXPECT_NE(tab, nullptr);
    if (!tab) return {};
    Click(tab->GameObject());
    Frames(30);
    std::vector<ProductTilePrizebox*> tiles;
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (auto* box = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()))
        tiles.push_back(box->Tile());
    return tiles;
  }

  // Presses the box's price button and waits for its popup to take input.
  ChestPopupScreen* OpenBox(ProductTilePrizebox& tile) {
    Click(tile.button->GameObject());
    ChestPopupScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<ChestPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    return popup;
  }

  std::string CelebrationTitle() {
    auto* celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    SceneObject* title = celebration ? celebration->GameObject()->Find("Title") : nullptr;
    UiText* text = title ? title->GetComponent<UiText>() : nullptr;
    return text ? text->Text() : std::string();
  }
  bool CelebrationTakesInput() {
    auto* celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }

  // With the shop on its prize boxes, the popup of missing gold (or cash) opens over it; its
  // shop button must bring the shop to the tab that sells `sellingGood`.
  void ExpectShopButtonOpensTabOf(bool premiumMissing, const std::string& sellingGood) {
    ShopScrollMainScreen* shop = OpenFromTopBar();
    ASSERT_NE(shop, nullptr);
    std::string tab;  // the last category separator before the selling good's tile
    for (const Ref<ShopScrollElement>& element : shop->layout->Elements()) {
      if (auto* separator = dynamic_cast<ShopScrollElementCategory*>(element.get()))
        tab = separator->ElementName();
      if (element && element->ElementName() == sellingGood) break;
    }
    ASSERT_NE(tab, "Free");
    shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
    ASSERT_TRUE(Until([&] { return shop->layout->CurrentCategory() == "prizebox"; }));
    OpenNotEnoughPopup(premiumMissing, 900, {}, {}, false);
    NoEnoughCurrency* popup = nullptr;
    ASSERT_TRUE(Until([&] {
      popup = premiumMissing
                  ? static_cast<NoEnoughCurrency*>(Ui().GetScreen<NotEnoughPremiumScreen>())
                  : Ui().GetScreen<NotEnoughFundsScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    Click(popup->_shopButton->GameObject());
    EXPECT_TRUE(Until([&] { return shop->Shown() && shop->layout->CurrentCategory() == tab; }))
        << "the shop shows " << shop->layout->CurrentCategory() << ", not " << tab;
  }

  // Glides the strip to the good and clicks its price button.
  void Buy(ShopScrollMainScreen& shop, const std::string& goodId) {
    ShopScrollElementDefault* tile = Tile(shop, goodId);
    ASSERT_NE(tile, nullptr) << goodId;
    shop.RequestOpenElement(goodId, SnapList::SnapAlignment::Center, "");
    Frames(60);
    SceneObject* button = PriceButton(*tile);
    ASSERT_NE(button, nullptr) << goodId;
    Click(button);
  }
};

TEST_F(ShopScreenTest, ThePlusButtonOpensTheShopWithItsTabsInTheShopsOrder) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  std::vector<std::string> tabs;
  for (const auto& child : shop->tabs->root->Children())
    if (child->ActiveSelf()) tabs.push_back(child->Name());
  EXPECT_EQ(tabs, (std::vector<std::string>{
                      "Toggle-Tab(Clone)-Free", "Toggle-Tab(Clone)-EXCLUSIVE",
                      "Toggle-Tab(Clone)-Goldpack", "Toggle-Tab(Clone)-Help the World",
                      "Toggle-Tab(Clone)-offers",  // the extended storage
                      "Toggle-Tab(Clone)-subscriptions", "Toggle-Tab(Clone)-prizebox"}));
  EXPECT_EQ(shop->tabs->TryGetTab("Goldpack")->TitleText->Text(), "Gold");
  // A good sold for real money says that this computer has no store for it.
  ShopScrollElementDefault* gold = Tile(*shop, "offline_gold_small");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(PriceButton(*gold), nullptr);
  EXPECT_TRUE(gold->view->purchaseGoodPrice->storeOnlyRoot->ActiveSelf());
}

// A good's info button opens the good in the bundle offer over the shop; a request to open a
// good with its popup opens it there once the strip has glided to it.
// Each good's title and description stand on its tile a small space clear of the tile's leaning
// border, on every tab of the strip.
TEST_F(ShopScreenTest, TheGoodsTitlesStandClearOfTheirTilesLeaningSides) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  int titles = 0;
  for (const char* tab : {"Free", "EXCLUSIVE", "Goldpack", "Help the World"}) {
    if (ShopScrollTab* t = shop->tabs->TryGetTab(tab)) {
      Click(t->GameObject());
      Frames(30);
    }
    for (const Ref<ShopScrollElement>& element : shop->layout->Elements()) {
      auto* tile = dynamic_cast<ShopScrollElementDefault*>(element.get());
      if (!tile || !tile->view || !tile->GameObject()->ActiveInHierarchy()) continue;
      const UiPlate* plate = tile->view->GameObject()->GetComponent<UiPlate>();
      ASSERT_NE(plate, nullptr);
      for (UiText* text : {tile->view->titleText.get(), tile->view->descriptionText.get()}) {
        if (!text || !text->GameObject()->ActiveInHierarchy() || text->Text().empty()) continue;
        EXPECT_EQ(ui::testing::GlyphCornersOff(*text, *plate, 8), 0)
            << tile->ElementName() << ": " << text->Text();
        ++titles;
      }
    }
  }
  EXPECT_GT(titles, 3);
}

TEST_F(ShopScreenTest, AGoodsInfoButtonAndARequestWithItsPopupOpenItsBundleOffer) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  auto offerOf = [&](const std::string& goodId) {
    auto* offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled() && offer->PurchaseGood() &&
                   offer->PurchaseGood()->Id() == goodId
               ? offer
               : nullptr;
  };
  ShopScrollElementDefault* cash = Tile(*shop, "offline_cash_small");
  ASSERT_NE(cash, nullptr);
  shop->RequestOpenElement("offline_cash_small", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ASSERT_TRUE(cash->infoButtonRoot->ActiveInHierarchy());
  Click(cash->infoButton.get());
  ASSERT_TRUE(Until([&] { return offerOf("offline_cash_small"); }));
  EXPECT_FALSE(offerOf("offline_cash_small")->isPopup);
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<BundleOfferScreen>() && shop->Shown() && Ui().IsInputEnabled();
  }));
  shop->RequestOpenGood("offline_gold_small", true, "Lobby Main");
  ASSERT_TRUE(Until([&] { return offerOf("offline_gold_small"); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BundleOfferScreen>() && shop->Shown(); }));
}

// A bundle offer opened by the mouse over the shop is played by keys too: the arrows go between
// its close and info buttons, and Return on the info button turns the pages.
TEST_F(ShopScreenTest, ABundleOfferOpenedByTheMouseIsPlayedByKeys) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  // The starter bundle, whose two prizes give the offer its info button beside the close one.
  ShopScrollElementDefault* bundle = Tile(*shop, "offline_starter_bundle");
  ASSERT_NE(bundle, nullptr);
  shop->RequestOpenElement("offline_starter_bundle", SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(bundle->infoButton.get());
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  auto onOffer = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == offer->GameObject()) return true;
    return false;
  };
  ASSERT_TRUE(offer->infoButton->GameObject()->ActiveInHierarchy());
  for (auto [scancode, key] :
       {std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}, std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    Tap(scancode, key);
    Frames(5);
    SceneObject* at = Ui().InputModule()->Selected();
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(onOffer(at)) << "the keys went to " << at->Path() << " on " << key;
  }
  // Return on the info button turns to the page of all the prizes, and back again.
  ASSERT_EQ(Ui().InputModule()->Selected(), offer->infoButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_TRUE(offer->PrizesPageShown());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_FALSE(offer->PrizesPageShown());
  EXPECT_TRUE(offer->Shown());
}

TEST_F(ShopScreenTest, AGoodForAnotherCarClassAsksForACarOfItFirstAndThenOpensItsBundle) {
  // The player drives one car and owns another of a second class; the small cash pack gives
  // cogs for the second class.
  PlayerCars& cars = *Player().PlayerCars;
  Ptr<PlayerCar> driven = cars.CurrentCar();
  ASSERT_NE(driven, nullptr);
  // A second car of the catalogue, of another class than the driven one.
  auto record = wire::Clone(driven->StockCar()->Thrift());
  record->SetId(record->Id() + 1000);
  record->SetCls(driven->StockCar()->Class() == wire::CarClass::STREET_RACER
                     ? wire::CarClass::COMPACT_SPORTS
                     : wire::CarClass::STREET_RACER);
  auto stock = New<Cars::Car>(record);
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(stock);
  Ptr<PlayerCar> other =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock);
  cars.Add(other);
  const wire::CarClass wanted = other->StockCar()->Class();
  ASSERT_NE(driven->StockCar()->Class(), wanted);
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  for (const Ptr<wire::PurchaseGood>& good : *goods->Goods())
    if (good->Id() == "offline_cash_small") {
      auto improvers = New<wire::CarsCogsImprovers>();
      improvers->SetCls(wanted);
      improvers->SetCogs(5);
      auto prize = New<wire::Prize>();
      prize->SetCarsCogsImprovers(New<List<Ptr<wire::CarsCogsImprovers>>>());
      prize->CarsCogsImprovers()->Add(improvers);
      auto entry = New<wire::GoodPrize>();
      entry->SetActive(true);
      entry->SetPrize(prize);
      if (!good->Prizes()) good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
      good->Prizes()->Add(entry);
    }
  shopManager->UpdateGoods(goods);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);

  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  shop->RequestOpenElement("offline_cash_small", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ShopScrollElementDefault* tile = Tile(*shop, "offline_cash_small");
  ASSERT_NE(tile, nullptr);
  Click(tile->infoButton.get());
  CarSelectScreen* select = nullptr;
  ASSERT_TRUE(Until([&] {
    select = Ui().GetScreen<CarSelectScreen>();
    return select && select->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Ui().GetScreen<BundleOfferScreen>(), nullptr);
  Frames(30);
  SceneObject* place = select->GameObject()->Find(
      "Panel/ScrollRect/List/Element-Category-Allowed/Element-CarTile-Placeholder-" +
      std::to_string(other->Id()));
  ASSERT_NE(place, nullptr);
  ASSERT_GT(place->ChildCount(), 0);
  SceneObject* carTile = place->Child(0);
  Click(carTile);
  Frames(30);
  Click(carTile->Find("Selector"));
  // The car of that class is chosen, and the good's bundle follows.
  ASSERT_TRUE(Until([&] {
    auto* offer = Ui().GetScreen<BundleOfferScreen>();
    return !Ui().GetScreen<CarSelectScreen>() && offer && offer->Shown() && offer->PurchaseGood() &&
           offer->PurchaseGood()->Id() == "offline_cash_small";
  }));
  EXPECT_EQ(cars.CurrentCar(), other);
}

TEST_F(ShopScreenTest, BuyingCashWithGoldByMouseMovesTheWalletAndCelebrates) {
  Hold(1000, 50);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  // The gold price stays gold while the pointer is on its button and while it has the focus.
  SceneObject* price = PriceButton(*Tile(*shop, "offline_cash_small"));
  ASSERT_NE(price, nullptr);
  UiText* amount = price->Find("Label")->GetComponent<UiText>();
  for (const char* state : {"hover", "focus", ""}) {
    price->GetComponent<UiStyled>()->SetState(state);
    EXPECT_EQ(amount->Color(), UiFormat::GOLD_COLOR) << state;
  }
  Buy(*shop, "offline_cash_small");
  PurchaseCelebrationScreen* celebration = nullptr;
  ASSERT_TRUE(Until([&] {
    celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().Funds(), 6000);
  EXPECT_EQ(Player().PremiumFunds(), 40);
  EXPECT_EQ(celebration->PrePurchase().Wallet->PremiumAmount(), 50);
  // Cash lands in the wallet: no line sends the player to the garage and the storage.
  EXPECT_FALSE(celebration->GameObject()->Find("Subtitle")->ActiveSelf());
  // The bought good is shown without its price, and without the empty dark band the price sits on.
  auto views = celebration->productTileRoot->GetComponentsInChildren<PurchaseGoodView>();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_FALSE(views.front()->purchaseGoodPrice->GameObject()->ActiveSelf());
  SceneObject* band = views.front()->GameObject()->Find("Band");
  ASSERT_NE(band, nullptr);
  EXPECT_FALSE(band->ActiveInHierarchy());
  // OK by keyboard: the first key lands on the screen's OK button, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  EXPECT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
}

// The purchase's answer brings a new catalogue while the celebration is up: the bought tile still
// hears of its success once the celebration is closed, the screen counts the purchase, and only
// then is the strip built again from the new catalogue.
TEST_F(ShopScreenTest, ABoughtTileHearsOfItsSuccessAfterItsCelebrationBeforeTheStripIsBuiltAgain) {
  Hold(1000, 50);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Ref<ShopScrollElementDefault> bought = Tile(*shop, "offline_cash_small");
  ASSERT_TRUE(bought);
  auto purchases = DependencyInjector::Resolve<InAppPurchaseManager>();
  int successes = 0, rebuilds = 0;
  bought->view->purchaseGoodPrice->PurchaseSuccess += {Keep{purchases}, [&] { ++successes; }};
  bought->view->purchaseGoodPrice->RebuildRequested += {Keep{purchases}, [&] { ++rebuilds; }};
  Buy(*shop, "offline_cash_small");
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  Frames(30);
  EXPECT_TRUE(bought) << "the strip was built again under the celebration";
  EXPECT_EQ(successes, 0);
  Click(Ui().GetScreen<PurchaseCelebrationScreen>()->GameObject()->Find("Button-Ok"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(shop->IsSomethingPurchased);
  EXPECT_FALSE(bought) << "the strip was not built again after the purchase";
  EXPECT_NE(Tile(*shop, "offline_cash_small"), nullptr);
}

// By keys only: the arrows walk down onto the strip's price button, Return buys it, a second Return
// pressed at once charges nothing more, and Escape leaves the celebration and then the shop.
TEST_F(ShopScreenTest, ByKeysThePlayerWalksTheStripAndBuysOnceWithTwoPresses) {
  Hold(1000, 50);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  SceneObject* price = PriceButton(*Tile(*shop, "offline_cash_small"));
  ASSERT_NE(price, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  ASSERT_NE(input, nullptr);
  // From the plus button that opened the shop, down through the tabs onto the strip, and along
  // it to the pack's price.
  SceneObject* strip = shop->GameObject()->Find("Strip");
  auto onStrip = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == strip) return true;
    return false;
  };
  for (int i = 0; i < 12 && input->Selected() != price; ++i) {
    if (onStrip(input->Selected()))
      Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    else
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(10);
  }
  ASSERT_EQ(input->Selected(), price);
  Frame({Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true)});
  Frame({Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false)});
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  EXPECT_EQ(Player().Funds(), 6000);
  EXPECT_EQ(Player().PremiumFunds(), 40);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Player().PremiumFunds(), 40);
  // The strip built again after the purchase: the keys stand on the good just bought.
  ASSERT_TRUE(Until([&] { return shop->IsReady() && Ui().IsInputEnabled(); }));
  Frames(30);
  ShopScrollElementDefault* bought = Tile(*shop, "offline_cash_small");
  ASSERT_NE(bought, nullptr);
  SceneObject* now = input->Selected();
  bool onBought = false;
  for (SceneObject* o = now; o && !onBought; o = o->Parent()) onBought = o == bought->GameObject();
  EXPECT_TRUE(onBought) << "the keys are on " << (now ? now->Path() : "nothing");
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
}

// Escape pressed at once after the Return that closes "Bought!", while the celebration still
// fades out, leaves the shop: the key waits for the fade instead of being lost to its lock.
TEST_F(ShopScreenTest, EscapeRightAfterTheReturnThatClosesBoughtLeavesTheShop) {
  Hold(1000, 0);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  // The shop was opened by a click: the first Return only shows the ring, the next takes it.
  Ui().InputModule()->SetSelected(PriceButton(*Tile(*shop, "offline_free_daily_cash")));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  EXPECT_EQ(Player().Funds(), 2500);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr) << "no fade to press into";
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }))
      << "the first Escape did not leave the shop";
  EXPECT_EQ(Player().Funds(), 2500);
}

// The rumble's top-up, bought by mouse and acknowledged by keys: GO TO SHOP from the missing
// cash, the free cash taken with a click, then Return closes "Bought!" at once, where it only
// ringed OK and the next Escape went to closing it; the first Escape then leaves the shop, and
// the popup's shop answer comes.
TEST_F(ShopScreenTest, ABoughtTakenByMouseClosesAtTheFirstReturnAndTheFirstEscapeLeavesTheShop) {
  Hold(0, 0);
  bool answered = false;
  auto owner = New<Object>();
  OpenNotEnoughPopup(false, 999, {{Keep{owner.get()}, [&answered] { answered = true; }}}, {},
                     false);
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughFundsScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Click(popup->_shopButton->GameObject());
  ShopScrollMainScreen* shop = nullptr;
  ASSERT_TRUE(Until([&] {
    shop = Ui().GetScreen<ShopScrollMainScreen>();
    return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
  }));
  Buy(*shop, "offline_free_daily_cash");
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  EXPECT_EQ(Player().Funds(), 1500);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }))
      << "the first Return left \"Bought!\" standing";
  ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
  Frames(60);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }))
      << "the first Escape did not leave the shop";
  EXPECT_TRUE(answered);
  EXPECT_EQ(Player().Funds(), 1500);
}

// By keys, a free good taken pauses and its button can no longer be pressed: once its
// celebration is closed, the keys stand on the same tile, on the control of it that can.
TEST_F(ShopScreenTest, ByKeysAFreeGoodTakenLeavesTheKeysOnItsTile) {
  Hold(1000, 0);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  // The shop was opened by a click: the first Return only shows the ring, the next takes it.
  input->SetSelected(PriceButton(*Tile(*shop, "offline_free_daily_cash")));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Player().Funds(), 1000) << "the first Return after the mouse took the good";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady() && Ui().IsInputEnabled(); }));
  Frames(60);
  ShopScrollElementDefault* taken = Tile(*shop, "offline_free_daily_cash");
  ASSERT_NE(taken, nullptr);
  SceneObject* now = input->Selected();
  bool onTaken = false;
  for (SceneObject* o = now; o && !onTaken; o = o->Parent()) onTaken = o == taken->GameObject();
  EXPECT_TRUE(onTaken) << "the keys are on " << (now ? now->Path() : "nothing");
  // Not on its paused button, which no press reaches: on one that Return can press.
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(input->IsRaycastable(now)) << now->Path();
  // And the next key walks on along the strip, not off to the top bar.
  SceneObject* strip = shop->GameObject()->Find("Strip");
  ASSERT_NE(strip, nullptr);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  SceneObject* next = input->Selected();
  bool onStrip = false;
  for (SceneObject* o = next; o && !onStrip; o = o->Parent()) onStrip = o == strip;
  EXPECT_TRUE(onStrip) << "Right went to " << (next ? next->Path() : "nothing");
}

TEST_F(ShopScreenTest, GoldBoughtWithCashArrivesAndTheFreeGoodPausesAfterItsPurchase) {
  Hold(30000, 0);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Buy(*shop, "offline_gold_for_cash");
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  EXPECT_EQ(Player().Funds(), 29000);
  EXPECT_EQ(Player().PremiumFunds(), 10);
  EXPECT_FALSE(
      Ui().GetScreen<PurchaseCelebrationScreen>()->GameObject()->Find("Subtitle")->ActiveSelf());
  EXPECT_EQ(CelebrationTitle(), "Bought!");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->IsReady() && Ui().IsInputEnabled(); }));

  Buy(*shop, "offline_free_daily_cash");
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  EXPECT_EQ(Player().Funds(), 30500);
  // Nothing was paid for it: the title says it was taken, not bought.
  EXPECT_EQ(CelebrationTitle(), "Taken free!");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  // The catalogue came back with the good paused: the rebuilt tile is locked and waits.
  ASSERT_TRUE(Until([&] { return shop->IsReady() && Ui().IsInputEnabled(); }));
  ShopScrollElementDefault* free = Tile(*shop, "offline_free_daily_cash");
  ASSERT_NE(free, nullptr);
  EXPECT_TRUE(free->view->restrictionsView->lockRoot->ActiveSelf());
  SceneObject* timer = free->view->restrictionsView->timerRoot.get();
  EXPECT_TRUE(timer->ActiveSelf());
  // Its countdown stands above the good's picture, not over it.
  Ui().Canvas()->Rebuild();
  SceneObject* prize = timer->Parent()->Find("Prize");
  ASSERT_NE(prize, nullptr);
  EXPECT_TRUE(timer->GetComponent<UiRect>()
                  ->WorldRect()
                  .Intersect(prize->GetComponent<UiRect>()->WorldRect())
                  .Empty());
  Buy(*shop, "offline_free_daily_cash");
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr);
  EXPECT_EQ(Player().Funds(), 30500);
}

// By mouse only: the free good taken and its celebration closed, no control of the shop is
// ringed, though the clicked button can no longer be pressed.
TEST_F(ShopScreenTest, AFreeGoodTakenAndItsCelebrationClosedByMouseRingsNothing) {
  Hold(1000, 0);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Buy(*shop, "offline_free_daily_cash");
  ASSERT_TRUE(Until([&] { return CelebrationTakesInput(); }));
  Click(Ui().GetScreen<PurchaseCelebrationScreen>()->GameObject()->Find("Button-Ok"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady() && Ui().IsInputEnabled(); }));
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  EXPECT_FALSE(input->KeysInUse());
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), nullptr)
      << "ringed: " << (frame->CurrentItem() ? frame->CurrentItem()->Path() : "");
  EXPECT_FALSE(frame->GameObject()->ActiveSelf());
}

TEST_F(ShopScreenTest, AGoodThePlayerCannotPayOrAFailedPurchaseKeepsTheWallet) {
  Hold(100, 5);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Buy(*shop, "offline_cash_small");  // 10 gold, 5 held
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr);
  EXPECT_EQ(Player().Funds(), 100);
  EXPECT_EQ(Player().PremiumFunds(), 5);
  // The player is told what is missing; backing out of that popup leaves the wallet alone.
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() != nullptr; }));
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() == nullptr; }));
  Frames(30);

  Hold(100, 50);
  auto purchases =
      Cast<OfflineInAppPurchaseManager>(DependencyInjector::Resolve<InAppPurchaseManager>());
  ASSERT_NE(purchases, nullptr);
  purchases->FailPurchase = true;
  int failed = 0;
  Tile(*shop, "offline_cash_small")->view->purchaseGoodPrice->PurchaseFailed +=
      {Keep{purchases}, [&failed] { ++failed; }};
  Buy(*shop, "offline_cash_small");
  ASSERT_TRUE(Until([&] { return failed == 1; }));
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr);
  EXPECT_EQ(Player().Funds(), 100);
  EXPECT_EQ(Player().PremiumFunds(), 50);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  purchases->FailPurchase = false;
}

// A price below zero from the server would pay the player for buying. The tile does not show it
// as a price, and pressing it tells the player of a server fault: nothing is charged, nothing is
// bought, and the shop takes input again once the alert is closed.
TEST_F(ShopScreenTest, AGoodPricedBelowZeroIsRefusedAsAServerFaultAndChargesNothing) {
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  for (const Ptr<wire::PurchaseGood>& good : *goods->Goods())
    if (good->Id() == "offline_cash_small") good->Price()->Price()->SetPremiumAmount(-10);
  shopManager->UpdateGoods(goods);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);
  Hold(1000, 50);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  SceneObject* price = PriceButton(*Tile(*shop, "offline_cash_small"));
  ASSERT_NE(price, nullptr);
  const std::string shown = price->Find("Label")->GetComponent<UiText>()->Text();
  EXPECT_EQ(shown.find("10"), std::string::npos) << shown;
  Buy(*shop, "offline_cash_small");
  Alert* alert = nullptr;
  ASSERT_TRUE(Until([&] {
    alert = Ui().GetAlert();
    return alert && alert->Shown() && !alert->Fading() &&
           alert->message->Text() == Localize("labelTechnicalServerFailure");
  }));
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr);
  EXPECT_EQ(Player().Funds(), 1000);
  EXPECT_EQ(Player().PremiumFunds(), 50);
  Click(alert->positiveButton.get());
  EXPECT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationScreen>(), nullptr);
  EXPECT_EQ(Player().PremiumFunds(), 50);
}

// The not-enough popup's shop button takes the player to where the missing currency is sold.
TEST_F(ShopScreenTest, TheNotEnoughGoldPopupsShopButtonOpensTheGoldTab) {
  ExpectShopButtonOpensTabOf(true, "offline_gold_small");
}

TEST_F(ShopScreenTest, TheNotEnoughGoldPopupOverTheLobbyOpensTheShopOnItsGoldTab) {
  // The tier skip of the race pass, say: no shop is open yet.
  OpenNotEnoughPopup(true, 30, {}, {}, false);
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughPremiumScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Click(popup->_shopButton->GameObject());
  ShopScrollMainScreen* shop = nullptr;
  EXPECT_TRUE(Until([&] {
    shop = Ui().GetScreen<ShopScrollMainScreen>();
    return shop && shop->Shown() && shop->IsReady() &&
           shop->layout->CurrentCategory() == "Goldpack";
  })) << "the shop shows "
      << (shop ? shop->layout->CurrentCategory() : "nothing");
}

TEST_F(ShopScreenTest, TheNotEnoughGoldPopupBringsAShopUnderAListForwardOnItsGoldTab) {
  // The VIP time list opened over the shop, which is hidden beneath it.
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
  ASSERT_TRUE(Until([&] { return shop->layout->CurrentCategory() == "prizebox"; }));
  Ui().Open<ProductListPopupScreen>();
  ASSERT_TRUE(Until([&] { return !shop->Shown(); }));
  OpenNotEnoughPopup(true, 30, {}, {}, false);
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughPremiumScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Click(popup->_shopButton->GameObject());
  EXPECT_TRUE(Until([&] {
    return shop->Shown() && Ui().GetScreen<ProductListPopupScreen>() == nullptr &&
           shop->layout->CurrentCategory() == "Goldpack";
  })) << "the shop shows "
      << shop->layout->CurrentCategory();
}

TEST_F(ShopScreenTest, TheNotEnoughCashPopupsShopButtonOpensTheCashTab) {
  ExpectShopButtonOpensTabOf(false, "offline_cash_small");
}

// The shop opened by keys on the tab of the missing cash: the keys' first arrow starts from that
// tab's first tile, which the player sees, and stays on the strip, never on the VIP bar above it.
TEST_F(ShopScreenTest, OpenedByKeysOnATabTheFirstArrowStaysOnThatTabsTiles) {
  OpenNotEnoughPopup(false, 900, {}, {}, false);
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughFundsScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(popup->_shopButton->GameObject());
  Frames(5);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ShopScrollMainScreen* shop = nullptr;
  ASSERT_TRUE(Until([&] {
    shop = Ui().GetScreen<ShopScrollMainScreen>();
    return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled() &&
           !shop->layout->CurrentCategory().empty() && shop->layout->CurrentCategory() != "Free";
  })) << "the shop shows "
      << (shop ? shop->layout->CurrentCategory() : "nothing");
  Frames(60);
  // The screen's own choice, where the keys' first arrow starts from, is on the tab shown.
  SceneObject* choice = shop->SelectedItem.get();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(Ui().InputModule()->IsRaycastable(choice))
      << choice->Path() << " is out of view on the tab " << shop->layout->CurrentCategory();
  SceneObject* strip = shop->GameObject()->Find("Strip");
  ASSERT_NE(strip, nullptr);
  auto onStrip = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == strip) return true;
    return false;
  };
  for (auto [code, sym] :
       {std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN}, std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    SCOPED_TRACE(SDL_GetScancodeName(code));
    Ui().InputModule()->SetSelected(nullptr);
    Frames(5);
    Tap(code, sym);
    Frames(30);
    SceneObject* chosen = Ui().InputModule()->Selected();
    EXPECT_TRUE(onStrip(chosen)) << "the first arrow went to "
                                 << (chosen ? chosen->Path() : "nothing");
    EXPECT_TRUE(chosen && Ui().InputModule()->IsRaycastable(chosen));
  }
}

TEST_F(ShopScreenTest, ATileNamingAGoodTheClientDoesNotKnowIsLeftOutAndTheRestShows) {
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  auto& tiles = *(*goods->Shop()->Tabs())[1]->Tiles();
  auto stranger = New<wire::GoodShopTile>();
  stranger->SetGoodId("a_good_from_a_later_server");
  stranger->SetActive(true);
  stranger->SetSpan(1);
  tiles.Insert(0, stranger);
  shopManager->UpdateGoods(goods);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Tile(*shop, "a_good_from_a_later_server"), nullptr);
  EXPECT_NE(Tile(*shop, "offline_cash_small"), nullptr);
  EXPECT_NE(shop->tabs->TryGetTab("EXCLUSIVE"), nullptr);
}

// An emoji pack good whose pack this game has no faces for once threw "EmojiPackSettings is
// null!" while the strip was built, which left the player with an empty shop.
TEST_F(ShopScreenTest, AnEmojiPackTheGameDoesNotKnowIsLeftOutOfTheShop) {
  auto product = New<wire::PurchaseProduct>();
  product->SetId("stv.emojis");
  product->SetUniqueGoodType(wire::UniqueGoodType::EMOJIS);
  auto products = New<wire::PurchaseProducts>();
  products->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>());
  products->Products()->Add(product);
  Player().PurchaseProducts = products;
  DependencyInjector::Resolve<InAppPurchaseManager>()->InvalidateProductCache();
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  auto pack = New<wire::PurchaseGood>();
  pack->SetId("emoji_pack_from_a_later_server");
  pack->SetUniqueGoodType(wire::UniqueGoodType::EMOJIS);
  auto prize = New<wire::Prize>();
  prize->SetEmojiPackType(static_cast<wire::EmojiPackType>(9999));
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  pack->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
  pack->Prizes()->Add(entry);
  goods->Goods()->Add(pack);
  shopManager->UpdateGoods(goods);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);

  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    EXPECT_NE(element->ElementName(), "emoji_pack");
  EXPECT_EQ(shop->tabs->TryGetTab("offers"), nullptr);
  EXPECT_NE(Tile(*shop, "offline_cash_small"), nullptr);
}

TEST_F(ShopScreenTest, ANewCatalogueWhileTheShopIsShownRebuildsItsStrip) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  (*goods->Shop()->Tabs())[0]->SetActive(false);  // the server's Free tab goes
  shopManager->UpdateGoods(goods);
  Frames(3);
  ASSERT_TRUE(Until([&] { return shop->IsReady(); }));
  // Its goods go; the tab stays for the gold a video pays, under the game's own title.
  EXPECT_EQ(Tile(*shop, "offline_free_daily_cash"), nullptr);
  EXPECT_NE(shop->tabs->TryGetTab("Free"), nullptr);
  bool videoGold = false;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    videoGold = videoGold || element->GameObject()->Name().ends_with("-ad_reward_gold");
  EXPECT_TRUE(videoGold);
}

// The dark band under a good's price leans with its card: drawn alone it covers the card's foot
// from edge to edge and nothing beside it, in the bundle offer where the panel behind shows.
TEST_F(ShopScreenTest, ThePriceBandOfAGoodLeansWithItsCard) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  shop->RequestOpenGood("offline_cash_small", true, "");
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  SceneObject* card = offer->mainView->GameObject();
  SceneObject* band = card->Find("Band");
  ASSERT_NE(band, nullptr);
  const float lean = std::tan(card->GetComponent<UiPlate>()->lean * 3.14159265f / 180.0f);
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect r = card->GetComponent<UiRect>()->WorldRect();
  const ui::Image with = Render();
  band->SetActive(false);
  const ui::Image without = Render();
  band->SetActive(true);
  for (float rise : {40.0f, 110.0f}) {
    const float y = r.y1 - rise;
    const float shift = lean * (r.Center().y - y);  // the card's edges at this height
    const int py = static_cast<int>(y * scale);
    int besideRight = 0, insideLeft = 0, insideRight = 0, samples = 0;
    for (int d = 6; d < 40; ++d, ++samples) {
      auto differs = [&](float x) {
        const int px = static_cast<int>(x * scale);
        return with.At(px, py) != without.At(px, py);
      };
      besideRight += differs(r.x1 + shift + d / scale);
      insideLeft += differs(r.x0 + shift + d / scale);
      insideRight += differs(r.x1 + shift - d / scale);
    }
    EXPECT_EQ(besideRight, 0) << "the band shows beside the card, " << rise << " above its foot";
    EXPECT_EQ(insideLeft, samples) << "the card's foot lacks the band on its left";
    EXPECT_EQ(insideRight, samples) << "the card's foot lacks the band on its right";
  }
}

// The tab of the category under the strip's reading line is the one lit, from the moment the
// shop opens and again after a new catalogue has built the strip anew.
TEST_F(ShopScreenTest, TheTabOfTheShownCategoryIsLitOnOpeningAndAfterARebuild) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  auto lit = [&] {
    std::vector<std::string> on;
    for (const auto& [name, tab] : shop->tabs->Tabs())
      if (tab && tab->Toggle && tab->Toggle->IsOn()) on.push_back(name);
    return on;
  };
  Frames(3);
  const std::string current = shop->layout->CurrentCategory();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(lit(), std::vector<std::string>{current});
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  shopManager->UpdateGoods(wire::Clone(shopManager->PurchaseGoods));
  Frames(3);
  ASSERT_TRUE(Until([&] { return shop->IsReady(); }));
  Frames(3);
  EXPECT_EQ(lit(), std::vector<std::string>{shop->layout->CurrentCategory()});
}

// A tab's "!" stays in sight while the keys rest on the tab after it: the focus ring's glow,
// drawn above its neighbours, leaves the mark's pink as it is.
TEST_F(ShopScreenTest, ATabsMarkStaysPinkWhileTheKeysRestOnTheNextTab) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(Until([&] { return shop->IsReady() && Ui().IsInputEnabled(); }));
  ShopScrollTab* bundles = shop->tabs->TryGetTab("Help the World");
  ShopScrollTab* offers = shop->tabs->TryGetTab("offers");
  ASSERT_TRUE(bundles && offers);
  bundles->NotificationRoot->SetActive(true);
  Ui().InputModule()->SetSelected(offers->GameObject());
  Frames(30);
  const ui::Image picture = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect mark = bundles->NotificationRoot->GetComponent<UiRect>()->WorldRect();
  // Inside the mark's border, beside its "!", halfway down.
  const int y = static_cast<int>(mark.Center().y * scale);
  const int border = static_cast<int>(std::ceil(5 * scale));
  int pink = 0, seen = 0;
  for (int x = static_cast<int>(mark.x0 * scale) + border;
       x < static_cast<int>(mark.x1 * scale) - border; ++x) {
    if (std::abs(x - static_cast<int>(mark.Center().x * scale)) < 6) continue;
    const uint32_t c = picture.At(x, y);
    const int r = c >> 24, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF;
    ++seen;
    if (std::abs(r - 0xDE) < 24 && std::abs(g - 0x12) < 24 && std::abs(b - 0x60) < 24) ++pink;
  }
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/shop_tab_mark_beside_focus.png");
  ASSERT_GT(seen, 0);
  EXPECT_EQ(pink, seen) << "the next tab's glow covers the mark";
}

// The gold-for-video tile stands only while the video its tile sells can be watched, whatever
// other gold video runs.
TEST_F(ShopScreenTest, TheGoldForVideoTileFollowsTheVideoItsTileSells) {
  auto videos = DependencyInjector::Resolve<VideoOffersManager>();
  ASSERT_TRUE(videos->IsActive(wire::VideoOfferType::FREE_GOLD));
  videos->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_GOLD_LOBBY)->SetActive(false);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    EXPECT_FALSE(element->GameObject()->Name().ends_with("-ad_reward_gold"));
}

TEST_F(ShopScreenTest, ThePrizeBoxTabListsTheBoxesAndAGiftThatGetsReadyMakesItsBoxFree) {
  auto gift = New<wire::Gift>();
  gift->SetType(wire::GiftType::BASIC_PRIZE_BOX);
  gift->SetOpenTime(
      static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 2));
  auto gifts = New<Map<wire::GiftType, Ptr<wire::Gift>>>();
  gifts->Set(wire::GiftType::BASIC_PRIZE_BOX, gift);
  Player().Thrift()->SetGifts(gifts);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  ShopScrollTab* tab = shop->tabs->TryGetTab("prizebox");
  ASSERT_NE(tab, nullptr);
  Click(tab->GameObject());
  std::vector<ProductTilePrizebox*> tiles;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* box = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()))
      tiles.push_back(box->Tile());
  ASSERT_EQ(tiles.size(), 3u);
  const std::pair<const char*, const char*> expected[] = {
      {"Basic box", "№10"}, {"Pro box", "№50"}, {"Elite box", "№100"}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    ASSERT_NE(tiles[i], nullptr);
    EXPECT_EQ(tiles[i]->GameObject()->Name(), "Element-ProductTile-Prizebox-" + std::to_string(i));
    EXPECT_EQ(tiles[i]->title->Text(), expected[i].first);
    EXPECT_EQ(tiles[i]->priceText->Text(), expected[i].second);
  }
  // The basic box's gift waits two seconds: its time shows, then the box is free.
  EXPECT_TRUE(tiles[0]->freeBoxTimerRoot->ActiveSelf());
  EXPECT_FALSE(tiles[1]->freeBoxTimerRoot->ActiveSelf());
  EXPECT_TRUE(Until([&] { return tiles[0]->priceText->Text() == "Free"; }));
  EXPECT_TRUE(tiles[0]->freeBoxAvailable->ActiveSelf());
  EXPECT_FALSE(tiles[0]->freeBoxTimerRoot->ActiveSelf());
  EXPECT_EQ(tiles[1]->priceText->Text(), "№50");
}

// A box whose gift is not ready is sold in its popup: what it holds, its name and price, and
// the gold button; the popup used to be a "not open yet" note.
TEST_F(ShopScreenTest, ABoxThatIsNotFreeOpensItsPopupWhichSaysWhatIsMissing) {
  Hold(0, 5);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  std::vector<ProductTilePrizebox*> tiles = PrizeBoxTiles(*shop);
  ASSERT_EQ(tiles.size(), 3u);
  ChestPopupScreen* popup = OpenBox(*tiles[2]);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->headerText->Text(), "Elite box");
  EXPECT_EQ(popup->chestPrice->Text(), "100");
  EXPECT_EQ(popup->screen1_1Text->Text(), Localize("labelBoxNameEliteMoneyTitle"));
  EXPECT_EQ(popup->screen4_2Text->Text(), Localize("labelBoxNameEliteSpinDescr"));
  EXPECT_TRUE(popup->elitePackUpgradesGO->ActiveSelf());
  EXPECT_FALSE(popup->basicPackUpgradesGO->ActiveSelf());
  EXPECT_FALSE(popup->proPackUpgradesGO->ActiveSelf());

  Click(popup->buyButton->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* notEnough = Ui().GetScreen<NotEnoughPremiumScreen>();
    return notEnough && notEnough->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().PremiumFunds(), 5);
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() == nullptr; }));
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  // By keyboard, back closes the popup and the shop takes input again.
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<ChestPopupScreen>() == nullptr; }));
  EXPECT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
}

class BoxSpendRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> spent;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency") spent.push_back(attributes);
  }
};

TEST_F(ShopScreenTest, BuyingABoxOf100GoldPaysForItAndOpensItAtOnce) {
  Hold(40, 300);
  auto recorder = New<BoxSpendRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  std::vector<ProductTilePrizebox*> tiles = PrizeBoxTiles(*shop);
  ASSERT_EQ(tiles.size(), 3u);
  ChestPopupScreen* popup = OpenBox(*tiles[2]);
  ASSERT_NE(popup, nullptr);
  // By keyboard: the first key lands on the buy button, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<BoxRewardController>() != nullptr; }));
  EXPECT_EQ(Ui().GetScreen<STV::ConfirmPurchaseScreen>(), nullptr);
  // 100 paid; the elite box's 15 gold arrive as it opens.
  EXPECT_EQ(Player().PremiumFunds(), 215);
  // The spending is reported once, with the balances from before the purchase.
  ASSERT_EQ(recorder->spent.size(), 1u);
  EXPECT_EQ(recorder->spent[0]["item_group"], "prize_box");
  EXPECT_EQ(recorder->spent[0]["item_name"], (*Player().PurchaseProducts->PrizeBoxes())[2]->Id());
  EXPECT_EQ(recorder->spent[0]["item_value"], 100);
  EXPECT_EQ(recorder->spent[0]["balance"]["premium_funds"], 300);
  EXPECT_EQ(recorder->spent[0]["balance"]["funds"], 40);
  EXPECT_EQ(recorder->spent[0]["source"], "Shop");
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

TEST_F(ShopScreenTest, ABoxAbove100GoldAsksFirstAndDecliningKeepsTheGold) {
  Hold(0, 300);
  (*Player().PurchaseProducts->PrizeBoxes())[1]->Price()->SetPremiumAmount(150);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  std::vector<ProductTilePrizebox*> tiles = PrizeBoxTiles(*shop);
  ASSERT_EQ(tiles.size(), 3u);
  ChestPopupScreen* popup = OpenBox(*tiles[1]);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->chestPrice->Text(), "150");
  Click(popup->buyButton->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* confirm = Ui().GetScreen<STV::ConfirmPurchaseScreen>();
    return confirm && confirm->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<STV::ConfirmPurchaseScreen>() == nullptr; }));
  Frames(30);
  EXPECT_EQ(Player().PremiumFunds(), 300);
  EXPECT_EQ(Ui().GetScreen<BoxRewardController>(), nullptr);
  EXPECT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
}

// A box purchase the server refuses: the popup stays, the gold stays, and the popup takes input
// again.
class RefusingPrizeBoxManager : public OfflinePrizeBoxManager {
 public:
  void PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>&, wire::PurchaseSource, Callback<>,
                        Callback<Failure> onFailure) override {
    ++purchases;
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
  }
  int purchases = 0;
};

TEST_F(ShopScreenTest, ARefusedBoxPurchaseKeepsTheGoldAndThePopupTakesInputAgain) {
  Hold(0, 300);
  auto refusing = New<RefusingPrizeBoxManager>();
  DependencyInjector::ReplaceComponent<PrizeBoxManager>(refusing);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  std::vector<ProductTilePrizebox*> tiles = PrizeBoxTiles(*shop);
  ASSERT_EQ(tiles.size(), 3u);
  ChestPopupScreen* popup = OpenBox(*tiles[0]);
  ASSERT_NE(popup, nullptr);
  Click(popup->buyButton->GameObject());
  ASSERT_TRUE(Until([&] { return refusing->purchases == 1; }));
  EXPECT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Player().PremiumFunds(), 300);
  EXPECT_EQ(Ui().GetScreen<BoxRewardController>(), nullptr);
}

TEST_F(ShopScreenTest, TheBoxOpeningScreenOpensTheFirstUnopenedBoxAndClosesAfterIt) {
  auto boxes = DependencyInjector::Resolve<PrizeBoxManager>();
  boxes->PurchasePrizeBox((*Player().PurchaseProducts->PrizeBoxes())[0], wire::PurchaseSource::Shop,
                          {}, {});
  ASSERT_NE(boxes->GetFirstClosedPrizeBox(), nullptr);
  auto* screen = Ui().Open<ChestOpenScreen>();
  ASSERT_NE(screen, nullptr);
  int closed = 0;
  screen->OnPrizeClosed = {{Keep{boxes}, [&closed] { ++closed; }}};
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // Back does nothing here; the button, by keyboard, opens the box.
  Escape();
  Frames(20);
  EXPECT_NE(Ui().GetScreen<ChestOpenScreen>(), nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<BoxRewardController>() != nullptr; }));
  EXPECT_EQ(closed, 0);
}

}  // namespace

namespace {

Ptr<wire::PurchaseGood> CogsGood(wire::CarClass cls, int32_t cogs) {
  auto improvers = New<wire::CarsCogsImprovers>();
  improvers->SetCls(cls);
  improvers->SetCogs(cogs);
  auto prize = New<wire::Prize>();
  prize->SetCarsCogsImprovers(New<List<Ptr<wire::CarsCogsImprovers>>>());
  prize->CarsCogsImprovers()->Add(improvers);
  auto entry = New<wire::GoodPrize>();
  entry->SetPrize(prize);
  auto good = New<wire::PurchaseGood>();
  good->SetId(ShopScrollMainScreen::LiveopsCogsOfferId);
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
  good->Prizes()->Add(entry);
  return good;
}

Ptr<wire::GoodShopTabConfig> CarsTab(const char* name) {
  auto tile = New<wire::GoodShopTile>();
  tile->SetGoodId("offline_cash_small");
  tile->SetActive(true);
  tile->SetSpan(1);
  auto cars = New<wire::GoodShopTabConfig>();
  cars->SetName(name);
  cars->SetActive(true);
  cars->SetTiles(New<List<Ptr<wire::GoodShopTile>>>());
  cars->Tiles()->Add(tile);
  return cars;
}

size_t CogsOffersIn(const ShopScrollProductInfos& infos, const std::string& tab) {
  auto products = infos.Products.find(tab);
  if (products == infos.Products.end()) return 0;
  size_t count = 0;
  for (const auto& product : products->second)
    if (dynamic_cast<ShopScrollProductCogsOffer*>(product.get())) ++count;
  return count;
}

}  // namespace

TEST_F(ShopScreenTest, TheSeasonsCogsOfferEndsTheShownCarsTabWhileADragStageRuns) {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  ASSERT_NE(seasons->GetActiveStage(false), nullptr);
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto storage = DependencyInjector::Resolve<PurchaseGoodsStorage>();
  auto base = wire::Clone(shopManager->PurchaseGoods);
  base->Goods()->Add(CogsGood(wire::CarClass::STREET_RACER, 12));

  ShopScrollMainScreen* shop = nullptr;
  // The server's cars tabs, and the one that takes the offer. The strip shows "CARS2" and
  // never "CARS", so the offer goes to "CARS2" whenever the catalogue has it.
  struct Case {
    std::vector<const char*> tabs;
    const char* offerTab;
  };
  const Case cases[] = {{{"CARS2"}, "CARS2"}, {{"CARS", "CARS2"}, "CARS2"}, {{"CARS"}, "CARS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tabs ending in ") + c.tabs.back());
    auto goods = wire::Clone(base);
    for (const char* name : c.tabs) goods->Shop()->Tabs()->Add(CarsTab(name));
    shopManager->UpdateGoods(goods);
    storage->Update(goods);
    if (!shop) {
      shop = OpenFromTopBar();
      ASSERT_NE(shop, nullptr);
    } else {
      Frames(3);
    }
    ASSERT_TRUE(Until([&] { return shop->IsReady(); }));
    const auto& infos = shop->layout->ProductsInfo();
    EXPECT_EQ(CogsOffersIn(infos, c.offerTab), 1u);
    for (const char* name : c.tabs)
      if (std::string_view(name) != c.offerTab) EXPECT_EQ(CogsOffersIn(infos, name), 0u);
    const auto& products = infos.Products.at(c.offerTab);
    EXPECT_NE(dynamic_cast<ShopScrollProductCogsOffer*>(products.back().get()), nullptr);
    // On the strip exactly when the offer's tab is a shown one.
    size_t onStrip = 0;
    for (const auto& element : shop->layout->Elements())
      if (dynamic_cast<ShopScrollElementCogsOffer*>(element.get())) ++onStrip;
    EXPECT_EQ(onStrip, std::string_view(c.offerTab) == "CARS2" ? 1u : 0u);
  }

  // The element holds the tile with its price, sized as a tile of span 6.
  auto* offer = dynamic_cast<ShopScrollProductCogsOffer*>(
      shop->layout->ProductsInfo().Products.at("CARS").back().get());
  ASSERT_NE(offer, nullptr);
  auto* element =
      dynamic_cast<ShopScrollElementCogsOffer*>(offer->Build(shop->layout->GameObject()));
  ASSERT_NE(element, nullptr);
  ASSERT_NE(element->Tile(), nullptr);
  EXPECT_EQ(element->Tile()->cogsCountLabel->Text(), "12");
  EXPECT_TRUE(element->Tile()->priceRoot->ActiveSelf());
  EXPECT_EQ(element->RectTransform()->Size(), offer->TileSize);

  // Without the cogs good there is no offer.
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  goods->Goods()->RemoveAt(goods->Goods()->Count() - 1);
  goods->Shop()->Tabs()->Add(CarsTab("CARS2"));
  shopManager->UpdateGoods(goods);
  storage->Update(goods);
  Frames(3);
  ASSERT_TRUE(Until([&] { return shop->IsReady(); }));
  EXPECT_EQ(CogsOffersIn(shop->layout->ProductsInfo(), "CARS2"), 0u);
}

TEST_F(ShopScreenTest, WhereTheServerSellsCratesThePrizeBoxTabShowsTheCratesTile) {
  auto record = New<wire::Config>();
  record->SetUseCrateInsteadPrizeBox(true);
  auto crates = New<wire::CrateConfig>();
  crates->SetCrateGoldPrice(50);
  crates->SetCrate10GoldPrice(450);
  record->SetCrateConfig(crates);
  DependencyInjector::Resolve<Settings>()->Config()->Update(record);
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->LootboxesProduct, nullptr);
  ShopScrollTab* tab = shop->tabs->TryGetTab("prizebox");
  ASSERT_NE(tab, nullptr);
  Click(tab->GameObject());
  Frames(30);
  ShopScrollElementLootboxes* element = shop->LootboxesProduct->Element.get();
  ASSERT_NE(element, nullptr);
  ASSERT_NE(element->CratesView(), nullptr);
  EXPECT_TRUE(element->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(element->CratesView()->buyCratesButton->priceLabel->Text(),
            std::string("<sprite name=\"gold\">450"));
  // No prize box tiles beside it.
  for (const Ref<ShopScrollElement>& e : shop->layout->Elements())
    EXPECT_EQ(dynamic_cast<ShopScrollElementPrizeBox*>(e.get()), nullptr);
}

namespace {

// The pad's B leaves the shop, the drift school's strip and the premium store, each back to the
// lobby that opened it.
TEST_F(ShopScreenTest, ThePadsBackLeavesEveryShopScreen) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  ASSERT_TRUE(pad.Attached());
  auto backInTheLobby = [&] {
    for (int i = 0; i < 600; ++i) {
      if (!Ui().GetScreen<ShopScrollMainScreen>() && !Ui().GetScreen<ShopScrollScreen>() &&
          !Ui().GetScreen<PremiumScreen>() && Ui().GetScreen<LobbyScreen>() &&
          Ui().IsInputEnabled())
        return true;
      pad.Frame();
    }
    return false;
  };
  ASSERT_NE(OpenFromTopBar(), nullptr);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(backInTheLobby());

  for (int which = 0; which < 2; ++which) {
    ScreenController* screen = which == 0
                                   ? static_cast<ScreenController*>(Ui().Open<ShopScrollScreen>())
                                   : static_cast<ScreenController*>(Ui().Open<PremiumScreen>());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }))
        << screen->Type().Name() << " shown " << screen->Shown() << " input "
        << Ui().IsInputEnabled();
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(backInTheLobby()) << screen->Type().Name();
  }
  pad.Detach();
  GamepadInput::ResetForTests();
}

// Right along the strip walks its tiles, the ones past the view's edge too, and never leaves
// the strip for the top bar.
// A tab pressed by mouse is chosen and lit, but wears no focus ring: that look is for a player on
// the keys, and comes back with the first key.
TEST_F(ShopScreenTest, ATabClickedByMouseIsLitWithoutTheKeysRing) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  ShopScrollTab* gold = shop->tabs->TryGetTab("Goldpack");
  ASSERT_NE(gold, nullptr);
  SceneObject* tab = gold->GameObject();
  auto* styled = tab->GetComponent<UiStyled>();
  ASSERT_NE(styled, nullptr);
  auto ringed = [](UiStyled* s) { return s && s->State().find("focus") != std::string::npos; };
  Click(tab);
  Frames(30);
  EXPECT_EQ(Ui().InputModule()->Selected(), tab);
  EXPECT_TRUE(gold->Toggle->IsOn());
  EXPECT_FALSE(ringed(styled)) << styled->State();
  // The keys start from the tab the mouse chose, and their choice wears the ring.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  SceneObject* next = Ui().InputModule()->Selected();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, tab);
  EXPECT_TRUE(ringed(next->GetComponent<UiStyled>())) << next->Path();
  // A mouse press on nothing takes the ring off the control the keys stood on.
  Frame({Mouse(SDL_MOUSEMOTION, {4, 710}), Mouse(SDL_MOUSEBUTTONDOWN, {4, 710})});
  Frame({Mouse(SDL_MOUSEBUTTONUP, {4, 710})});
  EXPECT_FALSE(ringed(next->GetComponent<UiStyled>())) << next->GetComponent<UiStyled>()->State();
  // A control the screen chooses meanwhile wears none either, until the keys move.
  Ui().InputModule()->SetSelected(tab);
  EXPECT_FALSE(ringed(styled));
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_TRUE(ringed(Ui().InputModule()->Selected()->GetComponent<UiStyled>()));
}

// From the goods' info buttons and from their price buttons alike, Right walks every tile of the
// strip and Left walks back, each tile brought into view as the keys reach it.
TEST_F(ShopScreenTest, TheArrowKeysWalkAlongTheStripPastItsVisibleTiles) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Frames(60);
  SceneObject* strip = shop->GameObject()->Find("Strip");
  ASSERT_NE(strip, nullptr);
  auto onStrip = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == strip) return true;
    return false;
  };
  UiScrollRect* scroll = strip->GetComponent<UiScrollRect>();
  ASSERT_TRUE(scroll && scroll->content);
  auto tileOf = [&](SceneObject* o) {
    while (o && o->Parent() != scroll->content->GameObject()) o = o->Parent();
    return o;
  };
  // Each tile's first or last control, in strip order.
  auto row = [&](bool first) {
    std::vector<SceneObject*> controls;
    for (const Ptr<SceneObject>& tile : scroll->content->GameObject()->Children()) {
      if (!tile || !tile->ActiveInHierarchy()) continue;
      SceneObject* pick = nullptr;
      for (UiSelectable* s : tile->GetComponentsInChildren<UiSelectable>())
        if (s->Enabled() && s->GameObject()->ActiveInHierarchy()) {
          pick = s->GameObject();
          if (first) break;
        }
      if (pick) controls.push_back(pick);
    }
    return controls;
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "the tiles' first controls" : "the tiles' last controls");
    const std::vector<SceneObject*> controls = row(first);
    ASSERT_GT(controls.size(), 3u);
    Ui().InputModule()->SetSelected(controls.front());
    Frames(10);
    std::vector<SceneObject*> walked{controls.front()};
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT}) {
      const bool right = key == SDL_SCANCODE_RIGHT;
      for (size_t step = 1; step < controls.size(); ++step) {
        Tap(key, right ? SDLK_RIGHT : SDLK_LEFT);
        Frames(10);
        SceneObject* chosen = Ui().InputModule()->Selected();
        ASSERT_TRUE(onStrip(chosen))
            << (right ? "Right " : "Left ") << step << " of " << controls.size() - 1 << " went to "
            << (chosen ? chosen->Path() : "nothing");
        EXPECT_TRUE(Ui().InputModule()->IsRaycastable(chosen))
            << "the strip left " << chosen->Path() << " out of view";
        if (right) walked.push_back(chosen);
      }
    }
    std::vector<SceneObject*> tiles, expected;
    for (SceneObject* o : walked) tiles.push_back(tileOf(o));
    for (SceneObject* o : controls) expected.push_back(tileOf(o));
    EXPECT_EQ(tiles, expected) << "Right skipped a tile or stopped on the way";
    EXPECT_EQ(tileOf(Ui().InputModule()->Selected()), expected.front()) << "Left did not come back";
  }
}

// Right walks on to the strip's last tile: the tiles kept hidden while far from the view join the
// walk as the strip brings them near.
TEST_F(ShopScreenTest, RightWalksEveryTileOfTheStripToItsEnd) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Frames(60);
  SceneObject* strip = shop->GameObject()->Find("Strip");
  ASSERT_NE(strip, nullptr);
  UiScrollRect* scroll = strip->GetComponent<UiScrollRect>();
  ASSERT_TRUE(scroll && scroll->content);
  SceneObject* content = scroll->content->GameObject();
  auto tileOf = [&](SceneObject* o) {
    while (o && o->Parent() != content) o = o->Parent();
    return o;
  };
  // Every tile with a control, shown or kept hidden for now.
  auto hasControl = [](SceneObject* tile) {
    for (UiSelectable* s : tile->GetComponentsInChildren<UiSelectable>(true)) {
      bool shown = s->Enabled();
      for (SceneObject* o = s->GameObject(); shown && o != tile; o = o->Parent())
        shown = o->ActiveSelf();
      if (shown) return true;
    }
    return false;
  };
  std::vector<SceneObject*> expected;
  for (const Ptr<SceneObject>& tile : content->Children())
    if (tile && hasControl(tile.get())) expected.push_back(tile.get());
  ASSERT_GT(expected.size(), 6u);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  SceneObject* first = nullptr;
  for (UiSelectable* s : expected.front()->GetComponentsInChildren<UiSelectable>())
    if (s->Enabled()) {
      first = s->GameObject();
      break;
    }
  ASSERT_NE(first, nullptr);
  Ui().InputModule()->SetSelected(first);
  Frames(10);
  std::vector<SceneObject*> walked{expected.front()};
  for (size_t step = 0; step < expected.size() * 2 && walked.back() != expected.back(); ++step) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(10);
    SceneObject* tile = tileOf(Ui().InputModule()->Selected());
    ASSERT_NE(tile, nullptr) << "Right " << step + 1 << " left the strip for "
                             << Ui().InputModule()->Selected()->Path();
    if (tile != walked.back()) walked.push_back(tile);
    // The strip brings the tile the keys reach wholly into its view.
    Frames(30);
    Ui().Canvas()->Rebuild();
    const ui::Rect view = strip->GetComponent<UiRect>()->WorldRect();
    const ui::Rect box = tile->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(box.x0 >= view.x0 - 1 && box.x1 <= view.x1 + 1)
        << tile->Name() << " stands at " << box.x0 << ".." << box.x1 << " in a view of " << view.x0
        << ".." << view.x1;
  }
  EXPECT_EQ(walked, expected);
}

}  // namespace

// The focus ring of every control on the strips of the shop and of the drift school's store, the
// info buttons over their tiles' top edges among them, is drawn whole: none is cut by the strip's
// edges.
TEST_F(ShopScreenTest, TheKeysRingOnTheStripsControlsIsNeverCutByItsEdges) {
  for (int which = 0; which < 2; ++which) {
    ScreenController* shop = which == 0
                                 ? static_cast<ScreenController*>(OpenFromTopBar())
                                 : static_cast<ScreenController*>(Ui().Open<ShopScrollScreen>());
    ASSERT_NE(shop, nullptr);
    SCOPED_TRACE(shop->Type().Name());
    ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
    Frames(60);
    SceneObject* strip = shop->GameObject()->Find("Strip");
    ASSERT_NE(strip, nullptr);
    const ui::Rect clip = strip->GetComponent<UiRect>()->ClipWorldRect();
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    int ringsSeen = 0, infoButtons = 0;
    for (const Ptr<SceneObject>& tile : strip->Find("Content")->Children()) {
      if (!tile || !tile->ActiveInHierarchy()) continue;
      for (UiSelectable* s : tile->GetComponentsInChildren<UiSelectable>()) {
        SceneObject* control = s->GameObject();
        if (!s->Interactable() || !control->ActiveInHierarchy()) continue;
        Ui().InputModule()->SetSelected(control);
        Frames(20);
        if (Ui().InputModule()->Selected() != control) continue;
        auto* plate = control->GetComponent<UiPlate>();
        if (!plate || !plate->ring) continue;
        ++ringsSeen;
        infoButtons += control->Name() == "Info" ? 1 : 0;
        const ui::Rect box = control->GetComponent<UiRect>()->WorldRect();
        // The ring and its glow reach this far out of the control.
        const float out = plate->ring_outset + plate->ring_width;
        EXPECT_GE(box.y0 - out, clip.y0) << control->Path() << " is cut at the top";
        EXPECT_LE(box.y1 + out, clip.y1) << control->Path() << " is cut at the bottom";
      }
    }
    // The drift school's goods carry no info button.
    if (which == 0) EXPECT_GT(infoButtons, 0);
    EXPECT_GT(ringsSeen, infoButtons);
    const TypeInfo& type = shop->Type();
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen(type); }));
  }
}

namespace {

// Videos as on a phone, whose server answer comes when the test gives it: the advert has played
// and the player has the input back while the reward's confirmation is still on its way.
class LateAnsweredVideos : public VideoOffersManager {
 public:
  bool IsSupported() override { return true; }
  bool Waiting() const { return static_cast<bool>(onSuccess_); }
  void Answer(const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
    SuccessCallback success = onSuccess_;
    Reset(true);
    success.Fire(response);
  }

 protected:
  void ActivateInternal() override { Reset(false); }
};

// A good bought by watching videos whose answer comes after the player has left the shop: the
// popup still says what the videos paid, and the good's tab still keeps its video time.
TEST_F(ShopScreenTest, AVideosRewardIsShownWhenItsAnswerComesAfterTheShopWasLeft) {
  auto videos = New<LateAnsweredVideos>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(videos);
  auto settings = DependencyInjector::Resolve<Settings>();
  auto purchaseVideo = New<wire::VideoOfferTypeConfig>();
  purchaseVideo->SetActive(true);
  settings->Config()->VideoOfferConfig()->TypeConfigs()->Set(wire::VideoOfferType::PURCHASE,
                                                             purchaseVideo);
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  for (const auto& good : *goods->Goods())
    if (good->Id() == "offline_cash_small") good->Price()->SetAdViewTimes(3);
  shopManager->UpdateGoods(goods);
  const std::string tab = shopManager->TryFindCategoryByGood("offline_cash_small")->Name();
  ASSERT_EQ(ShopScrollNotifyUtility::GetLastTimeAdView(*settings, tab), 0);

  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  Buy(*shop, "offline_cash_small");
  ASSERT_TRUE(videos->Waiting()) << "the good's only button is its video";
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
  Frames(2);

  auto paid = New<wire::Prize>();
  paid->SetFunds(5000);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(paid);
  auto answer = New<wire::VideoOfferOrderConfirmResponse>();
  answer->SetAward(award);
  videos->Answer(answer);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  })) << "the videos' reward was not shown";
  EXPECT_EQ(popup->headerText->Text(), Localize("fortuneWheelRewardHeader") + " ");
  ASSERT_TRUE(popup->RewardsList());
  EXPECT_EQ(popup->RewardsList()->Count(), 1);
  EXPECT_GT(ShopScrollNotifyUtility::GetLastTimeAdView(*settings, tab), 0);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
}

// By the keys, Down from the free cash's button, under which the strip holds nothing, stays on
// it, where it went sideways to the next tile's WATCH, beside it and a little lower; Right still
// goes on to that WATCH.
TEST_F(ShopScreenTest, DownFromTheFreeCashsButtonStaysOnItAndRightGoesOn) {
  ShopScrollMainScreen* shop = OpenFromTopBar();
  ASSERT_NE(shop, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* take = PriceButton(*Tile(*shop, "offline_free_daily_cash"));
  ASSERT_NE(take, nullptr);
  input->SetSelected(take);
  Frames(3);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  auto at = [&] { return input->Selected() ? input->Selected()->Path() : std::string("nothing"); };
  EXPECT_EQ(input->Selected(), take) << "down went to " << at();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  EXPECT_NE(at().find("/Strip/Content/ShopScrollElementRewardForAd-"), std::string::npos)
      << "right went to " << at();
}

// At 4:3 as at 16:9 the VIP bar under the top bar opens the VIP club from a click anywhere on
// it, its track as its level plates; by the keys it stands between the top bar's plus above it
// and the last tab below, and Return on it opens the club.
TEST_F(ShopScreenTest, TheVipBarOpensTheClubByMouseAndByKeysAt4To3) {
  // The offline VIP club of a played world, with the player on its first level.
  auto* vip = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  ASSERT_NE(vip, nullptr);
  vip->InitVipConfing(true, false, true);
  vip->SetCurrentVipLevelAndPoints(1, 0, false, false);
  for (glm::ivec2 size : {glm::ivec2{1440, 1080}, glm::ivec2{1280, 720}}) {
    SCOPED_TRACE(size.x);
    Ui().Canvas()->SetScreen(size);
    input_->SetScreenSize(size.x, size.y);
    ShopScrollMainScreen* shop = OpenFromTopBar();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->vipProgressBarController);
    SceneObject* bar = shop->vipProgressBarController->GameObject();
    Frames(30);
    ASSERT_TRUE(bar->ActiveInHierarchy());
    auto club = [&] {
      auto* screen = Ui().GetScreen<VipInfoScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    };
    auto back = [&] {
      Escape();
      return Until([&] { return !Ui().GetScreen<VipInfoScreen>() && shop->Shown(); });
    };
    for (const char* part : {"Bar/Track", "Points", "Current"}) {
      SCOPED_TRACE(part);
      Click(bar->Find(part));
      ASSERT_TRUE(Until(club)) << "the click did not open the club";
      ASSERT_TRUE(back());
      Frames(10);
    }
    CanvasInputModule* input = Ui().InputModule();
    auto at = [&] {
      return input->Selected() ? input->Selected()->Path() : std::string("nothing");
    };
    TopPanel* top = Ui().GetTopPanel();
    ASSERT_TRUE(top && top->premiumShop);
    SceneObject* lastTab = nullptr;
    for (const auto& child : shop->tabs->root->Children())
      if (child->ActiveSelf()) lastTab = child.get();
    ASSERT_NE(lastTab, nullptr);
    for (auto [from, key, sym] :
         {std::tuple{top->premiumShop->GameObject(), SDL_SCANCODE_DOWN, SDLK_DOWN},
          std::tuple{lastTab, SDL_SCANCODE_UP, SDLK_UP}}) {
      SCOPED_TRACE(from->Name());
      input->SetSelected(from);
      Frames(3);
      Tap(key, sym);
      Frames(3);
      EXPECT_EQ(input->Selected(), bar) << "the keys went to " << at();
    }
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(Until(club)) << "return on " << at() << " did not open the club";
    ASSERT_TRUE(back());
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
    Frames(30);
  }
}

}  // namespace

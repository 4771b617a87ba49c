// The lobby's offer tile over the offline player: blueprint and suspension-upgrade offers take
// turns in the order the tile's rule gives them, a tap opens what is on screen, and a lobby
// good the catalogue does not know gets no banner.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "cars/dealer/cars_filter.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/special_offer_tile.h"
#include "net/answer_lost.h"
#include "offline/shop/offline_market_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/offers/offer_banners.h"
#include "shop/offers/offer_blueprint_screen.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_name.h"
#include "wire/BlueprintOffer.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/GoodLobbyTile.h"
#include "wire/GoodLobbyTilesConfig.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/codec.h"

// The offline market, whose offer purchase the server applies and whose answer is then lost.
class LostOfferAnswerMarket : public OfflineMarketManager {
  REFLECTED;

 public:
  int sent = 0;
  void PurchaseBlueprintOffer(const Ptr<::Profile>&, const Ptr<wire::SpecialOffer>&, Callback<>,
                              Callback<Failure> failure) override {
    ++sent;
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the offer")));
  }
};
REFLECT(LostOfferAnswerMarket, OfflineMarketManager);

namespace {

class OfferBannersTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }

  Ptr<wire::SpecialOffer> AddOffer(const std::string& id, wire::OfferType type, int32_t created) {
    auto offer = New<wire::SpecialOffer>();
    offer->SetId(id);
    offer->SetType(type);
    offer->SetCreationTime(created);
    offer->SetExpirationTime(static_cast<int32_t>(ProductManager::Now() + 3600));
    const int32_t carId = Player().PlayerCars->CurrentCar()->CarId();
    if (type == wire::OfferType::BLUEPRINT) {
      auto blueprint = New<wire::UpgradeBlueprint>();
      blueprint->SetCarId(carId);
      blueprint->SetPlusPoints(2);
      auto bp = New<wire::BlueprintOffer>();
      bp->SetUpgradeBlueprint(blueprint);
      bp->SetDiscountInPercent(25);
      offer->SetBlueprintOffer(bp);
    } else {
      auto drift = New<wire::DriftUpgradeOffer>();
      drift->SetPlayerCarId(Player().PlayerCars->CurrentCar()->Id());
      drift->SetSuspensionUpgrade(New<wire::SuspensionTuningUpgrade>());
      offer->SetDriftUpgradeOffer(drift);
    }
    Player().SpecialOffers()->Add(offer);
    return offer;
  }

  SpecialOfferTile* MakeTile() {
    host_ = New<SceneObject>("Tile-Offers");
    // Over the screens, the size of the store page's offer tile, so that clicks reach it.
    host_->SetParent(Ui().Root()->Find("Canvas/Content/Screens"));
    host_->AddComponent<UiRect>()->SetSize({500, 360});
    return host_->AddComponent<SpecialOfferTile>().get();
  }

  // What the tile shows now: the offer id of the banner on screen, or "" for none.
  static std::string Shown(const SpecialOfferTile& tile) {
    std::string shown;
    for (const auto& controller : tile.Banners()) {
      if (!controller->IsCurrentlyShowing()) continue;
      if (auto* bp = dynamic_cast<BPOfferBannerController*>(controller.get()))
        shown += bp->CurrentOffer() ? bp->CurrentOffer()->Id() : "?";
      else if (auto* s = dynamic_cast<SuspensionUpgradeBannerController*>(controller.get()))
        shown += s->CurrentOffer() ? s->CurrentOffer()->Id() : "?";
      else
        shown += "other";
    }
    return shown;
  }

  Ptr<SceneObject> host_;
};

TEST_F(OfferBannersTest, BlueprintAndSuspensionOffersTakeTurnsOneBannerAtATime) {
  AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  AddOffer("A", wire::OfferType::BLUEPRINT, 200);  // the newer one
  AddOffer("S", wire::OfferType::DRIFT_UPGRADE, 150);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  std::vector<std::string> turns{Shown(*tile)};
  for (int i = 0; i < 6; ++i) {
    tile->NextBanner();
    turns.push_back(Shown(*tile));
  }
  // Setting the tile up asked each kind once already, so the first turn shows B.
  EXPECT_EQ(turns, (std::vector<std::string>{"B", "A", "B", "S", "A", "B", "S"}));
  // The tile turns by itself every four seconds.
  Frames(4 * 60 + 10);
  EXPECT_EQ(Shown(*tile), "A");
}

TEST_F(OfferBannersTest, WithNothingToShowEveryBannerIsHiddenAndTheTurnEnds) {
  auto offer = AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  EXPECT_EQ(Shown(*tile), "B");
  offer->SetExpirationTime(1);  // the offer ran out; the kind keeps its list until UpdateData
  tile->UpdateData();
  EXPECT_EQ(Shown(*tile), "");
  tile->NextBanner();
  EXPECT_EQ(Shown(*tile), "");
}

// The cycling kind's index has already moved past the offer on screen; a click must still open
// that one.
TEST_F(OfferBannersTest, AClickOnABlueprintBannerOpensTheOfferOnScreen) {
  AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  AddOffer("A", wire::OfferType::BLUEPRINT, 200);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  tile->NextBanner();
  ASSERT_EQ(Shown(*tile), "A");
  auto* bp = dynamic_cast<BPOfferBannerController*>(tile->Banners().front().get());
  ASSERT_NE(bp, nullptr);
  Click(bp->GetOfferBanner<SpecialOfferBanner>()->GameObject());
  OfferBlueprintScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<OfferBlueprintScreen>();
    return screen && screen->Shown();
  }));
  ASSERT_TRUE(screen->Offer());
  EXPECT_EQ(screen->Offer()->Id(), "A");
}

// On the store page the offer tile's banner is reached by the arrow keys as the tile itself; a
// Return there opens the offer on screen, as a tap on the banner does, not the shop.
TEST_F(OfferBannersTest, AReturnOnTheStoresOfferTileOpensTheBannersOffer) {
  AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  Click(lobby->GameObject()->FindDeep("Button-1"));
  SceneObject* page = nullptr;
  ASSERT_TRUE(Until([&] {
    page = lobby->GameObject()->FindDeep("Page-Store");
    return page && page->ActiveInHierarchy() && Ui().IsInputEnabled();
  }));
  auto* tile = page->Find("Grid/Tile-Offers/Banners")->GetComponent<SpecialOfferTile>();
  tile->Init();  // the offer came after the page was set up
  ASSERT_EQ(Shown(*tile), "B");
  Frames(30);
  Ui().InputModule()->SetSelected(page->Find("Grid/Tile-CarDealer"));
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  SceneObject* offers = page->Find("Grid/Tile-Offers");
  bool onOffers = false;
  for (SceneObject* o = Ui().InputModule()->Selected(); o && !onOffers; o = o->Parent())
    onOffers = o == offers;
  ASSERT_TRUE(onOffers) << "the keys are not on the offer tile";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  OfferBlueprintScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<OfferBlueprintScreen>();
    return (screen && screen->Shown()) || Ui().GetScreen<ShopScrollMainScreen>();
  }));
  EXPECT_EQ(Ui().GetScreen<ShopScrollMainScreen>(), nullptr) << "the shop opened";
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Offer());
  EXPECT_EQ(screen->Offer()->Id(), "B");
}

// Each offer banner reads whole on the store page's tile: its title stays on the tile and clear
// of the part's plate and of the maker's logo.
TEST_F(OfferBannersTest, EachBannersTitleStaysOnTheTileClearOfItsPictures) {
  AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  AddOffer("S", wire::OfferType::DRIFT_UPGRADE, 150);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  std::string seen;
  for (int turn = 0; turn < 2; ++turn, tile->NextBanner()) {
    Frames(2);
    seen += Shown(*tile);
    for (const auto& controller : tile->Banners()) {
      if (!controller->IsCurrentlyShowing()) continue;
      SceneObject* banner = controller->GetOfferBanner<SpecialOfferBanner>()->GameObject();
      const ui::Rect area = banner->GetComponent<UiRect>()->WorldRect();
      const ui::Rect title = banner->Find("Title")->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(title.x0 >= area.x0 && title.x1 <= area.x1 && title.y0 >= area.y0)
          << Shown(*tile) << " title " << title.x0 << ".." << title.x1 << " on a tile of "
          << area.x0 << ".." << area.x1;
      for (const char* picture : {"Part", "Logo"})
        if (SceneObject* o = banner->Find(picture))
          EXPECT_TRUE(title.Intersect(o->GetComponent<UiRect>()->WorldRect()).Empty())
              << Shown(*tile) << " title over " << picture;
    }
  }
  EXPECT_EQ(seen, "BS");
}

// The blueprint offer writes its prices with the premium mark, and its card, the car and the
// prices stand side by side.
TEST_F(OfferBannersTest, TheBlueprintOfferShowsItsPricesInGoldBesideItsCardAndCar) {
  Ptr<wire::SpecialOffer> offer = AddOffer("A", wire::OfferType::BLUEPRINT, 100);
  auto price = [](int32_t premium) {
    auto p = New<wire::Price>();
    p->SetPremiumAmount(premium);
    return p;
  };
  offer->BlueprintOffer()->SetFullPrice(price(16));
  offer->BlueprintOffer()->SetDiscountPrice(price(10));
  auto* screen = Ui().Open<OfferBlueprintScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(offer);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Frames(2);
  for (UiText* label : {screen->_oldPriceLabel.get(), screen->_discountPriceLabel.get()}) {
    label->Measure(0);
    EXPECT_EQ(label->Mesh().picture_names, std::vector<std::string>{"gold"}) << label->Text();
  }
  ASSERT_FALSE(screen->_blueprintBig->Children().empty());
  auto rectOf = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect card = rectOf(screen->_blueprintBig->Children().front().get());
  const ui::Rect car = rectOf(screen->_carImage->GameObject());
  const ui::Rect model = rectOf(screen->_carModel->GameObject());
  const ui::Rect prices = rectOf(screen->GameObject()->Find("Panel/Price"));
  EXPECT_TRUE(card.Intersect(car).Empty());
  EXPECT_TRUE(card.Intersect(model).Empty());
  EXPECT_TRUE(car.Intersect(prices).Empty());
  EXPECT_TRUE(model.Intersect(prices).Empty());
}

// An offer bought whose answer was lost, and that the server applied, ends as a purchase does:
// the offer screen closes instead of offering the same blueprint again.
TEST_F(OfferBannersTest, ABlueprintOfferWhoseAnswerWasLostClosesAsBought) {
  auto market = New<LostOfferAnswerMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  Ptr<wire::SpecialOffer> offer = AddOffer("A", wire::OfferType::BLUEPRINT, 100);
  auto price = New<wire::Price>();
  price->SetPremiumAmount(5);
  offer->BlueprintOffer()->SetDiscountPrice(price);
  Player().Thrift()->SetPremiumFunds(50);
  auto* screen = Ui().Open<OfferBlueprintScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(offer);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Click(screen->_buyButton->GameObject());
  ASSERT_TRUE(Until([&] { return market->sent == 1; }));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<OfferBlueprintScreen>() == nullptr; }));
}

// A new goods catalogue replaces the goods' banners and leaves the offers' banners in turn.
TEST_F(OfferBannersTest, ANewGoodsCatalogueReplacesOnlyTheGoodsBanners) {
  AddOffer("B", wire::OfferType::BLUEPRINT, 100);
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  ASSERT_TRUE(shop->HasPurchaseGoods());
  auto withGoods = [&](std::vector<const char*> ids) {
    auto goods = Clone(*shop->PurchaseGoods);
    auto lobby = New<wire::GoodLobbyTilesConfig>();
    lobby->SetTiles(New<List<Ptr<wire::GoodLobbyTile>>>());
    for (const char* id : ids) {
      auto entry = New<wire::GoodLobbyTile>();
      entry->SetGoodId(id);
      entry->SetActive(true);
      lobby->Tiles()->Add(entry);
    }
    goods->SetLobbyMain(lobby);
    return goods;
  };
  auto kinds = [](const SpecialOfferTile& tile) {
    std::vector<std::string> out;
    for (const auto& controller : tile.Banners()) {
      if (auto* good = dynamic_cast<PurchaseGoodBannerController*>(controller.get()))
        out.push_back(good->Good()->Id());
      else if (dynamic_cast<BPOfferBannerController*>(controller.get()))
        out.push_back("blueprint");
    }
    return out;
  };
  shop->UpdateGoods(withGoods({"offline_cash_small", "offline_gold_small"}));
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  EXPECT_EQ(kinds(*tile),
            (std::vector<std::string>{"blueprint", "offline_cash_small", "offline_gold_small"}));
  const size_t views = host_->Children().size();
  shop->UpdateGoods(withGoods({"offline_gold_small"}));
  Frames(1);
  EXPECT_EQ(kinds(*tile), (std::vector<std::string>{"blueprint", "offline_gold_small"}));
  EXPECT_EQ(host_->Children().size(), views - 1);  // the old goods' views are gone
}

TEST_F(OfferBannersTest, OnlyActiveLobbyGoodsTheCatalogueKnowsGetABanner) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  ASSERT_TRUE(shop->HasPurchaseGoods());
  auto goods = Clone(*shop->PurchaseGoods);
  auto lobby = New<wire::GoodLobbyTilesConfig>();
  lobby->SetTiles(New<List<Ptr<wire::GoodLobbyTile>>>());
  const std::pair<const char*, bool> kTiles[] = {
      {"offline_cash_small", true}, {"no_such_good", true}, {"offline_gold_small", false}};
  for (const auto& [id, active] : kTiles) {
    auto entry = New<wire::GoodLobbyTile>();
    entry->SetGoodId(id);
    entry->SetActive(active);
    lobby->Tiles()->Add(entry);
  }
  goods->SetLobbyMain(lobby);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  shop->UpdateGoods(goods);
  std::vector<std::string> banners;
  for (const auto& controller : tile->Banners())
    if (auto* good = dynamic_cast<PurchaseGoodBannerController*>(controller.get()))
      banners.push_back(good->Good()->Id());
  EXPECT_EQ(banners, (std::vector<std::string>{"offline_cash_small"}));
}

// A lobby good's banner opens the good in the bundle offer over the lobby, or, when it links
// to the shop and a shop tab lists the good, the shop at that good.
TEST_F(OfferBannersTest, AGoodsBannerOpensItsBundleOfferOrTheShopThatListsIt) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  ASSERT_TRUE(shop->HasPurchaseGoods());
  ASSERT_TRUE(shop->IsDefinedAtShop("offline_cash_small"));
  auto goods = Clone(*shop->PurchaseGoods);
  auto lobby = New<wire::GoodLobbyTilesConfig>();
  lobby->SetTiles(New<List<Ptr<wire::GoodLobbyTile>>>());
  for (const auto& [id, link] :
       {std::pair{"offline_cash_small", false}, std::pair{"offline_gold_small", true}}) {
    auto entry = New<wire::GoodLobbyTile>();
    entry->SetGoodId(id);
    entry->SetActive(true);
    entry->SetLinkToShopIfPossible(link);
    lobby->Tiles()->Add(entry);
  }
  goods->SetLobbyMain(lobby);
  shop->UpdateGoods(goods);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  std::map<std::string, PurchaseGoodBannerController*> banners;
  for (const auto& controller : tile->Banners())
    if (auto* good = dynamic_cast<PurchaseGoodBannerController*>(controller.get()))
      banners[good->Good()->Id()] = good;
  ASSERT_EQ(banners.size(), 2u);
  banners["offline_cash_small"]->OnBannerClicked();
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(offer->PurchaseGood()->Id(), "offline_cash_small");
  EXPECT_EQ(Ui().GetScreen<ShopScrollMainScreen>(), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BundleOfferScreen>() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(shop->IsDefinedAtShop("offline_gold_small"));
  banners["offline_gold_small"]->OnBannerClicked();
  ASSERT_TRUE(Until([&] {
    auto* store = Ui().GetScreen<ShopScrollMainScreen>();
    return store && store->Shown() && store->IsReady();
  }));
  // The shop glides to the good and opens its offer there.
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && offer->PurchaseGood()->Id() == "offline_gold_small";
  }));
}

// A lobby good's banner is the good's own view: its name, and its price button, from which the
// good is bought in the lobby; its info button opens the good's offer.
TEST_F(OfferBannersTest, AGoodsBannerShowsTheGoodAndSellsItFromItsPriceButton) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  ASSERT_TRUE(shop->HasPurchaseGoods());
  auto goods = Clone(*shop->PurchaseGoods);
  auto lobby = New<wire::GoodLobbyTilesConfig>();
  lobby->SetTiles(New<List<Ptr<wire::GoodLobbyTile>>>());
  auto entry = New<wire::GoodLobbyTile>();
  entry->SetGoodId("offline_free_daily_cash");
  entry->SetActive(true);
  lobby->Tiles()->Add(entry);
  goods->SetLobbyMain(lobby);
  shop->UpdateGoods(goods);
  SpecialOfferTile* tile = MakeTile();
  tile->Init();
  PurchaseGoodBanner* banner = nullptr;
  for (const auto& controller : tile->Banners())
    if (auto* good = dynamic_cast<PurchaseGoodBannerController*>(controller.get()))
      banner = good->Banner();
  ASSERT_NE(banner, nullptr);
  Frames(2);
  PurchaseGoodView& view = *banner->view;
  EXPECT_FALSE(view.titleText->Text().empty());
  const auto& buttons = view.purchaseGoodPrice->Buttons();
  ASSERT_EQ(buttons.size(), 1u);  // a free good: the one button that takes it
  ASSERT_NE(banner->infoButton.get(), nullptr);
  Click(banner->infoButton->GameObject());
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(offer->PurchaseGood()->Id(), "offline_free_daily_cash");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BundleOfferScreen>() && Ui().IsInputEnabled(); }));
  // The purchase gives a new catalogue, which builds the banners again: the button is the
  // last thing of this banner touched.
  const int32_t funds = Player().Funds();
  Click(buttons.front()->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_GT(Player().Funds(), funds);
}

// The car-offer banner shows while a car offer runs; its tap opens the dealer on the cars of every
// car offer the profile holds, also one whose time has not come or is over.
TEST_F(OfferBannersTest, TheCarOfferBannerOpensTheDealerOnTheCarsOfEveryCarOffer) {
  auto carOffer = [&](const std::string& id, std::vector<int32_t> cars, int64_t from, int64_t to) {
    auto offer = New<wire::SpecialOffer>();
    offer->SetId(id);
    offer->SetType(wire::OfferType::CAR);
    offer->SetActivationTime(static_cast<int32_t>(from));
    offer->SetExpirationTime(static_cast<int32_t>(to));
    auto entries = New<wire::CarOffer>();
    entries->SetEntries(New<List<Ptr<wire::CarOfferEntry>>>());
    for (int32_t car : cars) {
      auto entry = New<wire::CarOfferEntry>();
      entry->SetCarId(car);
      entries->Entries()->Add(entry);
    }
    offer->SetCarOffer(entries);
    Player().SpecialOffers()->Add(offer);
  };
  const int64_t now = ProductManager::Now();
  carOffer("over", {11, 12}, now - 7200, now - 3600);
  auto banner = New<CarDiscountBannerController>();
  EXPECT_FALSE(banner->ShouldShowBanner()) << "no car offer runs";
  carOffer("runs", {21}, now - 60, now + 3600);
  carOffer("later", {31}, now + 600, now + 3600);
  EXPECT_TRUE(banner->ShouldShowBanner());
  banner->OnBannerClicked();
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, (std::vector<int32_t>{11, 12, 21, 31}));
}

}  // namespace

// Every opening of the lobby sets up the store page's offer tile, which listens to the shop's
// goods catalogue; the page may close with the lobby before it was ever shown, and its tile
// must stop listening then as well, or each opening leaves a dead handler on the shop.
TEST_F(OfferBannersTest, ALobbyClosedBeforeItsStorePageShowedLeavesNoHandlerOnTheShop) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  auto reopen = [&] {
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
    Frames(2);
  };
  reopen();
  const size_t once = shop->PurchaseGoodsUpdated.HandlerCount();
  for (int i = 0; i < 3; ++i) reopen();
  EXPECT_EQ(shop->PurchaseGoodsUpdated.HandlerCount(), once);
  // The one open lobby's tile still rebuilds its goods banners.
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  auto* tile = lobby->GameObject()->FindDeep("Page-Store")->Find("Grid/Tile-Offers/Banners");
  ASSERT_NE(tile, nullptr);
  EXPECT_NE(tile->GetComponent<SpecialOfferTile>(), nullptr);
  EXPECT_GE(once, 1u);
}

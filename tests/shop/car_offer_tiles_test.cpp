// The career and drift car offers on the shop's strip, as the offline player meets them behind
// the top bar's plus button: each offer stands in its own element and tile (the career tile
// titled by its code name with the car and no bonus row when the product gives nothing more,
// the drift tile with its car, brand and model), a press on the drift tile opens the drift
// offer, and a refreshed strip gives each element a fresh tile whose purchase alone reaches
// the shop.
#include "shop/offers/car_offer_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_timer.h"
#include "shop/products/product_tile_drift_offer.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SpecialOffer.h"

namespace {

class CarOfferTilesTest : public career_testing::OfflineLobbyTest {
 protected:
  Settings& Game() { return *DependencyInjector::Resolve<Settings>(); }
  Profile& Player() { return *Game().Profile(); }
  Ptr<Cars::Car> StockCar() { return Player().PlayerCars->CurrentCar()->StockCar(); }

  // A running offer of `type` that sells the product `productId`, which gives the car.
  void Offer(wire::OfferType type, const std::string& code, const std::string& productId,
             int32_t carId) {
    auto car = New<wire::PrizeCar>();
    car->SetCarId(carId);
    auto prize = New<wire::Prize>();
    prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
    prize->PrizeCars()->Add(car);
    auto product = New<wire::PurchaseProduct>();
    product->SetId(productId);
    product->SetSku(productId);
    product->SetPriceInDollars(4990);
    product->SetPrize(prize);
    Player().PurchaseProducts->Products()->Add(product);
    DependencyInjector::Resolve<InAppPurchaseManager>()->InvalidateProductCache();
    auto inApp = New<wire::InAppPurchaseOffer>();
    inApp->SetProductIds(New<List<std::string>>());
    inApp->ProductIds()->Add(productId);
    auto offer = New<wire::SpecialOffer>();
    offer->SetType(type);
    offer->SetId("id_" + productId);
    offer->SetCodeName(code);
    offer->SetExpirationTime(static_cast<int32_t>(Game().CurrentServerTimestamp() + 3600));
    offer->SetInAppPurchaseOffer(inApp);
    auto record = Player().Thrift();
    if (!record->SpecialOffers()) record->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
    record->SpecialOffers()->Add(offer);
  }

  ShopScrollMainScreen* OpenShop() {
    TopPanel* top = Ui().GetTopPanel();
    EXPECT_TRUE(top && top->premiumShop);
    if (!top || !top->premiumShop) return nullptr;
    Click(top->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    return shop;
  }
  template <class T>
  static T* Element(ShopScrollMainScreen& shop) {
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (auto* e = dynamic_cast<T*>(element.get())) return e;
    return nullptr;
  }
};

TEST_F(CarOfferTilesTest, TheCareerAndDriftOffersStandInTheirOwnTilesAndTheDriftTileOpensItsOffer) {
  Offer(wire::OfferType::CAREER, "career_2", "stv.career_offer", StockCar()->Id());
  Offer(wire::OfferType::DRIFT, "drift_1", "stv.drift_offer", StockCar()->Id());
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);

  auto* career = Element<ShopScrollElementCareerOffer>(*shop);
  ASSERT_NE(career, nullptr);
  EXPECT_EQ(career->GameObject()->Name(), "ShopScrollElementCareerOffer-offer_career");
  EXPECT_EQ(career->ElementName(), "offer_career");
  CarOfferCareerTile* careerTile = career->Tile();
  ASSERT_NE(careerTile, nullptr);
  EXPECT_EQ(careerTile->titleText->Text(), Localize("labelCareerOffer2"));
  EXPECT_EQ(careerTile->carInfoView->model->Text(), StockCar()->ShortModelName());
  // The product gives the car and nothing more: no bonus row.
  EXPECT_FALSE(careerTile->bonusRoot->ActiveSelf());
  EXPECT_TRUE(careerTile->timer->TimerRoot->ActiveSelf());
  EXPECT_EQ(careerTile->priceText->Text(), "$4.99");

  auto* drift = Element<ShopScrollElementDriftOffer>(*shop);
  ASSERT_NE(drift, nullptr);
  EXPECT_EQ(drift->GameObject()->Name(), "ShopScrollElementDriftOffer-offer_drift");
  CarOfferDriftTile* driftTile = drift->Tile();
  ASSERT_NE(driftTile, nullptr);
  ASSERT_TRUE(driftTile->Offer());
  EXPECT_EQ(driftTile->Offer()->Offer->Type(), wire::OfferType::DRIFT);
  auto* car = driftTile->GameObject()->GetComponentInChildren<ProductTileDriftOffer>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->model->Text(), StockCar()->ShortModelName());
  EXPECT_EQ(car->brand->Text(), Localize("brand_" + std::to_string(StockCar()->BrandId())));

  shop->RequestOpenElement("offer_drift", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_car_offers.png");
  Click(driftTile->button->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<DriftOfferScreen>();
    return screen && screen->Shown();
  }));
  DriftOfferScreen* offer = Ui().GetScreen<DriftOfferScreen>();
  EXPECT_EQ(offer->Car()->Id(), StockCar()->Id());
  // The drift offer keeps its own title, whatever its code name says.
  auto* title = offer->GameObject()->Find("Panel/Header/Label-Title")->GetComponent<UiText>();
  EXPECT_EQ(title->Text(), Localize("labelDriftOfferTitle"));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_drift_offer.png");
  // Back by key closes the offer and leaves the shop under it.
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<DriftOfferScreen>(); }));
  EXPECT_EQ(Ui().ActiveScreen(), shop);
  // Its close button by mouse, too.
  Frames(20);  // past the press that follows too soon after another
  // The shop shown again refreshed its strip: the element holds a new tile.
  ASSERT_NE(drift->Tile(), nullptr);
  Click(drift->Tile()->button->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<DriftOfferScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  Click(Ui().GetScreen<DriftOfferScreen>()->closeButton->GameObject());
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<DriftOfferScreen>(); }));
}

TEST_F(CarOfferTilesTest, ARefreshGivesEachOfferAFreshTileAndOnlyItsPurchaseReachesTheShop) {
  Offer(wire::OfferType::DRIFT, "", "stv.drift_offer", StockCar()->Id());
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  auto* drift = Element<ShopScrollElementDriftOffer>(*shop);
  ASSERT_NE(drift, nullptr);
  Ref<CarOfferDriftTile> first = drift->Tile();
  drift->Refresh();
  Ref<CarOfferDriftTile> second = drift->Tile();
  drift->Refresh();
  Frames(1);
  ASSERT_NE(drift->Tile(), nullptr);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(drift->GameObject()->GetComponentsInChildren<CarOfferDriftTile>(true).size(), 1u);
  EXPECT_FALSE(shop->IsSomethingPurchased);
  drift->Tile()->PurchaseSuccess.Fire();
  EXPECT_TRUE(shop->IsSomethingPurchased);
}

// The assets as they are, seen through a folder of links, with an offer picture stored for
// one car: the artists' art for an offer car, which the shipped game has for none.
class OfferArt {
 public:
  OfferArt(const std::string& folder, const std::string& file) : real_(Resources::Root()) {
    namespace fs = std::filesystem;
    root_ = fs::path(testing::TempDir()) / ("offer_art_" + file);
    fs::remove_all(root_);
    const fs::path inner = fs::path("ui") / "sprites" / folder;
    Mirror(real_, root_, inner);
    std::ofstream(root_ / inner / (file + ".svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>"
           "<rect width='8' height='4' fill='#e33'/></svg>";
    Resources::SetRoot(root_);
  }
  ~OfferArt() {
    Resources::SetRoot(real_);
    std::filesystem::remove_all(root_);
  }

 private:
  // Links every entry of `from` into `to`, except the first folder of `keep`, which is made
  // anew and mirrored the same way one level down.
  static void Mirror(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::filesystem::path& keep) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    const fs::path head = keep.empty() ? fs::path() : *keep.begin();
    if (fs::exists(from))
      for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (entry.path().filename() != head)
          fs::create_symlink(entry.path(), to / entry.path().filename());
    if (head.empty()) return;
    fs::path rest;
    for (auto it = std::next(keep.begin()); it != keep.end(); ++it) rest /= *it;
    Mirror(from / head, to / head, rest);
  }

  std::filesystem::path real_, root_;
};

TEST_F(CarOfferTilesTest, AnOfferCarWithItsOwnOfferArtShowsTheArtAndOtherwiseItsThumbnail) {
  const std::string name = StockCar()->AdditionalAssetName();
  Offer(wire::OfferType::CAREER, "career_1", "stv.career_offer", StockCar()->Id());
  Offer(wire::OfferType::DRIFT, "drift_1", "stv.drift_offer", StockCar()->Id());
  {
    // Without art (the shipped assets): the car as the garage draws it, not the stand-in.
    ShopScrollMainScreen* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    CarOfferCareerTile* tile = Element<ShopScrollElementCareerOffer>(*shop)->Tile();
    ASSERT_NE(tile, nullptr);
    const std::string shown = tile->carInfoView->image->Picture();
    EXPECT_EQ(shown.rfind('@', 0), 0u) << shown;
    Escape();
    EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
  }
  OfferArt career("CareerOffer", name);
  auto* screen = Ui().Open<CareerOfferScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init({}, "Store", false);
  EXPECT_EQ(screen->carImage->Picture(), "sprites/CareerOffer/" + name);
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_career_offer_art.png");
  screen->CloseScreen();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<CareerOfferScreen>(); }));

  OfferArt drift("DriftOffer", "driftoffer_" + name);
  auto* driftScreen = Ui().Open<DriftOfferScreen>();
  ASSERT_NE(driftScreen, nullptr);
  driftScreen->Init({}, "Store", false);
  EXPECT_EQ(driftScreen->carImage->Picture(), "sprites/DriftOffer/driftoffer_" + name);
}

}  // namespace

// Where the bonus rewards are drawn: the union of their views under `root`.
ui::Rect DrawnChildren(SceneObject& root) {
  ui::Rect all;
  bool any = false;
  for (const Ptr<SceneObject>& child : root.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    const ui::Rect r = child->GetComponent<UiRect>()->WorldRect();
    all = any ? ui::Rect{std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                         std::max(all.y1, r.y1)}
              : r;
    any = true;
  }
  return all;
}

// The tile and the offer name the car where the bonus rewards leave its brand and model clear.
TEST_F(CarOfferTilesTest, TheCareerOfferOpenedFromItsTileNamesTheCarClearOfTheBonusRewards) {
  Offer(wire::OfferType::CAREER, "career_2", "stv.career_offer", StockCar()->Id());
  const auto& products = Player().PurchaseProducts->Products();
  (*products)[products->Count() - 1]->Prize()->SetFunds(3000);
  DependencyInjector::Resolve<InAppPurchaseManager>()->InvalidateProductCache();
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  CarOfferCareerTile* tile = Element<ShopScrollElementCareerOffer>(*shop)->Tile();
  ASSERT_NE(tile, nullptr);
  shop->RequestOpenElement("offer_career", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ASSERT_TRUE(tile->bonusRoot->ActiveSelf());
  const ui::Rect tileBonus = DrawnChildren(*tile->bonusRoot);
  ASSERT_FALSE(tileBonus.Empty());
  for (UiText* label : {tile->carInfoView->brand.get(), tile->carInfoView->model.get()}) {
    SCOPED_TRACE(label->GameObject()->Name());
    EXPECT_TRUE(
        label->GameObject()->GetComponent<UiRect>()->WorldRect().Intersect(tileBonus).Empty());
  }
  // Nor does the footer with the price cover the rewards.
  const ui::Rect footer = tile->GameObject()->Find("Footer")->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(tileBonus.y1, footer.y0);
  // The buy button and its glow stay below the "only in the store" caption.
  const ui::Rect storeOnly =
      tile->GameObject()->Find("Footer/StoreOnly")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect buy = tile->button->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(buy.y0 - storeOnly.y1, 16.0f) << "the buy button's glow covers the caption";
  Click(tile->button->GameObject());
  CareerOfferScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<CareerOfferScreen>();
    return screen && screen->Shown();
  }));
  Frames(10);
  EXPECT_EQ(screen->carBrand->Text(), Localize("brand_" + std::to_string(StockCar()->BrandId())));
  EXPECT_EQ(screen->carModel->Text(), StockCar()->ShortModelName());
  ASSERT_TRUE(screen->bonusRoot->ActiveSelf());
  const ui::Rect bonus = screen->bonusRoot->GetComponent<UiRect>()->WorldRect();
  const ui::Rect panel = screen->GameObject()->Find("Panel")->GetComponent<UiRect>()->WorldRect();
  for (UiText* label : {screen->carBrand.get(), screen->carModel.get()}) {
    SCOPED_TRACE(label->GameObject()->Name());
    const ui::Rect drawn = label->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(drawn.Intersect(bonus).Empty());
    EXPECT_TRUE(drawn.Intersect(panel) == drawn);
  }
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<CareerOfferScreen>(); }));
}

// A keys player walks the strip to the career tile, opens its offer with Return and backs out
// with Escape: the keys are on the tile's button again, although the shop shown again built
// the tile anew, so the next Return opens the offer once more.
TEST_F(CarOfferTilesTest, BackFromTheCareerOfferByKeysLeavesThemOnItsTile) {
  Offer(wire::OfferType::CAREER, "career_2", "stv.career_offer", StockCar()->Id());
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  auto* career = Element<ShopScrollElementCareerOffer>(*shop);
  ASSERT_TRUE(career && career->Tile());
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  auto onCareerTile = [&] {
    SceneObject* chosen = input->Selected();
    return chosen && career->Tile() && chosen == career->Tile()->button->GameObject();
  };
  // The first arrow shows the keys on the tabs, the next takes them down onto the strip.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(10);
  for (int step = 0; step < 40 && !onCareerTile(); ++step) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(10);
  }
  ASSERT_TRUE(onCareerTile()) << "the arrows did not reach the career tile's button";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<CareerOfferScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CareerOfferScreen>(); }));
  Frames(20);
  SceneObject* chosen = input->Selected();
  EXPECT_TRUE(onCareerTile()) << "the keys went to "
                              << (chosen ? chosen->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<CareerOfferScreen>();
    return screen && screen->Shown();
  }));
}

// The career tile's title and its timer keep clear of the leaning card's left edge, which runs
// further right the higher up the card: placed as on an upright card they would touch its
// border.
TEST_F(CarOfferTilesTest, TheCareerTilesTitleAndTimerKeepClearOfItsLeaningEdge) {
  Offer(wire::OfferType::CAREER, "career_2", "stv.career_offer", StockCar()->Id());
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  CarOfferCareerTile* tile = Element<ShopScrollElementCareerOffer>(*shop)->Tile();
  ASSERT_NE(tile, nullptr);
  shop->RequestOpenElement("offer_career", SnapList::SnapAlignment::Center, "");
  Frames(60);
  const UiPlate* card = tile->GameObject()->GetComponent<UiPlate>();
  ASSERT_NE(card, nullptr);
  const float lean = std::tan(card->lean * 3.14159265f / 180.0f);
  const ui::Rect c = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
  auto leftEdgeAt = [&](const ui::Rect& r, float y) { return r.x0 + lean * (r.Center().y - y); };
  const float kClear = 12;  // past the card's border and the plate's rounded corner
  // The title as drawn, in the canvas: the tile may stand scaled on the strip.
  UiText* title = tile->titleText.get();
  const ui::Rect box = title->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float scale =
      box.Width() / title->GameObject()->GetComponent<UiRect>()->LocalRect().Width();
  ASSERT_FALSE(title->Mesh().glyphs.empty());
  for (const text::GlyphQuad& g : title->Mesh().glyphs) {
    for (const glm::vec2& corner : g.corner) {
      const glm::vec2 at{box.x0 + corner.x * scale, box.y0 + corner.y * scale};
      EXPECT_GE(at.x, leftEdgeAt(c, at.y) + kClear) << "the title touches the card's left edge";
    }
  }
  // The timer's plate leans with the card; at its top and its foot it stays within it.
  const ui::Rect timer = tile->timer->TimerRoot->GetComponent<UiRect>()->WorldRect();
  for (float y : {timer.y0, timer.y1})
    EXPECT_GE(leftEdgeAt(timer, y), leftEdgeAt(c, y) + kClear)
        << "the timer touches the card's left edge " << y - c.y0 << " below its top";
}

// The goods popups that name their own screen: the starter pack (its car as the pack dresses
// it, a question before leaving), the new-car offer of a car series (the car, the series' gold,
// the way to the series; refused once the series is finished) and the season's cogs offer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../career/offline_lobby_fixture.h"
#include "career/car_series_screen.h"
#include "cars/car_info_view.h"
#include "cars/dealer/cars_filter.h"
#include "core/settings/options.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/cogs_season_offer_screen.h"
#include "shop/goods/offer_new_car_screen.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/starter_pack_screen.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/contrast.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "wire/Car.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/CarsCogsImprovers.h"
#include "wire/ClientResource.h"
#include "wire/GoodEventLinks.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/codec.h"

namespace {

using Place = wire::GoodPopupPlacement;
using ui::testing::Contrast;

class SpecialOfferScreensTest : public career_testing::OfflineLobbyTest {
 protected:
  ::Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  Cars& Catalogue() { return *DependencyInjector::Resolve<Settings>()->Cars(); }
  // A catalogue car of its own for each index: a copy of the first car under a new id and
  // model name.
  int32_t CarIdAt(int index) {
    const int32_t id = 90000 + index;
    if (!Catalogue().Item(id)) {
      Ptr<wire::Car> record = wire::Clone(Catalogue().All().front()->Thrift());
      record->SetId(id);
      record->SetModel("Model " + std::to_string(index));
      Catalogue().AddCar(New<Cars::Car>(record));
    }
    return id;
  }

  static Ptr<wire::GoodPrize> CarPrize(int32_t carId) {
    auto car = New<wire::PrizeCar>();
    car->SetCarId(carId);
    auto prize = New<wire::Prize>();
    prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
    prize->PrizeCars()->Add(car);
    auto entry = New<wire::GoodPrize>();
    entry->SetActive(true);
    entry->SetPrize(prize);
    return entry;
  }
  // A good for 40 gold with these prizes, shown in the screen `screen`.
  static Ptr<wire::PurchaseGood> Good(const std::string& id, const std::string& screen,
                                      std::initializer_list<Ptr<wire::GoodPrize>> prizes) {
    auto good = New<wire::PurchaseGood>();
    good->SetId(id);
    good->SetSpecialViewPrefab(screen);
    auto cost = New<wire::Price>();
    cost->SetPremiumAmount(40);
    good->SetPrice(New<wire::GoodPrice>());
    good->Price()->SetPrice(cost);
    good->SetPurchaseTimesLimit(1);
    good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
    for (const Ptr<wire::GoodPrize>& p : prizes) good->Prizes()->Add(p);
    return good;
  }
  // The catalogue with these goods, each a popup of the lobby due at every visit.
  Ptr<ShopScrollManager> Shop(std::initializer_list<Ptr<wire::PurchaseGood>> goods) {
    auto catalogue = New<wire::PurchaseGoods>();
    catalogue->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
    auto place = New<wire::GoodPopPlaceConfig>();
    place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
    for (const Ptr<wire::PurchaseGood>& good : goods) {
      catalogue->Goods()->Add(good);
      auto conditions = New<wire::GoodPopupConditions>();
      conditions->SetActive(true);
      conditions->SetShowTimesTotal(5);
      auto popup = New<wire::GoodPopup>();
      popup->SetGoodId(good->Id());
      popup->SetConditions(conditions);
      place->Popups()->Add(popup);
    }
    catalogue->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
    catalogue->PopPlaces()->SetPlaces(New<Map<Place, Ptr<wire::GoodPopPlaceConfig>>>());
    catalogue->PopPlaces()->Places()->Set(Place::GARAGE, place);
    auto shop = DependencyInjector::Resolve<ShopScrollManager>();
    shop->UpdateGoods(catalogue);
    return shop;
  }
  // The player's running set 12 with series 7 of `races` races, `done` of them won, paying
  // 250 gold.
  void RunningSeries(int races, int done) {
    auto series = New<wire::CarSeries>();
    series->SetId(7);
    series->SetCurrentRaceNr(done);
    series->SetRaces(New<List<Ptr<wire::CarSeriesRace>>>());
    for (int i = 0; i < races; ++i) series->Races()->Add(New<wire::CarSeriesRace>());
    auto award = New<wire::Prize>();
    award->SetPremiumFunds(250);
    series->SetAward(award);
    auto set = New<wire::CarSeriesSet>();
    set->SetCarSeriesSetId(12);
    set->SetSeries(New<List<Ptr<wire::CarSeries>>>());
    set->Series()->Add(series);
    auto sets = New<wire::CarSeriesSets>();
    sets->SetSets(New<List<Ptr<wire::CarSeriesSet>>>());
    sets->Sets()->Add(set);
    auto data = New<wire::CarSeriesData>();
    data->SetCurrentSet(0);
    data->SetCarSeriesSets(sets);
    Player().CarSeriesData = data;
  }
  static Ptr<wire::GoodEventLinks> Links(int32_t set, int32_t stage) {
    auto links = New<wire::GoodEventLinks>();
    links->SetActive(true);
    links->SetCarSeriesSetId(set);
    links->SetCarSeriesStageId(stage);
    return links;
  }
  // Closes the screen over `screen`, if any; true once `screen` is on top and takes input.
  bool CloseAllBut(ScreenController* screen) {
    ScreenController* top = Ui().ActiveScreen();
    if (top && top != screen && top->Shown()) top->CloseScreen();
    return Ui().ActiveScreen() == screen && screen->Shown() && Ui().IsInputEnabled();
  }
  // Leaves the starter pack by keys as a player does: Back asks, Right reaches "Leave" and
  // Return takes it. False when the question never came.
  bool LeaveByKeys(StarterPackScreen* pack) {
    Frames(20);
    Escape();
    if (!Until([&] { return pack->exitPopup->IsShown(); })) return false;
    Frames(20);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(20);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    return true;
  }
  // How bright the canvas draws the car's floor against the panel just beside it: the mean of
  // red, green and blue at the floor's left end and at the same height left of the floor.
  std::pair<int, int> FloorAndPanel(ScreenController* screen) {
    const ui::Rect floor =
        screen->GameObject()->Find("Panel/Car/Floor")->GetComponent<UiRect>()->WorldRect();
    ui::Image picture = Render();
    const float scale = Ui().Canvas()->Scale();
    auto grey = [&](float x, float y) {
      const uint32_t c = picture.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
      return static_cast<int>(((c >> 24) & 0xFF) + ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF)) / 3;
    };
    const float y = (floor.y0 + floor.y1) / 2;
    return {grey(floor.x0 + floor.Height(), y), grey(floor.x0 - 40, y)};
  }
  Callback<> Count(int& n) {
    return {{Keep{owner_.get()}, [&n] { ++n; }}};
  }

  Ptr<Object> owner_ = New<Object>();
};

// The place's popups open the pack in its own screen: the car of its first prize with brand
// and model. Closing asks first, by mouse and by keys: Back over the question stays, "Leave"
// closes the pack and the showing goes on to its end.
TEST_F(SpecialOfferScreensTest, TheStarterPackShowsItsCarAndAsksBeforeItGoes) {
  const int32_t carId = CarIdAt(3);
  auto shop = Shop({Good("starter", "StarterPackScreen", {CarPrize(carId)})});
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int ended = 0;
  placement->Show(&Ui(), shop.get(), Count(ended));
  StarterPackScreen* pack = WaitShown<StarterPackScreen>();
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->carRoot->ActiveSelf());
  EXPECT_EQ(pack->GameObject()->Find("Panel/Car/Band/Model")->GetComponent<UiText>()->Text(),
            Catalogue().Item(carId)->ModelName());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_starter_pack.png");
  // The car stands on a shadow, darker than the panel, not on a pale bar.
  const auto [floor, panel] = FloorAndPanel(pack);
  EXPECT_LT(floor, panel);

  Frames(20);
  Click(pack->closeButton->GameObject());
  ASSERT_TRUE(Until([&] { return pack->exitPopup->IsShown(); }));
  // The question reads as its own from the first frame it shows, never the plain dialog's
  // "Cancel" and "Confirm" under an empty line.
  auto text = [&](const char* path) {
    return pack->exitPopup->GameObject()->Find(path)->GetComponent<UiText>()->Text();
  };
  EXPECT_EQ(text("Dialog/Message"), Localize("labelStarterPackExitQuestion"));
  EXPECT_EQ(text("Dialog/Negative/Label"), Localize("labelStarterPackStay"));
  EXPECT_EQ(text("Dialog/Positive/Label"), Localize("labelStarterPackLeave"));
  Frames(20);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_starter_pack_exit.png");
  Escape();
  ASSERT_TRUE(Until([&] { return !pack->exitPopup->GameObject()->ActiveSelf(); }));
  EXPECT_EQ(Ui().GetScreen<StarterPackScreen>(), pack);
  EXPECT_EQ(ended, 0);

  // Keys: Back asks, the question starts on "Stay", Right reaches "Leave", Return leaves.
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return pack->exitPopup->IsShown(); }));
  EXPECT_EQ(Ui().InputModule()->Selected(), pack->exitPopup->cancelButton->GameObject());
  Frames(20);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  EXPECT_EQ(Ui().InputModule()->Selected(), pack->exitPopup->acceptButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return ended == 1 && !Ui().GetScreen<StarterPackScreen>(); }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// A pack whose car the catalogue lacks shows the pack without a car instead of failing.
TEST_F(SpecialOfferScreensTest, AStarterPackOfAnUnknownCarShowsNoCar) {
  auto* pack = Ui().Open<StarterPackScreen>();
  ASSERT_NE(pack, nullptr);
  pack->Init(Good("starter", "StarterPackScreen", {CarPrize(987654)}), Place::LOBBY, "", {}, true);
  ASSERT_EQ(WaitShown<StarterPackScreen>(), pack);
  EXPECT_FALSE(pack->carRoot->ActiveSelf());
  EXPECT_TRUE(StarterPackHelper::GetStarterPackCarInfo(nullptr).good == nullptr);
}

// Two prizes with cars: the second's car is shown; the series pays 250 gold and its button
// leads to the car series screen, which the offer leaves for. Bought by keys: the purchase
// button goes.
TEST_F(SpecialOfferScreensTest, TheNewCarOfferShowsTheLastCarAndTheSeriesAndSellsOnce) {
  RunningSeries(3, 1);
  const int32_t first = CarIdAt(1), second = CarIdAt(5);
  auto good = Good("newcar", "OfferNewCarScreen", {CarPrize(first), CarPrize(second)});
  good->SetGoodEventLinks(Links(12, 7));
  Player().SetPremiumFunds(100);
  auto shop = Shop({good});
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int ended = 0;
  placement->Show(&Ui(), shop.get(), Count(ended));
  OfferNewCarScreen* offer = WaitShown<OfferNewCarScreen>();
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(offer->offerCarSeries, nullptr);
  EXPECT_EQ(offer->GameObject()->Find("Panel/Car/Band/Model")->GetComponent<UiText>()->Text(),
            Catalogue().Item(second)->ModelName());
  // The drive and the time stand beside their icons from the main atlas.
  {
    SceneObject* specs = offer->GameObject()->Find("Panel/Car/Specs");
    auto picture = [&](const char* cell) {
      SceneObject* icon = specs->Find(std::string(cell) + "/Icon");
      return icon ? icon->GetComponent<UiPicture>()->Picture() : std::string("(none)");
    };
    const std::string drive = CarInfoView::MainAtlasPicture(
        "GEAR_" + specs->Find("Drive/Value")->GetComponent<UiText>()->Text());
    const std::string time =
        CarInfoView::MainAtlasPicture(Options::IsMetric() ? "100kmh" : "60mph");
    EXPECT_FALSE(drive.empty());
    EXPECT_EQ(picture("Drive"), drive);
    EXPECT_EQ(picture("Acceleration"), time);
  }
  EXPECT_EQ(offer->goldPrizeLabel->Text(), std::string(UiFormat::GOLD_ICON_SDF) + "250");
  EXPECT_TRUE(offer->carSeriesLinkButton->ActiveSelf());
  EXPECT_TRUE(offer->purchaseButton->GameObject()->ActiveSelf());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_offer_new_car.png");
  const auto [floor, panel] = FloorAndPanel(offer);
  EXPECT_LT(floor, panel) << "the car stands on a pale bar";

  // The first key lands on the purchase button, the second presses it.
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Player().PremiumFunds() == 60; }));
  // The celebration over it goes; the offer comes back without its purchase button.
  ASSERT_TRUE(Until([&] { return CloseAllBut(offer); }));
  EXPECT_FALSE(offer->purchaseButton->GameObject()->ActiveSelf());
  Frames(20);
  Click(offer->openCarSeriesButton->GameObject());
  ASSERT_NE(WaitShown<CarSeriesScreen>(), nullptr);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<OfferNewCarScreen>() && ended == 1; }));
}

// The offer's way to the series, with a starter pack due after it: the pack waits until the
// series screen has opened the offered series, and then takes the keys. Leaving the pack by keys
// brings the series screen back taking input, and Escape closes its race list.
TEST_F(SpecialOfferScreensTest, AfterTheWayToTheSeriesThePackDueNextTakesTheKeys) {
  RunningSeries(3, 1);
  auto offerGood = Good("newcar", "OfferNewCarScreen", {CarPrize(CarIdAt(5))});
  offerGood->SetGoodEventLinks(Links(12, 7));
  auto shop = Shop({offerGood, Good("starter", "StarterPackScreen", {CarPrize(CarIdAt(3))})});
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int ended = 0;
  placement->Show(&Ui(), shop.get(), Count(ended));
  OfferNewCarScreen* offer = WaitShown<OfferNewCarScreen>();
  ASSERT_NE(offer, nullptr);
  Frames(20);
  Click(offer->openCarSeriesButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<StarterPackScreen>() != nullptr; }));
  auto* series = Ui().GetScreen<CarSeriesScreen>();
  ASSERT_NE(series, nullptr);
  // The series screen had opened the offered series before the pack covered it.
  EXPECT_TRUE(series->screenSkeleton->IsRacesListOpened());
  EXPECT_FALSE(series->RaceTiles().empty());

  StarterPackScreen* pack = WaitShown<StarterPackScreen>();
  ASSERT_NE(pack, nullptr) << Ui().InputLockCount() << " input locks held";
  ASSERT_TRUE(LeaveByKeys(pack));
  ASSERT_TRUE(Until([&] { return ended == 1 && !Ui().GetScreen<StarterPackScreen>(); }));
  ASSERT_TRUE(Until(
      [&] { return Ui().ActiveScreen() == series && series->Shown() && Ui().IsInputEnabled(); }));
  Frames(20);
  Escape();
  EXPECT_TRUE(
      Until([&] { return !series->screenSkeleton->IsRacesListOpened() && Ui().IsInputEnabled(); }));
}

// A popup that covers the series screen while it opens a series gets the keys at once, and
// once the popup has gone the series screen takes input again.
TEST_F(SpecialOfferScreensTest, APopupOverASeriesScreenMidOpeningTakesTheKeys) {
  RunningSeries(3, 1);
  auto* series = Ui().Open<CarSeriesScreen>();
  ASSERT_EQ(WaitShown<CarSeriesScreen>(), series);
  ASSERT_FALSE(series->StageTiles().empty());
  series->OpenCarSeriesStage(series->StageTiles().front()->Series());
  ASSERT_FALSE(Ui().IsInputEnabled()) << "the series opens under an input lock";
  auto* pack = Ui().Open<StarterPackScreen>();
  ASSERT_NE(pack, nullptr);
  int closed = 0;
  pack->Init(Good("starter", "StarterPackScreen", {CarPrize(CarIdAt(3))}), Place::LOBBY, "",
             Count(closed), true);
  ASSERT_EQ(WaitShown<StarterPackScreen>(), pack) << Ui().InputLockCount() << " input locks";
  ASSERT_TRUE(LeaveByKeys(pack));
  ASSERT_TRUE(Until([&] { return closed == 1 && !Ui().GetScreen<StarterPackScreen>(); }));
  EXPECT_TRUE(Until(
      [&] { return Ui().ActiveScreen() == series && series->Shown() && Ui().IsInputEnabled(); }));
  // Uncovered, it finishes opening the series: the series cards have folded away and the race
  // list stands whole beside the parked card, as if nothing had covered it.
  CareerScreenSkeleton* sk = series->screenSkeleton.get();
  Frames(60);
  EXPECT_TRUE(sk->IsRacesListOpened());
  EXPECT_FALSE(sk->StageList->GameObject()->ActiveSelf()) << "the series cards still show";
  ASSERT_TRUE(sk->RaceList->GameObject()->ActiveInHierarchy()) << "no race list";
  EXPECT_FALSE(series->RaceTiles().empty());
  auto* list = sk->RaceList->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ(list->Alpha(), 1.0f) << "the race list shows half faded in";
  ASSERT_NE(sk->Header(), nullptr) << "no parked card";
  EXPECT_TRUE(sk->Header()->ActiveInHierarchy());
}

// The offer is refused for a finished series and for another set, and goes without showing;
// a good without prizes or without a car is an error naming the good; a good bought up to its
// limit opens without the purchase button.
TEST_F(SpecialOfferScreensTest, TheNewCarOfferRefusesAFinishedOrForeignSeriesAndABadGood) {
  struct Case {
    int races, done, set;
    bool available;
  };
  for (const Case& c : {Case{3, 3, 12, false}, Case{3, 2, 12, true}, Case{3, 0, 13, false}}) {
    RunningSeries(c.races, c.done);
    auto* offer = Ui().Open<OfferNewCarScreen>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->IsInAppAvailable(Links(c.set, 7)), c.available) << c.done << " " << c.set;
    offer->CloseCustomInAppScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferNewCarScreen>(); }));
  }
  RunningSeries(3, 1);
  auto* offer = Ui().Open<OfferNewCarScreen>();
  ASSERT_NE(offer, nullptr);
  EXPECT_THROW(offer->Init(Good("none", "", {}), Place::LOBBY, "", {}, true),
               std::invalid_argument);
  auto cogs = New<wire::GoodPrize>();
  cogs->SetPrize(New<wire::Prize>());
  try {
    offer->Init(Good("nocar", "", {cogs}), Place::LOBBY, "", {}, true);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Car is not set in good. Good id: nocar");
  }
  auto bought = Good("bought", "", {CarPrize(CarIdAt(2))});
  bought->SetPurchasedTimes(1);
  ASSERT_TRUE(offer->IsInAppAvailable(Links(12, 7)));
  offer->Init(bought, Place::LOBBY, "", {}, true);
  ASSERT_EQ(WaitShown<OfferNewCarScreen>(), offer);
  EXPECT_FALSE(offer->purchaseButton->GameObject()->ActiveSelf());
  EXPECT_FALSE(offer->carSeriesLinkButton->ActiveSelf()) << "the good has no event links";
}

// The cogs offer shows the class and number of cogs on the running drag stage and closes once
// bought; with no drag stage it closes at once and its opener still hears that it closed.
TEST_F(SpecialOfferScreensTest, TheCogsOfferSellsForTheCurrentCarsClassOnlyWhileADragStageRuns) {
  const Ptr<PlayerCar> current = Player().PlayerCars->CurrentCar();
  ASSERT_NE(current, nullptr);
  auto improvers = New<wire::CarsCogsImprovers>();
  improvers->SetCls(current->StockCar()->Class());
  improvers->SetCogs(12);
  auto prize = New<wire::Prize>();
  prize->SetCarsCogsImprovers(New<List<Ptr<wire::CarsCogsImprovers>>>());
  prize->CarsCogsImprovers()->Add(improvers);
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  auto good = Good("cogs", "CogsSeasonOfferScreen", {entry});
  Player().SetPremiumFunds(100);

  Player().Season = nullptr;
  auto* offer = Ui().Open<CogsSeasonOfferScreen>();
  ASSERT_NE(offer, nullptr);
  int closed = 0;
  offer->Init(good, Place::LOBBY, "", Count(closed), true);
  ASSERT_TRUE(Until([&] { return closed == 1 && !Ui().GetScreen<CogsSeasonOfferScreen>(); }));

  auto season = New<wire::Season>();
  season->SetSeasonId(1);
  season->SetQualification(New<wire::SeasonStageInfo>());
  Player().Season = season;
  offer = Ui().Open<CogsSeasonOfferScreen>();
  ASSERT_NE(offer, nullptr);
  offer->Init(good, Place::LOBBY, "", Count(closed), true);
  ASSERT_EQ(WaitShown<CogsSeasonOfferScreen>(), offer);
  EXPECT_EQ(offer->carCogsOfferTile->cogsCountLabel->Text(), "12");
  // The title and its caption start well inside the tile's leaning left edge, which at their
  // height lies further right than at the tile's middle.
  SceneObject* tile = offer->carCogsOfferTile->GameObject();
  const UiRect& tileRect = *tile->GetComponent<UiRect>();
  const UiPlate& plate = *tile->GetComponent<UiPlate>();
  for (const char* name : {"Label-Title", "Label-Sub"}) {
    const ui::Rect label = tile->Find(name)->GetComponent<UiRect>()->WorldRect();
    const ui::Rect world = tileRect.WorldRect(), local = tileRect.LocalRect();
    const glm::vec2 corner{label.x0 - world.x0 + local.x0 - 12, label.y0 - world.y0 + local.y0};
    EXPECT_TRUE(plate.Hit(tileRect, corner)) << name << " touches the tile's edge";
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_cogs_season_offer.png");
  Frames(20);
  Click(offer->GameObject()->Find("Tile/Footer/Button-Buy"));
  ASSERT_TRUE(Until([&] { return Player().PremiumFunds() == 60; }));
  // Once the celebration over it has gone, the offer closes.
  ASSERT_TRUE(Until([&] {
    ScreenController* top = Ui().ActiveScreen();
    if (top && top != offer && top->Shown()) top->CloseScreen();
    return closed == 2 && !Ui().GetScreen<CogsSeasonOfferScreen>();
  }));
}

// The cogs offer's caption and sentence read on every season's background: against the ground
// drawn under each of their letters, the text's colour stands out at least 4.5 to 1.
TEST_F(SpecialOfferScreensTest, TheCogsOffersCaptionAndSentenceReadOnEverySeasonsBackground) {
  auto improvers = New<wire::CarsCogsImprovers>();
  improvers->SetCls(Player().PlayerCars->CurrentCar()->StockCar()->Class());
  improvers->SetCogs(25);
  auto prize = New<wire::Prize>();
  prize->SetCarsCogsImprovers(New<List<Ptr<wire::CarsCogsImprovers>>>());
  prize->CarsCogsImprovers()->Add(improvers);
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  auto good = Good("cogs", "CogsSeasonOfferScreen", {entry});
  auto season = New<wire::Season>();
  season->SetSeasonId(1);
  season->SetQualification(New<wire::SeasonStageInfo>());
  Player().Season = season;
  auto* offer = Ui().Open<CogsSeasonOfferScreen>();
  ASSERT_NE(offer, nullptr);
  offer->Init(good, Place::LOBBY, "", {}, true);
  ASSERT_EQ(WaitShown<CogsSeasonOfferScreen>(), offer);
  Frames(20);
  CarCogsOfferTile& tile = *offer->carCogsOfferTile;
  const float scale = Ui().Canvas()->Scale();
  for (int n = 1; n <= 9; ++n) {
    const auto back = static_cast<wire::ClientResource>(
        static_cast<int>(wire::ClientResource::SEASON_BACK_1) + n - 1);
    SCOPED_TRACE(std::string(wire::EnumName(back)));
    auto stage = New<wire::SeasonStageInfo>();
    stage->SetBackgroundResourceId(back);
    tile.Init(good, stage, true);
    for (const char* name : {"Label-Sub", "Label-Text"}) {
      SceneObject* label = tile.GameObject()->Find(name);
      ASSERT_NE(label, nullptr) << name;
      // The ground is the tile drawn without the text; the letters are what the text changes.
      label->SetActive(false);
      const ui::Image ground = Render();
      label->SetActive(true);
      const ui::Image drawn = Render();
      const uint32_t letters = label->GetComponent<UiText>()->Color() | 0xFF;
      const ui::Rect box = label->GetComponent<UiRect>()->WorldRect();
      double worst = 21;
      int inLetters = 0;
      uint32_t worstGround = 0;
      for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
        for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x) {
          if (drawn.At(x, y) == ground.At(x, y)) continue;
          ++inLetters;
          const double c = Contrast(letters, ground.At(x, y) | 0xFF);
          if (c < worst) {
            worst = c;
            worstGround = ground.At(x, y) | 0xFF;
          }
        }
      EXPECT_GE(inLetters, 100) << name << "'s letters are not drawn";
      EXPECT_GE(worst, 4.5) << std::hex << name << " in " << letters << " on " << worstGround;
    }
    if (n == 1) ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_cogs_offer_back_1.png");
  }
}

// Cogs for a class none of the player's cars has: the buy button leads to the dealer, filtered
// to that class's race and street cars, and nothing is bought.
TEST_F(SpecialOfferScreensTest, TheCogsOfAClassThePlayerLacksLeadToTheDealerFilteredToIt) {
  auto improvers = New<wire::CarsCogsImprovers>();
  improvers->SetCls(wire::CarClass::EXOTIC);
  improvers->SetCogs(5);
  auto prize = New<wire::Prize>();
  prize->SetCarsCogsImprovers(New<List<Ptr<wire::CarsCogsImprovers>>>());
  prize->CarsCogsImprovers()->Add(improvers);
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  auto season = New<wire::Season>();
  season->SetSeasonId(1);
  season->SetQualification(New<wire::SeasonStageInfo>());
  Player().Season = season;
  Player().SetPremiumFunds(100);
  auto* offer = Ui().Open<CogsSeasonOfferScreen>();
  ASSERT_NE(offer, nullptr);
  offer->Init(Good("cogs", "CogsSeasonOfferScreen", {entry}), Place::LOBBY, "", {}, true);
  ASSERT_EQ(WaitShown<CogsSeasonOfferScreen>(), offer);
  ASSERT_FALSE(offer->carCogsOfferTile->HasSuitableCar(wire::CarClass::EXOTIC));
  Frames(20);
  Click(offer->GameObject()->Find("Tile/Footer/Button-Buy"));
  ASSERT_TRUE(Until([&] {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->ActiveScene() && runtime->ActiveScene()->Name() == "Shop";
  }));
  const auto& pairs =
      DependencyInjector::Resolve<CarsFilter>()->ConditionsRequired().ClassesAndTiersFilter;
  ASSERT_EQ(pairs.size(), 2u);
  for (const ClassTier& pair : pairs) EXPECT_EQ(pair.carClass, wire::CarClass::EXOTIC);
  EXPECT_EQ(Player().PremiumFunds(), 100);
}

}  // namespace

// Renting a car for a career race, as the offline player meets it: the rent screen's cards,
// choosing one by mouse or by keys, leaving it, the rented car in the race, and the sale offer
// after a won race.
#include "ads/car_rent/car_rent_manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "ads/car_rent/car_rent_offer_screen.h"
#include "ads/car_rent/car_rent_screen.h"
#include "career/class_badges.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_car_rent_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "services/video_offers_manager.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/views/prize_placement_views.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/contrast.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "wire/Career.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/OpponentCar.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/RentCar.h"
#include "wire/RentCarsResponse.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

class CarRentTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // The dealer's cars of the played world: models to rent besides the player's own.
    DependencyInjector::Resolve<OfflineModeManager>()->StockPlayWorld();
  }
  Settings& Game() { return *DependencyInjector::Resolve<Settings>(); }
  CarRentManager& Rent() { return *DependencyInjector::Resolve<CarRentManager>(); }
  // Catalogue models other than the player's current car.
  std::vector<Ptr<Cars::Car>> Others() {
    const int32_t current = Game().Profile()->PlayerCars->CurrentCar()->CarId();
    std::vector<Ptr<Cars::Car>> cars;
    for (const Ptr<Cars::Car>& car : Game().Cars()->Active())
      if (car->Id() != current) cars.push_back(car);
    return cars;
  }
  static Ptr<wire::RentCar> RentCar(int32_t id, int32_t carId, int32_t rank,
                                    const std::string& good = "") {
    auto opponent = New<wire::OpponentCar>();
    opponent->SetCarId(carId);
    opponent->SetPotentialRank(rank);
    auto car = New<wire::RentCar>();
    car->SetRentCarId(id);
    car->SetGoodId(good);
    car->SetOpponentCar(opponent);
    return car;
  }
  static Ptr<wire::RentCarsResponse> Answer(const std::vector<Ptr<wire::RentCar>>& cars) {
    auto response = New<wire::RentCarsResponse>();
    auto list = New<List<Ptr<wire::RentCar>>>();
    for (const auto& car : cars) list->Add(car);
    response->SetRentCars(list);
    return response;
  }
  // A rent question in progress answered with these cars, as the server would; counts the
  // callbacks.
  CarRentScreen* Offer(const std::vector<Ptr<wire::RentCar>>& cars) {
    auto pipe = New<CarRentManager::CarRentPipe>();
    pipe->onCarSelected = {
        {&Rent(), [this](const Ptr<wire::RentCar>& car) { chosen_.push_back(car); }}};
    pipe->onSkipped = {{&Rent(), [this] { ++skipped_; }}};
    Rent().carRentPipe = pipe;
    Rent().ShowSelectRentCar(Answer(cars));
    CarRentScreen* screen = nullptr;
    Until([&] {
      screen = Ui().GetScreen<CarRentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    return screen;
  }
  bool Gone() {
    return Until([&] { return !Ui().GetScreen<CarRentScreen>() && Ui().IsInputEnabled(); });
  }
  std::vector<Ptr<wire::RentCar>> chosen_;
  int skipped_ = 0;
};

TEST_F(CarRentTest, TheOfflineWorldOffersTheStrongestOtherCarsAtItsRentRacesOnly) {
  auto& offline = static_cast<OfflineCarRentManager&>(Rent());
  Ptr<wire::Career> career = Game().Profile()->Career;
  ASSERT_NE(career, nullptr);
  career->SetCurrentRaceNr(0);
  auto none = offline.CreateResponse(wire::EventType::CAREER);
  EXPECT_TRUE(!none->RentCars() || none->RentCars()->Count() == 0);
  // The first race goes on with the player's car: no screen, the skipped callback at once.
  int skipped = 0;
  Rent().ShowRentCarsIfAvailable(wire::EventType::CAREER, {},
                                 {{&Rent(), [&skipped] { ++skipped; }}});
  Frames(5);
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(Rent().RentCarPipeInProgress());
  EXPECT_EQ(Ui().GetScreen<CarRentScreen>(), nullptr);

  career->SetCurrentRaceNr(3);
  auto offered = offline.CreateResponse(wire::EventType::CAREER);
  ASSERT_NE(offered->RentCars(), nullptr);
  std::vector<Ptr<Cars::Car>> candidates = Others();
  ASSERT_GE(candidates.size(), 2u);
  ASSERT_EQ(offered->RentCars()->Count(), 2);
  int32_t previousRating = 1 << 30;
  for (const Ptr<wire::RentCar>& car : *offered->RentCars()) {
    Ptr<Cars::Car> stock = Game().Cars()->Item(car->OpponentCar()->CarId());
    ASSERT_NE(stock, nullptr);
    EXPECT_NE(stock->Id(), Game().Profile()->PlayerCars->CurrentCar()->CarId());
    EXPECT_LE(stock->PowerRating(), previousRating);
    previousRating = stock->PowerRating();
    EXPECT_GT(car->OpponentCar()->PotentialRank(), 0);
  }
  // Other event types are never offered rent cars.
  auto other = offline.CreateResponse(wire::EventType::RATING_LADDER);
  EXPECT_TRUE(!other->RentCars() || other->RentCars()->Count() == 0);
}

TEST_F(CarRentTest, AClickRentsTheCarForFreeAndItRacesInThePlayersPlace) {
  std::vector<Ptr<Cars::Car>> cars = Others();
  ASSERT_GE(cars.size(), 3u);
  CarRentScreen* screen = Offer({RentCar(11, cars[0]->Id(), 640), RentCar(12, cars[1]->Id(), 0),
                                 RentCar(13, cars[2]->Id(), 700)});
  ASSERT_NE(screen, nullptr);
  // Two cards for three cars: the third is not offered.
  std::vector<CarRentSlot*> slots = screen->Slots();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->RentCar()->RentCarId(), 11);
  EXPECT_EQ(slots[1]->RentCar()->RentCarId(), 12);
  EXPECT_EQ(slots[0]->model->Text(), cars[0]->ModelName());
  EXPECT_EQ(slots[0]->cogs->Text(), std::string(UiFormat::CPR_ICON_SDF) + "640");
  EXPECT_TRUE(slots[0]->cogs->GameObject()->ActiveSelf());
  // A rank of 0 shows none.
  EXPECT_FALSE(slots[1]->cogs->GameObject()->ActiveSelf());
  // Offline the rent video runs (and pays at once), so a card costs a video.
  EXPECT_FALSE(slots[0]->freeRent->ActiveSelf());
  EXPECT_TRUE(slots[0]->videoAdRent->ActiveSelf());

  Click(slots[1]->GameObject());
  // The video's confirmation names the car; the screen closes once the server confirmed it.
  auto videos = DependencyInjector::Resolve<VideoOffersManager>();
  ASSERT_NE(videos->ConfirmRequest(), nullptr);
  EXPECT_EQ(videos->ConfirmRequest()->RentCarId(), 12);
  EXPECT_EQ(videos->VideoOfferType(), wire::VideoOfferType::RENT_CAR);
  ASSERT_TRUE(Gone());
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_EQ(chosen_[0]->RentCarId(), 12);
  EXPECT_EQ(skipped_, 0);
  // The pipe stays with its car: the career race drives it and names it to the server.
  ASSERT_TRUE(Rent().RentCarPipeInProgress());
  EXPECT_EQ(Rent().GetCurrentSelectedRentCar()->RentCarId(), 12);
  EXPECT_EQ(RaceCareer::RentCarId(), 12);
  Ptr<PlayerCar> raced = DependencyInjector::Resolve<CareerManager>()->GetCurrentCar();
  ASSERT_NE(raced, nullptr);
  EXPECT_EQ(raced->CarId(), cars[1]->Id());
  EXPECT_EQ(raced->Id(), 0);
  // Without the rent the player's own car races again.
  Rent().ClearPipe();
  EXPECT_EQ(RaceCareer::RentCarId(), -1);
  EXPECT_EQ(DependencyInjector::Resolve<CareerManager>()->GetCurrentCar()->Id(),
            Game().Profile()->PlayerCars->CurrentCar()->Id());
}

TEST_F(CarRentTest, KeysChooseACardForFreeWhileNoRentVideoRunsAndBackLeavesWithoutACar) {
  std::vector<Ptr<Cars::Car>> cars = Others();
  ASSERT_GE(cars.size(), 2u);
  auto videos = DependencyInjector::Resolve<VideoOffersManager>();
  if (auto entry = videos->GetVideoOfferConfigByType(wire::VideoOfferType::RENT_CAR))
    entry->SetActive(false);
  ASSERT_FALSE(Rent().IsRentCarsVideoAvailable());
  CarRentScreen* screen = Offer({RentCar(1, cars[0]->Id(), 500), RentCar(2, cars[1]->Id(), 550)});
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Slots()[0]->freeRent->ActiveSelf());
  EXPECT_FALSE(screen->Slots()[0]->videoAdRent->ActiveSelf());
  // Back: nothing rented, the race goes on with the player's car.
  Escape();
  ASSERT_TRUE(Gone());
  EXPECT_EQ(skipped_, 1);
  EXPECT_TRUE(chosen_.empty());
  EXPECT_FALSE(Rent().RentCarPipeInProgress());

  screen = Offer({RentCar(1, cars[0]->Id(), 500), RentCar(2, cars[1]->Id(), 550)});
  ASSERT_NE(screen, nullptr);
  // The keys start from the first card: Right reaches the second and Return rents it.
  EXPECT_EQ(screen->SelectedItem.get(), screen->Slots()[0]->GameObject());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->Slots()[1]->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Gone());
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_EQ(chosen_[0]->RentCarId(), 2);
}

TEST_F(CarRentTest, UnknownCarsAndIdsChooseNothing) {
  std::vector<Ptr<Cars::Car>> cars = Others();
  ASSERT_GE(cars.size(), 1u);
  CarRentScreen* screen = Offer({RentCar(1, 987654, 500), RentCar(2, cars[0]->Id(), 550)});
  ASSERT_NE(screen, nullptr);
  // A car the catalogue does not know hides its card.
  EXPECT_FALSE(screen->Slots()[0]->GameObject()->ActiveSelf());
  EXPECT_TRUE(screen->Slots()[1]->GameObject()->ActiveSelf());
  // An id that was not offered selects nothing and keeps the screen.
  Rent().SelectCar(99, {});
  Frames(5);
  EXPECT_NE(Ui().GetScreen<CarRentScreen>(), nullptr);
  EXPECT_EQ(Rent().GetCurrentSelectedRentCar(), nullptr);
  screen->OnBackPressed();
  ASSERT_TRUE(Gone());
  EXPECT_EQ(skipped_, 1);
}

TEST_F(CarRentTest, AfterAWinTheRentedCarsGoodIsOfferedOnceAndAMissingGoodGoesOn) {
  std::vector<Ptr<Cars::Car>> cars = Others();
  ASSERT_GE(cars.size(), 1u);
  // A good the shop does not have: no offer, the callback at once, the rented car kept.
  ASSERT_NE(Offer({RentCar(5, cars[0]->Id(), 500, "no_such_good")}), nullptr);
  Click(Ui().GetScreen<CarRentScreen>()->Slots()[0]->GameObject());
  ASSERT_TRUE(Gone());
  int closed = 0;
  Rent().ShowRentCarOffer(true, {{&Rent(), [&closed] { ++closed; }}});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ui().GetScreen<CarRentOfferScreen>(), nullptr);
  EXPECT_TRUE(Rent().RentCarPipeInProgress());

  // The shop sells the car: the offer shows it and the rent is over.
  auto prizeCar = New<wire::PrizeCar>();
  prizeCar->SetCarId(cars[0]->Id());
  prizeCar->SetPotentialRank(610);
  auto prize = New<wire::Prize>();
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>(std::initializer_list{prizeCar}));
  auto goodPrize = New<wire::GoodPrize>();
  goodPrize->SetPrize(prize);
  auto good = New<wire::PurchaseGood>();
  good->SetId("rent_car_good");
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>(std::initializer_list{goodPrize}));
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  if (!shop->PurchaseGoods) shop->PurchaseGoods = New<wire::PurchaseGoods>();
  if (!shop->PurchaseGoods->Goods())
    shop->PurchaseGoods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  shop->PurchaseGoods->Goods()->Add(good);
  Rent().carRentPipe->selectedCar->SetGoodId("rent_car_good");
  Rent().ShowRentCarOffer(true, {{&Rent(), [&closed] { ++closed; }}});
  CarRentOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<CarRentOfferScreen>();
    return offer && offer->Shown();
  }));
  EXPECT_FALSE(Rent().RentCarPipeInProgress());
  EXPECT_EQ(offer->model->Text(), cars[0]->ModelName());
  EXPECT_EQ(offer->cogs->Text(), std::string(UiFormat::CPR_ICON_SDF) + "610");
  EXPECT_TRUE(offer->bestUpgradesTxt->ActiveSelf());
  EXPECT_EQ(closed, 1);
  // By keys the offer starts on its buy button, not on the top bar behind it.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Button-Buy");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CarRentOfferScreen>(); }));
  EXPECT_EQ(closed, 2);

  // A good whose car the catalogue does not know closes at once and goes on.
  prizeCar->SetCarId(987654);
  ASSERT_NE(Offer({RentCar(6, cars[0]->Id(), 500, "rent_car_good")}), nullptr);
  Click(Ui().GetScreen<CarRentScreen>()->Slots()[0]->GameObject());
  ASSERT_TRUE(Gone());
  Rent().ShowRentCarOffer(true, {{&Rent(), [&closed] { ++closed; }}});
  EXPECT_TRUE(Until([&] { return closed == 3 && !Ui().GetScreen<CarRentOfferScreen>(); }));
}

// The WCAG contrast between a rectangle's most common colour, its ground, and the colour in it
// that stands out most from that ground: the core of the text drawn on it.
double TextContrast(const ui::Image& picture, const ui::Rect& box, float scale) {
  std::map<uint32_t, int> counts;
  std::vector<uint32_t> pixels;
  for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
    for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x) {
      const uint32_t c = picture.At(x, y) | 0xFF;
      pixels.push_back(c);
      ++counts[c];
    }
  if (pixels.empty()) return 0;
  const uint32_t ground =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double best = 1;
  for (uint32_t c : pixels) best = std::max(best, ui::testing::Contrast(c, ground));
  return best;
}

// The offer sells the car for premium funds: its price reads on its button as the shop's
// premium prices do, and the card of the bought car draws the cog before its rank and its class.
TEST_F(CarRentTest, TheOffersPriceReadsOnItsButtonAndTheBoughtCardDrawsTheCog) {
  std::vector<Ptr<Cars::Car>> cars = Others();
  ASSERT_GE(cars.size(), 1u);
  auto prizeCar = New<wire::PrizeCar>();
  prizeCar->SetCarId(cars[0]->Id());
  prizeCar->SetPotentialRank(260);
  auto prize = New<wire::Prize>();
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>(std::initializer_list{prizeCar}));
  auto goodPrize = New<wire::GoodPrize>();
  goodPrize->SetPrize(prize);
  auto good = New<wire::PurchaseGood>();
  good->SetId("rent_car_good");
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>(std::initializer_list{goodPrize}));
  auto premium = New<wire::Price>();
  premium->SetPremiumAmount(45);
  good->SetPrice(New<wire::GoodPrice>());
  good->Price()->SetPrice(premium);
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  if (!shop->PurchaseGoods) shop->PurchaseGoods = New<wire::PurchaseGoods>();
  if (!shop->PurchaseGoods->Goods())
    shop->PurchaseGoods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  shop->PurchaseGoods->Goods()->Add(good);
  Game().Profile()->SetPremiumFunds(100);

  ASSERT_NE(Offer({RentCar(7, cars[0]->Id(), 260, "rent_car_good")}), nullptr);
  Click(Ui().GetScreen<CarRentScreen>()->Slots()[0]->GameObject());
  ASSERT_TRUE(Gone());
  Rent().ShowRentCarOffer(true, {});
  CarRentOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<CarRentOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  SceneObject* buy = offer->GameObject()->Find("Panel/Button-Buy");
  ASSERT_NE(buy, nullptr);
  // Read through hover and focus too: the label must not change colour with the button's state.
  for (bool focused : {false, true}) {
    if (focused) Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    const ui::Image picture = Render();
    const ui::Rect box = offer->price->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(TextContrast(picture, box, Ui().Canvas()->Scale()), 4.5)
        << "the price hardly reads on its button" << (focused ? " (focused)" : "");
  }

  Click(buy);
  PurchaseCelebrationScreen* bought = nullptr;
  ASSERT_TRUE(Until([&] {
    bought = Ui().GetScreen<PurchaseCelebrationScreen>();
    return bought && bought->Shown();
  })) << "buying the offer celebrates nothing";
  std::vector<PrizeCarInfoView*> cards =
      bought->GameObject()->GetComponentsInChildren<PrizeCarInfoView>();
  ASSERT_EQ(cards.size(), 1u) << "the bought car has no card";
  PrizeCarInfoView* card = cards[0];
  ASSERT_TRUE(card->carRating->GameObject()->ActiveInHierarchy());
  Ui().Canvas()->Rebuild();
  const text::TextMesh& rank = card->carRating->Mesh();
  EXPECT_EQ(rank.picture_names, std::vector<std::string>{"gear"}) << "a caret, not the cog";
  EXPECT_EQ(rank.glyphs.size(), 3u);
  // The card names the car's class with the class badge the rest of the game uses.
  ASSERT_TRUE(card->classBadge) << "the card shows no class";
  EXPECT_TRUE(card->classBadge->ActiveInHierarchy());
  EXPECT_EQ(card->classBadge->Find("Label")->GetComponent<UiText>()->Text(),
            ClassBadges::Letter(cars[0]->Class()));
}

}  // namespace

namespace {

TEST_F(CarRentTest, TheCareerAsksForRentCarsBeforeItsRaceAndGoesOnWhateverThePlayerChooses) {
  Ptr<wire::Career> career = Game().Profile()->Career;
  ASSERT_NE(career, nullptr);
  auto careerManager = DependencyInjector::Resolve<CareerManager>();
  // The offline world's rent race: the rent screen comes before the race's message.
  career->SetCurrentRaceNr(3);
  int ready = 0;
  careerManager->ProcessBeforeRace({{&Rent(), [&ready] { ++ready; }}});
  CarRentScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<CarRentScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(ready, 0);
  Escape();
  ASSERT_TRUE(Gone());
  EXPECT_TRUE(Until([&] { return ready == 1; }));
  EXPECT_EQ(RaceCareer::RentCarId(), -1);
  // Any other race goes straight on.
  career->SetCurrentRaceNr(4);
  careerManager->ProcessBeforeRace({{&Rent(), [&ready] { ++ready; }}});
  EXPECT_TRUE(Until([&] { return ready == 2; }));
  EXPECT_EQ(Ui().GetScreen<CarRentScreen>(), nullptr);
}

}  // namespace

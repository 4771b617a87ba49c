// The car dealer as the offline player sees it: the row of cars, the panel that follows the
// chosen tile, the filter button, buying a car into the garage under the name given on the naming
// screen, a purchase given up there, a purchase that fails, and the figures in either unit system.
#include "cars/dealer/car_shop_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "cars/car_information.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "cars/dealer/filters/car_shop_filters_screen.h"
#include "cars/dealer/vm_filter_screen.h"
#include "cars/garage/car_preview.h"
#include "cars/garage/rename_car_screen.h"
#include "cars/garage/show_all_cars_button.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "net/answer_lost.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "services/analytics/analytics_manager.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/ticker.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarShopStats.h"
#include "wire/Config.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTierInfo.h"
#include "wire/SpecialOffer.h"
#include "wire/SyncResponse.h"
#include "wire/TuningAtelier.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"

namespace {

// A server that refuses every purchase; the test answers when it likes.
class RefusingPurchases : public CarPurchaseManager {
 public:
  int sent = 0;
  FailureHandler answer;
  void SendPurchaseReq(const Ptr<wire::Price>&, const std::string&, int32_t, const std::string&,
                       const std::string&, const Ptr<wire::Customization>&, PurchaseSuccess,
                       FailureHandler onFailure) override {
    ++sent;
    answer = std::move(onFailure);
  }
};

// The offline dealer, whose answer comes with a running drift offer for the car just bought,
// as the server's does for a drift car.
// The offline purchases, counting the test drives asked for.
class CountedTestDrives : public OfflineCarPurchaseManager {
 public:
  int asked = 0;
  Callback<> refuse;  // the failure of the last drive asked for
  void StartTestDrive(const Ptr<Cars::Car>&, const Ptr<wire::CarCustomBuild>&,
                      const Ptr<wire::Price>&, Callback<Ptr<wire::CarDetails>>,
                      Callback<> onFailure) override {
    ++asked;
    refuse = std::move(onFailure);
  }
};

class DriftOfferPurchases : public OfflineCarPurchaseManager {
 public:
  void SendPurchaseReq(const Ptr<wire::Price>& price, const std::string& offerId, int32_t carId,
                       const std::string& name, const std::string& buildId,
                       const Ptr<wire::Customization>& look, PurchaseSuccess onSuccess,
                       FailureHandler onFailure) override {
    PurchaseSuccess withOffer{
        {this, [onSuccess](Ptr<wire::PurchaseCarResponse> response) {
           auto drift = New<wire::DriftUpgradeOffer>();
           drift->SetPlayerCarId(response->PlayerCarId());
           auto offer = New<wire::SpecialOffer>();
           offer->SetId("DriftOffer");
           offer->SetType(wire::OfferType::DRIFT_UPGRADE);
           offer->SetDriftUpgradeOffer(drift);
           auto settings = DependencyInjector::Resolve<Settings>();
           offer->SetExpirationTime(static_cast<int32_t>(settings->CurrentServerTimestamp() + 300));
           settings->Profile()->SpecialOffers()->Add(offer);
           onSuccess.Fire(response);
         }}};
    OfflineCarPurchaseManager::SendPurchaseReq(price, offerId, carId, name, buildId, look,
                                               std::move(withOffer), std::move(onFailure));
  }
};

// The offline dealer whose answer is lost once the purchase is applied: the car and the charge
// are in the profile, as the sync after the loss brings them, and the failure says so.
class LostAnswerPurchases : public OfflineCarPurchaseManager {
 public:
  void SendPurchaseReq(const Ptr<wire::Price>& price, const std::string& offerId, int32_t carId,
                       const std::string& name, const std::string& buildId,
                       const Ptr<wire::Customization>& look, PurchaseSuccess,
                       FailureHandler onFailure) override {
    PurchaseSuccess lost{{this, [onFailure](Ptr<wire::PurchaseCarResponse>) {
                            onFailure.Fire(std::make_exception_ptr(
                                AnswerLost(AnswerLost::Outcome::Applied, "PURCHASE_CAR")));
                          }}};
    OfflineCarPurchaseManager::SendPurchaseReq(price, offerId, carId, name, buildId, look,
                                               std::move(lost), std::move(onFailure));
  }
};

// The spending the dealer reports.
class SpendRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency") events.push_back(attributes);
  }
};

class CarShopScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // The dealer with a second car beside the offline world's own; with `brand`, filtered to the
  // first car's brand; with `secondOutOfStock`, the second car waits behind "show all".
  CarShopScreen* OpenDealer(bool brand = false, bool secondOutOfStock = false) {
    profile()->Thrift()->SetFunds(10'000'000);
    profile()->Thrift()->SetPremiumFunds(100'000);
    OfflineStockCarOptions second;
    second.assetName = OfflineModeManager::StockCarsForTesting().front();
    second.modelName = "Second";
    second.brandId = 39;
    auto settings = DependencyInjector::Resolve<Settings>();
    Ptr<Cars::Car> added =
        DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(second);
    settings->Cars()->AddCar(added);
    if (secondOutOfStock)
      settings->Config()->GetThriftData()->SetOutOfStockCars(
          New<List<int32_t>>(std::vector<int32_t>{added->Id()}));
    auto filter = DependencyInjector::Resolve<CarsFilter>();
    filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
    if (brand) filter->SetBrandsFilter({39});
    Ui().LoadScene(SceneName::Shop);
    CarShopScreen* dealer = nullptr;
    EXPECT_TRUE(Until([&] {
      dealer = Ui().GetScreen<CarShopScreen>();
      return dealer && dealer->Shown() && !dealer->IsLoadingCar() && Ui().IsInputEnabled() &&
             dealer->SelectedCar();
    }));
    return dealer;
  }
  static Ptr<Profile> profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  static std::string Label(CarShopScreen* d, const std::string& path) {
    SceneObject* o = d->GameObject()->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : "(none)";
  }
  // The naming screen that a purchase opens once the funds are checked.
  RenameCarScreen* Naming() {
    RenameCarScreen* rename = nullptr;
    EXPECT_TRUE(Until([&] {
      rename = Ui().GetScreen<RenameCarScreen>();
      return rename && rename->Shown() && Ui().IsInputEnabled();
    }));
    return rename;
  }
  bool Settled(CarShopScreen* d) {
    return Until([&] { return d->Shown() && !d->IsLoadingCar() && Ui().IsInputEnabled(); });
  }
  // Three more cars, so that the row runs under the buttons above it and past them to the right,
  // as the dealer's catalogue fills it.
  static void FillTheRow() {
    auto settings = DependencyInjector::Resolve<Settings>();
    for (int i = 0; i < 3; ++i) {
      OfflineStockCarOptions more;
      more.assetName = OfflineModeManager::StockCarsForTesting().front();
      more.modelName = "More " + std::to_string(i);
      more.brandId = 40 + i;
      settings->Cars()->AddCar(
          DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(more));
    }
  }
};

// Back from the filters with a new filter, the dealer stays out of sight until its row has been
// laid out again: when that layout is done the screen is neither shown nor faded in at all.
TEST_F(CarShopScreenTest, BackFromTheFiltersTheDealerComesIntoSightOnlyOnceItsRowIsLaidOut) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  Click(dealer->filtersButton.get());
  CarShopFiltersScreen* filters = nullptr;
  ASSERT_TRUE(Until([&] {
    filters = Ui().GetScreen<CarShopFiltersScreen>();
    return filters && filters->Shown() && Ui().IsInputEnabled() &&
           !filters->_promoSection->Items().empty();
  }));
  bool laidOut = false, shownAtLayout = true;
  float alphaAtLayout = 1;
  dealer->tileList->ListUpdated += {dealer, [&] {
                                      if (laidOut) return;
                                      laidOut = true;
                                      shownAtLayout = dealer->Shown();
                                      auto* g = dealer->GameObject()->GetComponent<CanvasGroup>();
                                      alphaAtLayout = g ? g->Alpha() : 1;
                                    }};
  Frames(20);
  Click(filters->_promoSection->Items().front()->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarShopFiltersScreen>(); }));
  ASSERT_TRUE(Settled(dealer));
  ASSERT_TRUE(laidOut);
  EXPECT_FALSE(shownAtLayout);
  EXPECT_EQ(alphaAtLayout, 0);
}

TEST_F(CarShopScreenTest, ClickingATileShowsThatCarOnThePanel) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 2u);
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/BatchOptimizer/Text-CarModel"),
            dealer->SelectedCar()->Car()->ShortModelName());
  CarTileShop* second = tiles[1];
  dealer->tileList->snapList->SnapCenter(second->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(second->GameObject());
  ASSERT_TRUE(Settled(dealer));
  EXPECT_EQ(dealer->tileList->SelectedCarTile(), second);
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/BatchOptimizer/Text-CarModel"),
            second->Entry()->Car()->ShortModelName());
  EXPECT_EQ(second->GameObject()->Name(),
            CarTileShop::NameFor(*second->Entry()->CustomBuildOrStock));
  // The drive type heads the engine's name.
  const Cars::Car& car = *second->Entry()->Car();
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Facts/Drive/Caption"), CarInfoView::DriveTypeText(car));
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Facts/Drive/Value"), CarInfoView::EngineText(car));
  EXPECT_FALSE(car.Engine().empty());
}

TEST_F(CarShopScreenTest, ArrowAndReturnOnTheRowChooseTheNextCar) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  CarTileShop* first = dealer->tileList->SelectedCarTile();
  ASSERT_NE(first, nullptr);
  // The keys start on the chosen tile; right moves to the next, Return chooses it.
  Ui().InputModule()->SetSelected(first->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Settled(dealer));
  CarTileShop* chosen = dealer->tileList->SelectedCarTile();
  EXPECT_NE(chosen, first);
  // The keys stay on the car just chosen, ringed, so the next arrow goes on from there.
  Frames(20);
  SceneObject* at = Ui().InputModule()->Selected();
  ASSERT_NE(at, nullptr) << "no control has the keys after Return";
  EXPECT_TRUE(at == chosen->GameObject() || at->Parent() == chosen->GameObject()) << at->Name();
  EXPECT_TRUE(at->ActiveInHierarchy());
  auto* selectable = at->GetComponent<UiSelectable>();
  ASSERT_NE(selectable, nullptr);
  EXPECT_TRUE(selectable->Interactable());
  // The chosen car's lit look does not hide the keys' ring.
  auto* styled = at->GetComponent<UiStyled>();
  ASSERT_NE(styled, nullptr);
  EXPECT_NE(styled->State().find("focus"), std::string::npos) << styled->State();
  EXPECT_EQ(styled->RestState(), "selected");
}

// With nothing chosen by the keys, the first arrow already moves along the row from the chosen
// car; up from any tile of a full row reaches a button of the row just above it, never the
// panel's tabs far up.
TEST_F(CarShopScreenTest, TheFirstArrowBrowsesTheRowAndUpReachesTheButtonsAboveIt) {
  FillTheRow();
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 5u);
  CarTileShop* chosen = dealer->tileList->SelectedCarTile();
  ASSERT_NE(chosen, nullptr);
  Ui().InputModule()->SetSelected(nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  SceneObject* moved = Ui().InputModule()->Selected();
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, chosen->SelectButton()->GameObject());
  EXPECT_TRUE(moved->GetComponent<CarTileShop>() ||
              (moved->Parent() && moved->Parent()->GetComponent<CarTileShop>()))
      << moved->Name() << " is no tile";
  const std::vector<SceneObject*> above{
      dealer->previewButton.get(), dealer->garageButton.get(),
      dealer->buyButton.get(),     dealer->buyForPremiumButton.get(),
      dealer->cratesButton.get(),  dealer->likeToUnlockButton.get()};
  for (CarTileShop* tile : tiles) {
    if (!tile->GameObject()->ActiveInHierarchy() || !tile->Rect()->Visible()) continue;
    Ui().InputModule()->SetSelected(tile->SelectButton()->GameObject());
    Frames(20);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(20);
    SceneObject* up = Ui().InputModule()->Selected();
    ASSERT_NE(up, nullptr);
    EXPECT_NE(std::find(above.begin(), above.end(), up), above.end())
        << "up from " << tile->GameObject()->Name() << " reached " << up->Name();
  }
}

TEST_F(CarShopScreenTest, TheFilterButtonWithAFilterSetListsEveryCarAgain) {
  CarShopScreen* dealer = OpenDealer(true);
  ASSERT_NE(dealer, nullptr);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  ASSERT_TRUE(filter->HaveAnyFilters());
  ASSERT_EQ(dealer->tileList->ShownTiles().size(), 1u);
  SceneObject* clear = dealer->GameObject()->Find("TitleRow/Button-ClearFilter");
  ASSERT_TRUE(clear && clear->ActiveInHierarchy());
  Click(clear);
  ASSERT_TRUE(Settled(dealer));
  EXPECT_FALSE(filter->HaveAnyFilters());
  EXPECT_EQ(Label(dealer, "TitleRow/Label-Filter"), Localize("CardealerFeedDisabledFilter"));
  SceneObject* open = dealer->GameObject()->Find("TitleRow/Button-Filters");
  EXPECT_TRUE(open && open->ActiveInHierarchy());
  EXPECT_FALSE(clear->ActiveInHierarchy());
  EXPECT_GE(dealer->tileList->ShownTiles().size(), 2u);
}

TEST_F(CarShopScreenTest, ReturnOnAllCarsLeavesTheKeysOnTheFiltersButtonInItsPlace) {
  CarShopScreen* dealer = OpenDealer(true);
  ASSERT_NE(dealer, nullptr);
  SceneObject* clear = dealer->GameObject()->Find("TitleRow/Button-ClearFilter");
  ASSERT_TRUE(clear && clear->ActiveInHierarchy());
  Ui().InputModule()->SetSelected(clear);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Settled(dealer));
  EXPECT_FALSE(DependencyInjector::Resolve<CarsFilter>()->HaveAnyFilters());
  SceneObject* open = dealer->GameObject()->Find("TitleRow/Button-Filters");
  ASSERT_TRUE(open && open->ActiveInHierarchy());
  EXPECT_EQ(Ui().InputModule()->Selected(), open);
}

TEST_F(CarShopScreenTest, BuyingWithFundsPutsTheCarInTheGarageAsTheCurrentCar) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  const int owned = profile()->PlayerCars->Count();
  const int32_t bought = dealer->SelectedCar()->Id();
  SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
  ASSERT_TRUE(buy && buy->ActiveInHierarchy());
  Click(buy);
  RenameCarScreen* naming = Naming();
  ASSERT_NE(naming, nullptr);
  EXPECT_EQ(profile()->PlayerCars->Count(), owned);  // nothing is sent before the name
  naming->_carNameInput->SetText("Night Runner");
  Click(naming->_confirm->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Garage"; }));
  EXPECT_EQ(profile()->PlayerCars->Count(), owned + 1);
  ASSERT_TRUE(profile()->PlayerCars->CurrentCar());
  EXPECT_EQ(profile()->PlayerCars->CurrentCar()->CarId(), bought);
  EXPECT_EQ(profile()->PlayerCars->CurrentCar()->VisualName(), "Night Runner");
  EXPECT_LT(profile()->Funds(), 10'000'000);
}

// A car whose price the server sent below zero reads "Not for sale" on a dimmed buy button, as
// such a good does in the shop; neither the mouse nor Return buys it, and nothing reads "-".
TEST_F(CarShopScreenTest, ACarPricedBelowZeroIsNotForSaleOnADimmedButton) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 2u);
  auto price = New<wire::Price>();
  price->SetAmount(-500);
  const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
  tiles[1]->Entry()->Car()->Thrift()->SetPriceId(id);
  dealer->tileList->snapList->SnapCenter(tiles[1]->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(tiles[1]->GameObject());
  ASSERT_TRUE(Settled(dealer));
  ASSERT_EQ(dealer->tileList->SelectedCarTile(), tiles[1]);
  SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
  ASSERT_TRUE(buy && buy->ActiveInHierarchy());
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Menu/ButtonCredits/PriceRow/Price"),
            Localize("labelShopNotForSale"));
  EXPECT_FALSE(buy->GetComponent<UiSelectable>()->Interactable());
  SceneObject* gold = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonGold");
  EXPECT_FALSE(gold && gold->ActiveInHierarchy());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/dealer_not_for_sale.png");
  const int owned = profile()->PlayerCars->Count();
  const int32_t funds = profile()->Funds();
  Click(buy);
  Frames(30);
  Ui().InputModule()->SetSelected(buy);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<RenameCarScreen>(), nullptr);
  EXPECT_EQ(profile()->PlayerCars->Count(), owned);
  EXPECT_EQ(profile()->Funds(), funds);
}

// The buy buttons write their amounts with the thousands grouped, as the wallet and the shop
// do: a car of 12,500 in funds or 1,200 in gold never reads "12500".
TEST_F(CarShopScreenTest, TheBuyButtonsGroupTheThousandsOfTheirPrices) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 2u);
  auto price = New<wire::Price>();
  price->SetAmount(12500);
  price->SetPremiumAmount(1200);
  const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
  tiles[1]->Entry()->Car()->Thrift()->SetPriceId(id);
  dealer->tileList->snapList->SnapCenter(tiles[1]->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(tiles[1]->GameObject());
  ASSERT_TRUE(Settled(dealer));
  ASSERT_EQ(dealer->tileList->SelectedCarTile(), tiles[1]);
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Menu/ButtonCredits/PriceRow/Price"), "12,500");
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Menu/ButtonGold/PriceRow/Price"), "1,200");
}

// A premium price above 100 is asked about first, naming the car by its maker and model as the
// panel does (an offline car's maker comes from its brand number); 100 or less goes straight on
// to the naming screen.
TEST_F(CarShopScreenTest, APremiumPriceAbove100AsksFirstNamingTheMakerAndModel) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 2u);
  dealer->tileList->snapList->SnapCenter(tiles[1]->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(tiles[1]->GameObject());
  ASSERT_TRUE(Settled(dealer));
  const Cars::Car& car = *tiles[1]->Entry()->Car();
  ASSERT_TRUE(car.Thrift()->BrandName().empty());
  const std::string maker = CarInfoView::BrandText(car);
  ASSERT_FALSE(maker.empty());
  for (int32_t premium : {150, 100}) {
    SCOPED_TRACE(premium);
    auto price = New<wire::Price>();
    price->SetAmount(5000);
    price->SetPremiumAmount(premium);
    car.Thrift()->SetPriceId(DependencyInjector::Resolve<Settings>()->AddPrice(price));
    dealer->carInfo->UpdatePrices(tiles[1]->Entry()->Car(), nullptr);
    Frames(2);
    ASSERT_TRUE(dealer->buyForPremiumButton->ActiveInHierarchy());
    Click(dealer->buyForPremiumButton.get());
    Frames(30);
    auto* confirm = Ui().GetScreen<STV::ConfirmPurchaseScreen>();
    if (premium <= 100) {
      EXPECT_FALSE(confirm && confirm->Shown());
      RenameCarScreen* rename = Naming();
      ASSERT_NE(rename, nullptr);
      break;
    }
    ASSERT_TRUE(confirm && confirm->Shown());
    const std::string message = confirm->messageLabel->Text();
    EXPECT_NE(message.find(maker + " " + car.ModelName()), std::string::npos)
        << message << " | " << maker;
    Click(confirm->closeScreenButton.get());
    ASSERT_TRUE(Settled(dealer));
  }
}

// A drift car bought while a drift offer runs for it is offered its suspension before the
// garage, though the purchase's answer carried no offer of its own.
TEST_F(CarShopScreenTest, ADriftCarBoughtWithARunningDriftOfferIsOfferedItsSuspension) {
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<DriftOfferPurchases>());
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Config()->GetThriftData()->SetDriftBestCars(
      New<List<int32_t>>(std::vector<int32_t>{dealer->SelectedCar()->Id()}));
  Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
  RenameCarScreen* naming = Naming();
  ASSERT_NE(naming, nullptr);
  Click(naming->_confirm->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* offer = Ui().GetScreen<OfferCarScreen>();
    return offer && offer->Shown();
  }));
  EXPECT_EQ(Ui().CurrentSceneName(), "Shop");
}

// A purchase whose answer was lost after the server applied it ends as a purchase does: the car
// is the current one in the garage, charged once, and the dealer does not come back offering
// the same purchase again.
TEST_F(CarShopScreenTest, ACarBoughtWhoseAnswerWasLostIsTakenToTheGarageInsteadOfOfferedAgain) {
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<LostAnswerPurchases>());
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  const int owned = profile()->PlayerCars->Count();
  const int32_t chosen = dealer->SelectedCar()->Id();
  const int32_t funds = profile()->Funds();
  Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
  RenameCarScreen* naming = Naming();
  ASSERT_NE(naming, nullptr);
  Click(naming->_confirm->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Garage"; }));
  EXPECT_EQ(profile()->PlayerCars->Count(), owned + 1);
  ASSERT_TRUE(profile()->PlayerCars->CurrentCar());
  EXPECT_EQ(profile()->PlayerCars->CurrentCar()->CarId(), chosen);
  EXPECT_LT(profile()->Funds(), funds);
  EXPECT_EQ(Ui().GetScreen<CarShopScreen>(), nullptr);
}

// A purchase, answered or applied though its answer was lost, is reported once as spending,
// with the balance the player had before the request.
TEST_F(CarShopScreenTest, ABoughtCarIsReportedAsSpendingWithTheBalanceBeforeThePurchase) {
  for (bool lostAnswer : {false, true}) {
    SCOPED_TRACE(lostAnswer ? "answer lost" : "answered");
    if (lostAnswer)
      DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<LostAnswerPurchases>());
    auto recorder = New<SpendRecorder>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
    CarShopScreen* dealer = OpenDealer();
    ASSERT_NE(dealer, nullptr);
    const int32_t car = dealer->SelectedCar()->Id();
    const int32_t funds = profile()->Funds();
    const int32_t premium = profile()->PremiumFunds();
    Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
    RenameCarScreen* naming = Naming();
    ASSERT_NE(naming, nullptr);
    Click(naming->_confirm->GameObject());
    ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Garage"; }));
    ASSERT_LT(profile()->Funds(), funds);
    ASSERT_EQ(recorder->events.size(), 1u);
    const nlohmann::json& spend = recorder->events[0];
    EXPECT_EQ(spend["item_group"], "car_dealer");
    EXPECT_EQ(spend["item_name"], "car_" + std::to_string(car));
    EXPECT_EQ(spend["item_value"], funds - profile()->Funds());
    EXPECT_EQ(spend["balance"]["funds"], funds);
    EXPECT_EQ(spend["balance"]["premium_funds"], premium);
    DependencyInjector::Resolve<AnalyticsManager>()->RemoveLogger(recorder);
  }
}

// A car the player may not buy yet is refused before anything is sent, with a ticker that
// names why: the licence, the achievement level, both, or neither of them.
TEST_F(CarShopScreenTest, ACarThePlayerMayNotBuyYetIsRefusedWithItsReasonAndNothingIsSent) {
  struct Case {
    const char* what;
    bool classUnlocked, heldByLevel, buyingUnlockable;
    const char* key;
  };
  const Case cases[] = {
      {"licence", false, false, false, "errorLabelItemLockedByLicense"},
      // The level tells why a car that needs an unlock of its own has none yet.
      {"achievement level", true, true, true, "errorLabelItemLockedByAchievement"},
      {"both", false, true, false, "errorLabelCarLocked2Reasons"},
      {"an unlock of its own", true, false, true, "errorLabelItemLockedUnknownReason"},
  };
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  Ptr<Cars::Car> car = dealer->SelectedCar()->Car();
  const std::string className =
      Localize("CarClass_" + std::to_string(static_cast<int>(car->Class())));
  const std::string tierName = Localize("CarTier_" + std::string(wire::EnumName(car->Tier())));
  auto settings = DependencyInjector::Resolve<Settings>();
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const int owned = profile()->PlayerCars->Count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile()->Thrift()->SetUnlockedContent(
        c.classUnlocked ? wire::Bytes(std::vector<uint8_t>(10, 0xFF)) : wire::Bytes{});
    auto config = wire::Clone(settings->Config()->GetThriftData());
    config->SetAchievementLevels(New<List<Ptr<wire::AchievementLevel>>>());
    if (c.heldByLevel) {
      auto level = New<wire::AchievementLevel>();
      level->SetLevel(7);
      level->SetVersion(profile()->Thrift()->AchievementLevelVersion());
      auto cars = New<Set<int32_t>>();
      cars->Add(car->Id());
      level->SetUnlockCars(cars);
      config->AchievementLevels()->Add(level);
      profile()->Thrift()->SetAchievementLevel(2);
    }
    settings->Config()->Update(config);
    car->Thrift()->SetBuyingUnlockable(c.buyingUnlockable);
    const size_t queued = tickers->Queue().size();
    Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
    Frames(10);
    EXPECT_EQ(Ui().GetScreen<RenameCarScreen>(), nullptr);
    EXPECT_EQ(profile()->PlayerCars->Count(), owned);
    std::string expected = Localize(c.key);
    if (std::string(c.key) == "errorLabelItemLockedByLicense")
      expected = Format(expected, className, tierName);
    if (std::string(c.key) == "errorLabelItemLockedByAchievement") expected = Format(expected, "7");
    if (std::string(c.key) == "errorLabelCarLocked2Reasons")
      expected = Format(expected, Format(Localize("errorReasonDriverLicense"), className, tierName),
                        Format(Localize("errorReasonAchievementLevel"), "7"));
    auto told = [&](const TickerData& t) { return t.Message == expected; };
    const bool shown = (tickers->Displayer() && told(tickers->Displayer()->CurrentTicker())) ||
                       std::any_of(tickers->Queue().begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  queued, tickers->Queue().size())),
                                   tickers->Queue().end(), told);
    EXPECT_TRUE(shown) << expected;
    ASSERT_TRUE(Settled(dealer));
    // A tap while the ticker is up puts it away: the next press waits until it has gone.
    ASSERT_TRUE(Until([&] {
      Ticker* ticker = Ui().GetTicker();
      return !ticker || !ticker->GameObject()->ActiveSelf();
    }));
  }
}

// A car below the licence's class, bought while the player owns no car of that class, is
// warned about first: cancel brings the dealer back, buy goes on to the naming.
TEST_F(CarShopScreenTest, ACarBelowTheLicencesClassIsWarnedAboutAndCancelBringsTheDealerBack) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  Ptr<Cars::Car> car = dealer->SelectedCar()->Car();
  const int level =
      static_cast<int>(CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class()));
  profile()->SetLicense(static_cast<wire::License>(level + 1));
  ASSERT_TRUE(DependencyInjector::Resolve<CarsFilter>()->ShouldFilterByCurrentCarClass());
  // The warning names the first class of the licence.
  auto pairs = CarClassLevelExtensions::ToClassTierKeysList(
      static_cast<wire::CarClassLevel>(level + 1), false);
  ASSERT_TRUE(pairs && pairs->Count() > 0);
  const std::string licenceClass =
      Localize("CarClass_" + std::to_string(static_cast<int>((*pairs)[0]->CarClass())));
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(alert);
  for (bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "buy" : "cancel");
    ASSERT_TRUE(Settled(dealer));
    Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
    ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
    EXPECT_NE(alert->message->Text().find(licenceClass), std::string::npos);
    EXPECT_FALSE(dealer->Shown());
    Click(buy ? alert->positiveButton.get() : alert->negativeButton.get());
    if (!buy) {
      ASSERT_TRUE(Until([&] { return dealer->Shown() && !alert->Shown(); }));
      EXPECT_EQ(Ui().GetScreen<RenameCarScreen>(), nullptr);
    }
  }
  EXPECT_NE(Naming(), nullptr);
}

// A custom build that ended while it was chosen is not bought: the ticker says it is over, the
// row is filled again without it and its first car is chosen.
TEST_F(CarShopScreenTest, ACustomBuildThatEndedWhileChosenIsNotBoughtAndLeavesTheRow) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<Cars::Car> car = settings->Cars()->Active().front();
  auto build = New<wire::CarCustomBuild>();
  build->SetId("street-edition");
  build->SetName("Street Edition");
  build->SetActive(true);
  auto builds = New<List<Ptr<wire::CarCustomBuild>>>();
  builds->Add(build);
  car->Thrift()->SetCustomBuilds(builds);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  CarTileShop* buildTile = nullptr;
  for (CarTileShop* tile : dealer->tileList->ShownTiles())
    if (tile->Entry()->CustomBuildOrStock->CustomBuild == build) buildTile = tile;
  ASSERT_TRUE(buildTile);
  dealer->tileList->snapList->SnapCenter(buildTile->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(buildTile->GameObject());
  ASSERT_TRUE(Until([&] {
    return Settled(dealer) && dealer->SelectedCar()->CustomBuildOrStock->CustomBuild == build;
  }));
  build->SetActive(false);  // over while the player looked at it
  const size_t queued = DependencyInjector::Resolve<TickersManager>()->Queue().size();
  const int owned = profile()->PlayerCars->Count();
  Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
  ASSERT_TRUE(Settled(dealer));
  EXPECT_EQ(Ui().GetScreen<RenameCarScreen>(), nullptr);
  EXPECT_EQ(profile()->PlayerCars->Count(), owned);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string over = Localize("labelCustomBuildIsOver");
  auto told = [&](const TickerData& t) { return t.Message == over; };
  EXPECT_TRUE((tickers->Displayer() && told(tickers->Displayer()->CurrentTicker())) ||
              std::any_of(tickers->Queue().begin() + static_cast<std::ptrdiff_t>(
                                                         std::min(queued, tickers->Queue().size())),
                          tickers->Queue().end(), told));
  for (CarTileShop* tile : dealer->tileList->ShownTiles())
    EXPECT_NE(tile->Entry()->CustomBuildOrStock->CustomBuild, build);
  ASSERT_TRUE(dealer->SelectedCar());
  EXPECT_FALSE(dealer->SelectedCar()->CustomBuildOrStock->CustomBuild);
}

TEST_F(CarShopScreenTest, GivingUpOnTheNamingScreenBuysNothingAndBringsTheDealerBack) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  const int owned = profile()->PlayerCars->Count();
  Click(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits"));
  RenameCarScreen* naming = Naming();
  ASSERT_NE(naming, nullptr);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  ASSERT_TRUE(Until([&] {
    CarShopScreen* d = Ui().GetScreen<CarShopScreen>();
    return d && d->Shown() && Ui().IsInputEnabled() && !Ui().GetScreen<RenameCarScreen>();
  }));
  EXPECT_EQ(profile()->PlayerCars->Count(), owned);
  EXPECT_EQ(profile()->Funds(), 10'000'000);
  EXPECT_EQ(Ui().CurrentSceneName(), "Shop");
}

TEST_F(CarShopScreenTest, ARefusedPurchaseKeepsFundsAndCarsAndFreesTheInput) {
  auto refusing = New<RefusingPurchases>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(refusing);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  const int owned = profile()->PlayerCars->Count();
  SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
  ASSERT_TRUE(buy && buy->ActiveInHierarchy());
  Click(buy);
  RenameCarScreen* naming = Naming();
  ASSERT_NE(naming, nullptr);
  Click(naming->_confirm->GameObject());
  ASSERT_TRUE(Until([&] { return refusing->sent == 1 && !dealer->Shown(); }));
  Frames(10);
  refusing->answer.Fire(std::make_exception_ptr(std::runtime_error("refused")));
  ASSERT_TRUE(Until([&] {
    CarShopScreen* d = Ui().GetScreen<CarShopScreen>();
    return d == dealer && d->Shown() && Ui().IsInputEnabled();
  })) << (Ui().GetScreen<CarShopScreen>() == dealer)
      << dealer->Shown() << Ui().IsInputEnabled();
  EXPECT_TRUE(dealer->SelectedCar());
  EXPECT_EQ(profile()->PlayerCars->Count(), owned);
  EXPECT_EQ(profile()->Funds(), 10'000'000);
  EXPECT_EQ(Ui().CurrentSceneName(), "Shop");
}

// The filters screen by mouse: a brand chosen under "Brands" lists that brand's cars on the
// dealer under the brand header; by keys, Escape leaves it with the dealer's filter unchanged.
TEST_F(CarShopScreenTest, ABrandChosenOnTheFiltersScreenNarrowsTheDealerAndEscapeLeavesIt) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  dealer->UpdateView();
  ASSERT_TRUE(Settled(dealer));
  auto openFilters = [&] {
    Click(dealer->filtersButton.get());
    CarShopFiltersScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<CarShopFiltersScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  };
  CarShopFiltersScreen* filters = openFilters();
  ASSERT_NE(filters, nullptr);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().DoesScreenExist<CarShopFiltersScreen>() && dealer->Shown(); }));
  EXPECT_FALSE(filter->HaveAnyFilters());

  // By keys: down from the tabs to the first offer, Return takes it.
  filters = openFilters();
  ASSERT_NE(filters, nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_TRUE(chosen && chosen->GetComponent<FilterItem>()) << (chosen ? chosen->Path() : "-");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(
      Until([&] { return !Ui().DoesScreenExist<CarShopFiltersScreen>() && dealer->Shown(); }));
  EXPECT_TRUE(filter->HaveAnyFilters());
  filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  dealer->UpdateView();
  ASSERT_TRUE(Settled(dealer));

  filters = openFilters();
  ASSERT_NE(filters, nullptr);
  Click(filters->_brandButton->GameObject());
  ASSERT_TRUE(Until([&] { return filters->SelectedSection() == filters->_brandSection.get(); }));
  // The first brand, beside "All brands" at the top of the section.
  BrandFilterItem* brand = nullptr;
  for (const Ref<BrandFilterItem>& item : filters->_brandSection->Items())
    if (!brand && item && item->BrandId != 0 && !item->TuningAtelier) brand = item.get();
  ASSERT_NE(brand, nullptr);
  const int32_t brandId = brand->BrandId;
  // The section's items settle in their grid over a few frames after the tab changed.
  Frames(20);
  Click(brand->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarShopFiltersScreen>(); }));
  ASSERT_TRUE(Settled(dealer));
  EXPECT_EQ(filter->Conditions()->BrandIdsFilter, std::vector<int32_t>{brandId});
  ASSERT_FALSE(dealer->tileList->ShownTiles().empty());
  for (CarTileShop* tile : dealer->tileList->ShownTiles())
    EXPECT_EQ(tile->Entry()->Car()->BrandId(), brandId);
  EXPECT_EQ(dealer->filterHeader->Text(), Localize(CarDealerFilterHeader::DisabledBrandFilter));
}

// The filters open on the offers, among them always the special offers and the career cars; a
// tab is rebuilt when it is shown again and not when its own tab is clicked again; the special
// offers ask the dealer for every car and for nothing else.
TEST_F(CarShopScreenTest, TheFiltersOpenOnTheOffersAndATabShownAgainIsBuiltAgain) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  dealer->UpdateView();
  ASSERT_TRUE(Settled(dealer));
  Click(dealer->filtersButton.get());
  CarShopFiltersScreen* filters = nullptr;
  ASSERT_TRUE(Until([&] {
    filters = Ui().GetScreen<CarShopFiltersScreen>();
    return filters && filters->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(filters->SelectedSection(), filters->_promoSection.get());
  EXPECT_TRUE(filters->_promoSection->_section->ActiveSelf());
  EXPECT_FALSE(filters->_brandSection->_section->ActiveSelf());
  auto offers = [&] {
    std::vector<PromoFilterType> types;
    for (const Ref<PromoFilterItem>& item : filters->_promoSection->Items())
      types.push_back(item->PromoType());
    return types;
  };
  const std::vector<PromoFilterType> shown = offers();
  EXPECT_NE(std::find(shown.begin(), shown.end(), PromoFilterType::DiscountCars), shown.end());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), PromoFilterType::CareerCars);

  Ref<PromoFilterItem> first = filters->_promoSection->Items().front();
  Click(filters->_promoButton->GameObject());
  Frames(20);
  EXPECT_EQ(filters->_promoSection->Items().front().get(), first.get());
  Click(filters->_brandButton->GameObject());
  ASSERT_TRUE(Until([&] { return filters->SelectedSection() == filters->_brandSection.get(); }));
  EXPECT_FALSE(filters->_promoSection->_section->ActiveSelf());
  Frames(20);
  Click(filters->_promoButton->GameObject());
  ASSERT_TRUE(Until([&] { return filters->SelectedSection() == filters->_promoSection.get(); }));
  Frames(2);
  EXPECT_EQ(first.get(), nullptr);  // the old items are gone
  EXPECT_EQ(offers(), shown);

  PromoFilterItem* special = nullptr;
  for (const Ref<PromoFilterItem>& item : filters->_promoSection->Items())
    if (item->PromoType() == PromoFilterType::DiscountCars) special = item.get();
  ASSERT_NE(special, nullptr);
  Frames(20);
  Click(special->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarShopFiltersScreen>(); }));
  ASSERT_TRUE(Settled(dealer));
  EXPECT_TRUE(dealer->Shown());
  IConditionsRequired& c = filter->ConditionsRequired();
  EXPECT_TRUE(c.IsAllCarsRequired());
  EXPECT_FALSE(c.IsCheckForIsBestForDragConditionRequired() ||
               c.IsCheckForIsNewCarsConditionRequired() || c.IsCheckForIsSalesConditionRequired() ||
               c.IsCheckForIsCustomConditionRequired());
  EXPECT_TRUE(filter->Conditions()->BrandIdsFilter.empty());
}

TEST(CarShopFiltersSettingsTest, EachPromotionOnceByItsOwnType) {
  CarShopFiltersSettings settings;
  const PromoFilterType types[] = {
      PromoFilterType::BestForDrag, PromoFilterType::BestForDrift, PromoFilterType::CustomAndTuned,
      PromoFilterType::NewCars,     PromoFilterType::DiscountCars, PromoFilterType::OutOfStock,
      PromoFilterType::Others,      PromoFilterType::DisabledCars, PromoFilterType::CareerCars};
  CarShopFiltersSettings::Filter* fields[] = {
      &settings._bestForDrag, &settings._bestForDrift, &settings._customAndTuned,
      &settings._newCars,     &settings._discountCars, &settings._outOfStocks,
      &settings._others,      &settings._disabledCars, &settings._careerCars};
  for (int i = 0; i < 9; ++i) {
    fields[i]->FilterType = types[i];
    fields[i]->Label = "label" + std::to_string(i);
  }
  const auto filters = settings.GetFilters();
  ASSERT_EQ(filters.size(), 9u);
  EXPECT_EQ(filters.at(PromoFilterType::Others).Label, "label6");
  // A type given twice keeps its first entry, with an error logged, instead of throwing out of
  // the promotions tab's rebuild and leaving it empty.
  settings._others.FilterType = PromoFilterType::NewCars;
  std::vector<std::string> errors;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  std::map<PromoFilterType, CarShopFiltersSettings::Filter> repeated;
  EXPECT_NO_THROW(repeated = settings.GetFilters());
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(repeated.size(), 8u);
  EXPECT_EQ(repeated.at(PromoFilterType::NewCars).Label, "label3");
  EXPECT_FALSE(repeated.contains(PromoFilterType::Others));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NewCars twice"), std::string::npos) << errors[0];
}

// The class filter opens on its offers, which end with the career cars; its brands tab lists
// "All brands" first; a brand picked by the mouse narrows the dealer to it, "All brands" picked
// by the keys leaves every car, and Escape or the pad's B go back without a change.
TEST_F(CarShopScreenTest, TheClassFilterNarrowsTheDealerByMouseAndKeysAndBackLeavesIt) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  auto open = [&] {
    Ui().Open<VMFilterScreen>();
    VMFilterScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<VMFilterScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->EntryObjects().empty();
    }));
    return screen;
  };
  auto backAtTheDealer = [&] {
    return Until([&] { return !Ui().DoesScreenExist<VMFilterScreen>() && Settled(dealer); });
  };
  VMFilterScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  VMFilterScreenContext* context = screen->ContextFilters();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->ScreenShown());
  EXPECT_TRUE(screen->promoSelector->ActiveSelf());
  EXPECT_FALSE(screen->brandsSelector->ActiveSelf());
  ASSERT_GT(context->ItemsList.Count(), 0);
  EXPECT_TRUE(context->ItemsList.Items().back()->IsCareerCarsFilteringRequired);
  EXPECT_EQ(context->ItemsList.Items().back()->FilterIcon(), "Filter/Career-Cars-Icon");
  // The panel shows the car the dealer shows.
  ASSERT_NE(dealer->SelectedCar(), nullptr);
  EXPECT_EQ(screen->carNameLabel->Text(), dealer->SelectedCar()->Car()->ModelName());

  Click(screen->GameObject()->Find("Tabs/Button-Brands"));
  ASSERT_TRUE(Until([&] { return screen->brandsSelector->ActiveSelf(); }));
  EXPECT_FALSE(screen->promoSelector->ActiveSelf());
  ASSERT_GE(context->ItemsList.Count(), 3);  // every brand, then the two brands' entries
  EXPECT_EQ(context->ItemsList[0]->CarClass(), Localize("btnAllBrands"));
  const std::optional<int32_t> brand = context->ItemsList[1]->BrandId();
  ASSERT_TRUE(brand.has_value());
  Frames(20);
  Click(screen->EntryObjects()[1].get());
  ASSERT_TRUE(backAtTheDealer());
  EXPECT_EQ(filter->Conditions()->BrandIdsFilter, std::vector<int32_t>{*brand});
  for (CarTileShop* tile : dealer->tileList->ShownTiles())
    EXPECT_EQ(tile->Entry()->Car()->BrandId(), *brand);

  // By keys: down from the tabs reaches the first entry ("All brands" after the brands tab).
  screen = open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Tabs/Button-Brands"));
  ASSERT_TRUE(Until([&] { return screen->brandsSelector->ActiveSelf(); }));
  Frames(20);
  // Down from the brands tab lands on the entry under it, left on "All brands".
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_EQ(Ui().InputModule()->Selected(), screen->EntryObjects()[1].get());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  ASSERT_EQ(Ui().InputModule()->Selected(), screen->EntryObjects()[0].get())
      << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Path() : "-");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(backAtTheDealer());
  EXPECT_FALSE(filter->HaveAnyFilters());
  EXPECT_EQ(dealer->filterHeader->Text(), Localize(CarDealerFilterHeader::DisabledFilter));

  filter->SetBrandsFilter({39});
  ASSERT_NE(open(), nullptr);
  Escape();
  ASSERT_TRUE(backAtTheDealer());
  ASSERT_NE(open(), nullptr);
  ui::testing::VirtualPad pad(*input_, runtime_);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(backAtTheDealer());
  pad.Detach();
  GamepadInput::ResetForTests();
  EXPECT_EQ(filter->Conditions()->BrandIdsFilter, std::vector<int32_t>{39});
}

// Back from the dealer by the keys' Escape or the pad's B loads the lobby. The dealer is reached
// from the lobby's store page, and the lobby never starts on the store page: it opens on the
// race page.
// The class filter's panel names the dealer's car with its price; one the server sent below
// zero is not for sale there either, in place of a minus sign.
TEST_F(CarShopScreenTest, TheClassFiltersPanelReadsNotForSaleForACarPricedBelowZero) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  ASSERT_NE(dealer->SelectedCar(), nullptr);
  auto price = New<wire::Price>();
  price->SetAmount(-500);
  dealer->SelectedCar()->Car()->Thrift()->SetPriceId(
      DependencyInjector::Resolve<Settings>()->AddPrice(price));
  Ui().Open<VMFilterScreen>();
  VMFilterScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<VMFilterScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(screen->carNameLabel->Text(), dealer->SelectedCar()->Car()->ModelName());
  EXPECT_EQ(screen->costLabel->Text(), Localize("labelShopNotForSale"));
}

// The class filter's panel writes the car's price with its thousands grouped beside the mark
// of its currency: cash for a car sold for funds, gold for one sold only for premium funds.
TEST_F(CarShopScreenTest, TheClassFiltersPanelGroupsThePriceBesideItsCurrencysMark) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  ASSERT_NE(dealer->SelectedCar(), nullptr);
  struct Case {
    int32_t funds, premium;
    const char* text;
    const char* mark;
  } cases[] = {{12500, 50, "12,500", "cash"}, {0, 1200, "1,200", "gold"}, {900, 0, "900", "cash"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto price = New<wire::Price>();
    price->SetAmount(c.funds);
    price->SetPremiumAmount(c.premium);
    dealer->SelectedCar()->Car()->Thrift()->SetPriceId(
        DependencyInjector::Resolve<Settings>()->AddPrice(price));
    Ui().Open<VMFilterScreen>();
    VMFilterScreen* screen = nullptr;
    ASSERT_TRUE(Until([&] {
      screen = Ui().GetScreen<VMFilterScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_EQ(screen->costLabel->Text(), c.text);
    ASSERT_NE(screen->costMark.get(), nullptr);
    EXPECT_EQ(screen->costMark->picture, c.mark);
    Escape();
    ASSERT_TRUE(Until(
        [&] { return Ui().GetScreen<VMFilterScreen>() == nullptr && Ui().IsInputEnabled(); }));
  }
}

TEST_F(CarShopScreenTest, EscapeOrThePadsBLeavesForTheLobbysRacePage) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto backToLobby = [&] {
    LobbyScreen* lobby = nullptr;
    EXPECT_TRUE(Until([&] {
      lobby = Ui().GetScreen<LobbyScreen>();
      return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown();
    }));
    return lobby;
  };
  settings->LastLobbyPageIndex = LobbyScreen::StorePageIndex;
  ASSERT_NE(OpenDealer(), nullptr);
  Escape();
  LobbyScreen* lobby = backToLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);

  settings->LastLobbyPageIndex = LobbyScreen::StorePageIndex;
  ASSERT_NE(OpenDealer(), nullptr);
  ui::testing::VirtualPad pad(*input_, runtime_);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  lobby = backToLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);
  pad.Detach();
  GamepadInput::ResetForTests();
}

// A car out of stock waits behind the row's last tile; pressing it adds that car and takes the
// button away.
TEST_F(CarShopScreenTest, ShowAllCarsAppendsTheCarsOutOfStockOnce) {
  CarShopScreen* dealer = OpenDealer(false, true);
  ASSERT_NE(dealer, nullptr);
  CarShopTileList* list = dealer->tileList.get();
  ASSERT_FALSE(list->GetFilteredCars()->OutOfStockCars.empty());
  const size_t before = list->ShownTiles().size();
  SceneObject* showAll = list->ShowAllCarsButton();
  ASSERT_NE(showAll, nullptr);
  // The button is wired once: a later Init adds no second action.
  auto* wiring = showAll->GetComponent<::ShowAllCarsButton>();
  ASSERT_TRUE(wiring && wiring->Inited());
  int later = 0;
  wiring->Init({{dealer, [&] { ++later; }}});
  list->snapList->SnapCenter(showAll->GetComponent<UiRect>(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  // Its caption is drawn whole, on at most two lines, no smaller than the kit's captions.
  SceneObject* label = showAll->Find("Label");
  ASSERT_NE(label, nullptr);
  const text::TextMesh& caption = label->GetComponent<UiText>()->Mesh();
  EXPECT_FALSE(caption.truncated) << "the caption is cut off";
  EXPECT_LE(caption.lines.size(), 2u);
  EXPECT_GE(caption.font_size, 24.0f);
  Click(showAll);
  Frames(2);
  EXPECT_EQ(list->ShowAllCarsButton(), nullptr);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(list->ShownTiles().size(), before + list->GetFilteredCars()->OutOfStockCars.size());
}

// A test drive whose fee the server sent below zero is not for sale: the preview's button reads
// so, dimmed, and neither the mouse nor Return asks for the drive.
TEST_F(CarShopScreenTest, ATestDriveFeeBelowZeroReadsNotForSaleAndAsksNothing) {
  auto purchases = New<CountedTestDrives>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(purchases);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto below = New<wire::Price>();
  below->SetPremiumAmount(-5);
  list->Items()->Set(wire::network_commonConstants::CAR_TEST_DRIVE_PRICE_ID, below);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  // A player past the free first drive who cannot nearly pay for the car pays the fee.
  profile()->Thrift()->SetSomeCarTestDriven(true);
  profile()->Thrift()->SetFunds(0);
  profile()->Thrift()->SetPremiumFunds(0);
  Click(dealer->previewButton.get());
  CarShopPreviewScreen* preview = nullptr;
  ASSERT_TRUE(Until([&] {
    preview = Ui().GetScreen<CarShopPreviewScreen>();
    return preview && preview->Shown() && Ui().IsInputEnabled();
  }));
  SceneObject* drive = preview->GameObject()->Find("Actions/Button-TestDriveGP");
  ASSERT_TRUE(drive && drive->ActiveInHierarchy());
  UiText* price = preview->testDrivePriceLabel.get();
  ASSERT_TRUE(price && price->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(price->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(drive->GetComponent<UiSelectable>()->Interactable());
  Click(drive);
  Frames(30);
  Ui().InputModule()->SetSelected(drive);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_EQ(purchases->asked, 0);
  EXPECT_EQ(Ui().GetScreen<CarShopPreviewScreen>(), preview);
}

// A paid test drive is asked for once however often it is pressed while the answer is out; a
// refusal lets the player ask again, and too little gold opens the top-up instead of asking.
TEST_F(CarShopScreenTest, APaidTestDriveIsAskedForOnceAndAgainOnlyAfterARefusal) {
  auto purchases = New<CountedTestDrives>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(purchases);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto fee = New<wire::Price>();
  fee->SetPremiumAmount(5);
  list->Items()->Set(wire::network_commonConstants::CAR_TEST_DRIVE_PRICE_ID, fee);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  profile()->Thrift()->SetSomeCarTestDriven(true);
  profile()->Thrift()->SetFunds(0);
  profile()->Thrift()->SetPremiumFunds(4);
  Click(dealer->previewButton.get());
  CarShopPreviewScreen* preview = nullptr;
  ASSERT_TRUE(Until([&] {
    preview = Ui().GetScreen<CarShopPreviewScreen>();
    return preview && preview->Shown() && Ui().IsInputEnabled();
  }));
  SceneObject* drive = preview->GameObject()->Find("Actions/Button-TestDriveGP");
  ASSERT_TRUE(drive && drive->ActiveInHierarchy());
  // One gold short: the top-up, and nothing asked for.
  Click(drive);
  ASSERT_TRUE(Until([&] {
    auto* topUp = Ui().GetScreen<NotEnoughPremiumScreen>();
    return topUp && topUp->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(purchases->asked, 0);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>() && Ui().IsInputEnabled(); }));
  profile()->Thrift()->SetPremiumFunds(100);
  Click(drive);
  Frames(30);
  Click(drive);
  Frames(30);
  EXPECT_EQ(purchases->asked, 1);
  purchases->refuse.Fire();
  Frames(5);
  Click(drive);
  Frames(30);
  EXPECT_EQ(purchases->asked, 2);
}

// A car of the dealer's limited-time discount stands on the offer's ground while its discount
// runs; the tile beside it and the same car once the discount is over stand on the plain one.
TEST_F(CarShopScreenTest, ALimitedTimeDiscountsCarStandsOnTheOffersGround) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<CarTileShop*> tiles = dealer->tileList->ShownTiles();
  ASSERT_GE(tiles.size(), 2u);
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<Cars::Car> car = tiles[0]->Entry()->Car();
  car->Thrift()->SetMlCar(true);
  auto discount = New<wire::MLCarDiscounts>();
  discount->SetCarId(car->Id());
  discount->SetActive(true);
  discount->SetDiscount(30);
  auto discounts = New<wire::MLCarsDiscounts>();
  discounts->SetCarsDiscounts(New<Map<int32_t, Ptr<wire::MLCarDiscounts>>>());
  discounts->CarsDiscounts()->Set(car->Id(), discount);
  discounts->SetExpiredAt(static_cast<int32_t>(settings->CurrentServerTimestamp() + 3600));
  settings->Config()->MLCars = discounts;
  auto ground = [](CarTileShop* tile) {
    SceneObject* o = tile->GameObject()->Find("OfferBackground");
    return o && o->ActiveInHierarchy() && o->GetComponent<UiPlate>();
  };
  for (CarTileShop* tile : {tiles[0], tiles[1]}) tile->Init(tile->Entry());
  EXPECT_TRUE(ground(tiles[0]));
  EXPECT_FALSE(ground(tiles[1]));
  discount->SetActive(false);
  tiles[0]->Init(tiles[0]->Entry());
  EXPECT_FALSE(ground(tiles[0]));
  settings->Config()->MLCars = nullptr;
}

// The preview of an atelier's car names the atelier in a whole sentence.
TEST_F(CarShopScreenTest, ThePreviewOfAnAteliersCarSaysWhoDesignedIt) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  dealer->SelectedCar()->Car()->Thrift()->SetTuningAtelier(wire::TuningAtelier::ABT);
  Click(dealer->previewButton.get());
  CarShopPreviewScreen* preview = nullptr;
  ASSERT_TRUE(Until([&] {
    preview = Ui().GetScreen<CarShopPreviewScreen>();
    return preview && preview->Shown() && Ui().IsInputEnabled();
  }));
  CarPreview* view = preview->carPreview.get();
  ASSERT_TRUE(view && view->tuningAtelierGO->ActiveSelf());
  EXPECT_EQ(view->tuningAtelierMsg->Text(), "Designed by ABT");
  // The atelier's logo stands at the start of the line.
  ASSERT_TRUE(view->tuningAtelierLogo &&
              view->tuningAtelierLogo->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(view->tuningAtelierLogo->Picture().empty());
  EXPECT_EQ(view->tuningAtelierLogo->Picture(),
            DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo("ABT"));
}

// The preview's engine buttons read whole, the pedal's name as much as the engine start's.
TEST_F(CarShopScreenTest, ThePreviewsPedalAndStartButtonsReadWhole) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  Click(dealer->previewButton.get());
  CarShopPreviewScreen* preview = nullptr;
  ASSERT_TRUE(Until([&] {
    preview = Ui().GetScreen<CarShopPreviewScreen>();
    return preview && preview->Shown() && Ui().IsInputEnabled();
  }));
  Ui().Canvas()->Rebuild();
  for (const char* button : {"Engine/Button-Start", "Engine/Button-Accel"}) {
    SCOPED_TRACE(button);
    SceneObject* label =
        preview->GameObject()->Find("EngineSoundTest/" + std::string(button) + "/Label");
    ASSERT_TRUE(label && label->ActiveInHierarchy());
    UiText* text = label->GetComponent<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->Text().empty());
    EXPECT_FALSE(text->Mesh().truncated) << text->Text();
    // The name lies on its button's plate, not over its edge.
    const ui::Rect plate = label->Parent()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect name = label->GetComponent<UiRect>()->WorldRect();
    // The plate leans: its name keeps clear of the slanted ends.
    constexpr float kClear = 16;
    EXPECT_GE(name.x0, plate.x0 + kClear);
    EXPECT_LE(name.x1, plate.x1 - kClear);
    EXPECT_LE(text->Mesh().size.x, name.Width() + 0.5f);
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/dealer_preview.png");
}

// The preview by keys keeps the keys' navigation; with a pad plugged in, the sticks turn the
// camera alone while it shows, its buttons answer the pad directly, and back by the pad gives
// the dealer its navigation again.
TEST_F(CarShopScreenTest, ThePreviewLeavesThePadsSticksToTheCameraUntilItCloses) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  auto openPreview = [&] {
    Click(dealer->previewButton.get());
    CarShopPreviewScreen* preview = nullptr;
    EXPECT_TRUE(Until([&] {
      preview = Ui().GetScreen<CarShopPreviewScreen>();
      return preview && preview->Shown() && Ui().IsInputEnabled();
    }));
    return preview;
  };
  ASSERT_NE(openPreview(), nullptr);
  EXPECT_TRUE(input->enableKeyboardAndGamepadNavigation);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().DoesScreenExist<CarShopPreviewScreen>() && dealer->Shown(); }));

  ui::testing::VirtualPad pad(*input_, runtime_);
  Options::SetIsSoundEnabled(true);
  CarShopPreviewScreen* preview = openPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(input->enableKeyboardAndGamepadNavigation);
  SceneObject* selected = input->Selected();
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(input->Selected(), selected);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(preview->carPreview->StartPlayed());
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(
      Until([&] { return !Ui().DoesScreenExist<CarShopPreviewScreen>() && dealer->Shown(); }));
  EXPECT_TRUE(input->enableKeyboardAndGamepadNavigation);
  pad.Detach();
  GamepadInput::ResetForTests();
}

// A running career offer the player has not seen comes up over the dealer once, and the dealer
// reports that it put the offer before the player (offline play sends no analytics, so the
// report is read from its log line).
TEST_F(CarShopScreenTest, ARunningCareerOfferComesUpOnceAndIsReported) {
  std::vector<std::string> reported;
  const int observer = LogSink::AddObserver([&](LogLevel, std::string_view text) {
    if (text.find("TrackCareerOfferIconShown ") != std::string_view::npos)
      reported.emplace_back(text);
  });
  auto settings = DependencyInjector::Resolve<Settings>();
  auto products = New<wire::InAppPurchaseOffer>();
  products->SetProductIds(New<List<std::string>>());
  products->ProductIds()->Add("stv.careeroffer2");
  auto offer = New<wire::SpecialOffer>();
  offer->SetId("DealerOffer");
  offer->SetType(wire::OfferType::CAREER);
  offer->SetExpirationTime(static_cast<int32_t>(settings->CurrentServerTimestamp() + 300));
  offer->SetInAppPurchaseOffer(products);
  offer->SetCodeName("labelCareerOffer2");
  profile()->SpecialOffers()->Add(offer);
  Ui().LoadScene(SceneName::Shop);
  const bool shown = Until([&] {
    auto* screen = Ui().GetScreen<CareerOfferScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  });
  const size_t first = reported.size();
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  const bool back = Until([&] {
    CarShopScreen* d = Ui().GetScreen<CarShopScreen>();
    return d && d->Shown() && !Ui().GetScreen<CareerOfferScreen>();
  });
  Ui().LoadScene(SceneName::Shop);
  const bool again = Until([&] {
    CarShopScreen* d = Ui().GetScreen<CarShopScreen>();
    return d && d->Shown() && Ui().IsInputEnabled();
  });
  Frames(30);
  LogSink::RemoveObserver(observer);
  ASSERT_TRUE(shown && back && again);
  ASSERT_EQ(first, 1u);
  EXPECT_NE(reported[0].find("TrackCareerOfferIconShown labelCareerOffer2 CarShop"),
            std::string::npos)
      << reported[0];
  EXPECT_FALSE(Ui().GetScreen<CareerOfferScreen>());
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace

// The card's figures all follow the units setting: the acceleration caption names the mark of
// the chosen unit system (100 km/h or 60 mph), beside power and weight in that unit system.
// The running race pass's car has no prices at the dealer: a button in their place opens the
// pass, by mouse as by keys.
TEST_F(CarShopScreenTest, TheRacePasssCarOffersThePassInPlaceOfItsPrices) {
  auto settings = DependencyInjector::Resolve<Settings>();
  // The pass of the lobby the dealer was opened from pays the dealer's chosen car.
  auto runPassFor = [&](int32_t carId) {
    std::set<int32_t> content = profile()->Locks().UnlockedContent();
    content.insert(static_cast<int32_t>(wire::UnlockableContent::RACE_PASS));
    profile()->Thrift()->SetUnlockedContent(Locks::ToBits(content));
    Ptr<wire::RacePassConfig> config = settings->RacePassConfig;
    ASSERT_TRUE(config && config->TiersInfo() && config->TiersInfo()->Count() > 0);
    config->SetActive(true);
    profile()->Thrift()->RacePassInfo()->SetAvailable(true);
    auto prize = New<wire::Prize>();
    auto car = New<wire::PrizeCar>();
    car->SetCarId(carId);
    prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
    prize->PrizeCars()->Add(car);
    config->TiersInfo()->Items().back()->SetPremiumPrize(prize);
  };
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  SceneObject* button = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonRacePass");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveInHierarchy());
  CarTileShop* tile = nullptr;
  for (CarTileShop* t : dealer->tileList->ShownTiles())
    if (!tile && t->Entry()->Car()->Id() != 0) tile = t;
  ASSERT_NE(tile, nullptr);
  runPassFor(tile->Entry()->Car()->Id());
  dealer->tileList->snapList->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
  Frames(2);
  Click(tile->GameObject());
  ASSERT_TRUE(
      Until([&] { return Settled(dealer) && dealer->tileList->SelectedCarTile() == tile; }));
  Frames(2);
  EXPECT_TRUE(button->ActiveInHierarchy());
  for (const char* price : {"ButtonCredits", "ButtonGold", "ButtonCrates"}) {
    SceneObject* o = dealer->GameObject()->Find(std::string("SelectedCarInfo/Menu/") + price);
    EXPECT_FALSE(o && o->ActiveInHierarchy()) << price;
  }
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys" : "mouse");
    if (keys) {
      Ui().InputModule()->SetSelected(button);
      Frames(2);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(button);
    }
    RacePass::RacePassScreen* pass = nullptr;
    ASSERT_TRUE(Until([&] {
      pass = Ui().GetScreen<RacePass::RacePassScreen>();
      return pass && pass->Shown() && Ui().IsInputEnabled();
    }));
    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RacePass::RacePassScreen>(); }));
    ASSERT_TRUE(Settled(dealer));
  }
}

class CarShopUnitsTest : public CarShopScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    Options::SetIsMetric(was_);
    CarShopScreenTest::TearDown();
  }
  bool was_ = Options::IsMetric();
};

TEST_P(CarShopUnitsTest, TheCardShowsEveryFigureInTheChosenUnitSystem) {
  const bool metric = GetParam();
  Options::SetIsMetric(metric);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  const std::string caption = Label(dealer, "SelectedCarInfo/Facts/Acceleration/Caption");
  EXPECT_EQ(caption, metric ? "0-100 km/h" : "0-60 mph");
  const std::string power = Label(dealer, "SelectedCarInfo/Stats/Power/Value");
  const std::string weight = Label(dealer, "SelectedCarInfo/Stats/Weight/Value");
  EXPECT_TRUE(power.ends_with(metric ? " kW" : " hp")) << power;
  EXPECT_TRUE(weight.ends_with(metric ? " kg" : " lb")) << weight;
}

// The drive type and the acceleration time stand beside their icons, and a car rated above 0
// shows its power rating; one rated 0 shows none.
TEST_P(CarShopUnitsTest, TheFactsShowTheirIconsAndThePowerRating) {
  const bool metric = GetParam();
  Options::SetIsMetric(metric);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  auto picture = [&](const std::string& path) {
    SceneObject* o = dealer->GameObject()->Find("SelectedCarInfo/Facts/" + path);
    UiPicture* p = o && o->ActiveInHierarchy() ? o->GetComponent<UiPicture>() : nullptr;
    return p ? p->Picture() : std::string("(none)");
  };
  const Cars::Car& car = *dealer->SelectedCar()->Car();
  // The pictures are the "Main" atlas's own, which the window draws.
  const std::string drive =
      CarInfoView::MainAtlasPicture("GEAR_" + CarInfoView::DriveTypeText(car));
  const std::string acceleration = CarInfoView::MainAtlasPicture(metric ? "100kmh" : "60mph");
  EXPECT_FALSE(drive.empty());
  EXPECT_FALSE(acceleration.empty());
  EXPECT_EQ(picture("Drive/Icon"), drive);
  EXPECT_EQ(picture("Acceleration/Icon"), acceleration);
  SceneObject* rating = dealer->GameObject()->Find("SelectedCarInfo/Facts/Rating");
  ASSERT_NE(rating, nullptr);
  ASSERT_GT(car.PowerRating(), 0);
  EXPECT_TRUE(rating->ActiveInHierarchy());
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Facts/Rating/Value"), std::to_string(car.PowerRating()));
  EXPECT_EQ(Label(dealer, "SelectedCarInfo/Facts/Rating/Caption"), Localize("labelPowerRating"));

  dealer->SelectedCar()->Car()->Thrift()->SetPowerRating(0);
  dealer->carInfo->UpdateInfoForLastCar();
  EXPECT_FALSE(rating->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Units, CarShopUnitsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Metric" : "Imperial"; });

// A custom build prints its own record's acceleration, not its base car's: two builds of one car
// recorded at 2 s and 6 s read apart in either unit system, the quicker one quicker.
TEST_P(CarShopUnitsTest, ACustomBuildPrintsItsOwnRecordedAcceleration) {
  const bool metric = GetParam();
  Options::SetIsMetric(metric);
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<Cars::Car> car = settings->Cars()->Active().front();
  auto builds = New<List<Ptr<wire::CarCustomBuild>>>();
  for (auto [id, millis] : {std::pair{"quick", 2000}, std::pair{"slow", 6000}}) {
    auto build = New<wire::CarCustomBuild>();
    build->SetId(id);
    build->SetName(id);
    build->SetActive(true);
    auto stats = New<wire::CarShopStats>();
    stats->SetTime60mphInMillis(millis);
    stats->SetTime14mileInMillis(millis * 3);
    build->SetShopStats(stats);
    builds->Add(build);
  }
  car->Thrift()->SetCustomBuilds(builds);
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  std::vector<std::string> printed;
  for (const Ptr<wire::CarCustomBuild>& build : *builds) {
    CarTileShop* tile = nullptr;
    for (CarTileShop* t : dealer->tileList->ShownTiles())
      if (t->Entry()->CustomBuildOrStock->CustomBuild == build) tile = t;
    ASSERT_TRUE(tile);
    dealer->tileList->snapList->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
    Frames(2);
    Click(tile->GameObject());
    ASSERT_TRUE(Until([&] {
      return Settled(dealer) && dealer->SelectedCar()->CustomBuildOrStock->CustomBuild == build;
    }));
    printed.push_back(Label(dealer, "SelectedCarInfo/Facts/Acceleration/Value"));
  }
  const std::string sec = " " + Localize("labelSEC");
  if (!metric) {
    EXPECT_EQ(printed, (std::vector<std::string>{"2.00" + sec, "6.00" + sec}));
    return;
  }
  ASSERT_EQ(printed.size(), 2u);
  const float quick = std::stof(printed[0]), slow = std::stof(printed[1]);
  EXPECT_GT(quick, 2.0f) << printed[0];  // 100 km/h lies beyond 60 mph
  EXPECT_NEAR(slow / quick, 3.0f, 0.02f) << printed[0] << " / " << printed[1];
}

namespace {

// Right from the garage button at the foot of the dealer goes over to the chosen car's buy
// buttons, the first of them, the premium price's, where it used to drop down to a car tile of the
// row or skip that button for the cash price's; Right again goes on to the cash price's, and
// Left comes back the same way.
TEST_F(CarShopScreenTest, RightFromTheGarageButtonReachesEachBuyButtonInTurnAndLeftComesBack) {
  FillTheRow();
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  SceneObject* garage = dealer->garageButton.get();
  ASSERT_TRUE(garage && garage->ActiveInHierarchy());
  ASSERT_TRUE(dealer->buyForPremiumButton->ActiveInHierarchy());
  ASSERT_TRUE(dealer->buyButton->ActiveInHierarchy());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(garage);
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  SceneObject* at = Ui().InputModule()->Selected();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at, dealer->buyForPremiumButton.get()) << at->Path();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  at = Ui().InputModule()->Selected();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at, dealer->buyButton.get()) << at->Path();
  // Left walks back the same way, to the garage button rather than down to the row.
  for (SceneObject* back : {dealer->buyForPremiumButton.get(), garage}) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(5);
    at = Ui().InputModule()->Selected();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, back) << at->Path();
  }
  // Without a premium price, Right goes straight to the cash price's button.
  dealer->buyForPremiumButton->SetActive(false);
  Ui().InputModule()->SetSelected(garage);
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  at = Ui().InputModule()->Selected();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at, dealer->buyButton.get()) << at->Path();
}

}  // namespace

// The garage button's loading overlay loads the garage once it is up, also when the dealer went
// before that (the player's back as the overlay fades in, or the stack closed at once): the
// player is never left on the overlay with no scene coming.
TEST_F(CarShopScreenTest, TheGarageButtonLoadsTheGarageEvenWhenTheDealerGoesWhileTheOverlayComes) {
  CarShopScreen* dealer = OpenDealer();
  ASSERT_NE(dealer, nullptr);
  SceneObject* garage = dealer->garageButton.get();
  ASSERT_TRUE(garage && garage->ActiveInHierarchy());
  Click(garage);
  dealer->CloseScreenImmediate();
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Garage"; }))
      << "the dealer's going dropped the garage load";
}

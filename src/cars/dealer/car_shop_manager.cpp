/*
 * Carries one car purchase from the dealer to the bought car's presentation in the garage. BuyCar
 * stores the entry, currency and screen, and the later steps read them from there: career class
 * check, funds, naming, request, selection, optional sharing, optional upgrade offer, garage.
 * Callbacks chain the steps, so a step that gives up must end the chain itself with Forget, after
 * OnCancel where the dealer has to come back. A purchase whose answer was lost but which the
 * server applied joins the path of a normal one at TakeBoughtCar.
 */
#include "cars/dealer/car_shop_manager.h"

#include <algorithm>

#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/cars_filter.h"
#include "cars/dealer/drift_upgrade_offer_check.h"
#include "cars/garage/garage_screen.h"
#include "cars/garage/rename_car_screen.h"
#include "cars/screenshot_root.h"
#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/car_customization_data.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "net/answer_lost.h"
#include "net/requests/common_requests.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/play_game_stats.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/offers/offer_car_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/PurchaseCarResponse.h"

// The manager resolves this check in Finish and ShowOffer and uses the result directly, so both
// depend on this registration.
REFLECT(DriftUpgradeOfferCheck, Object);
SERVICE(DriftUpgradeOfferCheck)
REFLECT(CarShopManager, Object);
SERVICE(CarShopManager)

CarShopManager::CarShopManager() = default;
CarShopManager::~CarShopManager() = default;

namespace {

std::string ClassName(wire::CarClass c) {
  return Localize("CarClass_" + std::to_string(static_cast<int>(c)));
}
std::string TierName(wire::Tier t) {
  return Localize("CarTier_" + std::string(wire::EnumName(t)));
}

}  // namespace

// Reads currency_, so BuyCar has to store the currency before it asks. An available ML car may be
// bought even when IsPurchasable says no.
bool CarShopManager::MayBuy(const Cars::CustomBuildOrStock& entry) const {
  const Cars::Car& car = *entry.Car;
  if (carPurchaseManager->IsPurchasable(car, currency_ == wire::PriceCurrency::Premium))
    return true;
  return carConditionManager->IsMLCar(car, entry.CustomBuild) &&
         carConditionManager->IsMLCarAvailable(car);
}

// Picks the message for a car that MayBuy turned down, from two independent locks: licence and
// achievement level. The parameters must fit the placeholders of the chosen text, and BuyCar can
// format none, one or two of them.
CarShopManager::Refusal CarShopManager::LockedCarRefusal(const Cars::Car& car) const {
  const Ptr<Profile>& profile = settings->Profile();
  // Without a profile the locks are read from empty bytes, and the level text below stays empty.
  Locks locks(profile ? profile->Thrift()->UnlockedContent() : wire::Bytes{});
  const bool unlocked = locks.IsCarUnlocked(car.Class(), car.Tier());
  const bool byLevel = carPurchaseManager->IsPurchaseForbiddenByAchievementLevel(car);
  std::string level;
  if (profile) {
    const auto unlocks = settings->Config()->CarsUnlocksByAchievementLevels(
        profile->Thrift()->AchievementLevelVersion());
    if (auto it = unlocks.find(car.Id()); it != unlocks.end()) level = std::to_string(it->second);
  }
  // Used when both locks hold: two finished sentences then become the parameters of a third text.
  // For a car that unlocks at level 12, the second sentence is errorReasonAchievementLevel
  // formatted with 12.
  const std::string licence =
      Format(Localize("errorReasonDriverLicense"), ClassName(car.Class()), TierName(car.Tier()));
  if (!unlocked && !byLevel)
    return {"errorLabelItemLockedByLicense", {ClassName(car.Class()), TierName(car.Tier())}};
  if (unlocked && byLevel) return {"errorLabelItemLockedByAchievement", {level}};
  if (!unlocked && byLevel)
    return {"errorLabelCarLocked2Reasons",
            {licence, Format(Localize("errorReasonAchievementLevel"), level)}};
  return {"errorLabelItemLockedUnknownReason", {}};
}

void CarShopManager::BuyCar(wire::PriceCurrency currency,
                            const Ptr<Cars::CustomBuildOrStock>& entry, CarShopScreen* screen) {
  // This exit and the next stand before anything is stored, so a rejected call leaves the data of
  // a purchase in progress untouched.
  if (!entry || !entry->Car || running_) return;
  if (currency == wire::PriceCurrency::Both) {
    Log::Error("player can't buy a car for both premium and soft. choose one!");
    return;
  }
  currency_ = currency;
  screen_ = screen;
  entry_ = entry;
  // A build's time limit is measured on the server's time. It is checked before MayBuy, so the
  // player hears that the build is over and not that the car is locked.
  const int64_t now = settings->CurrentServerTimestamp();
  if (entry->CustomBuild && !ThriftExtensions::IsActive(*entry->CustomBuild, now)) {
    tickersManager->ShowMessage("labelCustomBuildIsOver");
    if (screen) screen->OnCustomBuildInactive();
    Forget();
    return;
  }
  if (!MayBuy(*entry)) {
    Refusal refusal = LockedCarRefusal(*entry->Car);
    const std::string key = Localize(refusal.key);
    const auto& p = refusal.parameters;
    tickersManager->ShowLocalizedMessage(p.empty()       ? key
                                         : p.size() == 1 ? Format(key, p[0])
                                                         : Format(key, p[0], p[1]));
    Forget();
    return;
  }
  CheckCareerClass();
}

// Asks for a confirmation when the car lies below the player's licence and the filter goes by the
// current career class. With licence 4, a level 3 car asks and a level 4 car goes straight to the
// funds. Without a profile the licence counts as 0.
void CarShopManager::CheckCareerClass() {
  const Ptr<Profile>& profile = settings->Profile();
  const Cars::Car& car = *entry_->Car;
  const int level =
      static_cast<int>(CarClassLevelExtensions::GetCarClassLevel(car.Tier(), car.Class()));
  const int licence = profile ? static_cast<int>(profile->License()) : 0;
  if (level >= licence || !carsFilter->ShouldFilterByCurrentCarClass()) {
    CheckFunds();
    return;
  }
  std::string pair;
  // The message names the first pair of the licence; with no pairs its place stays blank.
  const std::vector<ClassTier> pairs = carsFilter->LicenceClassTiers();
  if (!pairs.empty()) pair = ClassName(pairs.front().carClass) + "-" + TierName(pairs.front().tier);
  const std::string message = Format(Localize("labelIncorrectCarClassForCareer"), pair);
  if (CarShopScreen* s = screen_.get(); s && s->Shown()) s->HideScreen();
  Alert* alert = uiManager->GetAlert();
  if (!alert) {
    CheckFunds();
    return;
  }
  alert->Confirm(message, "labelBuy", {{this, [this] { CheckFunds(); }}}, "cancel",
                 {{this,
                   [this] {
                     // OnCancel comes before Forget here and in the other cancel paths, because it
                     // needs screen_ to bring back the hidden dealer. After Forget it would find
                     // no screen and open the dealer instead.
                     OnCancel();
                     Forget();
                   }}},
                 false);
}

void CarShopManager::CheckFunds() {
  Ptr<wire::Price> price =
      priceManager->GetCurrentPrice(entry_->Car, entry_->CustomBuild, currency_);
  // The price may be null here. The refusal then passes an empty one, since RefuseImpossiblePrice
  // is given an object and not a pointer.
  if (!PriceChecks::IsForSale(price.get())) {
    // A car priced at nothing or below is the server's fault: nothing is sent, and the player
    // hears of it.
    priceManager->RefuseImpossiblePrice(price ? *price : *New<wire::Price>());
    OnCancel();
    Forget();
    return;
  }
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = priceManager->GetConfirmPurchaseMessage(
      price, {{CarInfoView::BrandText(*entry_->Car) + " " + entry_->Car->ModelName(), 1}});
  // Declining the confirmation or closing the not-enough popup ends the purchase; the dealer
  // stays as it was.
  priceManager->CheckFunds(price, {{this, [this] { AskName(); }}},
                           {{this,
                             [this] {
                               OnCancel();
                               Forget();
                             }}},
                           false, true, confirm);
}

void CarShopManager::AskName() {
  // The naming screen answers once, after it has closed: with the name (empty keeps the model's)
  // and the sharing choice, or with a cancel that ends the purchase as a declined one does.
  RenameCarScreen* rename = uiManager->Open<RenameCarScreen>();
  // Without the naming screen the purchase still goes on, under the empty name that keeps the
  // model's.
  if (!rename) {
    SendPurchase(std::string());
    return;
  }
  rename->Init(entry_->Car, true,
               {{this,
                 [this](std::string name, bool share) {
                   // Kept until the selection has been answered, when it decides between
                   // SharePurchase and Finish.
                   share_ = share;
                   SendPurchase(name);
                 }}},
               {{this, [this] {
                   OnCancel();
                   Forget();
                 }}});
}

void CarShopManager::SendPurchase(const std::string& name) {
  // Hidden rather than closed until the answer, so that a refused purchase brings the dealer
  // back with the car the player chose.
  if (CarShopScreen* s = screen_.get(); s && s->Shown()) s->HideScreen();
  const Ptr<Profile>& profile = settings->Profile();
  // The balances are read before the request because the analytics report needs the amounts from
  // before the payment. The callbacks hold copies, since the profile may have changed when they
  // run.
  const int32_t premiumBefore = profile ? profile->PremiumFunds() : 0;
  const int32_t fundsBefore = profile ? profile->Funds() : 0;
  // From here BuyCar ignores calls, until the failure handler or Finish clears the flag.
  running_ = true;
  // The ids of the cars owned before the request let BoughtWithoutAnswer tell a new car from one
  // of the same model owned earlier.
  std::vector<int64_t> carsBefore;
  if (profile && profile->PlayerCars)
    for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items())
      if (car) carsBefore.push_back(car->Id());
  carPurchaseManager->PurchaseCar(
      entry_->Car, entry_->CustomBuild, name, currency_,
      {{this,
        [this, premiumBefore, fundsBefore](Ptr<wire::PurchaseCarResponse> response) {
          // Reported before OnPurchased, whose path ends in Forget: ReportSpending needs entry_
          // and returns without a report when it is null.
          ReportSpending(premiumBefore, fundsBefore);
          OnPurchased(response);
        }}},
      {{this, [this, carsBefore, premiumBefore, fundsBefore](Failure failure) {
          running_ = false;
          // Bought, though its answer was lost: the dealer must not offer the same purchase
          // again as if nothing had happened. The server link tells the player.
          if (Ptr<PlayerCar> bought = BoughtWithoutAnswer(failure, carsBefore)) {
            ReportSpending(premiumBefore, fundsBefore);
            TakeBoughtCar(bought);
            return false;
          }
          // Funds and cars stay as they were; the server link reports the error.
          OnCancel();
          Forget();
          return false;
        }}});
}

// Decides whether a failed request bought the car all the same. Only an AnswerLost with the
// outcome Applied can count as bought; for anything else the result is null and the caller
// cancels. The failure must hold an exception, as rethrowing an empty pointer is undefined.
Ptr<PlayerCar> CarShopManager::BoughtWithoutAnswer(const std::exception_ptr& failure,
                                                   const std::vector<int64_t>& carsBefore) const {
  try {
    std::rethrow_exception(failure);
  } catch (const AnswerLost& lost) {
    if (lost.GetOutcome() != AnswerLost::Outcome::Applied) return nullptr;
  } catch (...) {
    return nullptr;
  }
  const Ptr<Profile>& profile = settings->Profile();
  if (!profile || !profile->PlayerCars || !entry_ || !entry_->Car) return nullptr;
  Ptr<PlayerCar> bought;
  // The car must be of the chosen model and absent from the earlier ids. With 11 and 12 before and
  // 11, 12 and 15 now, 15 is found even if 11 is the same model. With no new car the result stays
  // null.
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items())
    if (car && car->CarId() == entry_->Car->Id() &&
        std::find(carsBefore.begin(), carsBefore.end(), car->Id()) == carsBefore.end())
      bought = car;
  return bought;
}

void CarShopManager::ReportSpending(int32_t premiumBefore, int32_t fundsBefore) {
  if (!dataScienceAnalytics || !entry_) return;
  const Cars::Car& car = *entry_->Car;
  DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
  balance["premium_funds"] = premiumBefore;
  balance["funds"] = fundsBefore;
  DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
  parameters["car_id"] = car.Id();
  // The catalogue's maker, or the name of its brand number where it gives only that.
  parameters["car_brand"] = CarInfoView::BrandText(car);
  parameters["car_model"] = car.ModelName();
  parameters["car_tier"] = std::string(wire::EnumName(car.Tier()));
  // The price is looked up again from entry_ and currency_, so both must still belong to this
  // purchase.
  dataScienceAnalytics->TrackSpendVirtualCurrency(
      priceManager->GetCurrentPrice(entry_->Car, entry_->CustomBuild, currency_), "car_dealer",
      "car_" + std::to_string(car.Id()), balance, parameters);
}

// Without a response, a profile or its car list, bought stays null and the path to the garage
// continues all the same.
void CarShopManager::OnPurchased(const Ptr<wire::PurchaseCarResponse>& response) {
  const Ptr<Profile>& profile = settings->Profile();
  Ptr<PlayerCar> bought;
  if (profile && profile->PlayerCars && response)
    bought = profile->PlayerCars->GetCarById(response->PlayerCarId());
  TakeBoughtCar(bought, response ? response->CarUpgradeOffer() : nullptr);
}

// Shared by the normal and the lost answer. With a null car, making it current and the game
// statistics are skipped, while the dealer still closes and the selection is still sent.
void CarShopManager::TakeBoughtCar(const Ptr<PlayerCar>& bought,
                                   const Ptr<wire::CarUpgradeOffer>& offer) {
  if (CarShopScreen* s = screen_.get()) s->CloseScreen();
  screen_ = nullptr;
  const Ptr<Profile>& profile = settings->Profile();
  // SendCarSelection is given no car, so the bought one is made current before that call.
  if (bought && profile && profile->PlayerCars) profile->PlayerCars->SetCurrentCar(bought);
  if (offer) offer_ = offer;
  if (bought && entry_)
    PlayGameStats::CarAcquired(entry_->Car->Class(), bought->CarRank(),
                               currency_ == wire::PriceCurrency::Premium);
  carPurchaseManager->SendCarSelection(
      {{this,
        [this](Ptr<wire::PlayerCarSelectResponse>) {
          if (share_) {
            SharePurchase();
          } else {
            Finish();
          }
        }}},
      // The car is bought; the garage shows it whatever the selection's answer.
      {{this, [this](Failure) { Finish(); }}});
}

// The early exit and both sharing results lead to Finish, because the car is already bought and
// the garage still has to open.
void CarShopManager::SharePurchase() {
  // Cleared at once, so the choice does not carry over to the next purchase.
  share_ = false;
  auto environments = DependencyInjector::Resolve<EnvironmentManager>();
  auto* shop = environments ? environments->GetGarageEnvironment<ShopEnvironment>() : nullptr;
  Ptr<SceneObject> shot = shop ? shop->SpawnScreenshot() : nullptr;
  // Remembered in a member so that Finish can destroy the object once the picture is no longer
  // needed.
  screenshot_ = shot;
  ScreenshotRoot* root = shot ? shot->GetComponent<ScreenshotRoot>() : nullptr;
  if (!root || !entry_) {
    Finish();
    return;
  }
  // A Ref and not the plain pointer, because sharing ends later and the environment may be gone by
  // then; the camera step is skipped in that case.
  Ref<ShopEnvironment> environment(shop);
  auto done = [this, environment] {
    if (ShopEnvironment* e = environment.get()) e->EnableFreeCamera(true);
    Finish();
  };
  Callback<> shared{{this, done}};
  Callback<const std::string&> notShared{{this, [this, done](const std::string& reason) {
                                            if (tickersManager)
                                              tickersManager->ShowLocalizedMessage(
                                                  Localize("labelShareUnavailable"));
                                            Log::Info("the bought car was not shared: " + reason);
                                            done();
                                          }}};
  root->MakeOverviewShot(entry_->Car, {{this, [shared, notShared](const ScreenshotRoot::Png& png) {
                                          ScreenshotRoot::ShareSreenShot(png, shared, notShared);
                                        }}});
}

void CarShopManager::Finish() {
  running_ = false;
  if (SceneObject* shot = screenshot_.get()) Destroy(shot);
  screenshot_ = nullptr;
  if (auto assets = DependencyInjector::Resolve<CarAssetManager>())
    assets->CarToCustomizationData->clear();
  // A drift car's suspension offer may stand without an offer in the purchase's answer.
  if (offer_ || DependencyInjector::Resolve<DriftUpgradeOfferCheck>()->DriftUpgradeOfferStands()) {
    // Forget is not called on this branch; the continuation in ShowOffer does it when the offer is
    // over.
    ShowOffer();
    return;
  }
  Forget();
  PlayCarPresentation();
}

void CarShopManager::ShowOffer() {
  // The single way on from here: each branch fires it or hands it to the offer screen. Clearing
  // offer_ keeps this offer from turning up after the next purchase.
  Callback<> next{{this, [this] {
                     offer_ = nullptr;
                     Forget();
                     PlayCarPresentation();
                   }}};
  const Ptr<Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car || car->IsElectricCar()) {
    next.Fire();
    return;
  }
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  Ptr<Cars::Car> stock = car->StockCar();
  const bool driftOffer =
      stock && conditions && conditions->IsBestForDrift(*stock) &&
      DependencyInjector::Resolve<DriftUpgradeOfferCheck>()->DriftUpgradeOfferStands();
  // A drift offer for a car that is not one of the drift cars, and no offer in the answer:
  // there is nothing to offer, and the garage comes at once.
  if (!driftOffer && !offer_) {
    next.Fire();
    return;
  }
  OfferCarScreen* screen = uiManager->Open<OfferCarScreen>();
  if (!screen) {
    next.Fire();
    return;
  }
  // The drift offer wins when both stand, and the answer's offer is then dropped by next. In the
  // other branch offer_ is set, because the case with neither has already left above.
  if (driftOffer)
    screen->InitCarSuspensionUpgradeOffer(next);
  else
    screen->InitCarUpgradeOffer(offer_, next);
}

void CarShopManager::PlayCarPresentation(Callback<> onShown) {
  // Stored in a member because it has to outlast the loading screen and the scene change. Another
  // call replaces a callback that is still waiting.
  presentationDone_ = std::move(onShown);
  auto load = [this] {
    uiManager->LoadScene(SceneName::Garage, Callback<>{{this, [this] { WaitForGarageCar(); }}});
  };
  if (Loading* loading = uiManager->GetLoading()) {
    loading->ShowDefault({{this, load}});
  } else {
    load();
  }
}

void CarShopManager::WaitForGarageCar() {
  // The presentation is over once the garage screen's car stands; without that screen, at once.
  GarageScreen* garage = uiManager->GetScreen<GarageScreen>();
  if (!garage) {
    FirePresentationDone();
    return;
  }
  garage->OnCarLoaded += {this, [this] { FirePresentationDone(); }};
}

void CarShopManager::FirePresentationDone() {
  // The callback is taken out of the member before it fires. One that starts another presentation
  // can then store its own without losing it, and a later car load finds nothing left to report.
  Callback<> done = std::move(presentationDone_);
  presentationDone_ = {};
  done.Fire();
}

// Brings the dealer back after a purchase that did not go through. With no remembered screen, or
// one still shown, the UI manager is asked to open the dealer; a hidden one is shown again.
void CarShopManager::OnCancel() {
  CarShopScreen* remembered = screen_.get();
  if (!remembered || remembered->Shown()) {
    uiManager->Open<CarShopScreen>();
  } else if (remembered->Animating()) {
    // Still fading out: it comes back once it has gone.
    Ref<CarShopScreen> screen(remembered);
    remembered->OnHidden += {this, [screen] {
                               if (CarShopScreen* s = screen.get()) s->ShowScreen();
                             }};
  } else {
    remembered->ShowScreen();
  }
}

// Steps such as CheckFunds use entry_ without testing it, so none of them may run after this until
// BuyCar has stored a new entry. The currency and a pending offer are not cleared here.
void CarShopManager::Forget() {
  entry_ = nullptr;
  screen_ = nullptr;
}

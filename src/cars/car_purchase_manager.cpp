/*
 * Turns the dealer's actions into server requests and tells from the player's profile whether a
 * car or customization asset may be bought. The manager keeps no purchase state of its own:
 * profile, config and catalogue are read through the settings at the time of the call, and results
 * come back through callbacks. Both ways of buying a car end in the same request builder. A test
 * drive takes two steps: StartTestDrive pays and hands the details to its callback, then
 * LoadTestDriveRace takes such details, null included, builds the car to drive and loads the race.
 */
#include "cars/car_purchase_manager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "career/career_race_loader.h"
#include "cars/car_asset_manager.h"
#include "customization/car_customization_data.h"

#include "cars/car_condition_manager.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/requests/common_requests.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_shop_test_drive.h"
#include "shop/funds/price_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/Config.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/CustomizeRequest.h"
#include "wire/CustomizeResponse.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/PurchaseCarUpgradeOfferRequest.h"
#include "wire/PurchaseCarUpgradeOfferResponse.h"
#include "wire/RaceTrack.h"
#include "wire/SpecialOffer.h"
#include "wire/TestDriveRequest.h"
#include "wire/TestDriveResponse.h"

REFLECT(CarPurchaseManager, Object);
SERVICE(CarPurchaseManager)

CarPurchaseManager::CarPurchaseManager() = default;
CarPurchaseManager::~CarPurchaseManager() = default;

std::vector<Ptr<Cars::Car>> CarPurchaseManager::ShopCars() const {
  return settings->Cars()->Active();
}

// Optional fields are set only when they hold something, so an absent name, build, look or offer
// stays unset in the request instead of travelling as an empty string. The price is passed on as
// given, without a check here.
void CarPurchaseManager::SendPurchaseReq(const Ptr<wire::Price>& price,
                                         const std::string& specialOfferId, int32_t carId,
                                         const std::string& newCarName,
                                         const std::string& customBuildId,
                                         const Ptr<wire::Customization>& customization,
                                         PurchaseSuccess onSuccess, FailureHandler onFailure) {
  auto request = New<wire::PurchaseCarRequest>();
  request->SetCarId(carId);
  request->SetPurchasePrice(price);
  if (!newCarName.empty()) request->SetName(newCarName);
  if (!customBuildId.empty()) request->SetCustomBuildId(customBuildId);
  if (customization) request->SetCustomization(customization);
  if (!specialOfferId.empty()) request->SetSpecialOfferId(specialOfferId);
  client->Send<wire::PurchaseCarResponse>(wire::Operation::PURCHASE_CAR, request,
                                          std::move(onSuccess), std::move(onFailure));
}

// The caller supplies price, offer id and look itself, and nothing is looked up. Of the car only
// the id is used.
void CarPurchaseManager::PurchaseCar(const Cars::Car& car, const std::string& customBuildId,
                                     const std::string& specialOfferId,
                                     const std::string& newCarName, const Ptr<wire::Price>& price,
                                     const Ptr<wire::Customization>& customization,
                                     PurchaseSuccess onSuccess, FailureHandler onFailure) {
  SendPurchaseReq(price, specialOfferId, car.Id(), newCarName, customBuildId, customization,
                  std::move(onSuccess), std::move(onFailure));
}

// Works out the price, offer and look itself from the car, the build and the currency. The car
// must not be null; a null build means the stock car.
void CarPurchaseManager::PurchaseCar(const Ptr<Cars::Car>& car,
                                     const Ptr<wire::CarCustomBuild>& build,
                                     const std::string& newCarName, wire::PriceCurrency currency,
                                     PurchaseSuccess onSuccess, FailureHandler onFailure) {
  Ptr<wire::Customization> customization;
  // With a build, or for a car that has a default customization, no look is sent, even when one is
  // remembered for the car.
  if (!build && !car->Thrift()->DefaultCustomization()) {
    // The paint last chosen for this car in the dealer goes with the purchase.
    if (Ptr<CarCustomizationData> remembered =
            carAssetManager->CarToCustomizationData->Get(car->Id()))
      customization = remembered->ToThrift();
  }
  auto price = priceManager->GetCurrentPrice(car, build, currency);
  std::string offerId;
  // The offer id is sent only while the discount applies. A discounted car without a special offer
  // leaves the id empty, and the request then omits it.
  if (priceManager->IsDiscounted(car, build))
    if (auto offer = priceManager->GetSpecialOffer(car, build)) offerId = offer->Id();
  SendPurchaseReq(price, offerId, car->Id(), newCarName, build ? build->Id() : std::string(),
                  customization, std::move(onSuccess), std::move(onFailure));
}

// Renames through the customize request, which here carries just the car's id and the name. An
// empty name sends nothing and fires no callback.
void CarPurchaseManager::ChangePlayerCarName(const Ptr<PlayerCar>& playerCar,
                                             const std::string& name, Callback<> onSuccess) {
  if (name.empty()) return;
  auto request = New<wire::CustomizeRequest>();
  request->SetPlayerCarId(playerCar->Id());
  request->SetName(name);
  client->Send<wire::CustomizeResponse>(
      wire::Operation::PLAYER_CAR_CUSTOMIZE, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::CustomizeResponse>&) { onSuccess.Fire(); }}},
      Callback<Failure>{});
}

// The failure handler fires one of the two callbacks: it returns true when it has turned the
// failure into a success, and false when it has passed the failure on.
void CarPurchaseManager::PurchaseCarOffer(const Ptr<Profile>&, const Ptr<PlayerCar>&,
                                          const Ptr<wire::CarUpgradeOffer>& offer,
                                          Callback<> onSuccess, Callback<Failure> onError) {
  auto request = New<wire::PurchaseCarUpgradeOfferRequest>();
  request->SetCarUpgradeOffer(offer);
  client->Send<wire::PurchaseCarUpgradeOfferResponse>(
      wire::Operation::PURCHASE_CAR_OFFER, request,
      {{Keep{this},
        [onSuccess](const Ptr<wire::PurchaseCarUpgradeOfferResponse>&) { onSuccess.Fire(); }}},
      Client::FailureHandler{{Keep{this}, [onSuccess, onError](Failure failure) {
                                // A bundle the server sold though its answer was lost is bought:
                                // the sync after the loss holds its parts and the charge, and the
                                // offer must not be sold a second time.
                                const auto* lost = FailureAs<AnswerLost>(failure);
                                // Both tests are needed: the cast gives null for other kinds of
                                // failure, and a lost answer with any other outcome still goes to
                                // onError.
                                if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied) {
                                  onSuccess.Fire();
                                  return true;
                                }
                                onError.Fire(failure);
                                return false;
                              }}});
}

// A null offer gives a null price.
Ptr<wire::Price> CarPurchaseManager::CarOfferCharge(const Ptr<wire::CarUpgradeOffer>& offer) const {
  return offer ? offer->PurchasePrice() : nullptr;
}

void CarPurchaseManager::StartTestDrive(const Ptr<Cars::Car>& car,
                                        const Ptr<wire::CarCustomBuild>& build,
                                        const Ptr<wire::Price>& price,
                                        Callback<Ptr<wire::CarDetails>> onDetails,
                                        Callback<> onFailure) {
  auto request = New<wire::TestDriveRequest>();
  request->SetCarId(car->Id());
  request->SetTestDrivePrice(price);
  if (build) request->SetCarCustomBuildId(build->Id());
  client->Send<wire::TestDriveResponse>(
      wire::Operation::TEST_DRIVE, request,
      {{Keep{this},
        [onDetails](const Ptr<wire::TestDriveResponse>& r) { onDetails.Fire(r->Details()); }}},
      Client::FailureHandler{{Keep{this}, [onDetails, onFailure](Failure failure) {
                                // The server took the fee though its answer was lost: the drive it
                                // sold starts, on the catalogue car's details, rather than leaving
                                // the press open to pay a second time.
                                const auto* lost = FailureAs<AnswerLost>(failure);
                                if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied) {
                                  // Null details still mean a paid drive, so the receiver must
                                  // accept them; LoadTestDriveRace then falls back on the
                                  // catalogue car's.
                                  onDetails.Fire(nullptr);
                                  return true;
                                }
                                onFailure.Fire();
                                return false;
                              }}});
}

void CarPurchaseManager::SendCarSelection(Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess,
                                          Callback<Failure> onFailure) {
  CommonRequests::PlayerCarSelectRequestConfig config;
  config.OnSuccess = std::move(onSuccess);
  config.OnFailure = std::move(onFailure);
  CommonRequests::SendPlayerCarSelectRequest(config);
}

// The class and tier lock holds for both currencies; paying with premium skips only the unlock
// list. A car of an unlocked tier that needs unlocking and is not yet on the profile's list gives
// true for premium and false otherwise. Achievement levels are not consulted here.
bool CarPurchaseManager::IsPurchasable(const Cars::Car& car, bool forPremium) const {
  const auto& profile = settings->Profile();
  // Without a profile the locks are built from empty content.
  Locks locks(profile ? profile->Thrift()->UnlockedContent() : wire::Bytes{});
  if (!locks.IsCarUnlocked(car.Class(), car.Tier())) return false;
  if (forPremium) return true;
  return !IsPurchaseForbidden(car);
}

// The flag is tested before the profile, so an ordinary car is not forbidden even when no profile
// is there, while an unlockable one then is. For car 7, the list {3, 7} allows the purchase; {3}
// or an empty list forbids it.
bool CarPurchaseManager::IsPurchaseForbidden(const Cars::Car& car) const {
  if (!car.BuyingUnlockable()) return false;
  const auto& profile = settings->Profile();
  if (!profile) return true;
  const std::vector<int32_t> unlocked = profile->CarsUnlockedForPurchase();
  return std::find(unlocked.begin(), unlocked.end(), car.Id()) == unlocked.end();
}

// The same rule as for cars, but checked against the profile's separate list of assets.
bool CarPurchaseManager::IsPurchaseForbidden(const wire::CustomizationAsset& asset) const {
  if (!asset.BuyingUnlockable()) return false;
  const auto& profile = settings->Profile();
  if (!profile) return true;
  const std::vector<int32_t> unlocked = profile->CustomizationAssetsUnlockedForPurchase();
  return std::find(unlocked.begin(), unlocked.end(), asset.Id()) == unlocked.end();
}

// `cars` picks the table: cars or customization assets. Without a profile nothing is forbidden by
// level, the opposite of IsPurchaseForbidden's answer for unlockable items.
bool CarPurchaseManager::ForbiddenByLevel(int32_t id, bool cars) const {
  const auto& profile = settings->Profile();
  if (!profile) return false;
  // The table is chosen by the profile's own version, so the player's level is compared with
  // levels of the same numbering.
  const int32_t version = profile->Thrift()->AchievementLevelVersion();
  const ::Config& config = *settings->Config();
  const std::map<int32_t, int32_t> unlocks =
      cars ? config.CarsUnlocksByAchievementLevels(version)
           : config.CustomizationAssetsUnlocksByAchievementLevels(version);
  // An id that no level of the profile's version unlocks needs level 0.
  auto it = unlocks.find(id);
  const int32_t required = it == unlocks.end() ? 0 : it->second;
  // Reaching the level is enough: with 5 required, level 4 is forbidden and level 5 is not.
  return profile->Thrift()->AchievementLevel() < required;
}

bool CarPurchaseManager::IsPurchaseForbiddenByAchievementLevel(const Cars::Car& car) const {
  return ForbiddenByLevel(car.Id(), true);
}

bool CarPurchaseManager::IsPurchaseForbiddenByAchievementLevel(
    const wire::CustomizationAsset& asset) const {
  return ForbiddenByLevel(asset.Id(), false);
}

// The race receives its car through static fields of RaceShopTestDrive, so they must all be set
// before LoadRace.
void CarPurchaseManager::LoadTestDriveRace(UIManager& ui, const Settings& settings,
                                           const Ptr<Cars::Car>& car,
                                           const Ptr<wire::CarCustomBuild>& build,
                                           const Ptr<wire::CarDetails>& details,
                                           const Ptr<wire::Customization>& look) {
  RaceShopTestDrive::RaceDistance = wire::Distance::DISTANCE_1_4;
  // A temporary record with only the car's id; the details, look and rank are filled in below.
  auto record = New<wire::PlayerCar>();
  record->SetCarId(car->Id());
  auto driven = New<PlayerCar>(record, settings.Cars());
  driven->SetDetails(details ? details : car->Thrift()->Details());
  // A build takes precedence over `look` and also brings its potential rank. With `look` alone no
  // rank is set, and with neither the car keeps what its constructor gave it.
  if (build) {
    driven->SetCustomization(build->Customization());
    driven->SetCarRank(build->PotentialRank());
  } else if (look) {
    driven->SetCustomization(look);
  }
  // Written even when null, so that a stock car's drive does not inherit the build of an earlier
  // one.
  RaceShopTestDrive::CustomBuildCar = build;
  RaceShopTestDrive::CustomPlayerCar = driven;
  ui.LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
              RaceShopTestDrive::StaticType());
}

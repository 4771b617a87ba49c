/*
 * Carries out each dealer request inside the call, on the objects the active settings and profile
 * already hold. A purchase runs from the catalogue lookup through the garage builder into the
 * profile's car list, then takes the price from the wallet, and only then answers. Of the methods
 * here only the purchase touches funds; the others change a name, hand back data or simply report
 * success.
 */
#include "offline/garage/offline_car_purchase_manager.h"

#include <stdexcept>

#include "net/requests/common_requests.h"
#include "offline/garage/offline_garage_builders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/Customization.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/PurchaseGoods.h"

REFLECT(OfflineCarPurchaseManager, CarPurchaseManager);

// The special offer id and the custom build id are ignored, so the car bought is the plain
// catalogue car with the given customization. The car and the new balance are in place before
// onSuccess fires, so a handler can look the car up at once.
void OfflineCarPurchaseManager::SendPurchaseReq(const Ptr<wire::Price>& price, const std::string&,
                                                int32_t carId, const std::string& newCarName,
                                                const std::string&,
                                                const Ptr<wire::Customization>& customization,
                                                PurchaseSuccess onSuccess,
                                                FailureHandler onFailure) {
  auto stock = settings->Cars()->Item(carId);
  if (!stock) {
    // Not in the catalogue: nothing can be built, so the purchase fails without charging.
    onFailure.Fire(
        std::make_exception_ptr(std::runtime_error("No catalogue car " + std::to_string(carId))));
    return;
  }
  auto profile = settings->Profile();
  // The early return above matters here: the builder takes a null stock car as a request for the
  // catalogue's first car.
  auto car = garage->CreatePlayerCar(stock);
  // An empty name keeps the model name the builder gave the car.
  if (!newCarName.empty()) car->Thrift()->SetName(newCarName);
  if (customization) car->Thrift()->SetCustomization(customization);
  profile->PlayerCars->Add(car);
  auto& record = *profile->Thrift();
  // A null price makes the car free. Both currencies are taken together: 500 funds less a price of
  // 200 leave 300.
  if (price) {
    record.SetFunds(record.Funds() - price->Amount());
    record.SetPremiumFunds(record.PremiumFunds() - price->PremiumAmount());
  }
  auto response = New<wire::PurchaseCarResponse>();
  response->SetPlayerCarId(car->Id());
  onSuccess.Fire(response);
}

void OfflineCarPurchaseManager::ChangePlayerCarName(const Ptr<PlayerCar>& playerCar,
                                                    const std::string& name, Callback<> onSuccess) {
  playerCar->Thrift()->SetName(name);
  onSuccess.Fire();
}

void OfflineCarPurchaseManager::PurchaseCarOffer(const Ptr<Profile>&, const Ptr<PlayerCar>&,
                                                 const Ptr<wire::CarUpgradeOffer>&,
                                                 Callback<> onSuccess, Callback<Failure>) {
  // The bundle names only the rank the car would reach, not its parts, and offline no server
  // rebuilds the car: nothing can be installed, so nothing is charged either.
  onSuccess.Fire();
}

Ptr<wire::Price> OfflineCarPurchaseManager::CarOfferCharge(
    const Ptr<wire::CarUpgradeOffer>&) const {
  return nullptr;
}

// The build and the price are ignored: the drive uses the catalogue car's own details, which are
// null for a car without physics.
void OfflineCarPurchaseManager::StartTestDrive(const Ptr<Cars::Car>& car,
                                               const Ptr<wire::CarCustomBuild>&,
                                               const Ptr<wire::Price>&,
                                               Callback<Ptr<wire::CarDetails>> onDetails,
                                               Callback<>) {
  onDetails.Fire(car->Thrift()->Details());
}

void OfflineCarPurchaseManager::SendCarSelection(
    Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess, Callback<Failure>) {
  CommonRequests::PlayerCarSelectRequestOfflineConfig config;
  config.OnSuccess = std::move(onSuccess);
  CommonRequests::SendPlayerCarSelectRequestOffline(config);
}

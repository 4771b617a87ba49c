// Buying a car from the dealer, renaming a player car, buying a car upgrade offer and paid test
// drives, each one request through the server link under the input lock; and whether a car may
// be bought at all. The answers' profile and cars are merged by the server link before the
// callbacks run; this service keeps no state. Offline mode overrides the four requests.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "player/catalogue/cars.h"
#include "wire/PriceCurrency.h"
#include "wire/wire_fwd.h"

class CarConditionManager;
class Client;
class PlayerCar;
class PriceManager;
class Profile;
class CarAssetManager;
class Settings;
class UIManager;

class CarPurchaseManager : public Object {
  REFLECTED;

 public:
  // Answers true when it handled the failure (the error handler then stays out).
  using FailureHandler = Func<bool(Failure)>;
  using PurchaseSuccess = Callback<Ptr<wire::PurchaseCarResponse>>;

  CarPurchaseManager();
  ~CarPurchaseManager() override;

  // The active catalogue cars, which the dealer starts from.
  std::vector<Ptr<Cars::Car>> ShopCars() const;

  // Empty texts and a null customization are not sent.
  virtual void SendPurchaseReq(const Ptr<wire::Price>& price, const std::string& specialOfferId,
                               int32_t carId, const std::string& newCarName,
                               const std::string& customBuildId,
                               const Ptr<wire::Customization>& customization,
                               PurchaseSuccess onSuccess, FailureHandler onFailure);
  void PurchaseCar(const Cars::Car& car, const std::string& customBuildId,
                   const std::string& specialOfferId, const std::string& newCarName,
                   const Ptr<wire::Price>& price, const Ptr<wire::Customization>& customization,
                   PurchaseSuccess onSuccess, FailureHandler onFailure);
  // The dealer's purchase of a stock car (`build` null) or a custom build, at the current price
  // in the currency, with a running car offer's id.
  void PurchaseCar(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                   const std::string& newCarName, wire::PriceCurrency currency,
                   PurchaseSuccess onSuccess, FailureHandler onFailure);
  // An empty name sends nothing and never calls back; a failure goes to the error handler.
  virtual void ChangePlayerCarName(const Ptr<PlayerCar>& playerCar, const std::string& name,
                                   Callback<> onSuccess);
  virtual void PurchaseCarOffer(const Ptr<Profile>& profile, const Ptr<PlayerCar>& playerCar,
                                const Ptr<wire::CarUpgradeOffer>& offer, Callback<> onSuccess,
                                Callback<Failure> onError);
  // What accepting `offer` takes from the player: its purchase price, or null where accepting
  // it costs nothing.
  virtual Ptr<wire::Price> CarOfferCharge(const Ptr<wire::CarUpgradeOffer>& offer) const;
  // The callback receives the physics details of the car to drive.
  // Loads the test drive's race in the stock car, with the details the server sent (the
  // catalogue's where none came) and the build's look and rank, else `look` where one is given.
  static void LoadTestDriveRace(UIManager& ui, const Settings& settings, const Ptr<Cars::Car>& car,
                                const Ptr<wire::CarCustomBuild>& build,
                                const Ptr<wire::CarDetails>& details,
                                const Ptr<wire::Customization>& look);
  virtual void StartTestDrive(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                              const Ptr<wire::Price>& price,
                              Callback<Ptr<wire::CarDetails>> onDetails, Callback<> onFailure);

  // Tells the server which car is current after a purchase (PLAYER_CAR_SELECT).
  virtual void SendCarSelection(Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess,
                                Callback<Failure> onFailure);

  bool IsPurchasable(const Cars::Car& car, bool forPremium) const;
  bool IsPurchaseForbidden(const Cars::Car& car) const;
  bool IsPurchaseForbidden(const wire::CustomizationAsset& asset) const;
  bool IsPurchaseForbiddenByAchievementLevel(const Cars::Car& car) const;
  bool IsPurchaseForbiddenByAchievementLevel(const wire::CustomizationAsset& asset) const;

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

 private:
  bool ForbiddenByLevel(int32_t id, bool cars) const;
};

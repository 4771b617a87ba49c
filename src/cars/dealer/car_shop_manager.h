#pragma once

// Carries a dealer purchase from its first checks to the car standing in the garage: an ended
// custom build, a locked car and a car below the career's class are refused before any
// request; then the funds check with its confirmation, the naming, the purchase request, the
// car selection, an optional upgrade offer and the garage. A failed request brings the dealer
// back as it was; the funds and cars change only through the answers. One shared service;
// main thread only.
//
//   carShopManager->BuyCar(wire::PriceCurrency::Soft, screen->SelectedEntry(), screen);

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/PriceCurrency.h"
#include "wire/wire_fwd.h"

class CarConditionManager;
class CarPurchaseManager;
class CarShopScreen;
class CarsFilter;
class DataScienceAnalytics;
class PlayerCar;
class PriceManager;
class SceneObject;
class Settings;
class TickersManager;
class UIManager;

class CarShopManager : public Object {
  REFLECTED;

 public:
  CarShopManager();
  ~CarShopManager() override;

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::CarConditionManager> carConditionManager{this};
  Inject<::CarsFilter> carsFilter{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};

  // Starts a purchase of the entry for one currency (never Both).
  void BuyCar(wire::PriceCurrency currency, const Ptr<Cars::CustomBuildOrStock>& entry,
              CarShopScreen* screen);
  // Loads the garage and calls back once the car stands there.
  void PlayCarPresentation(Callback<> onShown = {});
  // Brings the dealer back after a declined or failed step.
  void OnCancel();

  // The texts of the refusal of a car that may not be bought: the key and its parameters.
  struct Refusal {
    std::string key;
    std::vector<std::string> parameters;
  };
  Refusal LockedCarRefusal(const Cars::Car& car) const;

 private:
  bool MayBuy(const Cars::CustomBuildOrStock& entry) const;
  void CheckCareerClass();
  void CheckFunds();
  void AskName();
  void SendPurchase(const std::string& name);
  void OnPurchased(const Ptr<wire::PurchaseCarResponse>& response);
  // The purchase's answer was lost and the server is known to have applied it: the player car
  // of the chosen catalogue car that was not there before, none when no such car arrived.
  Ptr<PlayerCar> BoughtWithoutAnswer(const std::exception_ptr& failure,
                                     const std::vector<int64_t>& carsBefore) const;
  // The car is the player's: the dealer closes, the car becomes the current one, the garage.
  void TakeBoughtCar(const Ptr<PlayerCar>& bought,
                     const Ptr<wire::CarUpgradeOffer>& offer = nullptr);
  void ReportSpending(int32_t premiumBefore, int32_t fundsBefore);
  void Finish();
  // With sharing chosen: the overview picture of the bought car to the share sheet, then Finish.
  void SharePurchase();
  // The upgrade offer that came with the bought car, then the car's presentation.
  void ShowOffer();
  void WaitForGarageCar();
  void FirePresentationDone();
  void Forget();

  Ptr<Cars::CustomBuildOrStock> entry_;
  wire::PriceCurrency currency_ = wire::PriceCurrency::Soft;
  Ref<CarShopScreen> screen_;
  Ptr<wire::CarUpgradeOffer> offer_;
  Callback<> presentationDone_;
  bool running_ = false;
  bool share_ = false;
  // The overview shot's scene object while the bought car is shared.
  Ref<SceneObject> screenshot_;
};

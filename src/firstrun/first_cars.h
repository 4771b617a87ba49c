#pragma once

// A new player's first car: the cars the server configuration offers to new players, in a
// random order, one of which the player approves and gets for nothing.
//
// FirstCars lives on the first-car screen's object in the garage scene. It builds the choice
// when it starts (Inited), remembers the car looked at, and on approval hands the screen a
// continuation that buys the car the garage shows at that moment (FreeCarApproved); a bought
// car raises CarSelectionSuccess. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/random.h"
#include "player/catalogue/cars.h"

class AbstractGarageEnvironment;
class CarCustomizationData;
class CarPurchaseManager;
class DataScienceAnalytics;
class EnvironmentManager;
class Settings;

// One car of the choice.
class FirstCar : public Object {
  REFLECTED;

 public:
  bool IsFree = true;
  bool ShowUpgrades = false;
  // The catalogue car without a custom build: first cars come as they stand in the catalogue.
  Ptr<Cars::CustomBuildOrStock> CustomBuildOrStock;

  void InitCustomizationBuild(const Ptr<Cars::Car>& car);
};

struct FirstCarsInfo {
  std::vector<Ptr<Cars::Car>> FreeCars;  // in the order shown
  Ptr<Map<int32_t, Ptr<FirstCar>>> FirstCars = New<Map<int32_t, Ptr<FirstCar>>>();  // by car id
};

namespace FirstCarsInitializer {
// The catalogue's cars of the configured list (car 4 alone when the list is empty), shuffled
// by `random`; ids the catalogue lacks are left out.
FirstCarsInfo InitCars(const Settings& settings, Random& random);
}  // namespace FirstCarsInitializer

class FirstCars : public Component {
  REFLECTED;

 public:
  static constexpr int32_t DefaultCarId = 4;

  Inject<EnvironmentManager> environmentManager{this};
  Inject<Settings> settings{this};
  Inject<CarPurchaseManager> purchases{this};
  Inject<DataScienceAnalytics> analytics{this};

  Event<> Inited;
  Event<Callback<>> FreeCarApproved;  // the argument continues the approval
  Event<> CarSelectionSuccess;

  const FirstCarsInfo& Info() const { return info_; }
  std::vector<Ptr<Cars::CustomBuildOrStock>> CustomBuildOrStockCars() const;
  const Ptr<Cars::Car>& CurrentCar() const { return currentCar_; }
  const Ptr<CarCustomizationData>& CurrentCustomization() const { return currentCustomization_; }

  void SelectCar(const Ptr<Cars::Car>& car);
  void ApproveSelection(const Ptr<FirstCar>& car);
  // Set while the purchase is under way (one approval at a time).
  bool Purchasing() const { return purchasing_; }

  void Start() override;

 private:
  void Purchase();
  void OnPurchased();

  FirstCarsInfo info_;
  Ptr<Cars::Car> currentCar_;
  Ptr<CarCustomizationData> currentCustomization_;
  Ref<AbstractGarageEnvironment> garage_;
  bool purchasing_ = false;
};

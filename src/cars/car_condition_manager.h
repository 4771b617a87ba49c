// The yes-or-no questions the dealer asks about a catalogue car or a custom build: best for
// drag or drift, custom, tuned, new, on sale, out of or in stock, badged, an ML car and whether
// its personal offer runs. Read from the server configuration at every call.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class PriceManager;
class Settings;

class CarConditionManager : public Object {
  REFLECTED;

 public:
  CarConditionManager();
  ~CarConditionManager() override;

  bool IsBestForDrag(const Cars::Car& car) const;
  bool IsBestForDrift(const Cars::Car& car) const;
  // `build` is the custom build, null for the stock car.
  bool IsCustom(const Ptr<wire::CarCustomBuild>& build) const { return build != nullptr; }
  bool IsTuned(const Cars::Car& car) const;
  bool IsNew(const Cars::Car& car) const;
  bool IsOnSale(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build = nullptr) const;
  bool IsOutOfStock(const Cars::Car& car) const;
  // A custom build is never out of stock.
  bool IsOutOfStock(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build) const;
  bool IsWithCustomBudge(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build) const;
  bool IsAllPromo(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build) const;
  bool IsInStock(const Cars::Car& car) const;
  bool IsMLCar(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build) const;
  // The player's ML offer for the car runs now.
  bool IsMLCarAvailable(const Cars::Car& car) const;
  bool IsRare(const Cars::Car& car) const;

  Inject<::Settings> settings{this};
  Inject<::PriceManager> priceManager{this};
};

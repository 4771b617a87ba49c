/*
 * Answers each question about a car by looking its id up in the configuration's lists, by reading
 * the car or its build, or by asking the price manager. No answer is stored, so the next call
 * follows a changed configuration. IsAllPromo and IsRare are built from the simpler checks.
 */
#include "cars/car_condition_manager.h"

#include "player/config.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/CustomBadge.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"

REFLECT(CarConditionManager, Object);
SERVICE(CarConditionManager)

CarConditionManager::CarConditionManager() = default;
CarConditionManager::~CarConditionManager() = default;

namespace {

// A null or empty list answers no, so a configuration that leaves a list out marks no car.
bool Lists(const Ptr<List<int32_t>>& list, int32_t id) {
  return list && !list->empty() && list->Contains(id);
}

}  // namespace

bool CarConditionManager::IsBestForDrag(const Cars::Car& car) const {
  return Lists(settings->Config()->GetThriftData()->DragBestCars(), car.Id());
}

bool CarConditionManager::IsBestForDrift(const Cars::Car& car) const {
  return Lists(settings->Config()->GetThriftData()->DriftBestCars(), car.Id());
}

bool CarConditionManager::IsTuned(const Cars::Car& car) const {
  return car.TuningAtelier().has_value();
}

bool CarConditionManager::IsNew(const Cars::Car& car) const {
  return Lists(settings->Config()->GetThriftData()->NewCars(), car.Id());
}

bool CarConditionManager::IsOnSale(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& build) const {
  return priceManager->IsDiscounted(car, build);
}

bool CarConditionManager::IsOutOfStock(const Cars::Car& car) const {
  return Lists(settings->Config()->GetThriftData()->OutOfStockCars(), car.Id());
}

bool CarConditionManager::IsOutOfStock(const Cars::Car& car,
                                       const Ptr<wire::CarCustomBuild>& build) const {
  return !build && IsOutOfStock(car);
}

bool CarConditionManager::IsWithCustomBudge(const Cars::Car& car,
                                            const Ptr<wire::CarCustomBuild>& build) const {
  // The build's badge is looked at first; a build without one still falls back to the badge of its
  // base car.
  if (build && build->CustomBadge()) return true;
  return car.Thrift()->CustomBadge() != nullptr;
}

bool CarConditionManager::IsAllPromo(const Ptr<Cars::Car>& car,
                                     const Ptr<wire::CarCustomBuild>& build) const {
  // One true answer is enough, and the checks after it are then not made. The two-argument
  // IsOutOfStock is used here, so a custom build does not count through its base car's stock.
  return IsBestForDrag(*car) || IsBestForDrift(*car) || IsCustom(build) || IsTuned(*car) ||
         IsNew(*car) || IsOnSale(car, build) || IsOutOfStock(*car, build) ||
         IsWithCustomBudge(*car, build);
}

// A list of its own, not the opposite of IsOutOfStock: a car in neither list answers no to both.
bool CarConditionManager::IsInStock(const Cars::Car& car) const {
  return Lists(settings->Config()->GetThriftData()->InStockCars(), car.Id());
}

bool CarConditionManager::IsMLCar(const Cars::Car& car,
                                  const Ptr<wire::CarCustomBuild>& build) const {
  // Looks at the car's mark and at the presence of the offers, not at their expiry, so a car can
  // pass here and still fail IsMLCarAvailable.
  return !build && car.MLCar() && settings->Config()->MLCars != nullptr;
}

bool CarConditionManager::IsMLCarAvailable(const Cars::Car& car) const {
  const auto& ml = settings->Config()->MLCars;
  if (!ml) return false;
  // The end is exclusive: at a timestamp equal to ExpiredAt the offer is already over.
  if (settings->CurrentServerTimestamp() >= ml->ExpiredAt()) return false;
  if (!ml->CarsDiscounts()) return false;
  auto entry = ml->CarsDiscounts()->Get(car.Id());
  return entry && entry->Active();
}

bool CarConditionManager::IsRare(const Cars::Car& car) const {
  return IsOutOfStock(car) || IsInStock(car) || IsTuned(car);
}

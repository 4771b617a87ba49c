#pragma once

// Sorts the cars that passed the dealer's filter into five groups by the kind of offer they are
// (new, personal offer, needed by the career, buyable, out of stock), each split by tier in
// ascending tier order, and puts one tier's list into the dealer's display order. A new helper
// is made for every computation of the filtered list.

#include <map>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "player/catalogue/cars.h"
#include "wire/CarClassLevel.h"
#include "wire/Tier.h"

class CarConditionManager;
class CarPurchaseManager;
class PriceManager;
class Settings;

class ShopFilterHelper : public Object {
 public:
  using Bucket = std::map<wire::Tier, std::vector<Ptr<FilteredCar>>>;

  ShopFilterHelper(Settings& settings, CarConditionManager& conditions,
                   CarPurchaseManager& purchases);

  Bucket NewCars, MLCars, PurchasableCars, NeededCarsByCareer, OutOfStockCars;

  // Puts each car into exactly one bucket, in list order.
  void FilterCars(const std::vector<Ptr<FilteredCar>>& cars);
  // The cars of one tier list in display order, as a new list (a stable sort).
  std::vector<Ptr<FilteredCar>> OrderCar(const std::vector<Ptr<FilteredCar>>& cars,
                                         PriceManager& prices) const;
  // Any list of the bucket holds an entry of the same catalogue car.
  static bool IsContains(const Bucket& bucket, const FilteredCar& car);
  bool IsCarInCrate(const Cars::CustomBuildOrStock& entry) const;
  bool IsUnavailableML(const Cars::CustomBuildOrStock& entry) const;

 private:
  Settings& settings_;
  CarConditionManager& conditions_;
  CarPurchaseManager& purchases_;
  wire::CarClassLevel careerClass_{};
};

// The dealer's order inside one tier: class, then availability, then price and brand.
namespace SortingCars {
struct SortingCar {
  Ptr<Cars::CustomBuildOrStock> entry;
  int32_t Price = 0;
  bool IsPremiumOnly = false;
  bool InCrate = false;
  bool IsUnavailableML = false;
  const Cars::Car& Car() const { return *entry->Car; }
};
// Negative when a comes first.
int Compare(const SortingCar& a, const SortingCar& b);
// The price and brand part of the comparison.
int Sort(const SortingCar& a, const SortingCar& b);
}  // namespace SortingCars

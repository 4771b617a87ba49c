/*
 * Groups the dealer's cars into buckets by tier and puts a list of cars in display order.
 * FilterCars places each car in one bucket, by new-car list, ML state, stock and the player's
 * career class. OrderCar works apart from the buckets: it computes a sorting key for each car,
 * then sorts with SortingCars::Compare, which looks at class, group, price and brand in that
 * order.
 */
#include "cars/dealer/shop_filter_helper.h"

#include <algorithm>

#include "cars/car_class_level_extensions.h"
#include "cars/car_condition_manager.h"
#include "cars/car_purchase_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"

ShopFilterHelper::ShopFilterHelper(Settings& settings, CarConditionManager& conditions,
                                   CarPurchaseManager& purchases)
    : settings_(settings), conditions_(conditions), purchases_(purchases) {}

void ShopFilterHelper::FilterCars(const std::vector<Ptr<FilteredCar>>& cars) {
  // The career class is the number of the profile's license. Without a profile it is the zero
  // value, so cars of class level 0 match it.
  const Ptr<Profile>& profile = settings_.Profile();
  careerClass_ = profile ? static_cast<wire::CarClassLevel>(static_cast<int>(profile->License()))
                         : wire::CarClassLevel{};
  const auto& newCars = settings_.Config()->GetThriftData()->NewCars();
  for (const Ptr<FilteredCar>& car : cars) {
    if (!car || !car->Car()) continue;
    const Cars::Car& stock = *car->Car();
    const Ptr<wire::CarCustomBuild>& build = car->CustomBuildOrStock->CustomBuild;
    // The first test that holds decides. A new car that is also out of stock lands in NewCars, and
    // an ML car never reaches the stock test.
    Bucket* bucket = &PurchasableCars;
    if (newCars && newCars->Contains(stock.Id())) {
      bucket = &NewCars;
    } else if (conditions_.IsMLCar(stock, build)) {
      bucket = conditions_.IsMLCarAvailable(stock) ? &MLCars : &PurchasableCars;
    } else if (!purchases_.IsPurchasable(stock, false) || conditions_.IsOutOfStock(stock, build)) {
      bucket = &OutOfStockCars;
    } else if (static_cast<int>(car->ClassLevel()) == static_cast<int>(careerClass_)) {
      bucket = &NeededCarsByCareer;
    }
    (*bucket)[stock.Tier()].push_back(car);
  }
}

bool ShopFilterHelper::IsContains(const Bucket& bucket, const FilteredCar& car) {
  for (const auto& [tier, list] : bucket) {
    for (const Ptr<FilteredCar>& c : list) {
      // Compares ids and not pointers, so another FilteredCar object for the same id counts as
      // contained.
      if (c && c->Id() == car.Id()) return true;
    }
  }
  return false;
}

bool ShopFilterHelper::IsCarInCrate(const Cars::CustomBuildOrStock& entry) const {
  return !conditions_.IsMLCar(*entry.Car, entry.CustomBuild) &&
         conditions_.IsOutOfStock(*entry.Car, entry.CustomBuild);
}

// Needs an ML car, while IsCarInCrate needs one that is not, so an entry never has both flags.
// Being on sale keeps an ML car out of this group.
bool ShopFilterHelper::IsUnavailableML(const Cars::CustomBuildOrStock& entry) const {
  return conditions_.IsMLCar(*entry.Car, entry.CustomBuild) &&
         !conditions_.IsMLCarAvailable(*entry.Car) && !conditions_.IsOnSale(entry.Car);
}

std::vector<Ptr<FilteredCar>> ShopFilterHelper::OrderCar(const std::vector<Ptr<FilteredCar>>& cars,
                                                         PriceManager& prices) const {
  // The key is worked out once per car, so the sort does not ask for prices at each comparison.
  struct Keyed {
    SortingCars::SortingCar key;
    Ptr<FilteredCar> car;
    size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(cars.size());
  for (const Ptr<FilteredCar>& car : cars) {
    if (!car || !car->Car()) continue;
    const Cars::CustomBuildOrStock& entry = *car->CustomBuildOrStock;
    SortingCars::SortingCar key;
    key.entry = car->CustomBuildOrStock;
    key.InCrate = IsCarInCrate(entry);
    key.IsUnavailableML = IsUnavailableML(entry);
    Ptr<wire::Price> price =
        prices.GetCurrentPrice(entry.Car, entry.CustomBuild, wire::PriceCurrency::Both);
    const int32_t amount = price ? price->Amount() : 0;
    const int32_t premium = price ? price->PremiumAmount() : 0;
    // Amount 500 with premium 20 gives price 500, or 20 if the entry is premium only. Amount 0
    // with premium 50 gives premium only at 50. Both 0, or no price at all, gives price 0 in the
    // funds group.
    if (entry.PremiumOnly()) {
      key.IsPremiumOnly = true;
      key.Price = premium;
    } else if (amount != 0) {
      key.Price = amount;
    } else {
      key.IsPremiumOnly = premium > 0;
      key.Price = premium > 0 ? premium : 0;
    }
    keyed.push_back({key, car, keyed.size()});
  }
  // Equal keys keep the input order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int c = SortingCars::Compare(a.key, b.key);
    return c != 0 ? c < 0 : a.index < b.index;
  });
  std::vector<Ptr<FilteredCar>> ordered;
  ordered.reserve(keyed.size());
  for (Keyed& k : keyed) ordered.push_back(std::move(k.car));
  return ordered;
}

namespace SortingCars {

namespace {
// 0: buyable for funds, 1: premium only, 2: only from crates or an offer that has run out.
int Group(const SortingCar& c) {
  if (c.InCrate || c.IsUnavailableML) return 2;
  return c.IsPremiumOnly ? 1 : 0;
}
int Sign(int64_t v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
}  // namespace

// The group outranks the price: within one class, a car for 900 funds comes before a premium-only
// car for 10.
int Compare(const SortingCar& a, const SortingCar& b) {
  const int ca = static_cast<int>(a.Car().Class()), cb = static_cast<int>(b.Car().Class());
  if (ca != cb) return Sign(int64_t{ca} - cb);
  const int ga = Group(a), gb = Group(b);
  if (ga != gb) return Sign(int64_t{ga} - gb);
  return Sort(a, b);
}

int Sort(const SortingCar& a, const SortingCar& b) {
  // Widened to 64 bits so that the difference of two 32-bit values cannot overflow. Groups 0 and 1
  // each compare prices of one currency; group 2 can mix them.
  if (a.Price != b.Price) return Sign(int64_t{a.Price} - b.Price);
  return Sign(int64_t{a.Car().BrandId()} - b.Car().BrandId());
}

}  // namespace SortingCars

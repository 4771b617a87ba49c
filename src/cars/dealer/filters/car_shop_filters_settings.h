#pragma once

// The dealer's promotion filters as the designers set them: for each of the nine kinds of
// promotion, its label key and its icon. Read from "Config/CarShopFiltersSettings".

#include <cstdint>
#include <map>
#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

enum class PromoFilterType : int32_t {
  BestForDrag = 0,
  BestForDrift = 1,
  CustomAndTuned = 2,
  NewCars = 3,
  DiscountCars = 4,
  OutOfStock = 5,
  Others = 6,
  DisabledCars = 7,
  CareerCars = 8
};
REFLECT_ENUM(PromoFilterType, BestForDrag, BestForDrift, CustomAndTuned, NewCars, DiscountCars,
             OutOfStock, Others, DisabledCars, CareerCars);

class CarShopFiltersSettings : public Object {
  REFLECTED;

 public:
  struct Filter {
    PromoFilterType FilterType = PromoFilterType::BestForDrag;
    std::string Label;  // a text key
    std::string Icon;   // a picture path
    static bool ParseData(const DataNode& node, Filter& out, ParseContext& ctx);
  };

  Filter _bestForDrag, _bestForDrift, _customAndTuned, _newCars, _discountCars, _outOfStocks,
      _others, _disabledCars, _careerCars;

  // The nine entries by their own type, in the order above. A type that the asset gives twice
  // keeps its first entry and is logged as an error, so the promotions tab still shows the rest.
  std::map<PromoFilterType, Filter> GetFilters() const;
};

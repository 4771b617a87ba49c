#include "cars/dealer/filters/car_shop_filters_settings.h"

#include <stdexcept>

#include "engine/runtime/data_node.h"

REFLECT(CarShopFiltersSettings, Object, FIELD(_bestForDrag), FIELD(_bestForDrift),
        FIELD(_customAndTuned), FIELD(_newCars), FIELD(_discountCars), FIELD(_outOfStocks),
        FIELD(_others), FIELD(_disabledCars), FIELD(_careerCars));

bool CarShopFiltersSettings::Filter::ParseData(const DataNode& node, Filter& out,
                                               ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a filter expected: {FilterType, Label, Icon}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "FilterType") {
      ok = FieldTraits<PromoFilterType>::Parse(entry.value, out.FilterType, ctx) && ok;
    } else if (entry.key == "Label") {
      ok = FieldTraits<std::string>::Parse(entry.value, out.Label, ctx) && ok;
    } else if (entry.key == "Icon") {
      ok = FieldTraits<std::string>::Parse(entry.value, out.Icon, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown filter key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

std::map<PromoFilterType, CarShopFiltersSettings::Filter> CarShopFiltersSettings::GetFilters()
    const {
  std::map<PromoFilterType, Filter> filters;
  for (const Filter* f : {&_bestForDrag, &_bestForDrift, &_customAndTuned, &_newCars,
                          &_discountCars, &_outOfStocks, &_others, &_disabledCars, &_careerCars}) {
    if (!filters.emplace(f->FilterType, *f).second)
      throw std::invalid_argument("The dealer's filter settings give promotion " +
                                  std::string(EnumName(f->FilterType)) + " twice");
  }
  return filters;
}

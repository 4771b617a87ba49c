/*
 * Reads each promotion filter from its data node and gathers the nine fields into a map keyed by
 * the type each one states, not by the field's name.
 */
#include "cars/dealer/filters/car_shop_filters_settings.h"

#include "core/log.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/data_node.h"

REFLECT(CarShopFiltersSettings, Object, FIELD(_bestForDrag), FIELD(_bestForDrift),
        FIELD(_customAndTuned), FIELD(_newCars), FIELD(_discountCars), FIELD(_outOfStocks),
        FIELD(_others), FIELD(_disabledCars), FIELD(_careerCars));

bool CarShopFiltersSettings::Filter::ParseData(const DataNode& node, Filter& out,
                                               ParseContext& ctx) {
  return ParseMap(node, "a filter: {FilterType, Label, Icon}", ctx,
                  {{"FilterType", out.FilterType}, {"Label", out.Label}, {"Icon", out.Icon}});
}

std::map<PromoFilterType, CarShopFiltersSettings::Filter> CarShopFiltersSettings::GetFilters()
    const {
  std::map<PromoFilterType, Filter> filters;
  for (const Filter* f : {&_bestForDrag, &_bestForDrift, &_customAndTuned, &_newCars,
                          &_discountCars, &_outOfStocks, &_others, &_disabledCars, &_careerCars}) {
    // emplace leaves an existing entry alone. If _newCars and _others both say Others, _newCars
    // wins and NewCars has no entry. A field left at its defaults counts as BestForDrag.
    if (!filters.emplace(f->FilterType, *f).second)
      Log::Error("The dealer's filter settings give promotion " +
                 std::string(EnumName(f->FilterType)) + " twice; the first is kept");
  }
  return filters;
}

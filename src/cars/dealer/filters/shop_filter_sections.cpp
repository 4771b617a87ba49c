/*
 * Builds the items of the three filter tabs. Each UpdateFilters first runs the template base,
 * which destroys the old items, then creates new ones through CreateFilter and Instantiate. Brands
 * and classes come from the cars passed in, while promotions are tested against the catalogue that
 * Settings holds. Init has to run before a promotion section is updated. A template that cannot
 * give the wanted component yields null, which the callers check.
 */
#include "cars/dealer/filters/shop_filter_sections.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/dealer/filters/car_shop_filters_settings.h"
#include "cars/dealer/vm_filter_screen.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"

REFLECT(ShopFilterSection<>, Component, FIELD(_section), FIELD(_filterItemParent),
        FIELD(_filterItemPrefab));
REFLECT(BrandSection, ShopFilterSection<>);
REFLECT(ClassSection, ShopFilterSection<>);
REFLECT(PromoSection, ShopFilterSection<>, FIELD(_filtersSettings));

void ShopFilterSection<>::Init(Ptr<::Settings> settings,
                               Ptr<::CarConditionManager> carConditionManager) {
  _settings = std::move(settings);
  _carConditionManager = std::move(carConditionManager);
}

void ShopFilterSection<>::Enable() {
  _section->SetActive(true);
}

void ShopFilterSection<>::Disable() {
  _section->SetActive(false);
}

const Ptr<::Cars>& ShopFilterSection<>::Cars() const {
  return _settings->Cars();
}

FilterItem* ShopFilterSection<>::Instantiate(const TypeInfo& kind) {
  Ptr<Template> t = Resources::LoadTemplate(_filterItemPrefab);
  Ptr<SceneObject> object = t ? t->Instantiate(_filterItemParent.get()) : nullptr;
  Component* found = object ? object->GetComponent(kind) : nullptr;
  if (!found) {
    Log::Error("The dealer's filter item template " + _filterItemPrefab + " has no " +
               std::string(kind.Name()));
    // The object was already placed under the item parent, so without this a blank element would
    // stay in the tab.
    if (object) Destroy(object.get());
    return nullptr;
  }
  object->SetActive(true);
  // The cast holds because the component was looked up by kind, and CreateFilter asks for its own
  // FilterItem subclass.
  return static_cast<FilterItem*>(found);
}

// --- Brands ---

void BrandSection::UpdateFilters(const std::vector<Ptr<::Cars::Car>>& shopCars) {
  ShopFilterSection<BrandFilterItem>::UpdateFilters(shopCars);
  if (BrandFilterItem* all = CreateFilter()) all->InitAllBrandsState();
  // By brand name; cars of one brand keep their order.
  std::vector<std::pair<std::string, size_t>> keys;
  // Null cars are dropped here, so the loops below can use each car unchecked.
  for (size_t i = 0; i < shopCars.size(); ++i)
    if (shopCars[i]) keys.emplace_back(CarInfoView::BrandText(*shopCars[i]), i);
  // std::sort is not stable; the index in the pair breaks ties. Names B, A, B at 0, 1, 2 sort to
  // (A,1), (B,0), (B,2).
  std::sort(keys.begin(), keys.end());
  std::vector<Ptr<::Cars::Car>> cars;
  for (const auto& [name, i] : keys) cars.push_back(shopCars[i]);
  std::vector<int32_t> brands;
  std::vector<wire::TuningAtelier> ateliers;
  for (const Ptr<::Cars::Car>& car : cars) {
    // Taking each id when first met keeps the name order of the sorted cars.
    if (std::find(brands.begin(), brands.end(), car->BrandId()) == brands.end())
      brands.push_back(car->BrandId());
    if (auto a = car->TuningAtelier();
        a && std::find(ateliers.begin(), ateliers.end(), *a) == ateliers.end())
      ateliers.push_back(*a);
  }
  // The localized name serves three ends: the logo lookup, the label, and the match with atelier
  // names below.
  auto makeBrand = [this](int32_t id) {
    BrandFilterItem* item = CreateFilter();
    if (!item) return item;
    const std::string name = Localize("brand_" + std::to_string(id));
    item->Init(carAssetManager->GetBrandLogo(name), id, name);
    return item;
  };
  for (int32_t id : brands) makeBrand(id);
  // An atelier marks the brand item of its very name, else gets an item of its own.
  for (wire::TuningAtelier atelier : ateliers) {
    const std::string name(wire::EnumName(atelier));
    BrandFilterItem* target = nullptr;
    // The id test skips the item for every brand. The first item whose localized name equals the
    // atelier's enum name is taken. New items are made after this scan, since CreateFilter appends
    // to the vector being walked.
    for (const Ref<BrandFilterItem>& item : _filterItems)
      if (!target && item && item->BrandId != 0 && item->BrandName == name) target = item.get();
    if (!target) target = makeBrand(static_cast<int32_t>(atelier));
    if (target) target->TuningAtelier = atelier;
  }
}

// --- Classes ---

void ClassSection::UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) {
  ShopFilterSection<ClassFilterItem>::UpdateFilters(cars);
  if (ClassFilterItem* all = CreateFilter()) all->InitAllClassesState();
  for (const ClassTier& pair : VMFilterScreenContext::GetClassesList(cars, false, true)) {
    ClassFilterItem* item = CreateFilter();
    // Each item uses the same template, so a failure would repeat and log an error for every
    // remaining class.
    if (!item) break;
    item->Init(pair);
  }
}

// --- Promotions ---

std::vector<PromoFilterType> PromoSection::AvailablePromos() const {
  const Ptr<::Cars>& catalogue = Cars();
  // With no catalogue the lists are empty and the any-tests fail, leaving just DiscountCars and
  // CareerCars, which are offered unconditionally.
  const std::vector<Ptr<::Cars::Car>> cars =
      catalogue ? catalogue->All() : std::vector<Ptr<::Cars::Car>>{};
  std::vector<Ptr<::Cars::CustomBuildOrStock>> entries;
  for (const Ptr<::Cars::Car>& car : cars)
    for (Ptr<::Cars::CustomBuildOrStock>& b : car->GetCustomBuilds(true)) entries.push_back(b);
  // Each car also gets a stock entry with a null build. One car with two builds and one with none
  // give 2 + 2 = 4 entries.
  for (const Ptr<::Cars::Car>& car : cars)
    entries.push_back(New<::Cars::CustomBuildOrStock>(car, nullptr));
  const CarConditionManager& c = *_carConditionManager;
  // Two kinds of test: anyCar asks about the car itself, anyEntry about a car together with a
  // build, so a single build can be enough to offer a promotion.
  auto anyCar = [&](auto test) {
    return std::any_of(cars.begin(), cars.end(), [&](const auto& car) { return test(*car); });
  };
  auto anyEntry = [&](auto test) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return test(*e); });
  };
  using Entry = ::Cars::CustomBuildOrStock;
  using Car = ::Cars::Car;
  // The order of this table is the order of the items in the tab.
  const std::pair<PromoFilterType, bool> offered[] = {
      {PromoFilterType::BestForDrag, anyCar([&](const Car& car) { return c.IsBestForDrag(car); })},
      {PromoFilterType::BestForDrift,
       anyCar([&](const Car& car) { return c.IsBestForDrift(car); })},
      {PromoFilterType::CustomAndTuned,
       anyEntry([&](const Entry& e) { return c.IsCustom(e.CustomBuild) || c.IsTuned(*e.Car); })},
      {PromoFilterType::NewCars, anyCar([&](const Car& car) { return c.IsNew(car); })},
      {PromoFilterType::DiscountCars, true},
      {PromoFilterType::OutOfStock, anyCar([&](const Car& car) { return c.IsOutOfStock(car); })},
      {PromoFilterType::Others,
       anyEntry([&](const Entry& e) { return c.IsWithCustomBudge(*e.Car, e.CustomBuild); })},
      {PromoFilterType::DisabledCars, anyEntry([&](const Entry& e) {
         // A build counts as disabled when it is out of stock, or when it is an ML car that is not
         // available now.
         return c.IsOutOfStock(*e.Car, e.CustomBuild) ||
                (c.IsMLCar(*e.Car, e.CustomBuild) && !c.IsMLCarAvailable(*e.Car));
       })},
      {PromoFilterType::CareerCars, true},
  };
  std::vector<PromoFilterType> promos;
  for (const auto& [type, yes] : offered)
    if (yes) promos.push_back(type);
  return promos;
}

void PromoSection::UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) {
  // The old items go before the settings are loaded, so missing settings leave the tab empty
  // rather than stale.
  ShopFilterSection<PromoFilterItem>::UpdateFilters(cars);
  Ptr<CarShopFiltersSettings> settings = Resources::Load<CarShopFiltersSettings>(_filtersSettings);
  if (!settings) {
    Log::Error("The dealer's promotion filters have no settings at " + _filtersSettings);
    return;
  }
  const std::map<PromoFilterType, CarShopFiltersSettings::Filter> filters = settings->GetFilters();
  for (PromoFilterType type : AvailablePromos()) {
    auto it = filters.find(type);
    // A type can lack an entry when the settings give another type twice; it is skipped and the
    // rest still show.
    if (it == filters.end()) continue;
    PromoFilterItem* item = CreateFilter();
    if (!item) break;
    item->Init(it->second);
  }
}

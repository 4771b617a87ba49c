/*
 * Fills the dealer's filter screen with items and turns a chosen item into settings of the shared
 * cars filter. A tab toggle leads to ShowSection, which destroys the old items and has a Build
 * method make new ones through CreateFilter. An item's kind decides which of its other fields
 * count: the Init methods fill them, and OnItemSelected reads them back when the item's button
 * fires Selected. The result travels through the injected filter, and the screen then closes
 * itself without handing the dealer a value. Brands and classes come from the cars on sale,
 * promotions from the whole catalogue.
 */
#include "cars/dealer/car_shop_filters_screen.h"

#include <algorithm>
#include <set>

#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"

REFLECT(FilterItem, Component, FIELD(icon), FIELD(label), FIELD(description));
REFLECT(BrandFilterItem, FilterItem);
REFLECT(ClassFilterItem, FilterItem);
REFLECT(PromoFilterItem, FilterItem);
REFLECT(CarShopFiltersScreen, ScreenController, FIELD(_brandButton), FIELD(_classButton),
        FIELD(_promoButton), FIELD(_filterItemParent), FIELD(_brandItemPrefab),
        FIELD(_classItemPrefab), FIELD(_promoItemPrefab));

// --- FilterItem ---

void FilterItem::Awake() {
  // The item passes itself as the event's argument, so one handler can serve every kind of item by
  // reading its fields. An item without a button is shown but does not react to a click.
  if (auto* b = GameObject()->GetComponent<UiButton>())
    b->clicked += {this, [this] { Selected.Fire(this); }};
}

void BrandFilterItem::Init(const std::string& iconName, int32_t brandId,
                           const std::string& brandName) {
  kind = Kind::Brand;
  BrandId = brandId;
  BrandName = brandName;
  if (UiText* t = label.get()) t->SetText(brandName);
  if (UiPicture* p = icon.get(); p && !iconName.empty()) p->SetPicture(iconName);
}

// BrandId keeps its default 0 here, and OnItemSelected relies on that when it passes the id to the
// brands filter.
void BrandFilterItem::InitAllBrandsState() {
  kind = Kind::AllBrands;
  if (UiText* t = label.get()) {
    t->SetText(Localize("btnAllBrands"));
    t->SetColor(UiColor(0xFFFFFFFF));
    t->GameObject()->SetActive(true);
  }
  if (UiPicture* p = icon.get()) p->SetPicture("car");
}

void ClassFilterItem::Init(const ClassTier& classTier) {
  kind = Kind::Class;
  CarClassTier = classTier;
  // FUN is tested before the tier, so a FUN pair of tier RACE gets _funColor and not _raceColor,
  // and its description is the fixed label instead of a tier name.
  const bool fun = classTier.carClass == wire::CarClass::FUN;
  const UiColor color = fun                                  ? _funColor
                        : classTier.tier == wire::Tier::RACE ? _raceColor
                                                             : _anotherColor;
  if (UiText* t = label.get()) {
    t->SetText(Localize("CarClass_" + std::to_string(static_cast<int>(classTier.carClass))));
    t->SetColor(color);
    t->GameObject()->SetActive(true);
  }
  if (UiText* t = description.get()) {
    t->SetText(fun ? std::string(FUNCarClassLabel)
                   : Localize("CarTier_" + std::string(wire::EnumName(classTier.tier))));
    t->SetColor(color);
    t->GameObject()->SetActive(true);
  }
  if (UiPicture* p = icon.get()) p->SetPicture("speedometer");
}

// CarClassTier stays empty. The kind alone identifies this choice, and OnItemSelected then leaves
// the filter as Reset made it.
void ClassFilterItem::InitAllClassesState() {
  kind = Kind::AllClasses;
  if (UiText* t = label.get()) {
    t->SetText(Localize("btnAllClasses"));
    t->SetColor(UiColor(0xFFFFFFFF));
    t->GameObject()->SetActive(true);
  }
  if (UiPicture* p = icon.get()) p->SetPicture("speedometer");
}

void PromoFilterItem::Init(PromoFilterType type, const char* labelKey, const char* iconName) {
  kind = Kind::Promo;
  promoType = type;
  if (UiPicture* p = icon.get()) p->SetPicture(iconName);
  if (UiText* t = label.get()) {
    t->SetText(Localize(labelKey));
    t->GameObject()->SetActive(true);
  }
}

// --- CarShopFiltersScreen ---

namespace {

struct PromoLook {
  PromoFilterType type;
  const char* label;
  const char* icon;
};
// BuildPromos indexes this table with the enum's number, so the rows must follow PromoFilterType
// without gaps: NewCars is 3 and takes the fourth row. The type in a row is not compared, so a
// misplaced row would show the wrong text and picture.
constexpr PromoLook kPromos[] = {
    {PromoFilterType::BestForDrag, "labelBestForDrag", "Filter/Best-Drag-Icon"},
    {PromoFilterType::BestForDrift, "labelBestForDrift", "Filter/Best-Drift-Icon"},
    {PromoFilterType::CustomAndTuned, "buttonLabelCTPromo", "Filter/Custom-And-Tuned-Icon"},
    {PromoFilterType::NewCars, "buttonLabelNewCars", "Filter/New-Cars-Icon"},
    {PromoFilterType::DiscountCars, "CardealerFiltersSpecialForYou",
     "Filter/Special-For-You-Cars-Icon"},
    {PromoFilterType::OutOfStock, "buttonLabelCrateOnly", "Filter/Crates-Only-Icon"},
    {PromoFilterType::Others, "buttonLabelOtherPromo", "Filter/Other-Icon"},
    {PromoFilterType::DisabledCars, "CardealerFiltersDisabledCars", "Filter/Disabled-Cars-Icon"},
    {PromoFilterType::CareerCars, "CardealerFiltersCareerCars", "Filter/Career-Cars-Icon"},
};

}  // namespace

void CarShopFiltersScreen::OnAwake() {
  auto tab = [this](UiToggle* toggle, Section section) {
    // Only turning on matters: a tab that goes off reports false and must not rebuild its section.
    if (toggle)
      toggle->changed += {this, [this, section](bool on) {
                            if (on) ShowSection(section);
                          }};
  };
  tab(_brandButton.get(), Section::Brands);
  tab(_classButton.get(), Section::Classes);
  tab(_promoButton.get(), Section::Promos);
  // The toggle is set without raising its event, so the section is built by the direct call below,
  // which also works when the template has no promotions toggle.
  if (UiToggle* t = _promoButton.get()) t->SetIsOnSilently(true);
  ShowSection(Section::Promos);
}

void CarShopFiltersScreen::ShowSection(Section section) {
  // A repeated call for the section already shown keeps its items. selected_ starts as None, so
  // the first call from OnAwake gets through.
  if (section == selected_) return;
  selected_ = section;
  ClearItems();
  switch (section) {
    case Section::Brands:
      BuildBrands();
      break;
    case Section::Classes:
      BuildClasses();
      break;
    case Section::Promos:
      BuildPromos();
      break;
    case Section::None:
      break;
  }
}

void CarShopFiltersScreen::ClearItems() {
  for (Ref<FilterItem>& item : items_) {
    if (FilterItem* i = item.get()) {
      // Handlers are dropped before the object is destroyed, so the item can no longer report a
      // choice even if its object outlives this call.
      i->Selected.Clear();
      Destroy(i->GameObject());
    }
  }
  items_.clear();
}

// Makes one item from a template, hooks it to OnItemSelected and records it in items_; the caller
// fills it. Null comes back when the template does not load or its object has no component of type
// T. An object already made is destroyed in that case and never enters items_.
template <class T>
T* CarShopFiltersScreen::CreateFilter(const std::string& prefab) {
  SceneObject* parent = _filterItemParent ? _filterItemParent.get() : GameObject();
  Ptr<Template> t = Resources::LoadTemplate(prefab);
  Ptr<SceneObject> object = t ? t->Instantiate(parent) : nullptr;
  auto* item = object ? object->GetComponent<T>() : nullptr;
  if (!item) {
    Log::Error("The dealer's filter item template " + prefab + " has no item of its kind");
    if (object) Destroy(object.get());
    return nullptr;
  }
  // The number is the count before this item is added, so the names start at Filter-0.
  object->SetName("Filter-" + std::to_string(items_.size()));
  item->Selected += {this, &CarShopFiltersScreen::OnItemSelected};
  items_.emplace_back(item);
  return item;
}

// Ateliers are handled after the brands because each one first looks for a brand item that already
// exists.
void CarShopFiltersScreen::BuildBrands() {
  if (BrandFilterItem* all = CreateFilter<BrandFilterItem>(_brandItemPrefab))
    all->InitAllBrandsState();
  std::vector<Ptr<Cars::Car>> cars = carPurchaseManager->ShopCars();
  {
    // By brand name; cars of one brand keep their order.
    std::vector<std::pair<std::string, size_t>> keys;
    // The index is the second part of the key because std::sort does not keep equal elements in
    // order by itself. Brands B, A, B at 0, 1, 2 sort to (A, 1), (B, 0), (B, 2).
    for (size_t i = 0; i < cars.size(); ++i) keys.emplace_back(CarInfoView::BrandText(*cars[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<Ptr<Cars::Car>> sorted;
    for (const auto& [name, i] : keys) sorted.push_back(cars[i]);
    cars = std::move(sorted);
  }
  std::vector<int32_t> brands;
  std::vector<wire::TuningAtelier> ateliers;
  // Keeping the first occurrence while walking the sorted cars gives each brand id once, in the
  // order of the names.
  for (const Ptr<Cars::Car>& car : cars) {
    if (std::find(brands.begin(), brands.end(), car->BrandId()) == brands.end())
      brands.push_back(car->BrandId());
    if (auto a = car->TuningAtelier();
        a && std::find(ateliers.begin(), ateliers.end(), *a) == ateliers.end())
      ateliers.push_back(*a);
  }
  auto makeBrand = [this](int32_t id) {
    BrandFilterItem* item = CreateFilter<BrandFilterItem>(_brandItemPrefab);
    if (!item) return item;
    const std::string name = Localize("brand_" + std::to_string(id));
    // Without an asset manager the empty logo name leaves the template's picture in place.
    item->Init(carAssetManager ? carAssetManager->GetBrandLogo(name) : std::string(), id, name);
    return item;
  };
  for (int32_t id : brands) makeBrand(id);
  for (wire::TuningAtelier atelier : ateliers) {
    const std::string name(wire::EnumName(atelier));
    FilterItem* target = nullptr;
    // An atelier whose enum name equals a brand item's name shares that item instead of getting a
    // second one. A new item is made after this loop has ended, because makeBrand appends to
    // items_ and could invalidate the loop's iterators.
    for (Ref<FilterItem>& item : items_) {
      if (item && item->kind == FilterItem::Kind::Brand && item->BrandName == name)
        target = item.get();
    }
    if (!target) target = makeBrand(static_cast<int32_t>(atelier));
    if (target) target->TuningAtelier = atelier;
  }
}

void CarShopFiltersScreen::BuildClasses() {
  if (ClassFilterItem* all = CreateFilter<ClassFilterItem>(_classItemPrefab))
    all->InitAllClassesState();
  for (const ClassTier& pair :
       VMFilterScreenContext::GetClassesList(carPurchaseManager->ShopCars(), false, true)) {
    ClassFilterItem* item = CreateFilter<ClassFilterItem>(_classItemPrefab);
    // A failure lies in the template, so the next pair would fail as well; stopping keeps the same
    // error from filling the log.
    if (!item) break;
    item->Init(pair);
  }
}

std::vector<PromoFilterType> CarShopFiltersScreen::AvailablePromos() const {
  const Ptr<Cars>& catalogue = settings->Cars();
  std::vector<Ptr<Cars::CustomBuildOrStock>> entries;
  std::vector<Ptr<Cars::Car>> cars = catalogue ? catalogue->All() : std::vector<Ptr<Cars::Car>>{};
  for (const Ptr<Cars::Car>& car : cars) {
    // Custom builds become entries of their own, followed below by one stock entry per car with a
    // null build. Two cars with three builds in total give five entries, and the tests over
    // entries therefore also receive null builds.
    for (Ptr<Cars::CustomBuildOrStock>& b : car->GetCustomBuilds(true)) entries.push_back(b);
  }
  for (const Ptr<Cars::Car>& car : cars)
    entries.push_back(New<Cars::CustomBuildOrStock>(car, nullptr));
  const CarConditionManager& c = *carConditionManager;
  // Tests on the car alone run over cars, and tests that also depend on a build run over entries.
  // Both are false for an empty catalogue, which leaves DiscountCars and CareerCars, the two added
  // without a test.
  auto anyCar = [&](auto test) {
    return std::any_of(cars.begin(), cars.end(),
                       [&](const Ptr<Cars::Car>& car) { return test(*car); });
  };
  auto anyEntry = [&](auto test) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Ptr<Cars::CustomBuildOrStock>& e) { return test(*e); });
  };
  std::vector<PromoFilterType> promos;
  auto add = [&](PromoFilterType t, bool offered) {
    if (offered) promos.push_back(t);
  };
  add(PromoFilterType::BestForDrag,
      anyCar([&](const Cars::Car& car) { return c.IsBestForDrag(car); }));
  add(PromoFilterType::BestForDrift,
      anyCar([&](const Cars::Car& car) { return c.IsBestForDrift(car); }));
  add(PromoFilterType::CustomAndTuned, anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsCustom(e.CustomBuild) || c.IsTuned(*e.Car);
      }));
  add(PromoFilterType::NewCars, anyCar([&](const Cars::Car& car) { return c.IsNew(car); }));
  add(PromoFilterType::DiscountCars, true);
  add(PromoFilterType::OutOfStock,
      anyCar([&](const Cars::Car& car) { return c.IsOutOfStock(car); }));
  add(PromoFilterType::Others, anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsWithCustomBudge(*e.Car, e.CustomBuild);
      }));
  // An ML car counts as disabled only while it is not available; being out of stock is enough for
  // any entry.
  add(PromoFilterType::DisabledCars, anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsOutOfStock(*e.Car, e.CustomBuild) ||
               (c.IsMLCar(*e.Car, e.CustomBuild) && !c.IsMLCarAvailable(*e.Car));
      }));
  add(PromoFilterType::CareerCars, true);
  return promos;
}

void CarShopFiltersScreen::BuildPromos() {
  for (PromoFilterType type : AvailablePromos()) {
    const PromoLook& look = kPromos[static_cast<int>(type)];
    PromoFilterItem* item = CreateFilter<PromoFilterItem>(_promoItemPrefab);
    if (!item) break;
    item->Init(type, look.label, look.icon);
  }
}

void CarShopFiltersScreen::OnItemSelected(FilterItem* item) {
  if (!item) return;
  CarsFilter& filter = *_shopFilter;
  // Reset comes before the switch, so a brand chosen earlier does not combine with a promotion
  // chosen now.
  filter.Reset();
  IConditionsRequired& c = filter.ConditionsRequired();
  switch (item->kind) {
    case FilterItem::Kind::AllBrands:
    case FilterItem::Kind::Brand:
      // An item shared by a brand and an atelier sets both filters; a plain brand item has no
      // atelier and sets just the brand.
      if (item->TuningAtelier) filter.SetTuningAteliersFilter(std::vector{*item->TuningAtelier});
      // The item for every brand sets brand 0, which no car has: the dealer then lists all.
      filter.SetBrandsFilter({item->BrandId});
      break;
    case FilterItem::Kind::AllClasses:
      break;
    case FilterItem::Kind::Class:
      if (item->CarClassTier) filter.SetClassTiersFilter({*item->CarClassTier});
      break;
    case FilterItem::Kind::Promo:
      switch (item->promoType) {
        case PromoFilterType::BestForDrag:
          c.SetIsCheckForIsBestForDragConditionRequired(true);
          break;
        case PromoFilterType::BestForDrift:
          c.SetIsCheckForIsBestForDriftConditionRequired(true);
          break;
        case PromoFilterType::CustomAndTuned: {
          c.SetIsCheckForIsCustomConditionRequired(true);
          // The ateliers of the cars on sale are gathered without repeats. The list is passed on
          // even when it is empty.
          std::vector<wire::TuningAtelier> ateliers;
          for (const Ptr<Cars::Car>& car : carPurchaseManager->ShopCars()) {
            if (auto a = car->TuningAtelier();
                a && std::find(ateliers.begin(), ateliers.end(), *a) == ateliers.end())
              ateliers.push_back(*a);
          }
          filter.SetTuningAteliersFilter(ateliers);
          c.SetIsCheckForIsCustomAndTunedConditionRequired(true);
          break;
        }
        case PromoFilterType::NewCars:
          c.SetIsCheckForIsNewCarsConditionRequired(true);
          break;
        case PromoFilterType::DiscountCars:
          c.SetIsAllCarsRequired(true);
          break;
        case PromoFilterType::OutOfStock:
          c.SetIsCheckForIsCratesOnlyConditionRequired(true);
          break;
        case PromoFilterType::Others:
          c.SetIsCheckForIsOtherConditionRequired(true);
          break;
        case PromoFilterType::DisabledCars:
          c.SetIsCheckForDisabledCarsRequired(true);
          break;
        case PromoFilterType::CareerCars:
          filter.SetCareerCarFilter();
          break;
      }
      break;
  }
  Leave();
}

// Going back leaves the filter untouched, since OnItemSelected is what changes it.
void CarShopFiltersScreen::OnBackPressed() {
  Leave();
}

void CarShopFiltersScreen::Leave() {
  // The dealer below shows again once this screen has gone; without one it opens.
  Ptr<UIManager> ui = uiManager.get();
  // Read before closing starts, because the callback runs later. That callback belongs to the UI
  // manager and does not capture this, so it does not depend on the screen that has just closed.
  const bool dealerOpen = ui->GetScreen<CarShopScreen>() != nullptr;
  CloseScreen({{ui.get(), [ui, dealerOpen] {
                  if (!dealerOpen) ui->Open<CarShopScreen>();
                }}});
}

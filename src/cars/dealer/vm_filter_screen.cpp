/*
 * Runs the dealer's filter screen. The context fills ItemsList with brands, classes or promotions,
 * and the view model draws one clickable object per item from a template. A click changes the
 * list's selected index, and OnSelectionChanged translates the chosen item into conditions on the
 * CarsFilter and, unless told to stay, goes back to the car shop. Filling the list does not redraw
 * it, so each fill has to be followed by UpdateList. The info panel is separate: it is filled once
 * on awake from the car standing in the garage environment.
 */
#include "cars/dealer/vm_filter_screen.h"

#include <algorithm>

#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/product_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "wire/CarCustomBuild.h"

REFLECT(VMFilterScreenContext, ViewDataContextForShopInfoPanel);
REFLECT(VMFilterScreen, ViewModelWithContextAbstract, FIELD(list), FIELD(entryTemplate),
        FIELD(brandsSelector), FIELD(classSelector), FIELD(promoSelector),
        FIELD(noBackAfterSelection), FIELD(carClassLabel), FIELD(tierLabel), FIELD(carNameLabel),
        FIELD(costLabel), FIELD(accelerationLabel), FIELD(accelerationValue),
        FIELD(quarterMileLabel), FIELD(quarterMileValue), FIELD(brandLogo), FIELD(costMark),
        METHOD(OnBrandsPressed), METHOD(OnClassPressed), METHOD(OnPromoPressed));

// --- the class list ---

namespace {
// The dealer's class order: the street tiers of the six ordinary classes and fun, their race
// tiers, then supercars and exotics of any tier. A car in none of the groups is left out.
int Group(const Cars::Car& car) {
  // The result is the position in the list: 1 to 6 for street, 7 for street fun, 8 to 13 for race,
  // then 14 and 15. A class numbered 3 gives 3 on street and 7 + 3 = 10 on race; 0 means left out.
  const int c = static_cast<int>(car.Class());
  const wire::Tier t = car.Tier();
  // The three special classes are tested before the range check, so their own enum numbers play no
  // part in the order.
  if (car.Class() == wire::CarClass::SUPERCAR) return 14;
  if (car.Class() == wire::CarClass::EXOTIC) return 15;
  if (car.Class() == wire::CarClass::FUN) return t == wire::Tier::STREET ? 7 : 0;
  if (c < 1 || c > 6) return 0;
  if (t == wire::Tier::STREET) return c;
  if (t == wire::Tier::RACE) return 7 + c;
  return 0;
}
}  // namespace

std::vector<Ptr<Cars::Car>> VMFilterScreenContext::SortCars(
    const std::vector<Ptr<Cars::Car>>& cars) {
  std::vector<Ptr<Cars::Car>> sorted;
  // One pass over the cars per group keeps the input order inside a group. The upper bound has to
  // match the highest number Group returns, or cars of a new group would vanish from the list.
  for (int group = 1; group <= 15; ++group) {
    for (const Ptr<Cars::Car>& car : cars) {
      if (car && Group(*car) == group) sorted.push_back(car);
    }
  }
  return sorted;
}

// Marks the pairs that get no entry: supercars and exotics are not offered for the street tier.
bool VMFilterScreenContext::CheckException(const ClassTier& pair) {
  return (pair.carClass == wire::CarClass::SUPERCAR || pair.carClass == wire::CarClass::EXOTIC) &&
         pair.tier == wire::Tier::STREET;
}

bool VMFilterScreenContext::IsContains(const std::vector<ClassTier>& list, const ClassTier& pair) {
  // An excepted pair is reported as present even in an empty list, which is what keeps the caller
  // from adding it.
  return CheckException(pair) || std::find(list.begin(), list.end(), pair) != list.end();
}

std::vector<ClassTier> VMFilterScreenContext::GetClassesList(
    const std::vector<Ptr<Cars::Car>>& cars, bool showInAllTiers, bool includeFunClass) {
  std::vector<ClassTier> list;
  auto offer = [&list](ClassTier pair) {
    if (!IsContains(list, pair)) list.push_back(pair);
  };
  for (const Ptr<Cars::Car>& car : SortCars(cars)) {
    if (car->Class() == wire::CarClass::FUN && !includeFunClass) continue;
    // With all tiers a class gets both entries even if it has cars in just one of them. A lone
    // supercar still yields a single entry, race, because its street pair is excepted.
    if (showInAllTiers) {
      offer({car->Class(), wire::Tier::STREET});
      offer({car->Class(), wire::Tier::RACE});
    } else {
      offer({car->Class(), car->Tier()});
    }
  }
  return list;
}

// --- the lists ---

VMFilterScreenContext::VMFilterScreenContext() = default;
VMFilterScreenContext::~VMFilterScreenContext() = default;

namespace {

// The distinct ateliers of the cars that have one, in order of first appearance.
std::vector<wire::TuningAtelier> Ateliers(const std::vector<Ptr<Cars::Car>>& cars) {
  std::vector<wire::TuningAtelier> ateliers;
  for (const Ptr<Cars::Car>& car : cars) {
    // Null cars and cars without an atelier are passed over.
    if (auto a = car ? car->TuningAtelier() : std::nullopt;
        a && std::find(ateliers.begin(), ateliers.end(), *a) == ateliers.end())
      ateliers.push_back(*a);
  }
  return ateliers;
}

}  // namespace

void VMFilterScreenContext::SetBrandsFilter(const std::vector<Ptr<Cars::Car>>& shopCars) {
  ItemsList.Clear();
  ItemsList.Add(New<ViewDataFilterItem>(true));
  // By brand name; cars of one brand keep their order.
  std::vector<std::pair<std::string, size_t>> keys;
  // Pairing each name with its index makes the index break ties, so a plain sort acts as a stable
  // one. Names B, A, A at 0, 1, 2 come out as 1, 2, 0.
  for (size_t i = 0; i < shopCars.size(); ++i)
    if (shopCars[i]) keys.emplace_back(CarInfoView::BrandText(*shopCars[i]), i);
  std::sort(keys.begin(), keys.end());
  std::vector<Ptr<Cars::Car>> cars;
  for (const auto& [name, i] : keys) cars.push_back(shopCars[i]);
  // The cars are already in name order, so collecting ids at their first appearance gives the
  // brands in name order too.
  std::vector<int32_t> brands;
  for (const Ptr<Cars::Car>& car : cars)
    if (std::find(brands.begin(), brands.end(), car->BrandId()) == brands.end())
      brands.push_back(car->BrandId());
  for (int32_t id : brands) ItemsList.Add(New<ViewDataFilterItem>(std::optional<int32_t>(id)));
  // An atelier whose enum name equals the shown name of a brand entry is attached to that entry
  // instead of getting a second one. The merged entry carries both values, and picking it sets
  // both filters.
  for (wire::TuningAtelier atelier : Ateliers(cars)) {
    const std::string name(wire::EnumName(atelier));
    ViewDataFilterItem* same = nullptr;
    // The entry for all brands is of the class kind, so this test skips it. The first match wins.
    for (const Ptr<ViewDataFilterItem>& item : ItemsList.Items())
      if (!same && item->IsBrandsFilter() && item->BrandName() == name) same = item.get();
    if (same)
      same->TuningAtelier = atelier;
    else
      ItemsList.Add(New<ViewDataFilterItem>(atelier));
  }
}

void VMFilterScreenContext::SetClassFilter(const std::vector<Ptr<Cars::Car>>& shopCars) {
  ItemsList.Clear();
  ItemsList.Add(New<ViewDataFilterItem>(false));
  // Takes the exact tier of each car, fun included, so every class entry stands for at least one
  // car in the shop.
  for (const ClassTier& pair : GetClassesList(shopCars, false, true))
    ItemsList.Add(New<ViewDataFilterItem>(pair));
}

void VMFilterScreenContext::SetPromoFilter() {
  ItemsList.Clear();
  const Ptr<Cars>& catalogue = settings_ ? settings_->Cars() : nullptr;
  // The list has been cleared by now, so without a catalogue or condition manager it stays empty.
  if (!catalogue || !CarConditionManager) return;
  // Promotions are judged over the whole catalogue, whereas the brand and class lists use the
  // purchase manager's shop cars.
  const std::vector<Ptr<Cars::Car>> cars = catalogue->All();
  std::vector<Ptr<Cars::CustomBuildOrStock>> entries;
  for (const Ptr<Cars::Car>& car : cars)
    for (Ptr<Cars::CustomBuildOrStock>& b : car->GetCustomBuilds(true)) entries.push_back(b);
  // A null build stands for the stock car. A car with two custom builds therefore gives three
  // entries, and tests that depend on the build run over all of them.
  for (const Ptr<Cars::Car>& car : cars)
    entries.push_back(New<Cars::CustomBuildOrStock>(car, nullptr));
  const ::CarConditionManager& c = *CarConditionManager;
  auto anyCar = [&](auto test) {
    return std::any_of(cars.begin(), cars.end(),
                       [&](const Ptr<Cars::Car>& car) { return test(car); });
  };
  auto anyEntry = [&](auto test) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Ptr<Cars::CustomBuildOrStock>& e) { return test(*e); });
  };
  // Adds a promotion only when some car qualifies, so a player isn't offered an empty choice. The
  // order of the calls below is the order on screen.
  auto add = [this](bool offered, ViewDataFilterItem& (ViewDataFilterItem::*set)()) {
    if (!offered) return;
    auto item = New<ViewDataFilterItem>();
    (item->SetBestForProperties().*set)();
    ItemsList.Add(item);
  };
  add(anyCar([&](const Ptr<Cars::Car>& car) { return c.IsBestForDrag(*car); }),
      &ViewDataFilterItem::SetBestForDrag);
  add(anyCar([&](const Ptr<Cars::Car>& car) { return c.IsBestForDrift(*car); }),
      &ViewDataFilterItem::SetBestForDrift);
  add(anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsCustom(e.CustomBuild) || c.IsTuned(*e.Car);
      }),
      &ViewDataFilterItem::SetCustomAndTuned);
  add(anyCar([&](const Ptr<Cars::Car>& car) { return c.IsNew(*car); }),
      &ViewDataFilterItem::SetNewCars);
  // One entry covers two kinds of offer: a car on sale, or an ML car that is available now.
  add(anyCar(
          [&](const Ptr<Cars::Car>& car) { return c.IsOnSale(car) || c.IsMLCarAvailable(*car); }),
      &ViewDataFilterItem::SetDiscountCars);
  add(anyCar([&](const Ptr<Cars::Car>& car) { return c.IsOutOfStock(*car); }),
      &ViewDataFilterItem::SetOutOfStock);
  add(anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsWithCustomBudge(*e.Car, e.CustomBuild);
      }),
      &ViewDataFilterItem::SetOthers);
  // Covers entries that are out of stock and ML cars that are not available at the moment.
  add(anyEntry([&](const Cars::CustomBuildOrStock& e) {
        return c.IsOutOfStock(*e.Car, e.CustomBuild) ||
               (c.IsMLCar(*e.Car, e.CustomBuild) && !c.IsMLCarAvailable(*e.Car));
      }),
      &ViewDataFilterItem::SetDisabledCars);
  // The career entry is added without a test, so the list has at least one item once the catalogue
  // is there.
  add(true, &ViewDataFilterItem::SetCareerCar);
}

// Gives null for -1 and for an index past the end. The item belongs to ItemsList, so the pointer
// is not to be kept across a refill.
ViewDataFilterItem* VMFilterScreenContext::SelectedItem() const {
  const int i = ItemsList.SelectedIndex();
  return i >= 0 && i < ItemsList.Count() ? ItemsList[i].get() : nullptr;
}

// --- VMFilterScreen ---

VMFilterScreenContext* VMFilterScreen::ContextFilters() const {
  // Gives null when the context is of another type; callers check for it.
  return dynamic_cast<VMFilterScreenContext*>(Context());
}

Ptr<Cars::Car> VMFilterScreen::CurrentEnvironmentCar() const {
  ShopEnvironment* env =
      environmentManager ? environmentManager->GetGarageEnvironment<ShopEnvironment>() : nullptr;
  // Without an environment there is no car, and SetCar then leaves the panel's values as they are.
  return env ? env->CurrentStockCar() : nullptr;
}

void VMFilterScreen::OnAwake() {
  auto context = New<VMFilterScreenContext>();
  SetContext(context);
  context->ColorConfig = uiAssetManager ? uiAssetManager->GetBadgeConfig() : nullptr;
  context->ProductManager = productManager.get();
  // Has to be in place before OnShow, because SetPromoFilter gives up without it.
  context->CarConditionManager = carConditionManager.get();
  context->SetCar(CurrentEnvironmentCar());
  context->ItemsList.selection_changed += {this, &VMFilterScreen::OnSelectionChanged};
  // Comes after SetCar because it copies the context's values into the labels once and does not
  // follow later changes.
  ShowPanel();
}

void VMFilterScreen::OnShow() {
  VMFilterScreenContext* context = ContextFilters();
  if (!context) return;
  context->NeedDownload.Set(false);
  // Each showing starts on the promotions, whichever list was open before.
  context->SetPromoFilter();
  UpdateList();
  UpdateSelectors(false, false, true);
  context->ScreenShown.Set(true);
}

void VMFilterScreen::OnHide() {
  if (VMFilterScreenContext* context = ContextFilters()) context->ScreenShown.Set(false);
}

// The three press handlers share one order: refill the list, redraw it, then mark the selector.
// Redrawing first would show the old items.
void VMFilterScreen::OnBrandsPressed() {
  if (VMFilterScreenContext* context = ContextFilters())
    context->SetBrandsFilter(carPurchaseManager->ShopCars());
  UpdateList();
  UpdateSelectors(true, false, false);
}

void VMFilterScreen::OnClassPressed() {
  if (VMFilterScreenContext* context = ContextFilters())
    context->SetClassFilter(carPurchaseManager->ShopCars());
  UpdateList();
  UpdateSelectors(false, true, false);
}

void VMFilterScreen::OnPromoPressed() {
  if (VMFilterScreenContext* context = ContextFilters()) context->SetPromoFilter();
  UpdateList();
  UpdateSelectors(false, false, true);
}

// Every caller passes exactly one true, so a single selector is marked.
void VMFilterScreen::UpdateSelectors(bool brands, bool classes, bool promo) {
  if (brandsSelector) brandsSelector->SetActive(brands);
  if (classSelector) classSelector->SetActive(classes);
  if (promoSelector) promoSelector->SetActive(promo);
}

namespace {

void SetLabel(SceneObject* entry, const char* path, const std::string& text, UiColor color) {
  SceneObject* o = entry->Find(path);
  UiText* t = o ? o->GetComponent<UiText>() : nullptr;
  if (!t) return;
  // An empty text hides the whole label object, which is how entries without a description drop
  // that line. A template may also lack the label altogether.
  o->SetActive(!text.empty());
  t->SetText(text);
  t->SetColor(color);
}

void SetIcon(SceneObject* entry, const std::string& picture) {
  SceneObject* o = entry->Find("Icon");
  UiPicture* p = o ? o->GetComponent<UiPicture>() : nullptr;
  // An empty picture name, such as a brand without a logo, keeps the template's own icon.
  if (p && !picture.empty()) p->SetPicture(picture);
}

}  // namespace

void VMFilterScreen::UpdateList() {
  // The old objects go first, even if nothing can be drawn afterwards, because their click
  // handlers refer to positions in the previous list.
  for (Ref<SceneObject>& entry : entries_)
    if (entry) Destroy(entry.get());
  entries_.clear();
  VMFilterScreenContext* context = ContextFilters();
  // Without a list object the entries are placed under the screen's own object.
  SceneObject* parent = list ? list.get() : GameObject();
  Ptr<Template> t = Resources::LoadTemplate(entryTemplate);
  if (!context || !t) {
    if (!t) Log::Error("The class filter's entry template " + entryTemplate + " is missing");
    return;
  }
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  for (int i = 0; i < context->ItemsList.Count(); ++i) {
    const ViewDataFilterItem& item = *context->ItemsList[i];
    Ptr<SceneObject> object = t->Instantiate(parent);
    // Stops at the first failure and keeps the entries drawn so far.
    if (!object) break;
    object->SetName("Entry-" + std::to_string(i));
    const UiColor white = 0xFFFFFFFF;
    if (item.IsBestForFilter()) {
      SetIcon(object.get(), item.FilterIcon());
      SetLabel(object.get(), "Label", item.BestForLabel(), white);
      SetLabel(object.get(), "Description", "", white);
    } else if (item.IsBrandsFilter()) {
      SetIcon(object.get(), assets->GetBrandLogo(item.BrandName()));
      SetLabel(object.get(), "Label", item.BrandName(), white);
      SetLabel(object.get(), "Description",
               item.TuningAtelier ? std::string(wire::EnumName(*item.TuningAtelier)) : "", white);
    } else {
      // The entries for all brands and all classes land here as well; having no class pair, they
      // get the "car" picture.
      SetIcon(object.get(), item.CarClassTier() ? "speedometer" : "car");
      SetLabel(object.get(), "Label", item.CarClass(), item.LabelColor());
      SetLabel(object.get(), "Description", item.CarTier(), item.LabelColor());
    }
    // The handler remembers the position, not the item, so objects and ItemsList have to stay in
    // step.
    UIExtensions::ListenClick(*object, {this, [this, i] {
                                          if (VMFilterScreenContext* c = ContextFilters()) {
                                            // A pick of the entry already chosen still counts.
                                            c->ItemsList.SetSelectedIndex(-1);
                                            c->ItemsList.SetSelectedIndex(i);
                                          }
                                        }});
    entries_.emplace_back(object.get());
  }
}

void VMFilterScreen::ShowPanel() {
  VMFilterScreenContext* c = ContextFilters();
  if (!c) return;
  auto set = [](const Ref<UiText>& label, const std::string& text) {
    if (label) label->SetText(text);
  };
  set(carClassLabel, c->CarClass());
  set(tierLabel, c->Tier());
  set(carNameLabel, c->CarName());
  // A car the server prices below zero in either currency is not for sale.
  // The price groups its thousands as every price does, beside the mark of its currency.
  const bool premium = c->CarCost() <= 0;
  // The mark's first colour is saved before any tint, so a later cash price gets it back after
  // gold. A car at 0 cash and 50 premium shows the gold mark and 50; any cash price above 0 shows
  // cash, whatever the premium price is.
  if (UiPicture* mark = costMark.get()) {
    if (!cashMarkColor_) cashMarkColor_ = mark->Color();
    mark->SetPicture(premium ? "gold" : "cash");
    mark->SetColor(premium ? UiFormat::GOLD_COLOR : *cashMarkColor_);
  }
  if (c->CarCost() < 0 || c->CarCostPremium() < 0)
    set(costLabel, PriceLabels::NotForSale());
  else
    set(costLabel, Format(UiFormat::PRICE_FORMAT, premium ? c->CarCostPremium() : c->CarCost()));
  set(accelerationLabel, c->Stats().Time0To60Name());
  set(accelerationValue, c->Stats().Time0To60ValueString());
  set(quarterMileLabel, c->Stats().MaxSpeed14Name());
  set(quarterMileValue, c->Stats().MaxSpeed14ValueString());
  // An empty logo name leaves the current picture.
  if (brandLogo && !c->BrandTexture().empty()) brandLogo->SetPicture(c->BrandTexture());
}

void VMFilterScreen::OnSelectionChanged() {
  VMFilterScreenContext* context = ContextFilters();
  ViewDataFilterItem* item = context ? context->SelectedItem() : nullptr;
  // Also covers the moment when the click handler has set the index to -1: the filter is left
  // untouched until the real index arrives.
  if (!item) return;
  CarsFilter& filter = *carsFilter;
  // Drops the previous choice so that picks don't pile up. An entry for all brands or all classes
  // sets nothing below, so this reset is its whole effect.
  filter.Reset();
  IConditionsRequired& c = filter.ConditionsRequired();
  if (item->TuningAtelier) filter.SetTuningAteliersFilter(std::vector{*item->TuningAtelier});
  if (item->IsBrandsFilter() && item->BrandId()) filter.SetBrandsFilter({*item->BrandId()});
  if (item->CarClassTier()) filter.SetClassTiersFilter({*item->CarClassTier()});
  if (item->IsBestForDragFilteringRequired) c.SetIsCheckForIsBestForDragConditionRequired(true);
  if (item->IsBestForDriftFilteringRequired) c.SetIsCheckForIsBestForDriftConditionRequired(true);
  if (item->IsCustomFilteringRequired) c.SetIsCheckForIsCustomConditionRequired(true);
  // The tuned flag has no condition of its own here; it becomes the list of every atelier found
  // among the shop cars.
  if (item->IsTunedFilteringRequired)
    filter.SetTuningAteliersFilter(Ateliers(carPurchaseManager->ShopCars()));
  if (item->IsNewCarsFilteringRequired) c.SetIsCheckForIsNewCarsConditionRequired(true);
  if (item->IsCratesOnlyFilteringRequired) c.SetIsCheckForIsCratesOnlyConditionRequired(true);
  if (item->IsSalesFilteringRequired) c.SetIsCheckForIsSalesConditionRequired(true);
  if (item->IsOtherFilteringRequired) c.SetIsCheckForIsOtherConditionRequired(true);
  if (item->IsCareerCarsFilteringRequired) filter.SetCareerCarFilter();
  // Comes on top of the separate flags: a custom-and-tuned entry sets the custom condition, the
  // atelier list and this combined condition.
  if (item->IsCustomAndTunedFilteringRequired())
    c.SetIsCheckForIsCustomAndTunedConditionRequired(true);
  if (item->IsDisabledCarsFilteringRequired) c.SetIsCheckForDisabledCarsRequired(true);
  // With noBackAfterSelection set, the filter changes but the screen stays open for another pick.
  if (!noBackAfterSelection) OnBackPressed();
}

void VMFilterScreen::OnBackPressed() {
  Ptr<UIManager> ui = uiManager.get();
  // The callback holds its own pointer to the manager and uses nothing of this screen, so it does
  // not depend on the screen still existing when it runs.
  CloseScreen({{ui.get(), [ui] { ui->Open<CarShopScreen>(); }}});
}

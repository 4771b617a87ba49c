#pragma once

// The dealer's class filter screen: three tabs (brands, classes, promotions) over one list of
// filter entries, beside the info panel of the car the dealer shows. Picking an entry resets
// the dealer's filter, applies the one condition it carries and goes back to the dealer. The
// context builds the lists; `VMFilterScreenContext::GetClassesList` also gives the class and
// tier pairs of the dealer's filters screen and of the leaderboards' filters.

#include <optional>
#include <string>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "cars/dealer/shop_info_panel_context.h"
#include "cars/dealer/view_data_filter_item.h"
#include "core/injector.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "ui/screens/view_model_abstract.h"

class BadgeColorConfig;
class CarConditionManager;
class CarPurchaseManager;
class EnvironmentManager;
class ProductManager;
class UIAssetManager;
class UiPicture;
class UiText;

class VMFilterScreenContext : public ViewDataContextForShopInfoPanel {
  REFLECTED;

 public:
  VMFilterScreenContext();
  ~VMFilterScreenContext() override;

  Collection<Ptr<ViewDataFilterItem>> ItemsList{this, "ItemsList"};
  Property<bool> NeedDownload{this, "NeedDownload"};
  Property<bool> ScreenShown{this, "ScreenShown"};
  Ptr<::BadgeColorConfig> ColorConfig;
  Ptr<::ProductManager> ProductManager;
  Ptr<::CarConditionManager> CarConditionManager;

  void SetBrandsFilter(const std::vector<Ptr<Cars::Car>>& shopCars);
  void SetClassFilter(const std::vector<Ptr<Cars::Car>>& shopCars);
  // From the whole catalogue, not only the dealer's cars.
  void SetPromoFilter();
  ViewDataFilterItem* SelectedItem() const;

  // The class and tier pairs a class filter offers for the cars, each once, in the dealer's
  // class order; with showInAllTiers a class is offered in street and race.
  static std::vector<ClassTier> GetClassesList(const std::vector<Ptr<Cars::Car>>& cars,
                                               bool showInAllTiers, bool includeFunClass);
  static std::vector<Ptr<Cars::Car>> SortCars(const std::vector<Ptr<Cars::Car>>& cars);
  // The pair must not be added: a street supercar or exotic, or one listed already.
  static bool IsContains(const std::vector<ClassTier>& list, const ClassTier& pair);
  static bool CheckException(const ClassTier& pair);
};

class VMFilterScreen : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  Inject<::EnvironmentManager> environmentManager{this};
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::CarsFilter> carsFilter{this};
  Inject<::UIAssetManager> uiAssetManager{this};
  Inject<::ProductManager> productManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

  // Set from the template: where the entries go and the entry's template, the three
  // selectors (one marks the open list) and whether a pick stays on the screen.
  Ref<SceneObject> list;
  std::string entryTemplate;
  Ref<SceneObject> brandsSelector, classSelector, promoSelector;
  bool noBackAfterSelection = false;
  // The info panel of the car the dealer shows.
  Ref<UiText> carClassLabel, tierLabel, carNameLabel, costLabel, accelerationLabel,
      accelerationValue, quarterMileLabel, quarterMileValue;
  Ref<UiPicture> brandLogo;
  Ref<UiPicture> costMark;  // cash, or gold for a car sold only for premium funds

  void OnBrandsPressed();
  void OnClassPressed();
  void OnPromoPressed();

  VMFilterScreenContext* ContextFilters() const;
  Ptr<Cars::Car> CurrentEnvironmentCar() const;
  void UpdateSelectors(bool brands, bool classes, bool promo);
  // The list's objects follow the context's entries again.
  void UpdateList();
  // The objects that show the entries, in the entries' order.
  const std::vector<Ref<SceneObject>>& EntryObjects() const { return entries_; }

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnHide() override;
  void OnBackPressed() override;

 private:
  void OnSelectionChanged();
  void ShowPanel();

  std::vector<Ref<SceneObject>> entries_;
  std::optional<UiColor> cashMarkColor_;  // the template's tint of the cash mark
};

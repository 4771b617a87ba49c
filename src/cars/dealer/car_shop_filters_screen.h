#pragma once

// The dealer's filters: three tabs (promotions, brands, classes), each a section of items made
// from the cars the dealer sells. Choosing an item resets the dealer's filter, sets the one
// condition the item stands for and goes back to the dealer. A section is rebuilt each time it
// is shown again. `VMFilterScreenContext::GetClassesList` gives the ordered class and tier
// pairs of a set of cars, also for the leaderboards' filters.

#include <optional>
#include <string>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "cars/dealer/vm_filter_screen.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"
#include "wire/TuningAtelier.h"

class CarAssetManager;
class CarConditionManager;
class CarPurchaseManager;
class UiPicture;
class UiText;
class UiToggle;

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

// One item of a section; the section fills it and the screen reads what it stands for.
class FilterItem : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> icon;
  Ref<UiText> label, description;

  enum class Kind { AllBrands, Brand, AllClasses, Class, Promo };
  Kind kind = Kind::Promo;
  int32_t BrandId = 0;
  std::string BrandName;
  std::optional<wire::TuningAtelier> TuningAtelier;
  std::optional<ClassTier> CarClassTier;
  PromoFilterType promoType = PromoFilterType::CareerCars;

  Event<FilterItem*> Selected;
  void Awake() override;
};

// A brand, a tuning atelier, or the item for every brand.
class BrandFilterItem : public FilterItem {
  REFLECTED;

 public:
  bool IsTuningAteliersFilter() const { return TuningAtelier.has_value(); }
  // `icon` is the brand's logo; empty keeps the item's own picture.
  void Init(const std::string& icon, int32_t brandId, const std::string& brandName);
  void InitAllBrandsState();
};

// A class and tier, or the item for every class.
class ClassFilterItem : public FilterItem {
  REFLECTED;

 public:
  static constexpr const char* FUNCarClassLabel = "FUN";
  UiColor _funColor = 0x3CE51DFF;      // (60, 229, 29)
  UiColor _raceColor = 0xFF900FFF;     // (255, 144, 15)
  UiColor _anotherColor = 0xFFFFFFFF;  // white

  void Init(const ClassTier& classTier);
  void InitAllClassesState();
};

// One of the offers.
class PromoFilterItem : public FilterItem {
  REFLECTED;

 public:
  // The offer's type (Type() is the component's own reflected type).
  PromoFilterType PromoType() const { return promoType; }
  void Init(PromoFilterType type, const char* labelKey, const char* icon);
};

class CarShopFiltersScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::CarConditionManager> carConditionManager{this};
  Inject<::CarsFilter> _shopFilter{this};
  Inject<::CarAssetManager> carAssetManager{this};

  enum class Section { None, Brands, Classes, Promos };

  // Set from the template: the three tab toggles, the section's item parent and the item
  // template (its root carries a FilterItem).
  Ref<UiToggle> _brandButton, _classButton, _promoButton;
  Ref<SceneObject> _filterItemParent;
  std::string _brandItemPrefab, _classItemPrefab, _promoItemPrefab;

  void ShowSection(Section section);
  Section SelectedSection() const { return selected_; }
  const std::vector<Ref<FilterItem>>& Items() const { return items_; }
  // What a choice of the item does.
  void OnItemSelected(FilterItem* item);
  // The promotions offered for the whole catalogue, in the screen's order.
  std::vector<PromoFilterType> AvailablePromos() const;

 protected:
  void OnAwake() override;
  void OnBackPressed() override;

 private:
  void ClearItems();
  template <class T>
  T* CreateFilter(const std::string& prefab);
  void BuildBrands();
  void BuildClasses();
  void BuildPromos();
  void Leave();

  Section selected_ = Section::None;
  std::vector<Ref<FilterItem>> items_;
};

#pragma once

// The items of the dealer's filters screen: a brand (or tuning atelier), a class and tier, or
// a promotion. Each is a clickable element made from its template; a click raises Selected
// with the item, which its section passes on to the screen.

#include <cstdint>
#include <optional>
#include <string>

#include "cars/dealer/cars_filter.h"
#include "cars/dealer/filters/car_shop_filters_settings.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "wire/TuningAtelier.h"

class SceneObject;
class UiGraphic;
class UiPicture;
class UiText;

class FilterItem : public Component {
  REFLECTED;

 public:
  Event<FilterItem*> Selected;
  // The item's button names this in the template.
  void OnPointerClick();
};

// A brand, a tuning atelier, or the item for every brand.
class BrandFilterItem : public FilterItem {
  REFLECTED;

 public:
  Ref<UiPicture> _icon;
  Ref<UiGraphic> _background;
  Ref<UiText> _allBrandsLabel;
  Ref<UiText> nameLabel;  // the brand's name under its logo

  std::optional<wire::TuningAtelier> TuningAtelier;
  int32_t BrandId = 0;
  std::string BrandName;

  bool IsTuningAteliersFilter() const { return TuningAtelier.has_value(); }
  // `icon` is the brand's logo; empty leaves the picture without one.
  void Init(const std::string& icon, int32_t brandId, const std::string& brandName);
  void InitAllBrandsState();
};

// A class and tier, or the item for every class.
class ClassFilterItem : public FilterItem {
  REFLECTED;

 public:
  static constexpr const char* FUNCarClassLabel = "FUN";

  Ref<SceneObject> _descriptionPanel;
  Ref<UiGraphic> _background;
  Ref<UiText> _classLabel, _descriptionLabel;
  UiColor _funColor{0x3CE51DFF};      // (60, 229, 29)
  UiColor _raceColor{0xFF900FFF};     // (255, 144, 15)
  UiColor _anotherColor{0xFFFFFFFF};  // white

  std::optional<ClassTier> CarClassTier;  // none for the item for every class

  void Init(const ClassTier& classTier);
  void InitAllClassesState();
};

// One kind of promotion.
class PromoFilterItem : public FilterItem {
  REFLECTED;

 public:
  Ref<UiPicture> _icon;
  Ref<SceneObject> _descriptionPanel;
  Ref<UiText> _descriptionLabel;
  CarShopFiltersSettings::Filter _filter;

  // The promotion's kind (Type() is the component's reflected type).
  PromoFilterType PromoType() const { return _filter.FilterType; }
  void Init(const CarShopFiltersSettings::Filter& filter);
};

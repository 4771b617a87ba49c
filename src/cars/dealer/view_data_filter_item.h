#pragma once

// One entry of a bound list of dealer filters: a brand or tuning atelier, a class and tier, one
// of the promotions, or the entry for every brand or every class. The entry carries what it
// narrows the dealer's list to; the screen that lists it turns the chosen one into conditions.
// Every constructor makes all bound properties first; the setters return the entry itself.

#include <optional>
#include <string>

#include "cars/dealer/cars_filter.h"
#include "engine/binding/bindable.h"
#include "engine/ui/ui_color.h"
#include "ui/sprites/badge_color_config.h"
#include "wire/TuningAtelier.h"

class ViewDataFilterItem : public BindingContext {
 public:
  static constexpr const char* FUNCarClassLabel = "FUN";
  static constexpr UiColor FunColor = 0x3CE51DFF;   // (60, 229, 29)
  static constexpr UiColor RaceColor = 0xFF900FFF;  // (255, 144, 15)

  // No kind set.
  ViewDataFilterItem();
  // The entry for every brand (true) or every class (false).
  explicit ViewDataFilterItem(bool isBrandsFilter);
  ViewDataFilterItem(std::string label, UiColor itemColor, UiColor labelColor);
  explicit ViewDataFilterItem(const ClassTier& classTier);
  explicit ViewDataFilterItem(std::optional<int32_t> brandId);
  explicit ViewDataFilterItem(wire::TuningAtelier atelier);

  std::optional<wire::TuningAtelier> TuningAtelier;
  bool IsBestForDragFilteringRequired = false;
  bool IsBestForDriftFilteringRequired = false;
  bool IsCustomFilteringRequired = false;
  bool IsTunedFilteringRequired = false;
  bool IsNewCarsFilteringRequired = false;
  bool IsSalesFilteringRequired = false;
  bool IsCratesOnlyFilteringRequired = false;
  bool IsOtherFilteringRequired = false;
  bool IsCareerCarsFilteringRequired = false;
  bool IsDisabledCarsFilteringRequired = false;

  Property<bool> Selected{this, "Selected"};
  Property<bool> IsBrandsFilter{this, "IsBrandsFilter"};
  Property<bool> IsClassFilter{this, "IsClassFilter"};
  Property<std::string> CarClass{this, "CarClass"};
  Property<std::string> BestForLabel{this, "BestForLabel"};
  Property<std::string> CarTier{this, "CarTier"};
  Property<std::optional<ClassTier>> CarClassTier{this, "CarClassTier"};
  Property<UiColor> ItemColor{this, "ItemColor"};
  Property<UiColor> LabelColor{this, "LabelColor"};
  Property<UiColor> BackgroundColor{this, "BackgroundColor"};
  Property<std::optional<int32_t>> BrandId{this, "BrandId"};
  Property<std::string> BrandName{this, "BrandName"};
  Property<std::string> FilterIcon{this, "FilterIcon"};  // the picture of a promotion
  Property<bool> IsBestForFilter{this, "IsBestForFilter"};
  Property<bool> IsBadgeFilter{this, "IsBadgeFilter"};
  Property<std::string> BadgeLabel{this, "BadgeLabel"};

  bool IsTuningAteliersFilter() const { return TuningAtelier.has_value(); }
  bool IsCustomAndTunedFilteringRequired() const {
    return IsCustomFilteringRequired && IsTunedFilteringRequired;
  }
  void SetIsCustomAndTunedFilteringRequired(bool value);
  // The eight promotion flags from drag to other; career and disabled cars are not among them.
  bool IsAllPromoFilteringRequired() const;
  void SetIsAllPromoFilteringRequired(bool value);

  ViewDataFilterItem& SetBestForDrag();
  ViewDataFilterItem& SetBestForDrift();
  ViewDataFilterItem& SetCustomAndTuned();
  ViewDataFilterItem& SetAllTuningAteliers();
  ViewDataFilterItem& SetNewCars();
  ViewDataFilterItem& SetOutOfStock();
  ViewDataFilterItem& SetDiscountCars();
  ViewDataFilterItem& SetOthers();
  ViewDataFilterItem& SetAllPromo();
  ViewDataFilterItem& SetCareerCar();
  ViewDataFilterItem& SetDisabledCars();

  ViewDataFilterItem& SetBestForProperties();
  ViewDataFilterItem& SetBadgeFilterProperties();
  // A badge colour pair: its sprite colour on the background, its text colour on the label.
  ViewDataFilterItem& ApplyColorConfig(const BadgeColorConfig::BadgeConfig& config);

 private:
  ViewDataFilterItem& Promo(const char* labelKey, const char* iconPath);
  void Kind(bool brands, bool classes, bool bestFor, bool badge);
};

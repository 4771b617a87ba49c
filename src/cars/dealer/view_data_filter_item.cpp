/*
 * Builds the entries of a filter list. A constructor fixes the kind, texts and colours of a brand
 * or class entry, while a promotion starts from the default constructor and is completed by
 * chained setters. The promotion setters raise flags and choose a caption and icon but leave the
 * kind alone, so SetBestForProperties or SetBadgeFilterProperties has to be part of the chain.
 */
#include "cars/dealer/view_data_filter_item.h"

#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/Tier.h"
#include "wire/record.h"

namespace {
// Brand 7 gives "brand_7", and no id gives the bare "brand_".
std::string BrandKey(std::optional<int32_t> id) {
  return "brand_" + (id ? std::to_string(*id) : std::string());
}
}  // namespace

ViewDataFilterItem::ViewDataFilterItem() = default;

// Both variants go through the labelled constructor, so even the entry for all brands counts as a
// class entry and keeps its text in CarClass. It has no brand id and no class pair, which is how
// it narrows nothing.
ViewDataFilterItem::ViewDataFilterItem(bool isBrandsFilter)
    : ViewDataFilterItem(Localize(isBrandsFilter ? "btnAllBrands" : "btnAllClasses"),
                         UiColor(0x000000FF), UiColor(0xFFFFFFFF)) {}

ViewDataFilterItem::ViewDataFilterItem(std::string label, UiColor itemColor, UiColor labelColor) {
  CarClass.Set(std::move(label));
  ItemColor.Set(itemColor);
  LabelColor.Set(labelColor);
  Kind(false, true, false, false);
}

ViewDataFilterItem::ViewDataFilterItem(const ClassTier& classTier) {
  Kind(false, true, false, false);
  CarClassTier.Set(classTier);
  // Fun wins over the tier: a fun car of the race tier still gets the fixed label and FunColor,
  // not RaceColor.
  const bool fun = classTier.carClass == wire::CarClass::FUN;
  CarClass.Set(Localize("CarClass_" + std::to_string(static_cast<int>(classTier.carClass))));
  CarTier.Set(fun ? std::string(FUNCarClassLabel)
                  : Localize("CarTier_" + std::string(wire::EnumName(classTier.tier))));
  LabelColor.Set(fun                                  ? FunColor
                 : classTier.tier == wire::Tier::RACE ? RaceColor
                                                      : UiColor(0xFFFFFFFF));
}

ViewDataFilterItem::ViewDataFilterItem(std::optional<int32_t> brandId) {
  Kind(true, false, false, false);
  ItemColor.Set(UiColor(0x000000FF));
  BrandId.Set(brandId);
  BrandName.Set(Localize(BrandKey(brandId)));
}

// The atelier's enum number doubles as the brand id, so its name comes from the same "brand_" keys
// and the entry is of the brand kind.
ViewDataFilterItem::ViewDataFilterItem(wire::TuningAtelier atelier)
    : ViewDataFilterItem(std::optional<int32_t>(static_cast<int32_t>(atelier))) {
  TuningAtelier = atelier;
}

// Writes all four flags at each call, so a later kind replaces the earlier one and two can't be
// set together.
void ViewDataFilterItem::Kind(bool brands, bool classes, bool bestFor, bool badge) {
  IsBrandsFilter.Set(brands);
  IsClassFilter.Set(classes);
  IsBestForFilter.Set(bestFor);
  IsBadgeFilter.Set(badge);
}

void ViewDataFilterItem::SetIsCustomAndTunedFilteringRequired(bool value) {
  IsCustomFilteringRequired = IsTunedFilteringRequired = value;
}

bool ViewDataFilterItem::IsAllPromoFilteringRequired() const {
  return IsBestForDragFilteringRequired && IsBestForDriftFilteringRequired &&
         IsCustomFilteringRequired && IsTunedFilteringRequired && IsNewCarsFilteringRequired &&
         IsSalesFilteringRequired && IsCratesOnlyFilteringRequired && IsOtherFilteringRequired;
}

// Passing false also clears flags that were raised one by one before.
void ViewDataFilterItem::SetIsAllPromoFilteringRequired(bool value) {
  IsBestForDragFilteringRequired = IsBestForDriftFilteringRequired = IsCustomFilteringRequired =
      IsTunedFilteringRequired = IsNewCarsFilteringRequired = IsSalesFilteringRequired =
          IsCratesOnlyFilteringRequired = IsOtherFilteringRequired = value;
}

// Replaces the caption and icon. When several promotions are chained on one entry their flags add
// up, but the last one's caption and icon show.
ViewDataFilterItem& ViewDataFilterItem::Promo(const char* labelKey, const char* iconPath) {
  BestForLabel.Set(Localize(labelKey));
  FilterIcon.Set(iconPath);
  return *this;
}

ViewDataFilterItem& ViewDataFilterItem::SetBestForDrag() {
  IsBestForDragFilteringRequired = true;
  return Promo("labelBestForDrag", "Filter/Best-Drag-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetBestForDrift() {
  IsBestForDriftFilteringRequired = true;
  return Promo("labelBestForDrift", "Filter/Best-Drift-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetCustomAndTuned() {
  SetIsCustomAndTunedFilteringRequired(true);
  return Promo("buttonLabelCTPromo", "Filter/Custom-And-Tuned-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetAllTuningAteliers() {
  IsTunedFilteringRequired = true;
  return Promo("buttonLabelOtherPromo", "Filter/Other-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetNewCars() {
  IsNewCarsFilteringRequired = true;
  return Promo("buttonLabelNewCars", "Filter/New-Cars-Icon");
}
// Uses the crates-only flag; there is no separate flag for out of stock.
ViewDataFilterItem& ViewDataFilterItem::SetOutOfStock() {
  IsCratesOnlyFilteringRequired = true;
  return Promo("buttonLabelCrateOnly", "Filter/Crates-Only-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetDiscountCars() {
  IsSalesFilteringRequired = true;
  return Promo("CardealerFiltersSpecialForYou", "Filter/Special-For-You-Cars-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetOthers() {
  IsOtherFilteringRequired = true;
  return Promo("buttonLabelOtherPromo", "Filter/Other-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetAllPromo() {
  SetIsAllPromoFilteringRequired(true);
  return Promo("buttonLabelAllPromo", "Filter/AllPromo-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetCareerCar() {
  IsCareerCarsFilteringRequired = true;
  return Promo("CardealerFiltersCareerCars", "Filter/Career-Cars-Icon");
}
ViewDataFilterItem& ViewDataFilterItem::SetDisabledCars() {
  IsDisabledCarsFilteringRequired = true;
  return Promo("CardealerFiltersDisabledCars", "Filter/Disabled-Cars-Icon");
}

// Needed on a default-constructed entry, which has no kind and would otherwise be drawn as a class
// entry.
ViewDataFilterItem& ViewDataFilterItem::SetBestForProperties() {
  Kind(false, false, true, false);
  return *this;
}

ViewDataFilterItem& ViewDataFilterItem::SetBadgeFilterProperties() {
  Kind(false, false, false, true);
  return *this;
}

// Overwrites the label colour a constructor chose, so it has to come after construction; ItemColor
// stays as it was.
ViewDataFilterItem& ViewDataFilterItem::ApplyColorConfig(
    const BadgeColorConfig::BadgeConfig& config) {
  BackgroundColor.Set(config.SpriteColor);
  LabelColor.Set(config.TextColor);
  return *this;
}

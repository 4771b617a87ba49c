/*
 * Fills the clickable filter items with text, pictures and colours, and keeps on each the value
 * the screen later filters by. An item gets either its Init or its "all" state once its section
 * has created it. The click event passes the item itself, so the handler reads the brand, tier or
 * promotion straight from it.
 */
#include "cars/dealer/filters/filter_items.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"

REFLECT(FilterItem, Component, METHOD(OnPointerClick));
REFLECT(BrandFilterItem, FilterItem, FIELD(_icon), FIELD(_background), FIELD(_allBrandsLabel),
        OPTIONAL(nameLabel));
REFLECT(ClassFilterItem, FilterItem, FIELD(_descriptionPanel), FIELD(_background),
        FIELD(_classLabel), FIELD(_descriptionLabel), FIELD(_funColor), FIELD(_raceColor),
        FIELD(_anotherColor));
REFLECT(PromoFilterItem, FilterItem, FIELD(_icon), FIELD(_descriptionPanel),
        FIELD(_descriptionLabel));

namespace {
constexpr UiColor kWhite{0xFFFFFFFF};
}  // namespace

void FilterItem::OnPointerClick() {
  Selected.Fire(this);
}

void BrandFilterItem::Init(const std::string& icon, int32_t brandId, const std::string& brandName) {
  _icon->SetPicture(icon);
  _icon->GameObject()->SetActive(true);
  BrandId = brandId;
  BrandName = brandName;
  // The name label is optional in the template, hence the null test here and not on the other
  // parts.
  if (UiText* name = nameLabel.get()) {
    name->SetText(brandName);
    name->GameObject()->SetActive(true);
  }
}

// Leaves BrandId at 0 and TuningAtelier empty, which is how other code tells this item from a real
// brand.
void BrandFilterItem::InitAllBrandsState() {
  _allBrandsLabel->SetText(Localize("btnAllBrands"));
  _allBrandsLabel->SetColor(kWhite);
  _allBrandsLabel->GameObject()->SetActive(true);
  _background->color = kWhite;
  _background->MarkDirty();
}

void ClassFilterItem::Init(const ClassTier& classTier) {
  CarClassTier = classTier;
  const bool fun = classTier.carClass == wire::CarClass::FUN;
  // The fun class is tested before the tier, so a FUN car of tier RACE gets _funColor, and below
  // it the fixed label in place of its tier's name.
  const UiColor color = fun                                  ? _funColor
                        : classTier.tier == wire::Tier::RACE ? _raceColor
                                                             : _anotherColor;
  _classLabel->SetColor(color);
  _descriptionLabel->SetColor(color);
  _classLabel->SetText(LocalizationExtensions::Localize(classTier.carClass));
  _classLabel->GameObject()->SetActive(true);
  _descriptionLabel->SetText(fun ? std::string(FUNCarClassLabel)
                                 : LocalizationExtensions::Localize(classTier.tier));
  _descriptionPanel->SetActive(true);
}

void ClassFilterItem::InitAllClassesState() {
  _classLabel->SetText(Localize("btnAllClasses"));
  _classLabel->SetColor(kWhite);
  _classLabel->GameObject()->SetActive(true);
  _background->color = kWhite;
  // The colour is written straight to the field, so the graphic has to be told that it changed.
  _background->MarkDirty();
}

void PromoFilterItem::Init(const CarShopFiltersSettings::Filter& filter) {
  _filter = filter;
  _icon->SetPicture(filter.Icon);
  _icon->GameObject()->SetActive(true);
  _descriptionLabel->SetText(Localize(filter.Label));
  _descriptionPanel->SetActive(true);
}

/*
 * Fills the small and big inventory tiles of blueprints, wild cards and improvers from a wire
 * item. Init runs the base InventoryItemTile::Init, takes its own kind of content out of the item
 * and stops there when the item holds none. A blueprint tile works in two stages, the plain fields
 * and then the parameters; the second reads Item instead of an argument, so it belongs after the
 * first. Improver tiles split into universal and personal cards through virtual methods, which the
 * big card extends. Several text keys are built from enum names, so renaming an enum value changes
 * the key.
 */
#include "upgrades/cards/small_item_tiles.h"

#include <algorithm>
#include <string>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/mechanic_inventory.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/record.h"

// The code tests the OPTIONAL references before use, while headerBack, background and cprText are
// dereferenced directly; making one of those OPTIONAL needs a null check at its use.
REFLECT(BlueprintSmall, InventoryItemTile, OPTIONAL(animator), OPTIONAL(toggle), FIELD(mainIcon),
        FIELD(background), FIELD(headerBack), FIELD(categoryName), FIELD(unitName), FIELD(cprText),
        FIELD(cprUp), FIELD(cprDown), FIELD(paramPool), OPTIONAL(paramBacking), FIELD(redrawIcon),
        FIELD(upgradeIcon), OPTIONAL(selectionRoot));
REFLECT(WildCardSmall, InventoryItemTile, FIELD(title), FIELD(background), FIELD(stars));
REFLECT(WildCardBig, WildCardSmall, FIELD(description));
REFLECT(ImproverSmall, InventoryItemTile, FIELD(icon), FIELD(cardType), FIELD(universalHeader),
        FIELD(classImg), FIELD(brandTxt), FIELD(modelTxt), OPTIONAL(selectionRoot));
REFLECT(ImproverBig, ImproverSmall, FIELD(description), FIELD(brandImg));

namespace {

// Accepts null, so optional references and the result of a failed Find can be passed straight in.
void Show(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

// A missing sprite leaves the picture as it was instead of blanking it.
void Apply(const Ptr<UiSprite>& sprite, const Ref<UiPicture>& picture) {
  if (UiPicture* p = picture.get(); p && sprite) sprite->ApplyTo(p);
}

// Null without a profile, without its car list or without a current car; callers treat all three
// as "no current car".
Ptr<PlayerCar> CurrentCar(const Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// --- blueprint --------------------------------------------------------------------------------

void BlueprintSmall::Awake() {
  // The order of the collected rows decides what they show: parameter i goes to row i. Until this
  // has run the list is empty and ShowCprAndAffections has no row to fill.
  paramsCache_ = BlueprintParameterView::CollectViews(paramPool.get());
}

UiRect* BlueprintSmall::Rect() const {
  return GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
}

void BlueprintSmall::Init(const Ptr<wire::InventoryItem>& item) {
  Init_NoAffection(item);
  // Must follow Init_NoAffection, whose base Init comes before anything that reads Item.
  CalculateAndShowAffections();
  if (UiToggle* t = toggle.get()) t->SetIsOn(false);
  Show(selectionRoot.get(), false);
}

void BlueprintSmall::Init_NoAffection(const Ptr<wire::InventoryItem>& item) {
  InventoryItemTile::Init(item);
  const wire::UpgradeBlueprint* bp = item ? item->UpgradeBlueprint().get() : nullptr;
  if (!bp) return;
  SetText(categoryName, UpgradeCategoryTile::Title(bp->Category()));
  SetText(unitName, LocalizationExtensions::GetUpgradeUnitName(bp->Category(), bp->Unit(), true));
  if (spriteManager) Apply(spriteManager->GetUpgradeUnitImage(*bp), mainIcon);
  headerBack->SetColor(UpgradeCategoryTile::Colors(bp->Category()));
  background->SetColor(BackgroundColor(bp->PlusPoints()));
  // Set here and not with the parameters, so a tile still waiting for its parameters already has
  // the right view.
  UpdateViewMode();
}

// Without a blueprint or settings it returns empty data and leaves the labels alone. When the
// blueprint's car is not in the catalogue either, Params stays null and CprDiff 0, which still
// goes to ShowCprAndAffections and clears the rows and both arrows.
BlueprintSmall::UpgradeData BlueprintSmall::CalculateAndShowAffections() {
  UpgradeData data;
  const wire::UpgradeBlueprint* bp = Item ? Item->UpgradeBlueprint().get() : nullptr;
  if (!bp || !settings) return data;
  Ptr<PlayerCar> current = CurrentCar(*settings);
  if (current && current->CarId() == bp->CarId()) {
    data.Params = Upgrade::GetAffectionsRelativeCpr(*current, *bp, data.CprDiff, true);
  } else if (Ptr<Cars::Car> car =
                 settings->Cars() ? settings->Cars()->Item(bp->CarId()) : nullptr) {
    // An absent schema is passed on as nullopt, which keeps it apart from a schema whose value is
    // 0.
    std::optional<int16_t> schema;
    if (bp->HasSchema()) schema = bp->Schema();
    data.Params = Upgrade::GetAffections(*car, bp->Category(), bp->Unit(), schema, data.CprDiff);
  }
  ShowCprAndAffections(data);
  return data;
}

void BlueprintSmall::ShowCprAndAffections(const UpgradeData& data) {
  UIExtensions::FormatCpr(*cprText, data.CprDiff);
  // A difference of 0 hides both arrows.
  Show(cprUp.get(), data.CprDiff > 0);
  Show(cprDown.get(), data.CprDiff < 0);
  const wire::UpgradeBlueprint* bp = Item ? Item->UpgradeBlueprint().get() : nullptr;
  Ptr<PlayerCar> current = settings ? CurrentCar(*settings) : nullptr;
  const int32_t currentCarId = current ? current->CarId() : 0;
  // Bounded by both lists: 5 parameters on 3 rows draw the first 3, and 2 parameters on 4 rows
  // leave the last 2 to be disabled. Without a blueprint or parameters it is 0, so the loop
  // disables every row and never dereferences bp or Params.
  const size_t shown = bp && data.Params ? std::min(data.Params->size(), paramsCache_.size()) : 0;
  for (size_t i = 0; i < paramsCache_.size(); ++i) {
    // A null entry in the list disables its own row; later parameters do not move up.
    if (i < shown && (*data.Params)[i])
      paramsCache_[i].FormatUpgradeBlueprint(*(*data.Params)[i], currentCarId, *bp, false);
    else
      paramsCache_[i].Disable();
  }
}

void BlueprintSmall::UpdateViewMode() {
  const bool advanced = Options::IsBlueprintsAdvancedView();
  // With an animator the mode is one of its two clips, and the return keeps the direct switching
  // below for templates that have none.
  if (Planimator* a = animator.get()) {
    a->Sample01(advanced ? "AdvancedMode" : "SimpleMode", 1);
    return;
  }
  Show(paramPool.get(), advanced);
  Show(paramBacking.get(), advanced);
}

void BlueprintSmall::ShowSelected(bool selected) {
  Show(selectionRoot.get(), selected);
}

// Without a blueprint both marks are hidden, as the null test comes before the inventory is asked.
void BlueprintSmall::ShowModificationMarkers(const MechanicInventory& inventory) {
  const wire::UpgradeBlueprint* bp = Item ? Item->UpgradeBlueprint().get() : nullptr;
  Show(upgradeIcon.get(), bp && inventory.UpgradersForBp(*bp) != 0);
  Show(redrawIcon.get(), bp && inventory.RedrawersForBp(*bp) != 0);
}

// --- wild card --------------------------------------------------------------------------------

void WildCardSmall::Init(const Ptr<wire::InventoryItem>& item) {
  InventoryItemTile::Init(item);
  const wire::WildCard* card = item ? item->WildCard().get() : nullptr;
  if (!card) return;
  // The type's number serves twice, as the background index and as the count of stars to show.
  // Type number 2 turns on stars[0] and stars[1]; a number above the length of the list shows just
  // the stars there are.
  const int32_t kind = static_cast<int32_t>(card->Type());
  background->SetColor(BackgroundColor(kind));
  // The stars past the card's number stay as the template has them.
  for (size_t i = 0; i < stars.size() && static_cast<int32_t>(i) < kind; ++i)
    Show(GameObject()->Find(stars[i]), true);
  SetText(title, Localize("labelInventory_WildCard_" + std::string(wire::EnumName(card->Type()))));
}

// Looks the card up again because the base Init returns nothing. The key prefix is the one
// ImproverBig uses for personal cards, followed here by the wild card's type name.
void WildCardBig::Init(const Ptr<wire::InventoryItem>& item) {
  WildCardSmall::Init(item);
  const wire::WildCard* card = item ? item->WildCard().get() : nullptr;
  if (card)
    SetText(description, Localize("labelInventory_Improver_Description_" +
                                  std::string(wire::EnumName(card->Type()))));
}

// --- improver ---------------------------------------------------------------------------------

void ImproverSmall::Init(const Ptr<wire::InventoryItem>& item) {
  InventoryItemTile::Init(item);
  const wire::UpgradeBlueprintImprover* improver =
      item ? item->UpgradeBlueprintImprover().get() : nullptr;
  if (!improver) return;
  const auto type = improver->Type();
  const bool universal = InventoryItemHelper::IsUniversalImprover(type);
  Show(universalHeader.get(), universal);
  if (spriteManager) Apply(spriteManager->GetImpoverSprite(type), icon);
  // These calls are virtual, so on a big card they also fill the description and handle the brand
  // logo. A universal improver belongs to no car, so its car fields are hidden and its CarId is
  // not read.
  if (universal) {
    SetUpUniversalCardInfo(type);
    DisableCarInfo();
  } else {
    SetUpPersonalCardInfo(improver->CarId(), type);
  }
}

void ImproverSmall::SetUpUniversalCardInfo(wire::UpgradeBlueprintImproverType type) {
  SetText(cardType,
          Localize(InventoryItemHelper::IsUpgradeCard(type) ? "labelNewMechanicUpgraderName"
                                                            : "labelNewMechanicModifierName"));
}

// The card type is set before the car is looked up, so it shows even when the car is unknown.
void ImproverSmall::SetUpPersonalCardInfo(int32_t carId, wire::UpgradeBlueprintImproverType type) {
  SetText(cardType, Localize("labelInventory_Improver_" + std::string(wire::EnumName(type))));
  Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
  if (!car) {
    // Callers pass improvers of catalogue cars; an unknown one shows no car.
    DisableCarInfo();
    return;
  }
  SetText(brandTxt, Localize("brand_" + std::to_string(car->BrandId())));
  SetText(modelTxt, car->ShortModelName());
  ClassBadges::Show(*classImg, car->Class(), car->Tier());
}

// Turns the labels off, while SetUpPersonalCardInfo only sets their text and does not turn them on
// again; this relies on a tile being filled once.
void ImproverSmall::DisableCarInfo() {
  Show(classImg.get(), false);
  brandTxt->GameObject()->SetActive(false);
  modelTxt->GameObject()->SetActive(false);
}

void ImproverSmall::DisableSelection() {
  Show(selectionRoot.get(), false);
}

void ImproverBig::SetUpUniversalCardInfo(wire::UpgradeBlueprintImproverType type) {
  ImproverSmall::SetUpUniversalCardInfo(type);
  // The last text is the fallback: a type that is neither a first nor a second level upgrade is
  // described as a reroll.
  const char* key =
      InventoryItemHelper::IsFirstLevelUpgradeCard(type)    ? "labelNewMechanicUpgadeToYellow"
      : InventoryItemHelper::IsSecondLevelUpgradeCard(type) ? "labelNewMechanicUpgadeToBlack"
                                                            : "labelNewMechanicRerollBlueprint";
  SetText(description, Localize(key));
}

void ImproverBig::SetUpPersonalCardInfo(int32_t carId, wire::UpgradeBlueprintImproverType type) {
  ImproverSmall::SetUpPersonalCardInfo(carId, type);
  SetText(description,
          Localize("labelInventory_Improver_Description_" + std::string(wire::EnumName(type))));
  // For an unknown car the base call has already reached DisableCarInfo below through the virtual
  // call and hidden the logo, so this block is just skipped.
  Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
  if (car && carAssetManager) {
    Ptr<UiSprite> sprite = carAssetManager->GetBrandLogoFromAtlas(CarInfoView::BrandText(*car));
    // A brand without a logo in the atlas hides the picture, so the template's own image does not
    // show for the wrong brand.
    brandImg->GameObject()->SetActive(sprite != nullptr);
    if (sprite) sprite->ApplyTo(brandImg.get());
  }
}

void ImproverBig::DisableCarInfo() {
  ImproverSmall::DisableCarInfo();
  brandImg->GameObject()->SetActive(false);
}

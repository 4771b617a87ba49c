/*
 * Fills the tiles from an inventory item that carries a suspension upgrade. Each form's Init runs
 * the base Init first, which collects the parameter rows and then writes the value, the rows and
 * the stars. The percentages come from the small card's LevelPercent, so a tile and a card show
 * the same share for a level. For the current car the figures are differences against what it has
 * installed; for another car they are the plain share. The small tile adds a stored action, whose
 * button depends on the toggle, on EnableUpgradeButton and on the last price shown.
 */
#include "upgrades/cards/suspension_upgrade_tiles.h"

#include <cstdlib>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_labels.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/record.h"

REFLECT(SuspensionUpgradeTile, InventoryItemTile, FIELD(background), FIELD(icon), FIELD(unitName),
        FIELD(upgradeValueTxt), OPTIONAL(arrowUp), OPTIONAL(arrowDown), FIELD(stars),
        FIELD(paramPool));
REFLECT(SuspensionUpgradeTileBig, SuspensionUpgradeTile, FIELD(brandImage), FIELD(brandName),
        FIELD(modelName), FIELD(classImage));
REFLECT(SuspensionUpgradeTileSmall, SuspensionUpgradeTile, OPTIONAL(planimator),
        OPTIONAL(upgradeButton), FIELD(upgradePrice), FIELD(toggle), METHOD(OnUpgradePressed));

namespace {

// Missing settings, profile or car list give null, which the callers read as "not the current
// car's upgrade".
Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Takes null, so optional arrows and the result of a failed Find can be passed straight in.
void Show(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

int32_t SuspensionUpgradeTile::LevelPercent(const wire::SuspensionTuningUpgrade& upgrade) const {
  return settings
             ? ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(*settings, upgrade.Level())
             : 0;
}

// Compares catalogue ids, not the id of the owned car, so the upgrade counts as the current car's
// whichever copy of that model is being driven.
bool SuspensionUpgradeTile::IsForCurrentCar(const wire::SuspensionTuningUpgrade& upgrade) const {
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  return car && car->CarId() == upgrade.CarId();
}

int32_t SuspensionUpgradeTile::InstalledPercent(
    const wire::SuspensionTuningUpgrade& upgrade) const {
  // This check also guards the next statement: once it has passed, CurrentCar is known not to be
  // null and can be dereferenced.
  if (!IsForCurrentCar(upgrade) || !settings) return 0;
  Ptr<wire::SuspensionTuningUpgrade> installed =
      CurrentCar(settings.get())->GetActiveSuspensionUpgrade(upgrade.Type());
  return installed
             ? ItemSmallSuspensionUpgradeSubcontroller::LevelPercent(*settings, installed->Level())
             : 0;
}

// An item without a suspension upgrade leaves the texts, pictures and stars as they were; the
// parameter rows have been collected by then but are not touched.
void SuspensionUpgradeTile::Init(const Ptr<wire::InventoryItem>& item) {
  InventoryItemTile::Init(item);
  parameters_ = BlueprintParameterView::CollectViews(paramPool.get());
  const auto& upgrade = item ? item->SuspensionTuningUpgrade() : nullptr;
  if (!upgrade) return;
  if (background) background->SetColor(BackgroundColor(static_cast<int32_t>(upgrade->Level())));
  if (icon) icon->SetPicture(SuspensionIconName(upgrade->Type()));
  if (unitName)
    unitName->SetText(
        Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(upgrade->Type()))));
  SetUpgradeValues(*upgrade);
  SetParameters(*upgrade);
  SetStars(*upgrade);
}

// With a level worth 40% and 25% installed, the tile reads "15%" with the up arrow; with 55%
// installed it reads "15%" with the down arrow. Equal shares read "0%" without an arrow, and
// another car's upgrade reads "40%" without one.
void SuspensionUpgradeTile::SetUpgradeValues(const wire::SuspensionTuningUpgrade& upgrade) {
  // The up arrow stands for the whole value block: without it the value text is not written
  // either.
  if (!arrowUp) return;
  Show(arrowUp.get(), false);
  Show(arrowDown.get(), false);
  int32_t value = LevelPercent(upgrade);
  if (IsForCurrentCar(upgrade)) {
    value -= InstalledPercent(upgrade);
    Show(arrowDown.get(), value < 0);
    Show(arrowUp.get(), value > 0);
    // The arrow carries the sign, so the text drops it.
    value = std::abs(value);
  }
  if (upgradeValueTxt) upgradeValueTxt->SetText(std::to_string(value) + "%");
}

void SuspensionUpgradeTile::SetParameters(const wire::SuspensionTuningUpgrade& upgrade) {
  size_t used = 0;
  // A type without parameters, or a pool without rows, leaves `used` at 0, and the loop at the end
  // then disables every row there is.
  if (!SuspensionExtensions::GetParameters(upgrade.Type()).empty() && !parameters_.empty()) {
    const int32_t share = LevelPercent(upgrade);
    const int32_t installed = InstalledPercent(upgrade);
    // For another car's upgrade `installed` is 0, so the same subtraction gives the plain share.
    // The branch below only picks how the row is painted.
    BlueprintParameterView& row = parameters_[0].SetTexts(
        "adjustment_range", std::to_string(std::abs(share - installed)) + "%");
    if (IsForCurrentCar(upgrade))
      row.PaintValueRelative(share == installed, share > installed, share > installed);
    else
      row.PaintValueAbsolute();
    used = 1;
  }
  for (size_t i = used; i < parameters_.size(); ++i) parameters_[i].Disable();
}

// Level 3 lights stars[0] to stars[2]. A level above the number of paths lights them all, and a
// path that finds no object is skipped.
void SuspensionUpgradeTile::SetStars(const wire::SuspensionTuningUpgrade& upgrade) {
  const int level = static_cast<int>(upgrade.Level());
  for (size_t i = 0; i < stars.size(); ++i)
    Show(GameObject()->Find(stars[i]), static_cast<int>(i) < level);
}

// ---------------------------------------------------------------------------------------------

void SuspensionUpgradeTileBig::Init(const Ptr<wire::InventoryItem>& item) {
  SuspensionUpgradeTile::Init(item);
  const auto& upgrade = item ? item->SuspensionTuningUpgrade() : nullptr;
  Ptr<Cars::Car> car =
      upgrade && settings && settings->Cars() ? settings->Cars()->Item(upgrade->CarId()) : nullptr;
  // Reached with null for an item without an upgrade as well as for a car the catalogue lacks.
  if (!car) return;
  if (carAssetManager) {
    Ptr<UiSprite> sprite = carAssetManager->GetBrandLogoFromAtlas(CarInfoView::BrandText(*car));
    // A brand without a logo hides the image rather than keeping the picture it had before.
    brandImage->GameObject()->SetActive(sprite != nullptr);
    if (sprite) sprite->ApplyTo(brandImage.get());
  }
  brandName->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  modelName->SetText(car->ShortModelName());
  ClassBadges::Show(*classImage, car->Class(), car->Tier());
}

// ---------------------------------------------------------------------------------------------

void SuspensionUpgradeTileSmall::Init(const Ptr<wire::InventoryItem>& item) {
  SuspensionUpgradeTile::Init(item);
  if (Planimator* p = planimator.get())
    p->Sample01(Options::IsBlueprintsAdvancedView() ? "AdvancedMode" : "SimpleMode", 1);
  // Stays hidden until EnableUpgradeButton is called, even when the toggle is already on.
  if (upgradeButton) upgradeButton->GameObject()->SetActive(false);
  // The chosen tile is underlined.
  Show(GameObject()->Find("Content/Selected"), toggle->IsOn());
  // OnToggle hears of later changes only, which is why the starting underline is set by hand just
  // above.
  toggle->changed += {this, &SuspensionUpgradeTileSmall::OnToggle};
}

SuspensionUpgradeTileSmall* SuspensionUpgradeTileSmall::SpawnViewOnly(
    const Ptr<wire::InventoryItem>& item, SceneObject* parent) {
  auto* tile = Spawn<SuspensionUpgradeTileSmall>(parent);
  if (!tile) return nullptr;
  tile->Init(item);
  if (UiToggle* t = tile->toggle.get()) {
    t->SetInteractable(false);
    // Explicit navigation with four empty neighbours gives the toggle no tile to lead to.
    t->explicit_navigation = true;
    t->nav_up = t->nav_down = t->nav_left = t->nav_right = nullptr;
  }
  return tile;
}

void SuspensionUpgradeTileSmall::EnableUpgradeButton(Callback<> onClick) {
  // Without a button the action is not stored and buttonEnabled_ stays false, so OnUpgradePressed
  // does nothing.
  if (!upgradeButton) return;
  onUpgrade_ = std::move(onClick);
  buttonEnabled_ = true;
  // The tile may have been chosen before this call, and OnToggle will not run again for that, so
  // the button is shown here.
  if (toggle) upgradeButton->GameObject()->SetActive(toggle->IsOn());
}

void SuspensionUpgradeTileSmall::OnToggle(bool on) {
  Show(GameObject()->Find("Content/Selected"), on);
  if (upgradeButton && buttonEnabled_) upgradeButton->GameObject()->SetActive(on);
}

void SuspensionUpgradeTileSmall::SelectUpgradeButton() {
  if (!upgradeButton) return;
  if (UiEventSystem* events = UiEventSystem::Current())
    events->SetSelected(upgradeButton->GameObject());
}

void SuspensionUpgradeTileSmall::SetInstallPrice(const Ptr<wire::Price>& price) {
  // Undoes an earlier HidePrice, which switches the label's object off.
  upgradePrice->GameObject()->SetActive(true);
  // The label helper's answer doubles as the sale check, so the text and the button's state cannot
  // disagree.
  notForSale_ = !PriceLabels::ShowSingleCurrency(*upgradePrice, price.get());
  if (upgradeButton) upgradeButton->SetInteractable(!notForSale_);
}

void SuspensionUpgradeTileSmall::HidePrice() {
  if (upgradePrice) upgradePrice->GameObject()->SetActive(false);
  // Without this, the lock left by an earlier price that was not for sale would outlive the price
  // itself.
  notForSale_ = false;
  if (upgradeButton) upgradeButton->SetInteractable(true);
}

void SuspensionUpgradeTileSmall::OnUpgradePressed() {
  // Tests both flags itself instead of relying on the button being hidden or dimmed.
  if (buttonEnabled_ && !notForSale_) onUpgrade_.Fire();
}

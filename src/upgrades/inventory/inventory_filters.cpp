/*
 * Lets the player edit the stored filters of the market and storage lists and checks that the
 * result leaves something to see. A screen's Filter method returns a reference to the filter the
 * market manager holds, so a button press changes it at once, and UpdateMarkers then redraws the
 * marks from it. OnStart keeps a copy that OnBackPressed writes back. ButtonOk runs Passes over
 * the list's entries until one fits and hands the answer to Accept, which closes the screen or
 * shows a ticker. Storage entries are at hand, while market lots arrive in a callback.
 */
#include "upgrades/inventory/inventory_filters.h"

#include <string>

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/data/thrift_record_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Car.h"
#include "wire/MarketItem.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"

REFLECT(BlueprintFilterScreen, ToolkitScreenController, OPTIONAL(selectionFilterOneStarRect),
        OPTIONAL(selectionFilterTwoStarsRect), OPTIONAL(selectionFilterThreeStarsRect),
        OPTIONAL(selectionFilterDrivetrainRect), OPTIONAL(selectionFilterEngineRect),
        OPTIONAL(selectionFilterInductionRect), OPTIONAL(selectionFilterIntakeRect),
        OPTIONAL(selectionFilterNitroRect), OPTIONAL(selectionFilterTiresRect),
        OPTIONAL(selectionFilterWeightRect), OPTIONAL(selectionFilterSuspensionRect),
        METHOD(ButtonResetFilters), METHOD(ButtonFilterOneStar), METHOD(ButtonFilterTwoStars),
        METHOD(ButtonFilterThreeStars), METHOD(ButtonFilterEngine), METHOD(ButtonFilterInduction),
        METHOD(ButtonFilterDrivetrain), METHOD(ButtonFilterIntake), METHOD(ButtonFilterTires),
        METHOD(ButtonFilterWeight), METHOD(ButtonFilterNitro), METHOD(ButtonFilterSuspension),
        METHOD(ButtonOk));
REFLECT(FilterMarketController, BlueprintFilterScreen);
REFLECT(FilterStorageController, BlueprintFilterScreen, OPTIONAL(carBrandTexture),
        OPTIONAL(selectionFilterCurrentCarRect), OPTIONAL(selectionFilterOnlyOnSaleRect),
        METHOD(ButtonFilterCurrentCar), METHOD(ButtonFilterCarClassTier),
        METHOD(ButtonFilterOnlyOnSale));
REFLECT(FilterUpgradeCardController, ToolkitScreenController, OPTIONAL(selectionFilterByCarRect),
        OPTIONAL(selectionFilterOneStarRect), OPTIONAL(selectionFilterTwoStarsRect),
        OPTIONAL(selectionFilterThreeStarsRect), OPTIONAL(buttonFilterByCarGO),
        OPTIONAL(buttonFilterThreeStarsGO), OPTIONAL(buttonsLayout), METHOD(ButtonFilterByCar),
        METHOD(ButtonResetFilters), METHOD(ButtonFilterOneStar), METHOD(ButtonFilterTwoStars),
        METHOD(ButtonFilterThreeStars), METHOD(ButtonOk));

namespace {

// The ticker text both Accept methods show when no entry fits.
constexpr const char* kNothingPasses = "labelNoMoreItemsForMarketFilter";

// An unset marker is passed over, so callers hand in optional template objects without testing
// them.
void Mark(const Ref<SceneObject>& marker, bool on) {
  if (SceneObject* o = marker.get()) o->SetActive(on);
}

// Built anew from the profile on each call, so a screen reads the unlocks as they are now. Without
// a profile the locks are made from empty bytes.
Locks LocksOf(const Settings& settings) {
  const Ptr<Profile>& profile = settings.Profile();
  return Locks(profile ? profile->Thrift()->UnlockedContent() : wire::Bytes{});
}

// Null without a profile or without its car list, so callers have to test the result before they
// compare anything with it.
Ptr<PlayerCar> CurrentCar(const Settings& settings) {
  const Ptr<Profile>& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// --- the blueprint filters ---

void BlueprintFilterScreen::OnStart() {
  ToolkitScreenController::OnStart();
  // The copy has to be taken before a button can touch the live filter, because it is the only
  // record of what Back restores.
  previousFilter = Filter();
  UpdateMarkers();
}

// Reads the filter and never the marks, so it can run after any change. It is virtual: the storage
// screen adds its own marks, and the calls made in this class reach that version.
void BlueprintFilterScreen::UpdateMarkers() {
  const MarketManager::InventoryBlueprintsFilter& f = Filter();
  Mark(selectionFilterOneStarRect, f.filterOneStar);
  Mark(selectionFilterTwoStarsRect, f.filterTwoStars);
  Mark(selectionFilterThreeStarsRect, f.filterThreeStars);
  // IsFilterByCategory is asked only once some category is chosen. With none chosen, the seven
  // category marks stay off whatever it would answer.
  auto category = [&f](wire::UpgradeCategory c) {
    return f.HaveCategoryFilters() && f.IsFilterByCategory(c);
  };
  Mark(selectionFilterDrivetrainRect, category(wire::UpgradeCategory::DRIVETRAIN));
  Mark(selectionFilterEngineRect, category(wire::UpgradeCategory::ENGINE));
  Mark(selectionFilterInductionRect, category(wire::UpgradeCategory::FORCED_INDUCTION));
  Mark(selectionFilterIntakeRect, category(wire::UpgradeCategory::INTAKE));
  Mark(selectionFilterNitroRect, category(wire::UpgradeCategory::NITRO));
  Mark(selectionFilterTiresRect, category(wire::UpgradeCategory::TIRES));
  Mark(selectionFilterWeightRect, category(wire::UpgradeCategory::WEIGHT));
  // Suspension is a flag beside the categories and not one of them, so its mark needs no category
  // test.
  Mark(selectionFilterSuspensionRect, f.filterSuspension);
}

// The shared path of the seven category buttons. Several categories can be looked up in the filter
// side by side, so the marks are redrawn as a whole.
void BlueprintFilterScreen::SwitchCategory(wire::UpgradeCategory category) {
  Filter().SwitchFilterByCategory(category);
  UpdateMarkers();
}

// Clears the live filter but not the copy from OnStart, so Back after a reset still brings the
// earlier choice back.
void BlueprintFilterScreen::ButtonResetFilters() {
  Filter().Clear();
  UpdateMarkers();
}
void BlueprintFilterScreen::ButtonFilterOneStar() {
  Filter().filterOneStar = !Filter().filterOneStar;
  UpdateMarkers();
}
void BlueprintFilterScreen::ButtonFilterTwoStars() {
  Filter().filterTwoStars = !Filter().filterTwoStars;
  UpdateMarkers();
}
void BlueprintFilterScreen::ButtonFilterThreeStars() {
  Filter().filterThreeStars = !Filter().filterThreeStars;
  UpdateMarkers();
}
void BlueprintFilterScreen::ButtonFilterEngine() {
  SwitchCategory(wire::UpgradeCategory::ENGINE);
}
void BlueprintFilterScreen::ButtonFilterInduction() {
  SwitchCategory(wire::UpgradeCategory::FORCED_INDUCTION);
}
void BlueprintFilterScreen::ButtonFilterDrivetrain() {
  SwitchCategory(wire::UpgradeCategory::DRIVETRAIN);
}
void BlueprintFilterScreen::ButtonFilterIntake() {
  SwitchCategory(wire::UpgradeCategory::INTAKE);
}
void BlueprintFilterScreen::ButtonFilterTires() {
  SwitchCategory(wire::UpgradeCategory::TIRES);
}
void BlueprintFilterScreen::ButtonFilterWeight() {
  SwitchCategory(wire::UpgradeCategory::WEIGHT);
}
void BlueprintFilterScreen::ButtonFilterNitro() {
  SwitchCategory(wire::UpgradeCategory::NITRO);
}
// Flips its own flag instead of going through SwitchCategory, which knows only upgrade categories.
void BlueprintFilterScreen::ButtonFilterSuspension() {
  Filter().filterSuspension = !Filter().filterSuspension;
  UpdateMarkers();
}

void BlueprintFilterScreen::OnBackPressed() {
  // The old filter is put back before the screen closes, so an opener that draws its list again on
  // closing reads the restored values.
  Filter() = previousFilter;
  CloseScreen();
}

// Ends an OK press. When nothing passes, the edits stay in the live filter and the screen stays
// open, so the player can change the choice or take it back with Back.
void BlueprintFilterScreen::Accept(bool anyPasses) {
  if (anyPasses) {
    CloseScreen();
    return;
  }
  if (tickersManager) tickersManager->ShowMessage(kNothingPasses);
}

// --- the market's blueprints ---

MarketManager::InventoryBlueprintsFilter& FilterMarketController::Filter() {
  return inventoryManager->FilterMarketBlueprints;
}

void FilterMarketController::OnAwake() {
  ToolkitScreenController::OnAwake();
  // Read once when the screen awakes; content unlocked later does not bring a selector back while
  // this screen is open.
  const Locks locks = LocksOf(*settings);
  // Switches the marker's parent, which holds the whole selector, and not the marker. The marker's
  // own state belongs to UpdateMarkers, which would otherwise overrule what is set here.
  auto show = [&locks](const Ref<SceneObject>& marker, wire::UnlockableContent content) {
    if (SceneObject* o = marker.get())
      if (SceneObject* selector = o->Parent()) selector->SetActive(locks.IsUnlocked(content));
  };
  show(selectionFilterDrivetrainRect, wire::UnlockableContent::UPGRADE_DRIVETRAIN);
  show(selectionFilterEngineRect, wire::UnlockableContent::UPGRADE_ENGINE);
  show(selectionFilterInductionRect, wire::UnlockableContent::UPGRADE_FORCED_INDUCTION);
  show(selectionFilterIntakeRect, wire::UnlockableContent::UPGRADE_INTAKE);
  show(selectionFilterNitroRect, wire::UnlockableContent::UPGRADE_NITRO);
  show(selectionFilterTiresRect, wire::UnlockableContent::UPGRADE_TIRES);
  show(selectionFilterWeightRect, wire::UnlockableContent::UPGRADE_WEIGHT);
  show(selectionFilterSuspensionRect, wire::UnlockableContent::SUSPENSION_TUNING);
}

bool FilterMarketController::Passes(const InventoryItemModel& lot) const {
  // Filter is not const because the buttons write through it. Here the reference is only read.
  auto& self = const_cast<FilterMarketController&>(*this);
  const MarketManager::InventoryBlueprintsFilter& f = self.Filter();
  // Other kinds of lots fail even when no filter is set, so this test has to come before the next
  // one.
  if (!lot.IsBlueprint() && !lot.IsSuspensionUpgrade()) return false;
  // With no filter set the answer is given before the locks are looked at; they count only once
  // something is chosen.
  if (!f.HaveFilters()) return true;
  const Locks locks = LocksOf(*settings);
  if (lot.IsBlueprint()) {
    Ptr<wire::UpgradeBlueprint> bp = lot.GetBlueprint();
    if (!bp || !locks.IsUnlocked(ThriftExtensions::ToUnlockableContent(bp->Category())))
      return false;
    // Suspension counts as a choice of kind here: with it alone set, a blueprint still has to
    // satisfy IsFilterByCategory.
    if ((f.HaveCategoryFilters() || f.filterSuspension) && !f.IsFilterByCategory(bp->Category()))
      return false;
    // Stars narrow the result only when at least one star filter is set. A blueprint's stars are
    // its plus points, whereas a suspension part below is asked for its star count.
    return !f.HaveStarFilters() || f.IsFilterByStars(bp->PlusPoints());
  }
  if (!locks.IsUnlocked(wire::UnlockableContent::SUSPENSION_TUNING)) return false;
  // Suspension parts drop out when categories are chosen without suspension. With only the engine
  // category set they fail; with engine and suspension, or with stars alone, they go on to the
  // star test.
  if (f.HaveCategoryFilters() && !f.filterSuspension) return false;
  return !f.HaveStarFilters() || f.IsFilterByStars(lot.GetStarsCount());
}

void FilterMarketController::ButtonOk() {
  // The answer is worked out in the callback, so Accept, and with it the closing of the screen,
  // runs when the lots are delivered.
  inventoryManager->GetMarketItems(
      {{this,
        [this](const MarketManager::Lots& lots) {
          // Stays false for a missing list as well as for an empty one, and both end with the
          // ticker.
          bool any = false;
          if (lots)
            for (const Ptr<wire::MarketItem>& lot : *lots)
              if (lot && Passes(InventoryItemModel(lot, false, false, false))) {
                any = true;
                break;
              }
          Accept(any);
        }}},
      false);
}

// --- the storage's blueprints ---

MarketManager::InventoryBlueprintsFilter& FilterStorageController::Filter() {
  return inventoryManager->FilterStorageBlueprints;
}

void FilterStorageController::OnStart() {
  // The base takes the copy for Back and draws the marks before the logo is looked up.
  BlueprintFilterScreen::OnStart();
  Ptr<PlayerCar> car = CurrentCar(*settings);
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // The logo is that of the current car's stock model. If the car, its record, the asset manager
  // or the sprite is missing, the picture is left as it was.
  if (UiPicture* logo = carBrandTexture.get(); logo && stock && stock->Thrift() && carAssetManager)
    if (Ptr<UiSprite> s = carAssetManager->GetBrandLogoFromAtlas(CarInfoView::BrandText(*stock)))
      s->ApplyTo(logo);
}

void FilterStorageController::UpdateMarkers() {
  // The star, category and reset buttons of the base class also end here through the virtual call,
  // so the two extra marks follow a reset too.
  BlueprintFilterScreen::UpdateMarkers();
  Mark(selectionFilterCurrentCarRect, Filter().filterByCar);
  Mark(selectionFilterOnlyOnSaleRect, Filter().filterOnlyOnSale);
}

void FilterStorageController::ButtonFilterCurrentCar() {
  Filter().filterByCar = !Filter().filterByCar;
  UpdateMarkers();
}
// Independent of the current car flag. With both on, an item has to satisfy both tests in Passes.
void FilterStorageController::ButtonFilterCarClassTier() {
  Filter().filterByCarClassTier = !Filter().filterByCarClassTier;
  UpdateMarkers();
}
void FilterStorageController::ButtonFilterOnlyOnSale() {
  Filter().filterOnlyOnSale = !Filter().filterOnlyOnSale;
  UpdateMarkers();
}

// The tests are joined by "and": an item fails at the first set filter it does not meet. Kinds
// other than blueprints and suspension parts fail before any filter is read.
bool FilterStorageController::Passes(const InventoryItemModel& model) const {
  auto& self = const_cast<FilterStorageController&>(*this);
  const MarketManager::InventoryBlueprintsFilter& f = self.Filter();
  if (!model.IsBlueprint() && !model.IsSuspensionUpgrade()) return false;
  if (!f.HaveFilters()) return true;
  // LockMarket is the sign that an item is on sale.
  if (f.filterOnlyOnSale && !model.LockMarket) return false;
  Ptr<PlayerCar> current = CurrentCar(*settings);
  // Without a current car there is nothing to compare with, so this filter then refuses each item.
  if (f.filterByCar && (!current || model.GetCarId() != current->CarId())) return false;
  if (f.filterByCarClassTier) {
    // The item carries only a car id, so its class and tier come from the catalogue. Both must
    // equal the current car's: the same class with another tier fails, as does an item whose car
    // is not found.
    Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(model.GetCarId()) : nullptr;
    if (!car || !current || car->Class() != current->Class() || car->Tier() != current->Tier())
      return false;
  }
  if (model.IsBlueprint()) {
    Ptr<wire::UpgradeBlueprint> bp = model.GetBlueprint();
    if (!bp) return false;
    if (f.HaveCategoryFilters() && !f.IsFilterByCategory(bp->Category())) return false;
    // Reached with no category chosen. If suspension is chosen alone, no blueprint passes; with
    // engine and suspension both chosen, engine blueprints pass the line above and suspension
    // parts pass below.
    if (!f.HaveCategoryFilters() && f.filterSuspension) return false;
    return !f.HaveStarFilters() || f.IsFilterByStars(bp->PlusPoints());
  }
  // Once any filter is set, a suspension part needs the suspension flag itself. With only one star
  // chosen it fails here, while the market screen's test would let it go on to the stars.
  if (!f.filterSuspension) return false;
  return !f.HaveStarFilters() || f.IsFilterByStars(model.GetStarsCount());
}

void FilterStorageController::ButtonOk() {
  bool any = false;
  // The storage list is available directly, so Accept runs within this call. One passing item is
  // enough and ends the search.
  for (const Ptr<InventoryItemModel>& m : inventoryManager->GetStorageItems())
    if (m && Passes(*m)) {
      any = true;
      break;
    }
  Accept(any);
}

// --- the improver cards ---

MarketManager::InventoryImproversFilter& FilterUpgradeCardController::Filter() {
  // MarketFilters decides which of the two stored filters is read, changed and restored, so a
  // choice made for the market leaves the storage alone.
  return MarketFilters ? inventoryManager->FilterMarketImprovers
                       : inventoryManager->FilterStorageImprovers;
}

void FilterUpgradeCardController::OnStart() {
  ToolkitScreenController::OnStart();
  // MarketFilters has to be set before this runs and stay as it is: switched later, Back would
  // write one list's filter over the other's. Rerolls is also read here, to hide or show the three
  // stars button.
  previousFilter = Filter();
  Mark(buttonFilterByCarGO, !MarketFilters);
  Mark(buttonFilterThreeStarsGO, Rerolls);
  // The buttons close up around the ones just hidden.
  if (UiRect* rect = buttonsLayout ? buttonsLayout->GetComponent<UiRect>() : nullptr)
    rect->MarkLayoutDirty();
  UpdateMarkers();
}

void FilterUpgradeCardController::UpdateMarkers() {
  const MarketManager::InventoryImproversFilter& f = Filter();
  // In the market the button for the current car is hidden, so its mark is left untouched. Passes
  // ignores the flag there as well.
  if (!MarketFilters) Mark(selectionFilterByCarRect, f.filterByCar);
  Mark(selectionFilterOneStarRect, f.filterOneStar);
  Mark(selectionFilterTwoStarsRect, f.filterTwoStars);
  Mark(selectionFilterThreeStarsRect, f.filterThreeStars);
}

void FilterUpgradeCardController::ButtonFilterByCar() {
  Filter().filterByCar = !Filter().filterByCar;
  UpdateMarkers();
}
void FilterUpgradeCardController::ButtonResetFilters() {
  Filter().Clear();
  UpdateMarkers();
}
void FilterUpgradeCardController::ButtonFilterOneStar() {
  Filter().filterOneStar = !Filter().filterOneStar;
  UpdateMarkers();
}
void FilterUpgradeCardController::ButtonFilterTwoStars() {
  Filter().filterTwoStars = !Filter().filterTwoStars;
  UpdateMarkers();
}
void FilterUpgradeCardController::ButtonFilterThreeStars() {
  Filter().filterThreeStars = !Filter().filterThreeStars;
  UpdateMarkers();
}

void FilterUpgradeCardController::OnBackPressed() {
  // Restored before closing, for the same reason as in the blueprint screens.
  Filter() = previousFilter;
  CloseScreen();
}

bool FilterUpgradeCardController::Passes(const InventoryItemModel& model) const {
  auto& self = const_cast<FilterUpgradeCardController&>(*this);
  const MarketManager::InventoryImproversFilter& f = self.Filter();
  // Rerolls picks the one kind this screen lets through. When it is true an improver fails here,
  // and when it is false a reroll does.
  if (Rerolls ? !model.IsReroll() : !model.IsImprover()) return false;
  Ptr<wire::UpgradeBlueprintImprover> improver = model.GetImprover();
  // An item without an improver record, or a player without a current car, fails once this filter
  // is on.
  if (!MarketFilters && f.filterByCar) {
    Ptr<PlayerCar> current = CurrentCar(*settings);
    if (!improver || !current || improver->CarId() != current->CarId()) return false;
  }
  // An item without a record can pass only while no star is chosen, since its stars are derived
  // from the improver's type.
  return !f.HaveStarFilters() ||
         (improver && f.IsFilterByStars(InventoryItemHelper::GetImproverStars(improver->Type())));
}

// The blueprint screens' Accept does the same, but this class does not derive from theirs. A
// change to the rule has to be made in both.
void FilterUpgradeCardController::Accept(bool anyPasses) {
  if (anyPasses) {
    CloseScreen();
    return;
  }
  if (tickersManager) tickersManager->ShowMessage(kNothingPasses);
}

void FilterUpgradeCardController::ButtonOk() {
  // The storage is answered at once and returns; only the market goes on to the request below.
  if (!MarketFilters) {
    bool any = false;
    for (const Ptr<InventoryItemModel>& m : inventoryManager->GetStorageItems())
      if (m && Passes(*m)) {
        any = true;
        break;
      }
    Accept(any);
    return;
  }
  inventoryManager->GetMarketItems(
      {{this,
        [this](const MarketManager::Lots& lots) {
          // A null list leaves this false, which Accept treats like a list with no fitting lot.
          bool any = false;
          if (lots)
            for (const Ptr<wire::MarketItem>& lot : *lots)
              if (lot && Passes(InventoryItemModel(lot, false, false, false))) {
                any = true;
                break;
              }
          Accept(any);
        }}},
      false);
}

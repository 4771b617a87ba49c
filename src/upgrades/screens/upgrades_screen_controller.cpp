/*
 * Runs the screen on which one upgrade category of the current car is browsed, and its parts are
 * installed, removed, managed or sought on the market. Either a unit in the header or an entry in
 * the row is selected, and that choice decides which panel and buttons show. Installs and removals
 * take the input lock, send the request, then play a coroutine that animates, reports analytics,
 * frees the lock and selects again. A failed request rebuilds the screen through the same path as
 * the first start. The tutorial walk adds tints, holes and an animated frame over these steps.
 */
#include "upgrades/screens/upgrades_screen_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "career/career_screen.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "events/game_event_manager.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/funnel_analytics.h"
#include "services/analytics/play_game_stats.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/manage_blueprint_screen.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrade_info_panels.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "upgrades/screens/upgrades_list.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Cars.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/codec.h"
#include "wire/record.h"

// The subcontrollers marked REQUIRED are dereferenced in most methods with no null test, so the
// screen cannot work without them. Members marked OPTIONAL are tested before use or passed to
// helpers that accept null; keep to that when adding uses.
REFLECT(UpgradesScreenController, ScreenController, REQUIRED(categoryInfoSubcontroller),
        REQUIRED(upgradesChartSubcontroller), REQUIRED(parametersAdvancedSubcontroller),
        REQUIRED(installPriceSubcontroller), REQUIRED(upgradesListSubcontroller),
        REQUIRED(installButton), OPTIONAL(manageButton), REQUIRED(removeButton),
        REQUIRED(removeAllButton), OPTIONAL(openMarketButton), OPTIONAL(tutorialPopup),
        OPTIONAL(tutorialPopupPivot1), OPTIONAL(tutorialPopupPivot2), OPTIONAL(tutorialTintStage1),
        OPTIONAL(tutorialTintStage2), OPTIONAL(tutorialTint1InnerRect),
        OPTIONAL(tutorialTint2InnerRectBottom), OPTIONAL(tutorialFrameAtlas),
        METHOD(InstallButtonPressed), METHOD(ManageButtonPressed), METHOD(RemoveButtonPressed),
        METHOD(RemoveAllButtonPressed), METHOD(MarketButtonPressed));

namespace {

// Accepts null so that callers can pass optional buttons without testing them first. The button's
// game object stays active either way; showing and hiding is left to Activate.
void Enable(UiButton* button, bool enabled) {
  if (!button) return;
  button->SetInteractable(enabled);
  // A control nobody has touched yet keeps its last look on its own; an enabled one must not
  // keep looking disabled.
  if (auto* styled = button->GameObject()->GetComponent<UiStyled>();
      enabled && styled && styled->State() == "disabled")
    styled->SetState("");
}

void Activate(UiButton* button, bool active) {
  if (button) button->GameObject()->SetActive(active);
}

// InstalledCount walks this list, so a unit that is not in it would go uncounted, and the
// remove-all button, which needs a count above one, would be judged wrongly.
constexpr wire::UpgradeUnit kUnits[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2,
                                        wire::UpgradeUnit::UNIT_3, wire::UpgradeUnit::UNIT_4,
                                        wire::UpgradeUnit::UNIT_5};

UiRect* RectOf(SceneObject* object) {
  return object ? object->GetComponent<UiRect>() : nullptr;
}

// Lays `rect` over `target` on the canvas, grown by `padding` on every side.
void PlaceOver(UiRect* rect, SceneObject* target, float padding) {
  // Every input may be null, and the call then changes nothing. Callers rely on this when an
  // optional hole is not wired or a followed target has gone.
  UiRect* over = RectOf(target);
  UiRect* parent = rect ? rect->ParentRect() : nullptr;
  if (!rect || !over || !parent) return;
  const ui::Rect where = over->WorldRect();
  rect->anchor = Anchor::center;
  // Padding is added on both sides of each axis: a target of 100 by 40 with padding 8 gives 116 by
  // 56.
  rect->SetSize({where.Width() + 2 * padding, where.Height() + 2 * padding});
  // The anchor is the parent's centre, so the position is the offset between the two centres. With
  // the target centred at (300, 200) and the parent at (400, 300), the rect is placed at (-100,
  // -100).
  rect->SetPos(where.Center() - parent->WorldRect().Center());
  // A frame or a clear hole takes the shape of what it shows: round a leaning button it leans
  // as the button does. A hole's darkened top and bottom stay level; its sides and edge lean.
  const UiPlate* shape = target->GetComponent<UiPlate>();
  // A target without a plate counts as upright, so a rect that leaned for an earlier target is
  // straightened again.
  const float lean = shape ? shape->lean : 0;
  auto leanTo = [lean](SceneObject* o) {
    UiPlate* plate = o ? o->GetComponent<UiPlate>() : nullptr;
    // Update places the holes and the frame every frame, so a plate that already has the right
    // lean is left alone and Changed is not called for nothing.
    if (!plate || plate->lean == lean) return;
    plate->lean = lean;
    plate->Changed();
  };
  leanTo(rect->GameObject());
  for (const char* side : {"Left", "Right", "Edge"}) leanTo(rect->GameObject()->Find(side));
}

// Gives 0 to 5, one for each unit holding an active upgrade in the category. The remove-all action
// is offered and accepted only from 2 up, as a single part has its own remove button.
int32_t InstalledCount(const PlayerCar& car, wire::UpgradeCategory category) {
  int32_t n = 0;
  for (wire::UpgradeUnit unit : kUnits)
    if (PlayerCarUpgrades::HaveActiveUpgrade(car, category, unit)) ++n;
  return n;
}

}  // namespace

UpgradesScreenController::UpgradesScreenController() = default;
UpgradesScreenController::~UpgradesScreenController() = default;

// Only stores the choices; Restart reads them later, so they have to be set before the screen
// starts. An item id of 0 means that no particular entry is to be preselected. The tutorial flag
// is a snapshot taken here and is cleared later by ShowTutorialRankTooltip.
void UpgradesScreenController::Init(wire::UpgradeCategory category, int32_t itemId) {
  selectedCategory_ = category;
  selectedStorageBlueprintItemId_ = itemId;
  tutorialIsActive_ = tutorialsManager && tutorialsManager->IsTutorialActive();
}

// Goes through settings and profile on each call and gives null if a link is missing. Coroutines
// ask again after a wait rather than trust the car they had before it.
Ptr<::PlayerCar> UpgradesScreenController::CurrentCar() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Holding the input lock is itself the mark of work in progress; there is no separate flag. Button
// handlers test it first, so that a second press cannot start another request on top of a running
// one.
bool UpgradesScreenController::Busy() const {
  return static_cast<bool>(inputLock_);
}

// The handlers are attached here and not in Restart, because Restart can run again after a failed
// request and would then attach them a second time.
void UpgradesScreenController::OnAwake() {
  ScreenController::OnAwake();
  if (auto* header = categoryInfoSubcontroller.get())
    header->OnUnitSelected += {this, &UpgradesScreenController::OnUnitSelected};
  if (auto* row = upgradesListSubcontroller.get()) {
    row->OnElementSelected += {this, &UpgradesScreenController::OnItemSelected};
    row->OnElementMarkedAsNewSelected += {this, [this] {
                                            if (categoryInfoSubcontroller)
                                              categoryInfoSubcontroller->UpdateUnitsNewCount();
                                          }};
  }
}

// May be called with no lock held, in which case it does nothing. Clearing the pointer is what
// makes Busy false again.
void UpgradesScreenController::ReleaseLock() {
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

// Runs the callback at once when the screen is showing, otherwise when it next shows. Server
// answers and closings of other screens may come while this one is covered, and the animations
// they start should be seen.
void UpgradesScreenController::WhenShown(Callback<> then) {
  if (Shown())
    then.Fire();
  else
    OnShown += {this, [then] { then.Fire(); }};
}

void UpgradesScreenController::OnStart() {
  ScreenController::OnStart();
  Restart();
}

// Builds the whole screen from the stored category and the car's present state, both at the start
// and after a failed request. The lock goes first, so that a rebuild never leaves the screen busy.
void UpgradesScreenController::Restart() {
  ReleaseLock();
  UpgradesCategoryInfoSubcontroller& header = *categoryInfoSubcontroller;
  UpgradesListSubcontroller& row = *upgradesListSubcontroller;
  // The flag is handed over before the header's Init, so that the header is built with the right
  // tutorial state.
  header.TutorialIsActive = tutorialIsActive_;
  header.Init(selectedCategory_, std::nullopt, false);
  row.Init(selectedCategory_);
  row.SetSelectionNone();
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (UiButton* market = openMarketButton.get()) {
    // A locked market still takes the press, to say when it opens.
    marketLocked_ = !(profile && profile->Locks().IsUnlocked(wire::UnlockableContent::MARKET));
    SceneObject* button = market->GameObject();
    if (SceneObject* lock = button->Find("Lock")) lock->SetActive(marketLocked_);
    for (const char* part : {"Icon", "Label"})
      if (UiRect* rect = RectOf(button->Find(part))) rect->alpha = marketLocked_ ? 0.4f : 1.0f;
  }
  // Puts the panel and buttons into their empty state first; whichever entry or unit is chosen
  // below then fills them.
  UpdateInfo(nullptr);
  // The starting entry is picked by rank: a stored item asked for through Init wins over the
  // tutorial's entry, and the row's first entry serves when neither is found. With an empty row
  // the header's first unit is chosen instead.
  UpgradeItemSubcontroller* entry = nullptr;
  if (tutorialIsActive_ && tutorialPopup) {
    entry = row.SelectElement(wire::UpgradeUnit::UNIT_1, true, true);
    ShowTutorialStage1(entry);
  }
  if (selectedStorageBlueprintItemId_ != 0) {
    if (auto* stored = row.SetSelectionSilent(selectedStorageBlueprintItemId_, true))
      entry = stored;
  }
  if (!entry) entry = row.FirstUpgradeSubcontroller();
  if (entry) {
    // The header's unit is cleared because an entry and a unit must not both be selected: the
    // panel shows either what could be installed or what is installed.
    header.SelectUnitSilent(std::nullopt);
    row.SelectElement(entry, true);
    // UpdateInfo points SelectedItem at the install button, so the assignment to the entry has to
    // come after this call, or it would be overwritten.
    UpdateInfo(row.SelectedUpgradeSubcontroller());
    // The keys start from the chosen entry, where the pad's highlight goes, so that the arrows
    // walk along the row from it; once an entry is picked they go on to its install button.
    if (entry->GameObject()->GetComponent<UiSelectable>()) SelectedItem = entry->GameObject();
    header.UpdateUnitName(entry->DataModel->Unit);
    // The highlight may have to wait until the screen shows, and the row can be rebuilt in the
    // meantime. The entry is therefore held by a reference that is tested before use, not by a
    // bare pointer.
    Ref<UpgradeItemSubcontroller> chosen(entry);
    WhenShown({{this, [this, chosen] {
                  if (chosen)
                    if (auto* button = chosen->GameObject()->GetComponent<UiSelectable>())
                      UpdateGamepadSelected(button);
                }}});
  } else {
    header.SelectUnitSilent(wire::UpgradeUnit::UNIT_1);
    UpdateInfoFromUnit();
    header.UpdateUnitName(header.SelectedUnit);
  }
  if (uiManager)
    if (Loading* loading = uiManager->GetLoading(); loading && loading->Shown()) loading->Hide();
}

// Fills the panel for an entry that could be installed, or for nothing when given null. It leaves
// the install button visible and the remove button hidden; UpdateInfoFromUnit calls it and then
// overrides those buttons for an empty unit.
void UpgradesScreenController::UpdateInfo(UpgradeItemSubcontroller* entry) {
  const UpgradeItemDataModel* model = entry ? entry->DataModel.get() : nullptr;
  upgradesChartSubcontroller->Init(model);
  parametersAdvancedSubcontroller->Init(selectedCategory_, model);
  // No entry counts as a known price, so an empty panel shows no price at all instead of the
  // not-for-sale look, which is kept for an entry whose price is really unknown.
  const bool priceKnown = !model || model->InstallPriceKnown;
  if (priceKnown)
    installPriceSubcontroller->Init(model ? model->InstallPrice : nullptr,
                                    model && model->PlayerCarUpgrade);
  else
    installPriceSubcontroller->InitNotForSale();
  Activate(installButton.get(), true);
  // A part whose price the server sent below zero, or whose price the price list lacks, is not
  // for sale: its button stays dimmed.
  Enable(installButton.get(),
         model != nullptr && priceKnown && PriceChecks::IsPossible(model->InstallPrice.get()));
  // Managing is offered only for entries whose default schema is 0, the same test
  // ManageButtonPressed repeats, and never during the tutorial, where it would lead off the path.
  Enable(manageButton.get(), model && model->DefaultUpgradeSchema == 0 && !tutorialIsActive_);
  Activate(removeButton.get(), false);
  Ptr<::PlayerCar> car = CurrentCar();
  Enable(removeAllButton.get(), car && InstalledCount(*car, selectedCategory_) > 1);
  // The keys start from the action the panel shows: here the install button.
  if (installButton) SelectedItem = installButton->GameObject();
  // Keys that stood on the remove button, which an entry's panel hides, move to the install
  // button, and its frame shows at once.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (model && input && installButton && removeButton &&
      input->Selected() == removeButton->GameObject())
    input->SetSelected(installButton->GameObject());
  LeadTheRowsKeys();
}

// Fills the panel from the header's unit. There are three outcomes: no unit or no car gives the
// empty panel, a unit without a part gives the stock panel with a dimmed remove button, and a unit
// with a part gives the removal panel.
void UpgradesScreenController::UpdateInfoFromUnit() {
  auto& header = *categoryInfoSubcontroller;
  Ptr<::PlayerCar> car = CurrentCar();
  if (!header.SelectedUnit || !car) {
    UpdateInfo(nullptr);
    return;
  }
  const wire::UpgradeUnit unit = *header.SelectedUnit;
  if (!PlayerCarUpgrades::HaveActiveUpgrade(*car, selectedCategory_, unit)) {
    // This resets everything, the remove-all button included, and the lines after it change only
    // what differs for an empty unit. They must stay after it, since it shows the install button
    // again. Remove-all may remain enabled here: with parts in two other units the count is still
    // 2.
    UpdateInfo(nullptr);
    installPriceSubcontroller->InitStock();
    Activate(installButton.get(), false);
    Activate(removeButton.get(), true);
    Enable(removeButton.get(), false);
    // Nothing to install or take off: the keys start from the chosen unit's tile.
    if (UpgradesUnitInfoSubcontroller* tile = header.TileOf(unit))
      SelectedItem = tile->GameObject();
    LeadTheRowsKeys();
    return;
  }
  upgradesChartSubcontroller->InitRemove(*car, selectedCategory_, unit);
  parametersAdvancedSubcontroller->InitRemove(*car, selectedCategory_, unit);
  installPriceSubcontroller->InitRemove();
  Activate(installButton.get(), false);
  Enable(manageButton.get(), false);
  Activate(removeButton.get(), true);
  Enable(removeButton.get(), true);
  Enable(removeAllButton.get(), InstalledCount(*car, selectedCategory_) > 1);
  // With the install button gone, the keys go on from the remove button, as a pad does.
  if (removeButton) SelectedItem = removeButton->GameObject();
  // Keys that stood on the install button would stand on a hidden button: they move to the
  // remove button, and its frame shows at once.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (input && installButton && removeButton && input->Selected() == installButton->GameObject())
    input->SetSelected(removeButton->GameObject());
  LeadTheRowsKeys();
}

// Rebuilds the arrow-key links of the row. It has to run after the buttons have been enabled,
// hidden or shown and SelectedItem has been set, because it reads all of these; both panel updates
// therefore end with it.
void UpgradesScreenController::LeadTheRowsKeys() {
  // A control can take the keys only if it is active along with its parents, is selectable and is
  // interactable; otherwise this gives null and the search goes on.
  auto usable = [](SceneObject* o) {
    auto* s = o && o->ActiveInHierarchy() ? o->GetComponent<UiSelectable>() : nullptr;
    return s && s->Interactable() ? o : nullptr;
  };
  // The action the keys start from, else whichever of the panel's buttons can be pressed.
  // An entry of the row the keys start from leads nowhere up: up goes to the panel's buttons.
  SceneObject* start = SelectedItem.get();
  for (const Ref<UpgradeItemSubcontroller>& entry : upgradesListSubcontroller->Entries())
    if (entry && entry->GameObject() == start) start = nullptr;
  SceneObject* target = usable(start);
  // The list is in order of preference and the first usable button wins. If install is hidden and
  // remove is dimmed, an enabled remove-all is taken; if none is usable, up leads nowhere.
  for (const Ref<UiButton>& b : {installButton, removeButton, removeAllButton, manageButton})
    if (!target && b) target = usable(b->GameObject());
  std::vector<UiSelectable*> row;
  // Inactive entries are left out before linking, so neighbours close over the gap: with A, B and
  // C in the row and B inactive, right from A leads to C.
  for (const Ref<UpgradeItemSubcontroller>& entry : upgradesListSubcontroller->Entries())
    if (entry && entry->GameObject()->ActiveSelf())
      if (auto* s = entry->GameObject()->GetComponent<UiSelectable>()) row.push_back(s);
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->nav_up = target;
    row[i]->nav_left = i > 0 ? row[i - 1]->GameObject() : nullptr;
    row[i]->nav_right = i + 1 < row.size() ? row[i + 1]->GameObject() : nullptr;
  }
}

// This guard is for events from the player. The coroutines and the return from the market call
// UnitSelected directly, so their own selection is not dropped when input happens to be disabled.
// OnItemSelected and ItemSelected are split in the same way.
void UpgradesScreenController::OnUnitSelected() {
  if (Busy() || (uiManager && !uiManager->IsInputEnabled())) return;
  UnitSelected();
}

void UpgradesScreenController::UnitSelected() {
  auto& header = *categoryInfoSubcontroller;
  if (!header.SelectedUnit) return;
  // The row's selection is dropped first, so that the install path, which always asks the row for
  // its selected entry, cannot act on an entry whose panel no longer shows.
  upgradesListSubcontroller->SetSelectionNone();
  upgradesListSubcontroller->ScrollToUnit(*header.SelectedUnit);
  UpdateInfoFromUnit();
  Ptr<::PlayerCar> car = CurrentCar();
  const bool installed =
      car && PlayerCarUpgrades::HaveActiveUpgrade(*car, selectedCategory_, *header.SelectedUnit);
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (systemTools && systemTools->IsGamepadPresent()) {
    if (installed)
      UpdateGamepadSelected(removeButton.get());
    else if (input)
      input->SetSelected(nullptr);
    return;
  }
  // Keys that picked a tile with a part on it go on to the remove button, as the pad's highlight
  // does; on a tile with nothing to take off they stay where they are.
  UpgradesUnitInfoSubcontroller* tile = header.TileOf(*header.SelectedUnit);
  if (installed && input && input->KeysInUse() && tile && removeButton &&
      input->Selected() == tile->GameObject() && removeButton->GameObject()->ActiveInHierarchy() &&
      removeButton->Interactable())
    input->SetSelected(removeButton->GameObject());
}

void UpgradesScreenController::OnItemSelected() {
  if (Busy() || (uiManager && !uiManager->IsInputEnabled())) return;
  ItemSelected();
}

// The counterpart of UnitSelected: it clears the header's unit, names the entry's unit and shows
// the entry's panel. With no selected entry it changes nothing.
void UpgradesScreenController::ItemSelected() {
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  if (!entry) return;
  categoryInfoSubcontroller->SelectUnitSilent(std::nullopt);
  categoryInfoSubcontroller->UpdateUnitName(entry->DataModel->Unit);
  UpdateInfo(entry);
  // The second tutorial stage is shown once only. Its own method sets tutorialUpgradeSelected_, so
  // picking another entry later does not start it again.
  if (tutorialIsActive_ && tutorialPopup && !tutorialUpgradeSelected_) ShowTutorialStage2();
  UpdateGamepadSelected(installButton.get());
  // Keys that picked the entry go on to what its panel offers, as the pad's highlight does, so
  // that the next Return installs it.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* install = installButton ? installButton->GameObject() : nullptr;
  if (input && install && input->KeysInUse() && input->Selected() == entry->GameObject() &&
      install->ActiveInHierarchy() && installButton->Interactable())
    input->SetSelected(install);
}

// --- install --------------------------------------------------------------------------------

void UpgradesScreenController::InstallButtonPressed() {
  if (Busy()) return;
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  if (!entry || !entry->DataModel) return;
  // The tint and its hole go as soon as the button is pressed, before the price is looked at, so
  // that they do not cover a funds popup. The walk itself ends only in ShowTutorialRankTooltip,
  // after the upgrade has been changed.
  if (tutorialIsActive_ && tutorialPopup) {
    tutorialPopup->Hide();
    HideTutorialFrame();
    if (tutorialTintStage2) tutorialTintStage2->SetActive(false);
    tutorialHoleTarget2_ = nullptr;
  }
  // An unknown price is no price to send: the part is not for sale.
  if (!entry->DataModel->InstallPriceKnown) return;
  Ptr<wire::Price> price = entry->DataModel->InstallPrice;
  const auto& profile = settings ? settings->Profile() : nullptr;
  // A missing price object means there is nothing to pay, so the install goes ahead without a
  // funds check. That differs from an unknown price, which has already been turned away above.
  if (!price || PriceChecks::IsEnough(price.get(), profile.get())) {
    DoInstallUpgrade(price);
    return;
  }
  // The balance before anything is converted or bought goes with the spend event.
  const Balance before{profile ? profile->Thrift()->Funds() : 0,
                       profile ? profile->Thrift()->PremiumFunds() : 0};
  // The price is cloned so that the funds dialogs work on their own copy and the entry's data
  // model keeps the price it shows.
  CheckIsEnough(wire::Clone(price), before);
}

// Shows what is short and goes on to PayChecked when the player agrees. If the data needed for the
// offer is missing or the popup cannot be opened, PayChecked is called at once with no missing
// part, so the confirmation then lists nothing bought.
void UpgradesScreenController::CheckIsEnough(Ptr<wire::Price> required, Balance before) {
  // What is missing is offered for premium currency first; its OK checks that price.
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  if (uiManager && profile && stock && required) {
    Ptr<wire::Price> missing =
        PriceChecks::SubtractMissingToPremiumIfRequired(*required, *settings, *profile, *stock);
    if (auto* popup = uiManager->Open<NotEnoughFundsAndConsumablesScreen>()) {
      popup->Init(
          missing, required,
          {{this, [this, required, missing, before] { PayChecked(required, missing, before); }}},
          {});
      return;
    }
  }
  PayChecked(required, nullptr, before);
}

// Lets the price manager check or convert funds and installs only from its success callback. The
// confirmation text is built before that call, from the price and the shortfall as they stand now.
void UpgradesScreenController::PayChecked(Ptr<wire::Price> required, Ptr<wire::Price> missing,
                                          Balance before) {
  if (!priceManager) return;
  Ptr<wire::Price> price = required;
  priceManager->CheckFunds(price,
                           {{this,
                             [this, price, before] {
                               // The profile is read again here because the purchase has changed
                               // the balance since the button was pressed. If it still does not
                               // cover the price, nothing is tracked or installed.
                               const auto& now = settings ? settings->Profile() : nullptr;
                               if (!PriceChecks::IsEnough(price.get(), now.get())) return;
                               // The event is sent before the install because it reads the
                               // selected entry, and the install's coroutine later replaces or
                               // removes that entry.
                               TrackInstallSpend(price, before.funds, before.premiumFunds);
                               DoInstallUpgrade(price);
                             }}},
                           {}, true, false, GetConfirmPurchaseScreenConfig(required, missing));
}

// Calls the price manager without testing it, so the caller must have done so, as PayChecked does.
// A null shortfall gives a message with an empty purchase list.
STV::ConfirmPurchaseScreenConfig UpgradesScreenController::GetConfirmPurchaseScreenConfig(
    const Ptr<wire::Price>& required, const Ptr<wire::Price>& missing) const {
  // The confirmation names what the premium currency buys: the missing funds and consumables.
  PriceManager::PurchaseList bought;
  if (missing) {
    // Only amounts above zero are named: a shortfall of 500 cash, 2 of one consumable and 0 of
    // another gives two items in the list.
    if (missing->Amount() > 0) bought.emplace_back(Localize("labelCash"), missing->Amount());
    if (const auto& consumables = missing->Consumables())
      for (const auto& [type, count] : *consumables)
        if (count > 0) bought.emplace_back(LocalizationExtensions::Localize(type), count);
  }
  STV::ConfirmPurchaseScreenConfig config;
  config.message = priceManager->GetConfirmPurchaseMessage(required, bought);
  return config;
}

// Takes the balance as arguments rather than reading the profile, since by now premium currency
// may have been converted. The event is skipped if the entry, the car or a needed service is
// absent.
void UpgradesScreenController::TrackInstallSpend(const Ptr<wire::Price>& price, int32_t funds,
                                                 int32_t premiumFunds) {
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  Ptr<::PlayerCar> car = CurrentCar();
  if (!dataScienceAnalytics || !entry || !entry->DataModel || !car || !settings) return;
  const UpgradeItemDataModel& m = *entry->DataModel;
  std::string category(wire::EnumName(m.Category));
  // The character goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(category.begin(), category.end(), category.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Ptr<Cars::Car> stock = car->StockCar();
  int32_t rankAffect = 0;
  // A blueprint carries its own schema; an entry without one uses the default schema of its model.
  // GetAffections then writes the rank change for that schema into rankAffect.
  const int16_t schema = m.Blueprint ? m.Blueprint->Schema() : m.DefaultUpgradeSchema;
  Upgrade::GetAffections(*settings, car->CarId(), m.Category, m.Unit, schema, rankAffect, true);
  DataScienceAnalytics::Dictionary parameters = {
      {"car.id", car->CarId()},
      {"car.class", static_cast<int32_t>(car->Class())},
      {"car.asset_name", stock ? stock->AssetName() : std::string()},
      {"car.model_name", stock ? stock->ModelName() : std::string()},
      {"car.brand", stock && stock->Thrift() ? stock->Thrift()->BrandName() : std::string()},
      {"upgrade.category", category},
      {"upgrade.unit", static_cast<int32_t>(m.Unit)},
      {"upgrade.car_rank_affect", rankAffect}};
  dataScienceAnalytics->TrackSpendVirtualCurrency(
      price, "upgrade.install", category,
      DataScienceAnalytics::Dictionary{{"premium_funds", premiumFunds}, {"funds", funds}},
      parameters);
}

// Sends the request for the selected entry. From here the input lock is held until
// InstalledRoutine or OnUpgradeFailed releases it, so any new way out of the request must release
// it too.
void UpgradesScreenController::DoInstallUpgrade(Ptr<wire::Price> price) {
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  Ptr<::PlayerCar> car = CurrentCar();
  if (!entry || !entry->DataModel || !car || !upgradesManager || !uiManager) return;
  inputLock_ = uiManager->LockInput();
  entry->AnimateInstall(true);
  const UpgradeItemDataModel& model = *entry->DataModel;
  // The id of the part now in the unit is taken before the request, since afterwards the unit
  // reports the new one. It travels with the success callback; 0 means that the unit was empty.
  const int32_t previous = PlayerCarUpgrades::GetActiveUpgradeId(*car, model.Category, model.Unit);
  upgradesManager->Upgrade(car, model.Category, model.Unit, price, entry->DataModel,
                           {{this, [this, previous] { OnUpgradeInstalled(previous); }}},
                           {{this, &UpgradesScreenController::OnUpgradeFailed}});
}

// Used while the result animations run. Nothing here enables the buttons again; the coroutines do
// that at their end by selecting a unit or an entry, which refreshes the panel.
void UpgradesScreenController::DisableAllButtons() {
  for (UiButton* b :
       {installButton.get(), manageButton.get(), removeButton.get(), removeAllButton.get()})
    Enable(b, false);
}

void UpgradesScreenController::OnUpgradeInstalled(int32_t previousId) {
  previousPlayerCarUpgradeId_ = previousId;
  // Listeners hear of the install at once, even if the screen is covered; only the animation waits
  // until it shows.
  UpgradeInstalledCallback.Fire();
  WhenShown({{this, [this] {
                DisableAllButtons();
                StartRoutine(InstalledRoutine(previousPlayerCarUpgradeId_));
              }}});
}

// Plays the result of an install: the rank change, then the old part swapped in for the entry or
// the entry removed, then the unit selected with its new part. The lock stays held through all the
// waits, so the selected entry is not changed by the player meanwhile.
Routine UpgradesScreenController::InstalledRoutine(int32_t previousId) {
  if (gameEventManager) gameEventManager->ClearEvents();
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Noted before anything moves, because UnitSelected below shifts the keys from the hidden
  // install button to the remove button and this could no longer be told.
  const bool keysPressedInstall = input && input->KeysInUse() && installButton &&
                                  input->Selected() == installButton->GameObject();
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  // The model is held on its own because the entry it belongs to is replaced or removed below,
  // while the analytics and the final selection still need it.
  Ptr<UpgradeItemDataModel> model = entry ? entry->DataModel : nullptr;
  if (entry) entry->AnimateInstall(false);
  if (model)
    co_await categoryInfoSubcontroller->AnimateCarRankChange(model->Unit, model->CarRankAffect);
  Ptr<::PlayerCar> car = CurrentCar();
  if (car && model && previousId != 0) {
    // The upgrade the install took out of the unit is the car's own again: it takes the
    // installed entry's place in the row.
    co_await upgradesListSubcontroller->ReplaceSelectedItemWithNew(previousId);
    // Two events are sent when a part was swapped: the old one as removed, then the new one as
    // installed. If the car's rank is now 310 and the new part gives 12, the first reports 298 and
    // the second 310.
    if (dataScienceAnalytics)
      if (auto back = upgradesListSubcontroller->CreateFromPlayerCarUpgrade(
              model->Unit, previousId,
              PlayerCarUpgrades::GetPurchasedUpgrade(*car, model->Category, model->Unit,
                                                     previousId)))
        dataScienceAnalytics->TrackCarUpgrade(*car, *back, false,
                                              car->CarRank() - model->CarRankAffect);
  } else if (model) {
    co_await upgradesListSubcontroller->RemoveSelectedItemAndCollapse();
  }
  car = CurrentCar();
  if (car && model && dataScienceAnalytics)
    dataScienceAnalytics->TrackCarUpgrade(*car, *model, true, car->CarRank());
  if (car && model) {
    const Ptr<Cars::Car> stock = car->StockCar();
    PlayGameStats::CarUpgradeInstalled(model->Category, model->Unit, model->PlusPoints,
                                       stock ? stock->Class() : wire::CarClass{});
  }
  // The lock is released only after the row has settled. The selection below then rebuilds the
  // panel and enables the buttons that DisableAllButtons had dimmed.
  ReleaseLock();
  upgradesListSubcontroller->UpdateDataModels();
  upgradesListSubcontroller->SetSelectionNone();
  const wire::UpgradeUnit unit = model ? model->Unit : wire::UpgradeUnit::UNIT_1;
  categoryInfoSubcontroller->Init(selectedCategory_, unit, false);
  categoryInfoSubcontroller->SelectUnitSilent(unit);
  UnitSelected();
  UpdateGamepadSelected(removeButton.get());
  // The pad's highlight goes to the remove button, but the keys that pressed the install do not:
  // a Return pressed twice would take the part just bought off again. They stand on the unit's
  // tile that now holds it, from which a Return leads on to the remove button.
  UpgradesUnitInfoSubcontroller* tile = categoryInfoSubcontroller->TileOf(unit);
  // The keys are moved only if they are now on the remove button, that is, if the selection above
  // put them there. On a pad, or when something else has taken the selection, nothing is touched.
  if (keysPressedInstall && !(systemTools && systemTools->IsGamepadPresent()) && tile &&
      tile->GameObject()->ActiveInHierarchy() && removeButton &&
      input == uiManager->InputModule() && input->Selected() == removeButton->GameObject()) {
    SelectedItem = tile->GameObject();
    input->SetSelected(tile->GameObject());
  }
  if (tickersManager) tickersManager->ShowMessage("labelUpgradeInstalledTicker");
  ShowTutorialRankTooltip();
}

// --- removal --------------------------------------------------------------------------------

void UpgradesScreenController::RemoveButtonPressed() {
  if (Busy()) return;
  auto& header = *categoryInfoSubcontroller;
  Ptr<::PlayerCar> car = CurrentCar();
  if (!header.SelectedUnit || !car || !upgradesManager || !uiManager) return;
  const wire::UpgradeUnit unit = *header.SelectedUnit;
  if (!PlayerCarUpgrades::HaveActiveUpgrade(*car, selectedCategory_, unit)) return;
  inputLock_ = uiManager->LockInput();
  // The unit and its upgrade are kept before the request, because afterwards the car no longer
  // reports them as active. The two lists run in parallel: RemovedRoutine takes the last item of
  // both at each step.
  removedUnits_ = {unit};
  removedUpgrades_ = {PlayerCarUpgrades::GetActiveUpgrade(*car, selectedCategory_, unit)};
  carRankCache_ = car->CarRank();
  // Removal goes through the same call as an install, with a model whose upgrade id is 0 and a
  // fresh price object in place of a real part and its cost.
  auto empty = New<UpgradeItemDataModel>();
  empty->PlayerCarUpgradeId = 0;
  upgradesManager->Upgrade(car, selectedCategory_, unit, New<wire::Price>(), empty,
                           {{this, &UpgradesScreenController::OnUpgradeRemoved}},
                           {{this, &UpgradesScreenController::OnUpgradeFailed}});
}

void UpgradesScreenController::RemoveAllButtonPressed() {
  if (Busy()) return;
  Ptr<::PlayerCar> car = CurrentCar();
  // The count is tested again here, as the button's state may be older than the car's. Below two
  // parts the call does nothing.
  if (!car || !upgradesManager || !uiManager || InstalledCount(*car, selectedCategory_) < 2) return;
  inputLock_ = uiManager->LockInput();
  removedUnits_.clear();
  removedUpgrades_.clear();
  // The map may be made for this call alone: it is held here for the whole walk.
  const Ptr<UpgradesHelper::ActiveMap> active =
      UpgradesHelper::GetActiveUpgrades(*car, selectedCategory_);
  for (const auto& [unit, id] : *active) {
    // A unit without an active upgrade is skipped before either list grows, which keeps the two
    // lists the same length.
    if (!PlayerCarUpgrades::HaveActiveUpgrade(*car, selectedCategory_, unit)) continue;
    removedUnits_.push_back(unit);
    removedUpgrades_.push_back(PlayerCarUpgrades::GetActiveUpgrade(*car, selectedCategory_, unit));
  }
  // The rank before the removal is the starting point from which RemovedRoutine works out the rank
  // after each single part, although the request takes them all off together.
  carRankCache_ = car->CarRank();
  auto empty = New<UpgradeItemDataModel>();
  empty->PlayerCarUpgradeId = 0;
  // No unit is named here, so one request covers the category and there is one answer for all the
  // parts.
  upgradesManager->Upgrade(car, selectedCategory_, std::nullopt, New<wire::Price>(), empty,
                           {{this, &UpgradesScreenController::OnUpgradeRemoved}},
                           {{this, &UpgradesScreenController::OnUpgradeFailed}});
}

void UpgradesScreenController::OnUpgradeRemoved() {
  WhenShown({{this, [this] {
                DisableAllButtons();
                if (gameEventManager) gameEventManager->ClearEvents();
                StartRoutine(RemovedRoutine());
              }}});
}

// Plays the removals one after another from the end of the lists: with units 1 and 3 stored in
// that order, unit 3 is shown first. Each step changes the rank display, puts the part back into
// the row and selects it.
Routine UpgradesScreenController::RemovedRoutine() {
  Ptr<::PlayerCar> car = CurrentCar();
  std::optional<wire::UpgradeUnit> last;
  while (!removedUnits_.empty() && car) {
    const wire::UpgradeUnit unit = removedUnits_.back();
    Ptr<wire::PlayerCarUpgrade> removed = removedUpgrades_.back();
    removedUnits_.pop_back();
    removedUpgrades_.pop_back();
    last = unit;
    // Both lists have already been shortened at this point, so skipping an item cannot put them
    // out of step or make the loop run for ever.
    if (!removed) continue;
    const int32_t id =
        PlayerCarUpgrades::GetPurchasedUpgradeId(*car, selectedCategory_, unit, removed->Schema())
            .value_or(0);
    Ptr<UpgradeItemDataModel> model =
        upgradesListSubcontroller->CreateFromPlayerCarUpgrade(unit, id, removed);
    if (!model) continue;
    // Counts the rank down for the events: from 300, parts worth 8 and then 12 are reported with
    // 292 and 280. The car's own rank cannot serve, since the request has already taken off every
    // part.
    carRankCache_ -= std::abs(model->CarRankAffect);
    if (dataScienceAnalytics)
      dataScienceAnalytics->TrackCarUpgrade(*car, *model, false, carRankCache_);
    co_await categoryInfoSubcontroller->AnimateCarRankChange(unit, -model->CarRankAffect);
    ShowTutorialRankTooltip();
    // The removed upgrade drops into the row in front of the unit's other entries.
    co_await upgradesListSubcontroller->AddNewItem(unit, id, removed);
    upgradesListSubcontroller->UpdateDataModels();
    upgradesListSubcontroller->SelectElement(unit, true, true);
    categoryInfoSubcontroller->Init(selectedCategory_, unit, true);
  }
  // The lock is held until all parts are back in the row, not released between them.
  ReleaseLock();
  // If no step left an entry selected, the first one is taken, and if the row is empty the
  // header's unit is used. One of the two refreshes must run, as the buttons were all dimmed
  // before the animation.
  if (!upgradesListSubcontroller->SelectedUpgradeSubcontroller()) {
    if (auto* first = upgradesListSubcontroller->FirstUpgradeSubcontroller())
      upgradesListSubcontroller->SelectElement(first, true);
  }
  if (upgradesListSubcontroller->SelectedUpgradeSubcontroller())
    ItemSelected();
  else
    UpdateInfoFromUnit();
}

void UpgradesScreenController::OnUpgradeFailed() {
  // Nothing was changed on the car or the funds, and the error handler has told the player why;
  // free the input and draw the screen again from the car's state once it shows.
  ReleaseLock();
  // While a rebuild is already waiting for the screen to show, another failure does not queue a
  // second one.
  if (restartPending_) return;
  restartPending_ = true;
  WhenShown({{this, [this] {
                restartPending_ = false;
                Restart();
              }}});
}

// --- elsewhere ------------------------------------------------------------------------------

void UpgradesScreenController::ManageButtonPressed() {
  if (Busy() || !uiManager) return;
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  Ptr<UpgradeItemDataModel> model = entry ? entry->DataModel : nullptr;
  if (!model || model->DefaultUpgradeSchema != 0) return;
  auto* screen = uiManager->Open<ManageBlueprintScreen>();
  if (!screen) return;
  screen->Init(model);
  // A blueprint that was sold, put on the market or worked on leaves the row; one the mechanic
  // made takes its place or joins the row when this screen shows again.
  manageRemoved_ = false;
  manageAddedId_ = 0;
  screen->BlueprintRemoved += {this, [this] { manageRemoved_ = true; }};
  screen->BlueprintAdded += {this, [this](int32_t id) { manageAddedId_ = id; }};
  screen->OnClosed +=
      {this, [this] { WhenShown({{this, [this] { StartRoutine(ManagedRoutine()); }}}); }};
}

// Applies the visit's outcome to the row. Removed and added replaces the entry, removed alone
// collapses it, added alone joins it to the row, and neither leaves the row as it was.
Routine UpgradesScreenController::ManagedRoutine() {
  UpgradesListSubcontroller& row = *upgradesListSubcontroller;
  UpgradeItemSubcontroller* entry = row.SelectedUpgradeSubcontroller();
  // The unit is read before the row changes, since the selected entry may be gone by the time it
  // is needed for the selection at the end.
  const wire::UpgradeUnit unit =
      entry && entry->DataModel ? entry->DataModel->Unit : wire::UpgradeUnit::UNIT_1;
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::InventoryItem> item =
      profile && manageAddedId_ != 0 ? profile->GetInventoryItem(manageAddedId_) : nullptr;
  // An item that has left the inventory, is no blueprint or belongs to another category is treated
  // as if nothing had been added, because this row shows a single category.
  const bool ofCategory =
      item && item->UpgradeBlueprint() && item->UpgradeBlueprint()->Category() == selectedCategory_;
  if (!manageRemoved_ && !ofCategory) co_return;
  inputLock_.TakeWhileOn(uiManager.get(), this);
  if (manageRemoved_) {
    if (ofCategory)
      co_await row.ReplaceSelectedItemWithNew(item);
    else
      co_await row.RemoveSelectedItemAndCollapse();
    ReleaseLock();
    categoryInfoSubcontroller->SelectUnitSilent(unit);
    UnitSelected();
    co_return;
  }
  co_await row.AddNewItem(item);
  ReleaseLock();
  // Nothing was taken away here, so the new blueprint is selected in the row, whereas after a
  // removal the unit in the header is selected.
  row.SelectElementById(item->Id(), false);
}

// Asks for the market's items first and opens the inventory only if one of them fits the category.
// The player's filter is saved before it is replaced and is put back on each way out.
void UpgradesScreenController::MarketButtonPressed() {
  if (Busy() || !inventoryManager || !uiManager) return;
  if (marketLocked_) {
    if (tickersManager) tickersManager->ShowMessage("labelLockMarket");
    return;
  }
  MarketManager& market = *inventoryManager;
  previousMarketFilter_ = market.FilterMarketBlueprints;
  market.FilterMarketBlueprints = {};
  market.FilterMarketBlueprints.SwitchFilterByCategory(selectedCategory_);
  const auto& header = *categoryInfoSubcontroller;
  UpgradeItemSubcontroller* entry = upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  // Kept for the return from the market, when the row is rebuilt and may have no selection: the
  // header's unit comes first, then the selected entry's unit, then the first unit.
  marketReturnUnit_ = header.SelectedUnit         ? *header.SelectedUnit
                      : entry && entry->DataModel ? entry->DataModel->Unit
                                                  : wire::UpgradeUnit::UNIT_1;
  inputLock_ = uiManager->LockInput();
  // The filter goes back even when this screen has gone by the time the answer comes.
  Ptr<MarketManager> keep = inventoryManager.ptr();
  const MarketManager::InventoryBlueprintsFilter saved = previousMarketFilter_;
  market.GetMarketItems(
      {{Keep{keep},
        [keep, saved, self = Ref<UpgradesScreenController>(this)](const MarketManager::Lots& lots) {
          if (self)
            self->OnMarketItemsGet(lots);
          else
            keep->FilterMarketBlueprints = saved;
        }}},
      false);
}

// Looks for at least one blueprint that passes the category filter set by MarketButtonPressed. A
// null list counts as empty, and null lots are passed over.
void UpgradesScreenController::OnMarketItemsGet(const MarketManager::Lots& lots) {
  ReleaseLock();
  MarketManager& market = *inventoryManager;
  bool found = false;
  for (const Ptr<wire::MarketItem>& lot : lots ? *lots : List<Ptr<wire::MarketItem>>{}) {
    if (!lot) continue;
    InventoryItemModel model(lot, false, false, false);
    const auto bp = model.GetBlueprint();
    if (model.IsBlueprint() && bp &&
        market.FilterMarketBlueprints.IsFilterByCategory(bp->Category()))
      found = true;
  }
  if (!found) {
    market.FilterMarketBlueprints = previousMarketFilter_;
    if (tickersManager) tickersManager->ShowMessage("labelThereIsNoItemInSection");
    return;
  }
  upgradesListSubcontroller->Clear();
  OpenInventory();
}

// Two handlers are attached to the inventory's closing: one restores the filter and depends only
// on the market manager, the other belongs to this screen and rebuilds it.
void UpgradesScreenController::OpenInventory() {
  VMInventory* inventory = VMInventory::Open(VMInventory::MarketTab::Market);
  if (!inventory) {
    inventoryManager->FilterMarketBlueprints = previousMarketFilter_;
    return;
  }
  inventory->SetOpeningFromUpgrades();
  // The player's own filter is back as soon as the inventory closes, whatever becomes of this
  // screen.
  Ptr<MarketManager> market = inventoryManager.ptr();
  const MarketManager::InventoryBlueprintsFilter saved = previousMarketFilter_;
  inventory->OnClosed +=
      {Keep{market}, [market, saved] { market->FilterMarketBlueprints = saved; }};
  Ref<VMInventory> opened = inventory;
  inventory->OnClosed += {this, [this, opened] {
                            // The bought item's id is read at the moment of closing and passed on
                            // by value, since the inventory may no longer exist when this screen
                            // shows again.
                            const int32_t bought = opened ? opened->LastBuyedInventoryItemId() : 0;
                            WhenShown({{this, [this, bought] { InventoryClosed(bought); }}});
                          }};
}

// Rebuilds the row, which was cleared before the inventory opened, and then chooses what to show:
// the bought item, else the entry that was selected before, else the remembered unit.
void UpgradesScreenController::InventoryClosed(int32_t boughtItemId) {
  inventoryManager->FilterMarketBlueprints = previousMarketFilter_;
  UpgradesListSubcontroller& row = *upgradesListSubcontroller;
  UpgradesCategoryInfoSubcontroller& header = *categoryInfoSubcontroller;
  row.Init(selectedCategory_);
  header.Init(selectedCategory_, std::nullopt, false);
  if (boughtItemId != 0) {
    header.SelectUnitSilent(std::nullopt);
    row.SetSelectionSilent(boughtItemId, true);
    ItemSelected();
  } else if (UpgradeItemSubcontroller* kept = row.SelectedUpgradeSubcontroller()) {
    // The rebuilt row keeps the index but not the frame: the entry whose panel shows is framed
    // again, as the player left it.
    row.SelectElement(kept, true);
    ItemSelected();
  } else {
    header.SelectUnitSilent(marketReturnUnit_);
    UnitSelected();
  }
}

// Ignored while a request or its animation runs, as leaving then would cut it off. The tutorial is
// asked for live here, not through the flag from Init, which is cleared when the walk hands over.
void UpgradesScreenController::OnBackPressed() {
  if (Busy()) return;
  if (tutorialsManager && tutorialsManager->IsTutorialActive()) {
    // The screen stays under the career's race list.
    OpenCareerRaceList();
    UpgradeFunnelAnalytics::SendBackFromUpgradePressed(true);
    return;
  }
  // The manager is held by the callback because the categories screen is opened only after this
  // one has closed, when its members can no longer be relied on.
  Ptr<UIManager> ui = uiManager.ptr();
  if (!ui) return;
  CloseScreen({{Keep{ui}, [ui] { ui->Open<UpgradeCategoriesScreen>(); }}});
}

// --- tutorial -------------------------------------------------------------------------------

bool UpgradesScreenController::NitroTutorialRuns() const {
  return tutorialsManager &&
         tutorialsManager->IsTutorialActiveByType(wire::TutorialType::UPGRADE_NITRO);
}

void UpgradesScreenController::SetTopPanel(TopPanelType type) {
  // The type is stored before the panel is told to update, as the panel is given this screen and
  // can then find the new value on it.
  topPanelType = type;
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdatePanel(this);
}

// Points the player at the entry to pick. Callers must have checked tutorialPopup, which is used
// here without a test. Achievement processing is switched off for the walk, and
// ShowTutorialRankTooltip or OnClose switches it on again.
void UpgradesScreenController::ShowTutorialStage1(UpgradeItemSubcontroller* entry) {
  if (tickersManager) tickersManager->DisableAchievementsProcessOnProfileUpdate = true;
  SceneObject* target = entry ? entry->GameObject() : nullptr;
  SceneObject* pivot = tutorialPopupPivot1 ? tutorialPopupPivot1.get() : GameObject();
  tutorialPopup->Show(pivot, Localize("labelUpgTutor9"));
  if (UiRect* rect = RectOf(target))
    tutorialPopup->ShowHorizontalArrow(target, {0, -rect->WorldRect().Height() / 2});
  const bool nitro = NitroTutorialRuns();
  if (nitro) tutorialPopup->HidePopup();
  if (tutorialTintStage1) tutorialTintStage1->SetActive(true);
  // Remembering the target lets Update keep the holes over it; the two placements below only make
  // the first frame right.
  tutorialHoleTarget1_ = target;
  PlaceOver(tutorialTint1InnerRect.get(), target, 0);
  PlaceOver(tutorialTint2InnerRectBottom.get(), target, 0);
  if (nitro) ShowTutorialFrame(tutorialTintStage1.get(), target);
  SetTopPanel(TopPanelType::None);
}

// Moves the walk on from the entry to the install button. The first stage's frame, tint and target
// are cleared first, so that the two stages never show together.
void UpgradesScreenController::ShowTutorialStage2() {
  tutorialUpgradeSelected_ = true;
  HideTutorialFrame();
  if (tutorialTintStage1) tutorialTintStage1->SetActive(false);
  tutorialHoleTarget1_ = nullptr;
  SceneObject* pivot = tutorialPopupPivot2 ? tutorialPopupPivot2.get() : GameObject();
  tutorialPopup->Show(pivot, Localize("labelUpgTutor10"));
  if (tutorialTintStage2) tutorialTintStage2->SetActive(true);
  SceneObject* install = installButton ? installButton->GameObject() : nullptr;
  // The hole over the install button is not placed here: Update does it on each frame for as long
  // as this target is set.
  tutorialHoleTarget2_ = install;
  if (NitroTutorialRuns()) {
    tutorialPopup->HidePopup();
    ShowTutorialFrame(tutorialTintStage2.get(), install);
  }
}

// Ends this screen's part of the tutorial and hands over to the career. It may be called after any
// install or removal, even several times in one RemovedRoutine, because the flag is cleared first
// and later calls return at once.
void UpgradesScreenController::ShowTutorialRankTooltip() {
  if (!tutorialIsActive_) return;
  tutorialIsActive_ = false;
  if (categoryInfoSubcontroller) categoryInfoSubcontroller->TutorialIsActive = false;
  // Whatever of the walk still shows goes with the hand-over.
  if (tutorialPopup) tutorialPopup->Hide();
  HideTutorialFrame();
  for (SceneObject* tint : {tutorialTintStage1.get(), tutorialTintStage2.get()})
    if (tint) tint->SetActive(false);
  tutorialHoleTarget1_ = tutorialHoleTarget2_ = nullptr;
  if (tickersManager) tickersManager->DisableAchievementsProcessOnProfileUpdate = false;
  // The bar comes back first: showing it again resets its tooltip.
  SetTopPanel(TopPanelType::Normal);
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->ShowCarRankTooltip();
  if (tutorialsManager)
    tutorialsManager->StartTutorial(wire::TutorialType::UPGRADE_NITRO,
                                    NitroTutorialStageOpenCareer);
  OpenCareerRaceList();
}

void UpgradesScreenController::OpenCareerRaceList() {
  if (settings) {
    settings->LastLobbyPageIndex = 1;
    const auto& profile = settings->Profile();
    // The previous stage is filled in only while it still has its default value, so a real one is
    // not overwritten. At current stage 3 it becomes 2.
    if (profile && profile->Session &&
        profile->Session->CareerPrevStageIndex == Session::DefaultCareerPrevStageIndexValue)
      profile->Session->CareerPrevStageIndex = profile->CurrentStage() - 1;
  }
  if (auto* career = uiManager ? uiManager->Open<CareerScreen>() : nullptr)
    career->OpenRaceList({});
}

// Clones the frame sprite into the tint and starts its pulse. A frame from before is removed
// first, so there is at most one.
void UpgradesScreenController::ShowTutorialFrame(SceneObject* tintStage, SceneObject* target) {
  HideTutorialFrame();
  SceneObject* look =
      tutorialFrameAtlas ? tutorialFrameAtlas->Find(TutorialFrameSpriteName) : nullptr;
  if (!look || !tintStage) {
    Log::Warning("[UpgradesScreen] Tutorial frame sprite 'RumbleFrame' not found in atlas");
    return;
  }
  Ptr<SceneObject> frame = Instantiate(*look, tintStage);
  frame->SetName("TutorialFrame");
  frame->SetActive(true);
  // The frame is drawn above the rest of the tint: with depths 0, 4 and 9 among the other rects it
  // gets 10. Its own depth is left out, as it would only push the result up.
  int32_t depth = 0;
  for (UiRect* rect : tintStage->GetComponentsInChildren<UiRect>(true))
    if (rect->GameObject() != frame.get()) depth = std::max(depth, rect->depth);
  if (UiRect* rect = RectOf(frame.get())) rect->SetDepth(depth + 1);
  // The fill is made transparent so that the target stays visible inside the border.
  if (auto* plate = frame->GetComponent<UiPlate>()) {
    plate->fill = "#00000000";
    plate->border_color = UiColor{TutorialFrameColor};
    plate->Changed();
  }
  tutorialFrame_ = frame.get();
  tutorialFrameTarget_ = target;
  SetTutorialFramePadding(0);
  StartRoutine(AnimateTutorialFrame(++tutorialFrameGeneration_));
}

void UpgradesScreenController::HideTutorialFrame() {
  // Raising the number ends the running animation: its coroutine compares its own number with this
  // one and stops when they differ. This works even if a new frame is created before the old
  // coroutine wakes.
  ++tutorialFrameGeneration_;
  if (SceneObject* frame = tutorialFrame_.get()) Destroy(frame);
  tutorialFrame_ = nullptr;
  tutorialFrameTarget_ = nullptr;
  tutorialFramePadding_ = 0;
}

// The padding is rounded to a whole number and stored, so that Update can place the frame again at
// the same size between animation steps.
void UpgradesScreenController::SetTutorialFramePadding(float padding) {
  tutorialFramePadding_ = static_cast<int32_t>(std::nearbyint(padding));
  PlaceOver(RectOf(tutorialFrame_.get()), tutorialFrameTarget_.get(),
            static_cast<float>(tutorialFramePadding_));
}

Routine UpgradesScreenController::AnimateTutorialFrame(uint64_t generation) {
  auto alive = [this, generation] {
    return generation == tutorialFrameGeneration_ && tutorialFrame_;
  };
  // Each phase's first frame is at its start; the padding grows, then shrinks.
  while (alive()) {
    // A frame may be hidden or replaced during this wait. The inner loops test alive before
    // placing anything, so an outdated coroutine then falls through without touching the new
    // frame.
    co_await Seconds{TutorialFrameDelayBeforeAnimation};
    for (const bool grow : {true, false}) {
      const float time = grow ? TutorialFrameExtensionTime : TutorialFrameConstrictionTime;
      float t = 0;
      while (alive()) {
        // The share runs from 0 to 1 and is capped, so a long frame cannot overshoot. In a phase
        // of 0.5 seconds, 0.125 seconds in gives 0.25: a quarter of the full padding when growing,
        // three quarters when shrinking.
        const float share = std::min(1.0f, t / time);
        SetTutorialFramePadding(TutorialFrameExpandPadding * (grow ? share : 1 - share));
        // The test comes after the placing, so the end value is shown. The shrinking phase starts
        // from that same full padding, and the change of direction makes no jump.
        if (t >= time) break;
        co_await NextFrame{};
        t += static_cast<float>(Time::deltaTime());
      }
    }
    if (alive()) SetTutorialFramePadding(0);
  }
}

// Places everything anew each frame from the remembered targets. A target that has been cleared or
// has gone is skipped, which is how the tutorial stages switch their holes off.
void UpgradesScreenController::Update() {
  ScreenController::Update();
  // The holes and the frame follow what they show, as the row scrolls under them.
  if (tutorialHoleTarget1_) {
    PlaceOver(tutorialTint1InnerRect.get(), tutorialHoleTarget1_.get(), 0);
    PlaceOver(tutorialTint2InnerRectBottom.get(), tutorialHoleTarget1_.get(), 0);
  }
  if (tutorialHoleTarget2_) {
    if (tutorialTintStage2)
      if (SceneObject* hole = tutorialTintStage2->Find("InnerRect-Install"))
        PlaceOver(RectOf(hole), tutorialHoleTarget2_.get(), 8);
  }
  // Passes the current padding back in, so the frame follows its target without disturbing the
  // animation that sets the size.
  if (tutorialFrame_) SetTutorialFramePadding(static_cast<float>(tutorialFramePadding_));
}

void UpgradesScreenController::OnClose() {
  HideTutorialFrame();
  // Needed when the screen closes in the middle of the walk, or achievements would stay switched
  // off. After a hand-over the flag is already false and the setting has been restored.
  if (tutorialIsActive_ && tickersManager)
    tickersManager->DisableAchievementsProcessOnProfileUpdate = false;
  ScreenController::OnClose();
}

/*
 * Takes a blueprint selected in the list through one of three works (analysis, redraw or upgrade),
 * with a car choice between when several cars fit. The button handlers record the work in
 * modifyTypeChoosen_ and isUpgradeBlueprint_, and ChooseResultPageRequest picks the server request
 * from them. ShowResultPage locks input, and the lock lasts through the animations and the request
 * until the result's tooltip step or a failure releases it. OnResultDone then ends the state if
 * newBlueprint_ is set, or else returns to the list. Init must run before Load, which hands the
 * stored inventory to the list.
 */
#include "upgrades/mechanic/mechanic_manage_blueprints.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cars/garage/car_select_tile.h"
#include "core/data/thrift_record_extensions.h"
#include "core/extensions/object_extensions.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_awaitables.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/inventory/improvers_utils.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_filter_tools.h"
#include "upgrades/mechanic/mechanic_screen_manage_list.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_inventory_filter.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/CrewMechanicAnalyzeBlueprintResponse.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintResponse.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(MechanicScreenManageBlueprints, Component, FIELD(flipPage), FIELD(list),
        FIELD(improverRoot), FIELD(improverPrefab), FIELD(carSelection), FIELD(carTilePrefab),
        FIELD(selectedCarBrandName), FIELD(selectedCarName), FIELD(filterTools));

// Releases a lock already held before taking another, so there is at most one and a single Unlock
// is enough, however many steps called Lock.
void MechanicScreenManageBlueprints::Lock() {
  Unlock();
  lock_ = uiManager->LockInput();
}

void MechanicScreenManageBlueprints::Unlock() {
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

// A work can be cut short while input is locked; without this the lock would outlive the component
// that has to release it.
void MechanicScreenManageBlueprints::OnDestroy() {
  Unlock();
}

void MechanicScreenManageBlueprints::Status(std::vector<std::string> keys) {
  if (MechanicScreenStatusBar* bar = statusBar_.get()) {
    for (std::string& k : keys) k = Localize(k);
    bar->Refresh(keys);
  }
}

void MechanicScreenManageBlueprints::Init(Planimator* animator,
                                          MechanicScreenControlPanel* controlPanel,
                                          const Ptr<MechanicInventory>& inventory,
                                          MechanicScreenStatusBar* statusBar) {
  animator_ = animator;
  controlPanel_ = controlPanel;
  inventory_ = inventory;
  statusBar_ = statusBar;
  currentPage_ = Page::BlueprintList;
  if (controlPanel) {
    controlPanel->Init(inventory);
    controlPanel->Buttons_BpOptions({{this, &MechanicScreenManageBlueprints::OnAnalyseCurrent}},
                                    {{this, &MechanicScreenManageBlueprints::OnRedrawCurrent}},
                                    {{this, &MechanicScreenManageBlueprints::OnUpgradeCurrent}});
    // The three buttons stay off until OnSmallBpSelected has a blueprint to enable them for.
    controlPanel->Buttons_BpOptions_Disable();
  }
  flipPage->Init(0);
  // Reads inventory_, so it has to follow the assignment above.
  SpawnImprovers();
  list->BpSelected += {this, &MechanicScreenManageBlueprints::OnSmallBpSelected};
  filterTools->OnViewModeChanged += {this, &MechanicScreenManageBlueprints::ShowViewMode};
  filterTools->UpdateFilterTools();
}

std::vector<Ptr<wire::InventoryItem>> MechanicScreenManageBlueprints::Blueprints() const {
  return list->Items();
}

void MechanicScreenManageBlueprints::ShowViewMode() {
  // The advanced look lists what each blueprint changes; the simple one only names it.
  list->UpdateViewMode();
}

void MechanicScreenManageBlueprints::SpawnImprovers() {
  SceneObject* tpl = improverPrefab.get();
  if (!tpl || !inventory_ || !inventory_->TotalImproversCount()) return;
  // Makes one copy of the template per improver type, showing its picture and count. With no
  // counts the method has already returned and the template is left as it was.
  for (const auto& [type, count] : *inventory_->TotalImproversCount()) {
    Ptr<SceneObject> made = Instantiate(*tpl, improverRoot.get());
    made->SetName("Improver-" + std::string(wire::EnumName(type)));
    if (auto* picture = made->GetComponentInChildren<UiPicture>(true))
      if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(type)) s->ApplyTo(picture);
    if (auto* text = made->GetComponentInChildren<UiText>(true))
      text->SetText(std::to_string(count));
    made->SetActive(true);
  }
  // Hidden only after the copies are made; each copy has been activated by itself.
  tpl->SetActive(false);
}

Routine MechanicScreenManageBlueprints::Load() {
  Status({"btnLabelMechanic", "labelCrewMechanicStatusBarSelectBp"});
  co_await list->Setup(inventory_);
}

void MechanicScreenManageBlueprints::OnSmallBpSelected(const Ptr<wire::InventoryItem>& item) {
  // Stored before the checks, so a null item also clears the selection. The works therefore test
  // selected_ again instead of relying on the buttons being disabled.
  selected_ = item;
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (!panel || !item || !item->UpgradeBlueprint()) return;
  if (BlueprintBig* card = panel->Blueprint()) card->Init(*item);
  panel->Buttons_BpOptions_Enable(*item->UpgradeBlueprint());
}

// --- the three works ---

void MechanicScreenManageBlueprints::OnAnalyseCurrent() {
  // An empty type is what marks an analysis. isUpgradeBlueprint_ may keep its value from an
  // earlier work, since ChooseResultPageRequest tests the type first. No funds are checked on this
  // path.
  modifyTypeChoosen_.reset();
  ShowCarsSelectionPage();
}

// Also serves as the redraw button on the result of an earlier redraw, so it can start from the
// result page as well as from the list.
void MechanicScreenManageBlueprints::OnRedrawCurrent() {
  if (!selected_ || !selected_->UpgradeBlueprint()) return;
  isUpgradeBlueprint_ = false;
  // The kind of work is recorded before the funds check, because the callback leads to
  // ShowCarsSelectionPage and on to the request, which reads it.
  modifyTypeChoosen_ = ThriftExtensions::GetBpRedrawType(*selected_->UpgradeBlueprint());
  priceManager->CheckFunds(mechanicManager->BlueprintModifyPrice(*selected_->UpgradeBlueprint()),
                           {{this, &MechanicScreenManageBlueprints::ShowCarsSelectionPage}}, {},
                           false, false);
}

void MechanicScreenManageBlueprints::OnUpgradeCurrent() {
  if (!selected_ || !selected_->UpgradeBlueprint()) return;
  isUpgradeBlueprint_ = true;
  modifyTypeChoosen_ = ThriftExtensions::GetBpUpgradeType(*selected_->UpgradeBlueprint());
  priceManager->CheckFunds(mechanicManager->BlueprintUpgradePrice(*selected_->UpgradeBlueprint()),
                           {{this, &MechanicScreenManageBlueprints::ShowCarsSelectionPage}}, {},
                           false, false);
}

// Offers only the player's cars of the model the blueprint is for. With none it does nothing; with
// one there is nothing to choose and the result page follows at once; with two or more the player
// picks on the car page.
void MechanicScreenManageBlueprints::ShowCarsSelectionPage() {
  if (!selected_ || !selected_->UpgradeBlueprint()) return;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return;
  std::vector<Ptr<PlayerCar>> cars =
      profile->PlayerCars->GetAllCarsByStockId(selected_->UpgradeBlueprint()->CarId());
  if (cars.empty()) return;
  if (cars.size() == 1) {
    selectedCar_ = cars.front();
    ShowResultPage();
    return;
  }
  currentPage_ = Page::CarSelection;
  // Tiles from an earlier visit go first, or the same cars would be listed twice.
  TransformExtensions::DestroyEachChild(carSelection.get());
  UiToggleGroup* group = carSelection ? carSelection->GetComponent<UiToggleGroup>() : nullptr;
  UiToggle* current = nullptr;
  UiToggle* first = nullptr;
  const Ptr<PlayerCar> currentCar = profile->PlayerCars->CurrentCar();
  for (const Ptr<PlayerCar>& car : cars) {
    Ptr<SceneObject> made = assetManager->InstantiatePrefab(carTilePrefab, carSelection.get());
    CarTile* tile = made ? made->GetComponent<CarTile>() : nullptr;
    if (!tile) continue;
    made->SetName("Element-CarTile-" + std::to_string(car->Id()));
    tile->Init(car);
    tile->DisableStatusMarks();
    UiToggle* t = tile->Toggle();
    if (!t) continue;
    t->group = group;
    if (group) group->Register(t);
    // Attached before the first SetIsOn below, so the preselected car can reach ApplyCarSelected
    // in the same way as a tap. The lambda holds its own pointer to the car, since the local list
    // ends with this method.
    t->changed += {this, [this, car](bool on) { ApplyCarSelected(on, car); }};
    if (!first) first = t;
    if (car == currentCar) current = t;
  }
  // Prefers the car the player is driving now; if it is not among the fitting ones, the first tile
  // is chosen.
  if (UiToggle* on = current ? current : first) on->SetIsOn(true);
  flipPage->NextPage();
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) {
    panel->Buttons_Next({{this, &MechanicScreenManageBlueprints::ShowResultPage}});
    panel->Buttons_Next_Enable(true);
  }
  Status({"btnLabelMechanic", "labelCrewMechanicStatusBarSelectBp",
          "labelCrewMechanicStatusBarSelectCar"});
}

void MechanicScreenManageBlueprints::ApplyCarSelected(bool on, const Ptr<PlayerCar>& car) {
  // A change of choice can also report the tile being switched off; ignoring that keeps it from
  // overwriting the newly chosen car.
  if (!on) return;
  selectedCar_ = car;
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) panel->Buttons_Next_Enable(true);
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  selectedCarBrandName->SetText(stock ? Localize("brand_" + std::to_string(stock->BrandId()))
                                      : std::string());
  std::string name = stock ? stock->ShortModelName() : std::string();
  // The player's own name for the car follows the model in quotes: model X1 with the name Red
  // reads X1 "Red". Without a stock car the model part is empty.
  if (car && !car->Name().empty()) name += " \"" + car->Name() + "\"";
  selectedCarName->SetText(name);
}

// --- the result ---

void MechanicScreenManageBlueprints::ShowResultPage() {
  currentPage_ = Page::Result;
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) panel->Buttons_HideAll();
  Status({"btnLabelMechanic", "labelCrewMechanicStatusBarWorkCompleted"});
  // Held from here across the animations and the server's answer, so the player cannot start a
  // second work or go back in between.
  Lock();
  // Runs once the transition is over: it hides the list and car pages, at most the first two of
  // the flipper, then lets the card's own animation lead to the request. If the animator or the
  // card is missing, the next step is called directly, so the chain does not stall.
  auto afterResult = [this] {
    if (::FlipPage* flip = flipPage.get())
      for (int i = 0; i < 2 && i < flip->Count(); ++i)
        if (flip->Pages[size_t(i)]) flip->Pages[size_t(i)]->GameObject()->SetActive(false);
    MechanicScreenControlPanel* panel = controlPanel_.get();
    BlueprintBig* card = panel ? panel->Blueprint() : nullptr;
    if (card)
      card->Anim_Upgrade({{this, &MechanicScreenManageBlueprints::ChooseResultPageRequest}});
    else
      ChooseResultPageRequest();
  };
  if (Planimator* a = animator_.get())
    a->Play("Result", {{this, afterResult}});
  else
    afterResult();
}

// Looks for an improver made for the chosen car first, then for the universal one, which is filed
// under car -1. For car 42 the keys tried are {type, 42} and {universal type, -1}. Null means
// there is none, and the requests are then sent without an improver.
Ptr<wire::InventoryItem> MechanicScreenManageBlueprints::GetImprover() const {
  if (!modifyTypeChoosen_ || !inventory_ || !inventory_->OneImproverForCar()) return nullptr;
  const int32_t carId = selectedCar_ ? selectedCar_->CarId() : -1;
  if (const auto* own = inventory_->OneImproverForCar()->Find({*modifyTypeChoosen_, carId}))
    return *own;
  const auto* universal =
      inventory_->OneImproverForCar()->Find({ImproversUtils::ToUniversal(*modifyTypeChoosen_), -1});
  return universal ? *universal : nullptr;
}

// Input is unlocked before the wait, because the player has to be able to close the message.
void MechanicScreenManageBlueprints::OnRequestFailed() {
  // The client's error handling shows its message right after this callback; the work ends
  // when the player has closed it, so that the welcome page does not change under it.
  Unlock();
  StartRoutine(EndAfterErrorMessage());
}

Routine MechanicScreenManageBlueprints::EndAfterErrorMessage() {
  // Gives the message a frame to appear; looked for at once, it would not be found and the state
  // would end under it.
  co_await NextFrame{};
  // A failure that shows no message (analysis switched off meanwhile) ends the work at once.
  if (Alert* alert = uiManager->GetAlert(); alert && alert->Shown()) co_await Closed(alert);
  OnStateOver.Fire();
}

void MechanicScreenManageBlueprints::ChooseResultPageRequest() {
  // Remembers the blueprint the work started from, which the comparison, the tooltip for an empty
  // result and the way back to the list all use.
  initialBlueprint_ = selected_;
  if (!modifyTypeChoosen_) {
    mechanicManager->AnalyzeBlueprint(
        selected_, selectedCar_,
        {{this,
          [this](const Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>& r) {
            Ptr<wire::InventoryItem> item;
            if (r && r->Blueprint()) {
              // The analysis answers with a bare blueprint, so it is wrapped in a new item to suit
              // the comparison, which takes items. An answer without one passes null on.
              item = New<wire::InventoryItem>();
              item->SetUpgradeBlueprint(r->Blueprint());
            }
            StartRoutine(OnAnalyseSucces(item));
          }}},
        {{this, [this](Failure) { OnRequestFailed(); }}});
    return;
  }
  Ptr<wire::InventoryItem> improver = GetImprover();
  // An upgrade and a redraw share the answer handler, which reads the same flag to choose its
  // buttons.
  if (isUpgradeBlueprint_) {
    mechanicManager->ModifyOrUpgradeBlueprint(
        selected_, improver, selectedCar_,
        {{this,
          [this](const Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>& r) {
            StartRoutine(OnUpgradeBpSucess(r ? r->InventoryItem() : nullptr));
          }}},
        {{this, [this](Failure) { OnRequestFailed(); }}});
    return;
  }
  // A redraw only fetches a candidate here. It is put in place by the separate request in
  // SetPossibleUpgradeBlueprint, if the player accepts it.
  mechanicManager->GetPossibleUpgradeBlueprint(
      selected_, improver, selectedCar_,
      {{this,
        [this](const Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>& r) {
          StartRoutine(OnUpgradeBpSucess(r ? r->InventoryItem() : nullptr));
        }}},
      {{this, [this](Failure) { OnRequestFailed(); }}});
}

void MechanicScreenManageBlueprints::ShowTooltip(const Ptr<wire::InventoryItem>& item,
                                                 const std::string& tip, bool redo) {
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (panel && panel->TooltipPanel && item)
    panel->TooltipPanel->Show(*item, selectedCar_.get(), tip, redo);
}

Routine MechanicScreenManageBlueprints::OnAnalyseSucces(Ptr<wire::InventoryItem> item) {
  co_await NextFrame{};
  co_await NextFrame{};
  // Looked up after the waits rather than before, since the panel may have gone in those two
  // frames.
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (!panel) co_return;
  // newBlueprint_ is not set for an analysis, so leaving this result leads back to the list
  // instead of ending the state.
  if (item) {
    if (initialBlueprint_)
      panel->Button_RedrawResult(
          {{this,
            [this] {
              if (!selected_ || !selected_->UpgradeBlueprint()) return;
              isUpgradeBlueprint_ = false;
              // The redraw starts from the selected blueprint, not from the analysed one. After
              // the funds check and the fold it goes straight to ShowResultPage, so the car chosen
              // for the analysis is kept and not asked for again.
              modifyTypeChoosen_ =
                  ThriftExtensions::GetBpRedrawType(*selected_->UpgradeBlueprint());
              priceManager->CheckFunds(
                  mechanicManager->BlueprintModifyPrice(*selected_->UpgradeBlueprint()),
                  {{this,
                    [this] {
                      if (auto* p = controlPanel_.get())
                        p->FoldAnimation({{this, &MechanicScreenManageBlueprints::ShowResultPage}});
                    }}},
                  {}, false, false);
            }}},
          *initialBlueprint_);
    StartRoutine(ShowCompareAnimation(item, false));
    co_return;
  }
  // With nothing to compare, the old card is shown again with a plain confirm button, and input is
  // released once its animation has ended.
  panel->Buttons_Claim({{this, &MechanicScreenManageBlueprints::OnResultDone}}, Localize("ok"));
  if (panel->TooltipPanel) panel->TooltipPanel->Hide();
  auto tooltip = [this] {
    ShowTooltip(initialBlueprint_, "labelCrewMechanic_Tooltip_TopBlueprint", false);
    Unlock();
  };
  if (BlueprintBig* card = panel->Blueprint())
    card->Anim_Normal({{this, tooltip}});
  else
    tooltip();
}

Routine MechanicScreenManageBlueprints::OnUpgradeBpSucess(Ptr<wire::InventoryItem> item) {
  co_await NextFrame{};
  co_await NextFrame{};
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (!panel) co_return;
  // The buttons accept the candidate, draw again or leave. The flag tells the panel whether there
  // is a candidate to accept.
  auto modifyButtons = [this, panel](bool hasNew) {
    panel->ShowModifyButtons({{this, &MechanicScreenManageBlueprints::SetPossibleUpgradeBlueprint}},
                             {{this, &MechanicScreenManageBlueprints::OnRedrawCurrent}},
                             {{this, &MechanicScreenManageBlueprints::OnResultDone}}, hasNew);
  };
  if (item) {
    // Kept for the accept request, and also the sign by which OnResultDone ends the state.
    newBlueprint_ = item;
    // The upgrade request has already done its work, so claiming is all that is left; a redraw
    // still needs the player's decision.
    if (isUpgradeBlueprint_)
      panel->Buttons_Claim({{this, &MechanicScreenManageBlueprints::OnResultDone}});
    else
      modifyButtons(true);
    StartRoutine(ShowCompareAnimation(item, true));
    co_return;
  }
  // A redraw that brings nothing does not clear newBlueprint_, so a candidate from an earlier draw
  // can still be accepted.
  if (isUpgradeBlueprint_)
    panel->Buttons_Claim({{this, &MechanicScreenManageBlueprints::OnResultDone}}, Localize("ok"));
  else
    modifyButtons(newBlueprint_ != nullptr);
  if (panel->TooltipPanel) panel->TooltipPanel->Hide();
  auto tooltip = [this] {
    ShowTooltip(initialBlueprint_, "labelCrewMechanic_Tooltip_TopBlueprint", true);
    Unlock();
  };
  if (BlueprintBig* card = panel->Blueprint())
    card->Anim_Normal({{this, tooltip}});
  else
    tooltip();
}

Routine MechanicScreenManageBlueprints::ShowCompareAnimation(Ptr<wire::InventoryItem> item,
                                                             bool redo) {
  co_await NextFrame{};
  co_await NextFrame{};
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (!panel) co_return;
  // The tooltip and the unlock wait for the end of the animation. The lambda holds the item by
  // value because this routine has finished by then.
  panel->ShowCompareAnimation(initialBlueprint_, item, {{this, [this, item, redo] {
                                                           ShowTooltip(item, {}, redo);
                                                           Unlock();
                                                         }}});
}

// Sends the original and the candidate together. GetImprover is asked again and searches by the
// same type and car as the request that fetched the candidate.
void MechanicScreenManageBlueprints::SetPossibleUpgradeBlueprint() {
  Lock();
  mechanicManager->SetPossibleUpgradeBlueprint(
      selected_, newBlueprint_, GetImprover(), selectedCar_,
      {{this,
        [this](const Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>&) {
          // Released before OnResultDone, which takes no lock when it ends the state and takes its
          // own when it returns to the list.
          Unlock();
          OnResultDone();
        }}},
      {{this, [this](Failure) { OnRequestFailed(); }}});
}

void MechanicScreenManageBlueprints::OnResultDone() {
  // A new blueprint ends the whole state, whether it was accepted or left. Without one, as after
  // an analysis, the player returns to the list with the same blueprint selected.
  if (newBlueprint_) {
    OnStateOver.Fire();
    return;
  }
  Lock();
  MechanicScreenControlPanel* panel = controlPanel_.get();
  // Runs after the panel is back to a single card: the tooltip and the state are reset, the list
  // page is set without a flip, and input is released only when the "Manage" animation is over.
  auto back = [this] {
    if (MechanicScreenControlPanel* p = controlPanel_.get(); p && p->TooltipPanel)
      p->TooltipPanel->Hide();
    ResetBackToManageList();
    flipPage->GoToPageImmediate(0);
    if (Planimator* a = animator_.get())
      a->Play("Manage", {{this, &MechanicScreenManageBlueprints::Unlock}});
    else
      Unlock();
  };
  if (panel)
    panel->ResetToOnePrint(initialBlueprint_, {{this, back}});
  else
    back();
}

// Shared by the way back from the car page and from a result. Clearing the car makes the next work
// choose its own.
void MechanicScreenManageBlueprints::ResetBackToManageList() {
  selectedCar_ = nullptr;
  currentPage_ = Page::BlueprintList;
  // The breadcrumb names the list again: it still read the car page's or "Work completed".
  Status({"btnLabelMechanic", "labelCrewMechanicStatusBarSelectBp"});
  TransformExtensions::DestroyEachChild(carSelection.get());
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) {
    // The car page and the result put other buttons on the panel, so the three works are bound
    // again and enabled for the blueprint still selected.
    panel->Buttons_BpOptions({{this, &MechanicScreenManageBlueprints::OnAnalyseCurrent}},
                             {{this, &MechanicScreenManageBlueprints::OnRedrawCurrent}},
                             {{this, &MechanicScreenManageBlueprints::OnUpgradeCurrent}});
    if (selected_ && selected_->UpgradeBlueprint())
      panel->Buttons_BpOptions_Enable(*selected_->UpgradeBlueprint());
  }
}

bool MechanicScreenManageBlueprints::OverrideBack() {
  ::FlipPage* flip = flipPage.get();
  // Back is swallowed while the pages are flipping, so a second press cannot start another flip on
  // top of the first.
  if (flip && flip->Animating) return true;
  switch (currentPage_) {
    case Page::Result:
      // Back acts like the button that leaves the result, so a redraw's candidate is not sent for
      // acceptance.
      OnResultDone();
      return true;
    case Page::CarSelection:
      ResetBackToManageList();
      if (flip) flip->GoToPage(0);
      return true;
    default:
      // On the list there is nothing to undo here, and the caller is left to handle Back.
      return false;
  }
}

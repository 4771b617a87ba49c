/*
 * Leads the player through making a blueprint, either at random or from a wild card by choosing
 * colour, category and unit on successive pages. Init must run first: it stores the collaborators
 * and connects each toggle to a handler that records the choice in selected_ and refreshes the
 * page, which in turn sets the buttons, status and tip. Both ways meet in ShowResultState, whose
 * animations lead to ApplyWildCard; a stored random response is shown there directly, otherwise
 * the wild card request is sent. Input is locked from the result state until ShowItem or an early
 * end, and OnStateOver tells the owner that the state is finished.
 */
#include "upgrades/mechanic/mechanic_create_blueprint.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "cars/purchase_slots_screen.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/error_handler.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_animator.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/ApplyWildCardResponse.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/UpgradeBlueprint.h"

// Only the animator is optional; without it a random blueprint goes straight to the result. Init
// uses flipPage and the two tile roots without a null test, so the scene has to supply them.
REFLECT(MechanicScreenCreateBlueprint, Component, OPTIONAL(blueprintAnimator), FIELD(flipPage),
        FIELD(disabledColor), FIELD(step0_WildCardView), FIELD(step1_WildCardView),
        FIELD(step1Blue), FIELD(step1Yellow), FIELD(step1Black), FIELD(step1Toggles),
        FIELD(step2CategoryRoot), FIELD(step3UnitsRoot), FIELD(step1BpTypeTips),
        FIELD(step2CategoryTips), FIELD(step3UnitTips));

namespace {

// This order is shared by index with WildCards, the view paths and the draw's landing index.
// Reordering it alone would pair toggles with the wrong colours.
constexpr wire::WildCardType kColours[] = {wire::WildCardType::BLUEPRINT_BLUE,
                                           wire::WildCardType::BLUEPRINT_YELLOW,
                                           wire::WildCardType::BLUEPRINT_BLACK};

// These names become part of localization keys, so renaming an enum value changes which tip text
// is looked up.
std::string EnumText(wire::WildCardType t) {
  return std::string(wire::EnumName(t));
}
std::string EnumText(wire::UpgradeCategory c) {
  return std::string(wire::EnumName(c));
}
std::string EnumText(wire::UpgradeUnit u) {
  return std::string(wire::EnumName(u));
}

}  // namespace

::FlipPage* MechanicScreenCreateBlueprint::FlipPage() const {
  return flipPage.get();
}
MechanicScreenStatusBar* MechanicScreenCreateBlueprint::StatusBar() const {
  return statusBar_.get();
}
void MechanicScreenCreateBlueprint::SetCreateRandomResponse(
    Ptr<wire::CrewMechanicCreateBlueprintResponse> response) {
  // Once a response is stored here, ApplyWildCard shows its item instead of sending a request.
  createRandomResponse_ = std::move(response);
}

// --- set-up ---

std::vector<WildCardView> MechanicScreenCreateBlueprint::ResolveViews(
    const std::vector<std::string>& paths) {
  // A path that finds no object is skipped, but the index still moves on, so the remaining paths
  // keep their colours: with the second one missing, the views are blue and black. Paths after the
  // third are ignored.
  std::vector<WildCardView> views;
  for (size_t i = 0; i < paths.size() && i < std::size(kColours); ++i) {
    SceneObject* o = GameObject()->Find(paths[i]);
    if (!o) continue;
    WildCardView v;
    if (SceneObject* icon = o->Find("Icon")) v.Image = icon->GetComponent<UiPicture>();
    if (SceneObject* text = o->Find("Text")) v.Text = text->GetComponent<UiText>();
    v.CardType = kColours[i];
    views.push_back(v);
  }
  return views;
}

// No inventory, no table and no entry for the colour all count as holding none.
int32_t MechanicScreenCreateBlueprint::Count(wire::WildCardType type) const {
  if (!inventory_ || !inventory_->WildCardsCount()) return 0;
  const int32_t* n = inventory_->WildCardsCount()->Find(type);
  return n ? *n : 0;
}

Ptr<PlayerCar> MechanicScreenCreateBlueprint::CurrentCar() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Colours are touched only at zero, so cards the player holds keep the look set in the scene.
void MechanicScreenCreateBlueprint::FillCounters(const std::vector<WildCardView>& views) {
  for (const WildCardView& v : views) {
    const int32_t n = Count(v.CardType);
    if (UiText* t = v.Text.get()) {
      t->SetText("x" + std::to_string(n));
      if (n == 0) t->SetColor(disabledColor);
    }
    if (UiPicture* p = v.Image.get(); p && n == 0) p->SetColor(disabledColor);
  }
}

// Prepares the whole state and ends on page 0. Every call adds handlers to the toggles and removes
// none, so a second call on the same object would add them again.
void MechanicScreenCreateBlueprint::Init(Planimator* animator,
                                         MechanicScreenControlPanel* controlPanel,
                                         const Ptr<MechanicInventory>& inventory,
                                         MechanicScreenStatusBar* statusBar) {
  animator_ = animator;
  controlPanel_ = controlPanel;
  inventory_ = inventory;
  statusBar_ = statusBar;
  Ptr<PlayerCar> car = CurrentCar();
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  if (controlPanel) {
    controlPanel->Init(inventory);
    if (BlueprintBig* card = controlPanel->Blueprint(); card && stock)
      card->SetToUnknownState(*stock);
  }
  views0_ = ResolveViews(step0_WildCardView);
  views1_ = ResolveViews(step1_WildCardView);
  FillCounters(views0_);
  FillCounters(views1_);
  // Entries may be null but keep their place, so i also names the colour in kColours.
  const std::vector<UiToggle*> colours = WildCards();
  for (size_t i = 0; i < colours.size(); ++i) {
    UiToggle* t = colours[i];
    if (!t) continue;
    const wire::WildCardType type = kColours[i];
    // A colour the player has no card of cannot be picked by hand.
    t->SetInteractable(Count(type) != 0);
    t->changed += {this, [this, type](bool on) { OnColourChanged(type, on); }};
  }
  // Electric cars can choose only tires and weight. Without a current car this is false and every
  // category tile is enabled.
  const bool electric = stock && stock->IsElectricCar();
  step2Categories_.clear();
  for (UpgradeCategoryTile* tile :
       step2CategoryRoot->GameObject()->GetComponentsInChildren<UpgradeCategoryTile>(true)) {
    step2Categories_.emplace_back(tile);
    const wire::UpgradeCategory c = tile->Category();
    if (electric && c != wire::UpgradeCategory::TIRES && c != wire::UpgradeCategory::WEIGHT)
      tile->Disable();
    else
      tile->Enable();
    if (UiToggle* t = tile->Toggle())
      t->changed += {this, [this, c](bool on) { OnCategoryChanged(c, on); }};
  }
  step3UnitCache_.clear();
  for (UpgradeUnitTile* tile :
       step3UnitsRoot->GameObject()->GetComponentsInChildren<UpgradeUnitTile>(true)) {
    step3UnitCache_.emplace_back(tile);
    const wire::UpgradeUnit u = tile->Unit();
    if (UiToggle* t = tile->Toggle())
      t->changed += {this, [this, u](bool on) { OnUnitChanged(u, on); }};
  }
  // The page position is reset before page 0 is filled, since OverrideBack works from the flip
  // page's number.
  flipPage->Init(0);
  RefreshPage0();
}

// Missing toggles stay in the list as null so that positions match kColours; callers have to test
// each entry.
std::vector<UiToggle*> MechanicScreenCreateBlueprint::WildCards() const {
  return {step1Blue.get(), step1Yellow.get(), step1Black.get()};
}

// The keys are taken by value because they are translated in place. Nothing is written once the
// status bar has been handed to the random draw.
void MechanicScreenCreateBlueprint::RefreshStatus(std::vector<std::string> keys) {
  MechanicScreenStatusBar* bar = statusBar_.get();
  if (!bar) return;
  for (std::string& k : keys) k = Localize(k);
  bar->Refresh(keys);
}

void MechanicScreenCreateBlueprint::SetTip(const Ref<UiText>& label, const std::string& key) {
  if (UiText* t = label.get()) t->SetText(Localize(key));
}

// --- pages ---

void MechanicScreenCreateBlueprint::RefreshPage0() {
  // Coming back to page 0 drops all three choices. The colour toggles go off silently, because
  // their handler would refresh page 1 over this page's buttons. Category and unit toggles may
  // stay lit here; the steps that open their pages put them out.
  selected_ = {};
  for (UiToggle* t : WildCards())
    if (t) t->SetIsOnSilently(false);
  Ptr<PlayerCar> car = CurrentCar();
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (panel) {
    if (BlueprintBig* card = panel->Blueprint(); card && car && car->StockCar())
      card->SetToUnknownState(*car->StockCar());
    panel->Buttons_CreateNew(inventory_ && inventory_->HasWildCards(),
                             {{this, &MechanicScreenCreateBlueprint::OnRandom}},
                             {{this, &MechanicScreenCreateBlueprint::OnUseWildCard}});
  }
  RefreshStatus({"btnLabelMechanic", "labelCrewMechanicStatusBarCreateNewBp"});
}

void MechanicScreenCreateBlueprint::OnUseWildCard() {
  // A press while the pages still turn waits for the turn to end.
  if (flipPage && flipPage->Animating) return;
  // Preselects the first colour held, in the order blue, yellow, black: with counts 0, 2 and 1 it
  // is yellow. The choice is also stored directly, so it does not depend on the toggle reporting a
  // change.
  const std::vector<UiToggle*> colours = WildCards();
  for (size_t i = 0; i < colours.size(); ++i) {
    if (Count(kColours[i]) <= 0 || !colours[i]) continue;
    colours[i]->SetIsOn(true);
    selected_.WildCard = kColours[i];
    break;
  }
  flipPage->NextPage();
  // Refreshed after the preselection, so Next is enabled at once when a colour is lit.
  RefreshPage1();
}

// Next follows the toggles, while the tip follows selected_. The button is set before SelectFirst:
// if that call lights a toggle, OnColourChanged runs this method again, and the outer call must
// not disable Next afterwards.
void MechanicScreenCreateBlueprint::RefreshPage1() {
  MechanicScreenControlPanel* panel = controlPanel_.get();
  bool anyOn = false;
  for (UiToggle* t : WildCards()) anyOn = anyOn || (t && t->IsOn());
  if (panel) {
    panel->Buttons_Next({{this, &MechanicScreenCreateBlueprint::OnCategoryStep}});
    panel->Buttons_Next_Enable(anyOn);
  }
  if (!anyOn)
    MechanicScreenControlPanel::SelectFirst(uiManager.ptr().get(),
                                            {step1Black.get(), step1Yellow.get(), step1Blue.get()});
  RefreshStatus({"btnLabelMechanic", "labelCrewMechanicStatusBarChooseWildCard"});
  SetTip(step1BpTypeTips, selected_.WildCard ? "labelCrewMechanicCreate_BlueprintTypeTips_" +
                                                   EnumText(*selected_.WildCard)
                                             : "labelCrewMechanicCreate_BlueprintTypeTips_Generic");
}

// Switching off only refreshes the page and leaves the stored colour alone, so when the player
// moves from one colour to another, the order of the off and on events does not matter. Category
// and unit are kept as well.
void MechanicScreenCreateBlueprint::OnColourChanged(wire::WildCardType type, bool on) {
  if (on) {
    selected_.WildCard = type;
    if (MechanicScreenControlPanel* panel = controlPanel_.get())
      if (BlueprintBig* card = panel->Blueprint()) card->SelectBpType(static_cast<int32_t>(type));
  }
  RefreshPage1();
}

void MechanicScreenCreateBlueprint::OnCategoryStep() {
  // A press while the pages still turn waits for the turn to end.
  if (flipPage && flipPage->Animating) return;
  // Checks the count again, so a colour without a card cannot lead on to the categories.
  if (!selected_.WildCard || Count(*selected_.WildCard) <= 0) return;
  flipPage->NextPage();
  // With no category stored, a lit tile is left over from an earlier pass, for example after going
  // back to page 0. Unless it is put out, Next would be enabled for a choice that OnUnitStep
  // refuses.
  if (!selected_.UpgradeCategory)
    for (const Ref<UpgradeCategoryTile>& tile : step2Categories_)
      if (UiToggle* t = tile ? tile->Toggle() : nullptr) t->SetIsOnSilently(false);
  RefreshPage2();
}

// Only an active tile can become the one selected first, while a lit toggle counts whether its
// tile is active or not. As on page 1, Next is set before SelectFirst because the selection may
// lead back here.
void MechanicScreenCreateBlueprint::RefreshPage2() {
  bool anyOn = false;
  UiToggle* first = nullptr;
  for (const Ref<UpgradeCategoryTile>& tile : step2Categories_) {
    UiToggle* t = tile ? tile->Toggle() : nullptr;
    if (!t) continue;
    if (!first && tile->GameObject()->ActiveSelf()) first = t;
    anyOn = anyOn || t->IsOn();
  }
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) {
    panel->Buttons_Next({{this, &MechanicScreenCreateBlueprint::OnUnitStep}});
    panel->Buttons_Next_Enable(anyOn);
  }
  if (!anyOn && first) MechanicScreenControlPanel::SelectFirst(uiManager.ptr().get(), {first});
  RefreshStatus({"btnLabelMechanic", "labelCrewMechanicStatusBarChooseWildCard",
                 "labelCrewMechanicStatusBarCategory"});
  SetTip(step2CategoryTips,
         selected_.UpgradeCategory
             ? "labelCrewMechanicCreate_CategoryTips_" + EnumText(*selected_.UpgradeCategory)
             : "labelCrewMechanicCreate_CategoryTips_Generic");
}

void MechanicScreenCreateBlueprint::OnCategoryChanged(wire::UpgradeCategory category, bool on) {
  if (on) {
    selected_.UpgradeCategory = category;
    // Which units exist depends on the category, so an earlier unit is dropped from both the
    // selection and the card.
    selected_.Unit.reset();
    if (MechanicScreenControlPanel* panel = controlPanel_.get())
      if (BlueprintBig* card = panel->Blueprint()) {
        card->SelectCategory(category);
        card->ClearUnit();
      }
  }
  RefreshPage2();
}

// Shows only the units the car has in this category and gives them icon and background. The colour
// number is the wild card's enum value when the player chooses and the blueprint's plus points in
// the random draw. Without a car every tile is hidden.
void MechanicScreenCreateBlueprint::UpdateUnitsIcons(wire::UpgradeCategory category,
                                                     int32_t colour) {
  Ptr<PlayerCar> car = CurrentCar();
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  for (const Ref<UpgradeUnitTile>& tile : step3UnitCache_) {
    if (!tile) continue;
    const bool has = stock && PlayerCarUpgrades::HasUpgrade(*stock, category, tile->Unit());
    tile->GameObject()->SetActive(has);
    if (!has) continue;
    if (Ptr<UiSprite> s = spriteManager->GetUpgradeUnitImage(category, tile->Unit()))
      if (tile->image) s->ApplyTo(tile->image.get());
    if (UiGraphic* back = tile->Background())
      back->SetColor(InventoryItemTile::BackgroundColor(colour));
  }
}

void MechanicScreenCreateBlueprint::OnUnitStep() {
  // A press while the pages still turn waits for the turn to end.
  if (flipPage && flipPage->Animating) return;
  // The lines below read both choices without a further test.
  if (!selected_.UpgradeCategory || !selected_.WildCard) return;
  flipPage->NextPage();
  if (!selected_.Unit)
    for (const Ref<UpgradeUnitTile>& tile : step3UnitCache_)
      if (UiToggle* t = tile ? tile->Toggle() : nullptr) t->SetIsOnSilently(false);
  const wire::UpgradeCategory category = *selected_.UpgradeCategory;
  // Has to come before RefreshPage3, which picks its first toggle among the tiles made active
  // here.
  UpdateUnitsIcons(category, static_cast<int32_t>(*selected_.WildCard));
  RefreshPage3();
  // A category that has been answered is not asked for again. A failed request leaves no entry, so
  // the next visit tries once more.
  if (topBpsInstalled_.contains(category)) return;
  // The request needs the id of an actual wild card item, so one of the chosen colour is looked
  // up. Without it the page still works, just without the warning tip.
  const Ptr<wire::InventoryItem>* sample =
      inventory_ && inventory_->OneWildCard() ? inventory_->OneWildCard()->Find(*selected_.WildCard)
                                              : nullptr;
  Ptr<PlayerCar> car = CurrentCar();
  if (!sample || !*sample || !car) return;
  marketManager->RequestTopUpgradedUnits(
      car->Id(), (*sample)->Id(), category,
      {{this,
        [this, category](const Ptr<Set<wire::UpgradeUnit>>& units) {
          // The entry is created even when the answer is null, which marks the category as asked.
          auto& known = topBpsInstalled_[category];
          if (units)
            for (wire::UpgradeUnit u : *units) known.insert(u);
          // The answer may come after a unit has been chosen, so the page is refreshed to let its
          // tip turn into the warning.
          RefreshPage3();
        }}},
      {{this, [this](Failure f) { OnRequestFailed(f, false); }}});
}

void MechanicScreenCreateBlueprint::RefreshPage3() {
  bool anyOn = false;
  UiToggle* first = nullptr;
  for (const Ref<UpgradeUnitTile>& tile : step3UnitCache_) {
    UiToggle* t = tile ? tile->Toggle() : nullptr;
    if (!t) continue;
    if (!first && tile->GameObject()->ActiveSelf()) first = t;
    anyOn = anyOn || t->IsOn();
  }
  // A change of category clears the stored unit but not the toggles. A tile lit without a stored
  // unit is therefore no choice and is put out silently, which keeps Next disabled.
  if (!selected_.Unit && anyOn) {
    for (const Ref<UpgradeUnitTile>& tile : step3UnitCache_)
      if (UiToggle* t = tile ? tile->Toggle() : nullptr) t->SetIsOnSilently(false);
    anyOn = false;
  }
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) {
    panel->Buttons_Next({{this, &MechanicScreenCreateBlueprint::ShowResultState}});
    panel->Buttons_Next_Enable(anyOn);
  }
  if (!anyOn && first) MechanicScreenControlPanel::SelectFirst(uiManager.ptr().get(), {first});
  RefreshStatus({"btnLabelMechanic", "labelCrewMechanicStatusBarChooseWildCard",
                 "labelCrewMechanicStatusBarCategory", "labelCrewMechanicStatusBarUnit"});
  // The tip is generic until a unit is chosen. After that it is the warning if the unit is in the
  // category's answered set, or else the text for that category and unit, which also stands while
  // the answer is on its way.
  std::string tip = "labelCrewMechanicCreate_UnitTips_Generic";
  if (selected_.Unit && selected_.UpgradeCategory) {
    auto known = topBpsInstalled_.find(*selected_.UpgradeCategory);
    if (known != topBpsInstalled_.end() && known->second.contains(*selected_.Unit))
      tip = "labelWildWarning";
    else
      tip = "labelCrewMechanicCreate_UnitTips_" + EnumText(*selected_.UpgradeCategory) + "_" +
            EnumText(*selected_.Unit);
  }
  SetTip(step3UnitTips, tip);
}

// The card needs the category to show a unit, so it is updated only when one is stored.
void MechanicScreenCreateBlueprint::OnUnitChanged(wire::UpgradeUnit unit, bool on) {
  if (on) {
    selected_.Unit = unit;
    if (MechanicScreenControlPanel* panel = controlPanel_.get())
      if (BlueprintBig* card = panel->Blueprint(); card && selected_.UpgradeCategory)
        card->SelectUnit(*selected_.UpgradeCategory, unit);
  }
  RefreshPage3();
}

// --- the result ---

void MechanicScreenCreateBlueprint::ReleaseLock() {
  // May be called with no lock held; clearing the handle keeps a lock from being released twice.
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

void MechanicScreenCreateBlueprint::OnDestroy() {
  ReleaseLock();
}

// Entered from Next on the unit page, from the end of the random draw and from ShowResultPage. The
// order is the "Result" animation, the card's own animation, then ApplyWildCard; a missing
// animator or card just shortens the chain, so ApplyWildCard is still reached.
void MechanicScreenCreateBlueprint::ShowResultState() {
  MechanicScreenControlPanel* panel = controlPanel_.get();
  if (panel) panel->Buttons_HideAll();
  // The control panel's tip of the result takes the place of the pages' tip lines, whose plates
  // would show beside it.
  for (const Ref<UiText>* tip : {&step1BpTypeTips, &step2CategoryTips, &step3UnitTips})
    if (UiText* label = tip->get(); label && label->GameObject()->Parent())
      label->GameObject()->Parent()->SetActive(false);
  // An earlier lock is given back before the handle is overwritten, as it could not be released
  // through this object afterwards.
  ReleaseLock();
  lock_ = uiManager->LockInput();
  RefreshStatus({"btnLabelMechanic", "labelCrewMechanicStatusBarWorkCompleted"});
  auto applyAfterCard = [this] {
    MechanicScreenControlPanel* p = controlPanel_.get();
    BlueprintBig* card = p ? p->Blueprint() : nullptr;
    if (!card) {
      ApplyWildCard();
      return;
    }
    card->Anim_CreateNew({{this, &MechanicScreenCreateBlueprint::ApplyWildCard}});
  };
  if (Planimator* a = animator_.get())
    a->Play("Result", {{this, applyAfterCard}});
  else
    applyAfterCard();
}

void MechanicScreenCreateBlueprint::ShowResultPage(
    const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response) {
  createRandomResponse_ = response;
  ShowResultState();
}

// Ends in one of three ways: showing the random item after a second, ending the state because a
// choice, car or card is missing, or sending the request. A random answer that was null also
// arrives here, finds no choices since page 0 cleared them, and ends the state.
void MechanicScreenCreateBlueprint::ApplyWildCard() {
  if (const auto& r = createRandomResponse_) {
    // Pending items come first, matching the item the animator draws.
    const auto& items =
        r->HasPendingInventoryItems() ? r->PendingInventoryItems() : r->InventoryItems();
    Ptr<wire::InventoryItem> first = items && items->Count() > 0 ? (*items)[0] : nullptr;
    StartRoutine(ShowItem(1.0f, first));
    return;
  }
  const Ptr<wire::InventoryItem>* sample =
      inventory_ && inventory_->OneWildCard() && selected_.WildCard
          ? inventory_->OneWildCard()->Find(*selected_.WildCard)
          : nullptr;
  Ptr<PlayerCar> car = CurrentCar();
  if (!sample || !*sample || !car || !selected_.UpgradeCategory || !selected_.Unit) {
    // The lock from ShowResultState has to go on this way out too, because ShowItem will not run
    // to release it.
    ReleaseLock();
    OnStateOver.Fire();
    return;
  }
  const int64_t requestMs = Time::NowUnixMs();
  // Must run before the request is sent, since a lost answer is settled by comparing the inventory
  // with this list.
  NoteHeldBlueprints();
  marketManager->ApplyWildCard(
      car->Id(), (*sample)->Id(), *selected_.UpgradeCategory, *selected_.Unit,
      {{this,
        [this, requestMs](const Ptr<wire::ApplyWildCardResponse>& response) {
          StartRoutine(Received(response ? response->InventoryItemId() : 0, requestMs));
        }}},
      {{this, [this](Failure f) { OnRequestFailed(f, true); }}});
}

Routine MechanicScreenCreateBlueprint::Received(int32_t itemId, int64_t requestMs) {
  co_await NextFrame{};
  co_await NextFrame{};
  // Measured after the two frames, so they count towards the one second the result is held back.
  // An answer handled after 300 ms leaves a delay of 0.7 s; after 1500 ms it is -0.5 s, and
  // ShowItem does not wait.
  const int64_t elapsed = Time::NowUnixMs() - requestMs;
  Ptr<wire::InventoryItem> item;
  if (const Ptr<::Profile>& profile = settings->Profile()) item = profile->GetInventoryItem(itemId);
  StartRoutine(ShowItem(static_cast<float>(1000 - elapsed) / 1000.0f, item));
}

// The last step of both ways. The item is held by value so that it survives the waits. A null item
// leaves out the card details and the tooltip, but Claim still appears and the lock is released,
// so the player can go on.
Routine MechanicScreenCreateBlueprint::ShowItem(float delay, Ptr<wire::InventoryItem> item) {
  if (delay > 0) co_await Seconds{delay};
  co_await NextFrame{};
  MechanicScreenControlPanel* panel = controlPanel_.get();
  BlueprintBig* card = panel ? panel->Blueprint() : nullptr;
  if (card && item && item->UpgradeBlueprint())
    card->ShowAffectionsAndCpr(*item->UpgradeBlueprint());
  if (panel) panel->Buttons_Claim({{this, &MechanicScreenCreateBlueprint::OnClaim}});
  // Finds the panel again when it runs, because the card's animation may call it later.
  auto tooltip = [this, item] {
    MechanicScreenControlPanel* p = controlPanel_.get();
    if (p && p->TooltipPanel && item) p->TooltipPanel->Show(*item, CurrentCar().get(), {}, true);
  };
  if (card)
    card->Anim_Normal({{this, tooltip}});
  else
    tooltip();
  ReleaseLock();
  // From here on OverrideBack no longer turns pages back.
  stateOver_ = true;
}

// Only a random response with a pending item needs the slots screen; anything else ends the state
// at once.
void MechanicScreenCreateBlueprint::OnClaim() {
  const auto& r = createRandomResponse_;
  if (!r || !r->HasPendingInventoryItems() || !r->PendingInventoryItems() ||
      r->PendingInventoryItems()->Count() == 0) {
    OnStateOver.Fire();
    return;
  }
  // The new blueprint found no free storage slot: the player buys one or lets it go, and the
  // state ends when the mechanic shows again.
  if (ScreenController* active = uiManager->ActiveScreen())
    active->OnShown += {this, [this] { OnStateOver.Fire(); }};
  // Opened after the handler was added, so that the handler sits on the screen that was active
  // before and not on the slots screen.
  if (auto* slots = uiManager->Open<PurchaseSlotsScreen>()) {
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add((*r->PendingInventoryItems())[0]);
    slots->Init(items, true);
  } else {
    OnStateOver.Fire();
  }
}

// applying is true only for the wild card request. For the other requests a network error returns
// here and leaves the state as it is.
void MechanicScreenCreateBlueprint::OnRequestFailed(Failure failure, bool applying) {
  if (!applying && ErrorHandler::IsNetworkError(failure)) return;
  // The error alert clears every input lock; when the player closes it the state ends.
  lock_ = nullptr;
  // Made though the answer was lost: once the player has read that, the blueprint the sync
  // brought is shown as an answered request shows it.
  Ptr<wire::InventoryItem> made = AppliedThoughLost(failure) ? NewBlueprint() : nullptr;
  // Without a recovered blueprint the state simply ends. A wild card blueprint is shown with no
  // delay; a random one is wrapped in a response of its own, so it takes the same way as a normal
  // answer, draw included.
  auto end = [this, made, applying] {
    if (!made) {
      OnStateOver.Fire();
      return;
    }
    if (applying) {
      StartRoutine(ShowItem(0.0f, made));
      return;
    }
    auto response = New<wire::CrewMechanicCreateBlueprintResponse>();
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add(made);
    response->SetInventoryItems(items);
    OnRandomCreated(response);
  };
  // The continuation waits until the player has closed the alert, or runs at once when there is
  // none.
  if (Alert* alert = uiManager->GetAlert())
    alert->OnClosed += {this, end};
  else
    end();
}

// Takes the ids of the blueprints held right before a request. The old list is cleared first, so
// only the latest request counts.
void MechanicScreenCreateBlueprint::NoteHeldBlueprints() {
  heldBefore_.clear();
  const Ptr<::Profile>& profile = settings->Profile();
  const auto& items = profile ? profile->Thrift()->InventoryItems() : nullptr;
  if (!items) return;
  for (const auto& item : *items)
    if (item && item->UpgradeBlueprint()) heldBefore_.insert(item->Id());
}

// Returns the first blueprint whose id was not noted: with 4 and 7 noted and 4, 7 and 9 held now,
// it is 9. Null means that nothing new has arrived.
Ptr<wire::InventoryItem> MechanicScreenCreateBlueprint::NewBlueprint() const {
  const Ptr<::Profile>& profile = settings->Profile();
  const auto& items = profile ? profile->Thrift()->InventoryItems() : nullptr;
  if (!items) return nullptr;
  for (const auto& item : *items)
    if (item && item->UpgradeBlueprint() && !heldBefore_.contains(item->Id())) return item;
  return nullptr;
}

// --- the random path ---

void MechanicScreenCreateBlueprint::OnRandom() {
  // The buttons go before the request is sent, so a second press cannot ask for another blueprint.
  if (MechanicScreenControlPanel* panel = controlPanel_.get()) panel->Buttons_HideAll();
  NoteHeldBlueprints();
  mechanicManager->CreateNewBlueprint({{this, &MechanicScreenCreateBlueprint::OnRandomCreated}},
                                      {{this, [this](Failure f) { OnRequestFailed(f, false); }}});
}

void MechanicScreenCreateBlueprint::OnRandomCreated(
    const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response) {
  if (MechanicScreenCreateBlueprintAnimator* draw = blueprintAnimator.get()) {
    draw->Run(this, statusBar_.get(), controlPanel_.get(), response);
    // The draw writes the status line from now on. With the reference cleared, this state's
    // RefreshStatus does nothing and cannot overwrite it.
    statusBar_ = nullptr;
    return;
  }
  ShowResultPage(response);
}

// --- back ---

bool MechanicScreenCreateBlueprint::OverrideBack() {
  // True means the press was dealt with here; false leaves it to the caller, which happens on page
  // 0 and once the result is shown.
  if (stateOver_) return false;
  ::FlipPage* flip = flipPage.get();
  // While the pages turn, the page number is still the old one: going back now would show one
  // page's choices under another's buttons, so the press is taken and dropped.
  if (flip && flip->Animating) return true;
  const int page = flip ? flip->CurrentPage : 0;
  if (page == 0) return false;
  if (flip) flip->PrevPage();
  // page is the number read before turning back, so each case refreshes the page below it: leaving
  // page 3 refreshes page 2. This also puts that page's Next handler back.
  switch (page) {
    case 1:
      RefreshPage0();
      break;
    case 2:
      RefreshPage1();
      break;
    default:
      RefreshPage2();
      break;
  }
  return true;
}

// A toggle without a "Layout-Count" object is left as it is.
void MechanicScreenCreateBlueprint::HideWildCardCounters() {
  for (UiToggle* t : WildCards())
    if (t)
      if (SceneObject* count = t->GameObject()->Find("Layout-Count")) count->SetActive(false);
}

// Hands out plain pointers that own nothing. They hold only while the screen's tiles exist, and a
// colour without a toggle appears as null.
MechanicScreenCreateBlueprint::TestSubjects MechanicScreenCreateBlueprint::UITest() const {
  TestSubjects s;
  const std::vector<UiToggle*> colours = WildCards();
  for (size_t i = 0; i < colours.size(); ++i) s.Step1[kColours[i]] = colours[i];
  for (const auto& c : step2Categories_) s.Step2.push_back(c.get());
  for (const auto& u : step3UnitCache_) s.Step3.push_back(u.get());
  s.UnitTips = step3UnitTips.get();
  return s;
}

/*
 * Drives the storage and market screen. The tab picks the source of the entries and the section
 * their kind; the tab's refresh method filters them into the list, and the list's selection drives
 * the info panel and the actions. Tab and section are set before a refresh, which reads them.
 * Purchases, sales and recalls go through MarketManager, whose callbacks refill the list. While
 * the loading sign is up the tab and section switches return at once, so a request that raises it
 * must lower it before switching. Lots that arrive while the screen is covered wait for OnShow.
 */
#include "upgrades/inventory/vm_inventory.h"

#include <algorithm>

#include "cars/car_info_view.h"
#include "cars/dealer/cars_filter.h"
#include "core/data/thrift_record_extensions.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/text/ui_localize_extended.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/inventory/inventory_filters.h"
#include "upgrades/inventory/inventory_info_panels.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "upgrades/mechanic/manage_blueprint_screen.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketAdsResponse.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TuningAtelier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/VideoOfferType.h"

REFLECT_ENUM(VMInventory::MarketTab, Market, Sale, Storage, BlueprintSelection);
REFLECT_ENUM(VMInventory::MarketSection, Blueprints, Rerolls, Improvers, Consumables, Boosters);
REFLECT(VMInventory, DeprecatedViewModelAbstract, FIELD(loadingGO), FIELD(listGO),
        FIELD(tabsButtons), FIELD(sectionsButtonsGO), FIELD(infoPanel), FIELD(emptyGO),
        OPTIONAL(aboutGO), OPTIONAL(aboutText), FIELD(list), FIELD(buttonTabMarket),
        FIELD(buttonTabSale), FIELD(buttonTabStorage), FIELD(buttonTabMarketSelectionGO),
        FIELD(buttonTabSaleSelectionGO), FIELD(buttonTabStorageSelectionGO),
        FIELD(buttonBlueprintsGO), FIELD(buttonRerollsGO), FIELD(buttonImproversGO),
        FIELD(buttonConsumablesGO), FIELD(buttonBoostersGO),
        FIELD(buttonSectionBlueprintsSelectionGO), FIELD(buttonSectionRerollsSelectionGO),
        FIELD(buttonSectionImproversSelectionGO), FIELD(buttonSectionConsumablesSelectionGO),
        FIELD(buttonSectionBoostersSelectionGO), FIELD(infoName), FIELD(infoCar), FIELD(infoStars),
        FIELD(infoPrice), FIELD(infoMarketGO), OPTIONAL(infoIconGO), FIELD(blueprintParentGO),
        FIELD(improverParentGO), FIELD(wildCardParentGO), FIELD(suspensionParentGO),
        FIELD(infoText), FIELD(infoItemGO), FIELD(buyButton), FIELD(infoStorage), FIELD(infoMarket),
        FIELD(infoSale), FIELD(infoBoosters), FIELD(infoConsumables),
        OPTIONAL(infoBlueprintSelection), FIELD(goldRefreshBtn), FIELD(videoAdRefreshBtn),
        FIELD(separator), FIELD(goldRefreshTxt), OPTIONAL(titleText),
        OPTIONAL(buttonChooseBlueprintGO), METHOD(SwitchToMarketTab),
        METHOD(SwitchToBlueprintSelectionTab), METHOD(SwitchToSaleTab), METHOD(SwitchToStorageTab),
        METHOD(SwitchToBlueprintsSection), METHOD(SwitchToRerollsSection),
        METHOD(SwitchToImproversSection), METHOD(SwitchToConsumablesSection),
        METHOD(SwitchToBoostersSection), METHOD(OnControlCarsFilterReceived),
        METHOD(ShowSellerProfile), METHOD(BuySelectedMarketItem), METHOD(RefreshMarketWithGold),
        METHOD(RefreshMarketWithVideoAd), METHOD(StorageInstallItem), METHOD(StorageSellItem),
        METHOD(StorageCancelAuction), METHOD(StorageApplyImprover), METHOD(SaleCancelAuction));
template const TypeInfo& ScreenType<VMInventory>();

namespace {

using Tab = VMInventory::MarketTab;
using Section = VMInventory::MarketSection;

// Serves both as the text of an empty list and as the message of a section that is unlocked but
// has nothing in it.
constexpr const char* kNothingHere = "labelThereIsNoItemInSection";

// Ignores a missing object and leaves one alone that is already in the wanted state, so the
// refresh methods can call this freely without switching objects off and on.
void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* object = o.get(); object && object->ActiveSelf() != on) object->SetActive(on);
}

// Sets the text only when it differs, since the panel is filled again on each selection and
// refresh.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get(); t && t->Text() != text) t->SetText(text);
}

// The section an entry is listed in; none for the slot entries.
std::optional<Section> SectionOf(const InventoryItemModel& m) {
  // Suspension upgrades and wild cards have no section of their own and go with the blueprints.
  // Consumables and boosters are not returned here, because those sections show panels instead of
  // rows.
  if (m.IsBlueprint() || m.IsSuspensionUpgrade() || m.IsWildCard()) return Section::Blueprints;
  if (m.IsReroll()) return Section::Rerolls;
  if (m.IsImprover()) return Section::Improvers;
  return std::nullopt;
}

}  // namespace

VMInventory* VMInventory::Open(std::optional<MarketTab> tab) {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  auto* screen = DependencyInjector::Resolve<UIManager>()->Open<VMInventory>();
  // OnStart reads the override, so it is of use only to a screen that has not started. One that
  // has keeps the tab it is on.
  if (screen && !screen->started_) screen->StartTabOverride = tab;
  return screen;
}

// Attaches the listeners that explain a shut button and the one that follows the list's selection.
// The press listeners hear enabled buttons too, so each handler tests the button's state before it
// speaks.
void VMInventory::OnAwake() {
  // The tabs, sections and refresh buttons go by `on_click`; a disabled section button takes no
  // press, so these also hear the presses of a locked one, to say why.
  for (Section section : {Section::Blueprints, Section::Rerolls, Section::Improvers})
    if (SceneObject* o = SectionButton(section))
      if (auto* button = o->GetComponent<UiButton>())
        UIExtensions::AlwaysListenClick(
            *button, {{this, [this, section] { OnDisabledSectionPressed(section); }}});
  // The sale tab, shut while nothing is on sale, says so when pressed.
  if (UiButton* sale = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr)
    UIExtensions::AlwaysListenClick(
        *sale, {{this, [this, sale = Ref<UiButton>(sale)] {
                   if (sale && !sale->Interactable() && tickersManager)
                     tickersManager->ShowMessage("labelThereIsNoItemInSection");
                 }}});
  // From here a change of the selection runs OnSelectionChange, which takes off the new mark and
  // fills the info panel, or opens the purchase of a slot.
  list->OnSelectionChange += {this, &VMInventory::OnSelectionChange};
  // Free slots only hold a place; the keys go past them.
  list->keysPassUnselectable = true;
}

// Without a profile the market counts as locked, and OnStart falls back to the storage.
bool VMInventory::IsMarketUnlocked() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile &&
         Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::MARKET);
}

void VMInventory::OnStart() {
  Tab tab = IsMarketUnlocked() ? Tab::Market : Tab::Storage;
  // An asked-for market tab gives way to the storage while the market is locked. The other tabs
  // are taken as asked.
  if (StartTabOverride)
    tab =
        *StartTabOverride == Tab::Market && !IsMarketUnlocked() ? Tab::Storage : *StartTabOverride;
  selectedTab_ = tab == Tab::Market ? Tab::Sale : Tab::Market;  // so that the set below applies
  SetSelectedTab(tab);
  // Hidden until the first refresh knows what to show. RefreshCurrentList below switches the panel
  // and the list, or the loading sign, on again.
  for (const Ref<SceneObject>* info : {&infoPanel, &loadingGO, &listGO, &videoAdRefreshBtn})
    ShowObject(*info, false);
  const bool market = selectedTab_ == Tab::Market;
  ShowRefreshButtons(market);
  ShowObject(buttonConsumablesGO, selectedTab_ == Tab::Storage);
  ShowObject(buttonBoostersGO, selectedTab_ == Tab::Storage);
  // Has to be set before the refresh below: while it is false, RefreshStorageList leaves an empty
  // list as it is instead of moving on to another section or to the consumables.
  started_ = true;
  // The first section: the one asked for, else blueprints; an empty storage section gives way
  // to the next that has entries.
  Section first = StartSectionOverride && (*StartSectionOverride == Section::Rerolls ||
                                           *StartSectionOverride == Section::Improvers)
                      ? *StartSectionOverride
                      : Section::Blueprints;
  SetSelectedSection(first);
  RefreshCurrentList();
  // Free slots and the buy entry are added only after at least one item, so a count of 0 means
  // that no stored item was listed.
  if (selectedTab_ == Tab::Storage && list && list->Count() == 0) {
    for (Section next : {Section::Rerolls, Section::Improvers}) {
      SetSelectedSection(next);
      RefreshStorageList(0);
      if (list->Count() > 0) break;
    }
    if (list->Count() == 0) SwitchToConsumablesSection();
  }
  UpdateSaleTabButton();
}

// The sale tab is open exactly when some stored item is locked by the market, which is how one of
// the player's own lots is told from other storage items.
void VMInventory::UpdateSaleTabButton() {
  bool onSale = false;
  for (const Ptr<InventoryItemModel>& m : marketManager->GetStorageItems())
    onSale = onSale || (m && m->LockMarket);
  if (UiButton* b = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr)
    b->SetInteractable(onSale);
}

void VMInventory::OnShow() {
  // The flag is kept apart from the list because a null list is an answer too. It is lowered
  // before the lots are applied, since applying them can ask for the market again and store a new
  // answer.
  if (hasPendingLots_) {
    hasPendingLots_ = false;
    ApplyMarketList(std::move(pendingLots_));
    return;
  }
  // Opened for one upgrade's lots: with none left there is nothing to stay for.
  if (storageOpenedFromUpgrades_ && !Loading() && list && list->Count() == 0) {
    CloseScreen();
    return;
  }
  // The rows are made as they come into view: the chosen one exists by now.
  OfferChosenRowToKeys();
}

// Must be called before OnStart, which reads the two overrides. storageOpenedFromUpgrades_ also
// keeps SetSelectedTab from showing the tabs again, and makes the screen close rather than offer
// another section when no lot is left.
void VMInventory::SetOpeningFromUpgrades() {
  storageOpenedFromUpgrades_ = true;
  StartTabOverride = Tab::Market;
  StartSectionOverride = Section::Blueprints;
  for (const Ref<SceneObject>* hidden :
       {&tabsButtons, &sectionsButtonsGO, &buttonConsumablesGO, &buttonBoostersGO})
    ShowObject(*hidden, false);
}

// The visible sign is itself the state; there is no second flag to keep in step. A template
// without the sign never counts as loading.
bool VMInventory::Loading() const {
  SceneObject* o = loadingGO.get();
  return o && o->ActiveSelf();
}

// The list and the loading sign take turns, so the list has to come back through here before its
// rows can be used.
void VMInventory::SetLoading(bool on) {
  ShowObject(loadingGO, on);
  ShowObject(listGO, !on);
}

namespace {
// CustomData holds the model that SetListEntries passed to AddElement. A null item gives null, so
// callers can pass the list's selection without a test.
Ptr<InventoryItemModel> ModelOf(const UListItem* item) {
  return item ? Cast<InventoryItemModel>(item->CustomData) : nullptr;
}
}  // namespace

Ptr<InventoryItemModel> VMInventory::SelectedItemModel() const {
  return list ? ModelOf(list->SelectedItem()) : nullptr;
}

std::vector<Ptr<InventoryItemModel>> VMInventory::Entries() const {
  std::vector<Ptr<InventoryItemModel>> entries;
  for (int i = 0; list && i < list->Count(); ++i) entries.push_back(ModelOf(list->Item(i)));
  return entries;
}

// Null does not mean that the entry is missing: rows are made as they near the window, so one out
// of sight may have no object yet or a switched-off one. Callers take null as nothing to do for
// now.
InventoryItemListElement* VMInventory::RowOf(int index) const {
  UListItem* item = list && index >= 0 && index < list->Count() ? list->Item(index) : nullptr;
  SceneObject* object = item ? item->GameObject() : nullptr;
  if (!object || !object->ActiveSelf()) return nullptr;
  return object->GetComponent<InventoryItemListElement>();
}

namespace {
// Up from the list's first row leads back to the chosen section over the list, the way the keys
// came down, rather than to whichever tab lies nearest above the middle of the wide row; from
// the other rows it is the row above, found by place. A disabled or hidden section is passed
// over as any control is, and the keys then go by place.
void AimUpFromFirstRow(SceneObject* row, int index, SceneObject* section) {
  if (auto* button = row ? row->GetComponent<UiSelectable>() : nullptr)
    button->nav_up = index == 0 ? section : nullptr;
}
}  // namespace

// Fills the row whenever the list switches it on, as SetListEntries creates entries without
// drawing them. The upward link is set here as well, because the chosen section may have changed
// since the row was last shown.
void VMInventory::OnRowActivated(UListItem* item) {
  SceneObject* object = item->GameObject();
  if (auto* row = object ? object->GetComponent<InventoryItemListElement>() : nullptr)
    row->Init(ModelOf(item));
  AimUpFromFirstRow(object, item->Index, SectionButton(selectedSection_));
}

// An index outside the list, such as 0 in an empty list or -1, still runs the selection handler,
// so the info panel does not go on showing the item chosen before.
void VMInventory::SelectEntry(int index) {
  if (list && index >= 0 && index < list->Count()) {
    list->SelectByIndex(index);
    return;
  }
  OnSelectionChange();
}

// Changes the state, the markers and the top panel but not the list: the caller refreshes that
// afterwards. Setting the current tab again does nothing, and OnStart works round that by first
// storing a different one.
void VMInventory::SetSelectedTab(MarketTab tab) {
  if (tab == selectedTab_) return;
  selectedTab_ = tab;
  ShowObject(tabsButtons, tab != Tab::BlueprintSelection && !storageOpenedFromUpgrades_);
  ShowObject(sectionsButtonsGO, tab != Tab::BlueprintSelection && !storageOpenedFromUpgrades_);
  UpdateMarkers();
  UpdateTopPanel();
}

void VMInventory::SetSelectedSection(MarketSection section) {
  selectedSection_ = section;
  // Tells a section that was really chosen from the field's starting value. Without it the first
  // switch to the starting section would be taken as already done.
  sectionSelected_ = true;
  // A first row that already exists still points up to the former section's button. Rows made
  // later get their link in OnRowActivated.
  if (InventoryItemListElement* first = RowOf(0))
    AimUpFromFirstRow(first->GameObject(), 0, SectionButton(selectedSection_));
  UpdateMarkers();
  UpdateTopPanel();
}

void VMInventory::UpdateMarkers() {
  // The market's two tabs go by the market's name, the storage's by the storage's.
  if (UILocalizeExtended* title = titleText.get(); title && !title->entries.empty()) {
    const bool market = selectedTab_ == Tab::Market || selectedTab_ == Tab::Sale;
    title->entries.front().key = market ? "labelInventoryTitleMarket"
                                 : IsBlueprintSelectionTabSelected()
                                     ? "labelInventoryTitleBlueprintSelection"
                                     : "labelInventoryTitle";
    // A new key alone does not change what is on the screen; the title is composed again from its
    // entries and set.
    title->SetValue(title->Compose());
  }
  ShowObject(buttonTabMarketSelectionGO, IsMarketTabSelected());
  ShowObject(buttonTabSaleSelectionGO, IsSaleTabSelected());
  ShowObject(buttonTabStorageSelectionGO, IsStorageTabSelected());
  auto on = [this](Section s) { return IsSection(s); };
  ShowObject(buttonSectionBlueprintsSelectionGO, IsBlueprintsSectionSelected());
  ShowObject(buttonSectionRerollsSelectionGO, IsRerollsSectionSelected());
  ShowObject(buttonSectionImproversSelectionGO, IsImproversSectionSelected());
  ShowObject(buttonSectionConsumablesSelectionGO, IsConsumablesSectionSelected());
  ShowObject(buttonSectionBoostersSelectionGO, IsBoostersSectionSelected());
  // The rest state marks the chosen button by style, next to the separate selection objects. An
  // empty string takes the mark off, so the loop has to pass over the unchosen buttons too.
  for (auto [section, button] : {std::pair{Section::Blueprints, buttonBlueprintsGO.get()},
                                 std::pair{Section::Rerolls, buttonRerollsGO.get()},
                                 std::pair{Section::Improvers, buttonImproversGO.get()},
                                 std::pair{Section::Consumables, buttonConsumablesGO.get()},
                                 std::pair{Section::Boosters, buttonBoostersGO.get()}})
    if (auto* styled = button ? button->GetComponent<UiStyled>() : nullptr)
      styled->SetRestState(on(section) ? "checked" : "");
  for (auto [tab, button] :
       {std::pair{Tab::Market, buttonTabMarket.get()}, std::pair{Tab::Sale, buttonTabSale.get()},
        std::pair{Tab::Storage, buttonTabStorage.get()}})
    if (auto* styled = button ? button->GetComponent<UiStyled>() : nullptr)
      styled->SetRestState(selectedTab_ == tab ? "checked" : "");
}

// Only rerolls and improvers have a lock, opened by the crew mechanic. Without a profile they
// count as locked, while the other sections stay open.
bool VMInventory::IsSectionUnlocked(MarketSection section) const {
  if (section != Section::Rerolls && section != Section::Improvers) return true;
  const Ptr<::Profile>& profile = settings->Profile();
  return profile && Locks(profile->Thrift()->UnlockedContent())
                        .IsUnlocked(wire::UnlockableContent::CREW_MECHANIC);
}

// Gives null for consumables and boosters, so the enabling and the refusal messages pass them by.
SceneObject* VMInventory::SectionButton(MarketSection section) const {
  switch (section) {
    case Section::Blueprints:
      return buttonBlueprintsGO.get();
    case Section::Rerolls:
      return buttonRerollsGO.get();
    case Section::Improvers:
      return buttonImproversGO.get();
    default:
      return nullptr;
  }
}

// A disabled button has one of two reasons, and the lock goes first: a locked section reports the
// lock even when there are items for it.
std::string VMInventory::SectionLockMessage(MarketSection section) const {
  return IsSectionUnlocked(section) ? kNothingHere : "lblUpgRedLock";
}

// The set and the button are changed together. LeaveEmptySection reads the set, so moving between
// sections works even where a button is missing from the template.
void VMInventory::SetSectionEnabled(MarketSection section, bool enabled) {
  if (enabled)
    enabledSections_.insert(section);
  else
    enabledSections_.erase(section);
  if (SceneObject* o = SectionButton(section))
    if (auto* button = o->GetComponent<UiButton>()) button->SetInteractable(enabled);
}

void VMInventory::OnDisabledSectionPressed(MarketSection section) {
  SceneObject* o = SectionButton(section);
  auto* button = o ? o->GetComponent<UiButton>() : nullptr;
  // This also hears presses of an enabled button, which its own click handler serves, so it stays
  // silent for those.
  if (!button || button->Interactable() || !tickersManager) return;
  tickersManager->ShowMessage(SectionLockMessage(section));
}

bool VMInventory::IsSectionEnabled(MarketSection section) const {
  return enabledSections_.count(section) > 0;
}

void VMInventory::SetListEntries(std::vector<Ptr<InventoryItemModel>> entries,
                                 std::vector<bool> selectable) {
  UniversalList& rows = *list;
  rows.Clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    // A flag list shorter than the entries leaves the rest selectable, so {} means that all of
    // them are: three entries with {true, false} give a selectable third. The model goes along as
    // the entry's data, which ModelOf reads back.
    rows.AddElement(i >= selectable.size() || selectable[i], entries[i],
                    {{this, &VMInventory::OnRowActivated}});
  }
  rows.ForceAlign();
  // An empty list brings up the empty sign. The consumables and boosters sections, which have no
  // rows by design, hide it again right after this call.
  ShowObject(emptyGO, rows.Count() == 0);
}

// The blueprint selection has no case here, because it depends on selectedImprover and is filled
// by RefreshBlueprintSelectionList.
void VMInventory::RefreshCurrentList() {
  switch (selectedTab_) {
    case Tab::Market:
      RefreshMarketList(false);
      break;
    case Tab::Sale:
      RefreshSaleList();
      break;
    case Tab::Storage:
      RefreshStorageList(0);
      break;
    default:
      break;
  }
}

// --- tabs and sections ---

void VMInventory::SwitchToMarketTab() {
  if (Loading() || selectedTab_ == Tab::Market) return;
  // The press is answered with a message while the market is locked, and nothing on the screen has
  // been changed by then.
  if (!IsMarketUnlocked()) {
    if (tickersManager) tickersManager->ShowMessage("labelInventoryMarketLocked");
    return;
  }
  ShowObject(buttonConsumablesGO, false);
  ShowObject(buttonBoostersGO, false);
  SetSelectedTab(Tab::Market);
  // These two sections exist only in the storage, so coming from one of them leads to the
  // blueprints. The section has to be right before the refresh, which sorts the lots by it.
  if (selectedSection_ == Section::Consumables || selectedSection_ == Section::Boosters)
    SetSelectedSection(Section::Blueprints);
  RefreshMarketList(false);
}

void VMInventory::SwitchToSaleTab() {
  if (Loading() || selectedTab_ == Tab::Sale) return;
  // RefreshSaleList and UpdateSaleTabButton shut this button when nothing is on sale. A caller
  // that has just put an item up must therefore enable it before switching here.
  if (UiButton* b = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr;
      b && !b->interactable) {
    if (tickersManager) tickersManager->ShowMessage("labelThereIsNoItemInSection");
    return;
  }
  ShowObject(buttonConsumablesGO, false);
  ShowObject(buttonBoostersGO, false);
  SetSelectedTab(Tab::Sale);
  if (selectedSection_ == Section::Consumables || selectedSection_ == Section::Boosters)
    SetSelectedSection(Section::Blueprints);
  RefreshSaleList();
}

void VMInventory::SwitchToStorageTab() {
  if (Loading() || selectedTab_ == Tab::Storage) return;
  ShowObject(buttonConsumablesGO, true);
  ShowObject(buttonBoostersGO, true);
  ShowRefreshButtons(false);
  SetSelectedTab(Tab::Storage);
  // The section is kept from the former tab. If it has nothing in the storage, the refresh itself
  // moves on to one that has.
  RefreshStorageList(0);
}

void VMInventory::SwitchToBlueprintsSection() {
  // Pressing the chosen section again is ignored only once a section has been set.
  if (Loading() || (sectionSelected_ && selectedSection_ == Section::Blueprints)) return;
  SetSelectedSection(Section::Blueprints);
  RefreshCurrentList();
}

void VMInventory::SwitchToRerollsSection() {
  if (Loading() || (sectionSelected_ && selectedSection_ == Section::Rerolls)) return;
  // Tested here as well as through the disabled button, so that a call from elsewhere cannot open
  // a locked section.
  if (!IsSectionUnlocked(Section::Rerolls)) {
    if (tickersManager) tickersManager->ShowMessage("lblUpgRedLock");
    return;
  }
  SetSelectedSection(Section::Rerolls);
  RefreshCurrentList();
}

void VMInventory::SwitchToImproversSection() {
  if (Loading() || (sectionSelected_ && selectedSection_ == Section::Improvers)) return;
  if (!IsSectionUnlocked(Section::Improvers)) {
    if (tickersManager) tickersManager->ShowMessage("lblUpgRedLock");
    return;
  }
  SetSelectedSection(Section::Improvers);
  RefreshCurrentList();
}

void VMInventory::SwitchToConsumablesSection() {
  if (Loading() || selectedTab_ != Tab::Storage) return;
  SetSelectedSection(Section::Consumables);
  // The rows are removed so that no former item stays selected behind the panel; ShowInfo then
  // shows the kits' own panel.
  SetListEntries({}, {});
  ShowObject(emptyGO, false);
  ShowInfo();
}

void VMInventory::SwitchToBoostersSection() {
  if (Loading() || selectedTab_ != Tab::Storage) return;
  SetSelectedSection(Section::Boosters);
  SetListEntries({}, {});
  // As with the consumables, the list is empty on purpose and must not read as nothing found.
  ShowObject(emptyGO, false);
  ShowInfo();
}

// --- the lists ---

bool VMInventory::IsKnownLot(const wire::MarketItem& lot) {
  const wire::InventoryItem* item = lot.InventoryItem().get();
  bool known = item != nullptr;
  if (item) {
    const Ptr<wire::UpgradeBlueprint>& bp = item->UpgradeBlueprint();
    const Ptr<wire::UpgradeBlueprintImprover>& improver = item->UpgradeBlueprintImprover();
    // A lot that is neither a blueprint nor an improver keeps 0 here and needs no car in the
    // catalogue to pass.
    const int32_t carId = bp ? bp->CarId() : (improver ? improver->CarId() : 0);
    Ptr<Cars::Car> car = carId != 0 && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
    if (carId != 0 && !car) known = false;
    // A blueprint names a part of its car's upgrade table.
    if (known && bp && car && !PlayerCarUpgrades::HasUpgrade(*car, bp->Category(), bp->Unit()))
      known = false;
  }
  if (!known) {
    const int32_t id = item ? item->Id() : 0;
    // The set's insert reports whether the id is new, so an unknown lot is logged once and not
    // again at each refresh. A lot without an item is logged under 0.
    if (loggedUnknownLots_.insert(id).second)
      Log::Warning("market lot " + std::to_string(id) +
                   " names a car or part the catalogue does not know; it is not shown");
  }
  return known;
}

void VMInventory::ShowRefreshButtons(bool market) {
  // The video button needs both the market and an active offer, and the separator goes with it,
  // since it is of use only between two buttons.
  const bool video = market && videoOffersManager &&
                     videoOffersManager->IsActive(wire::VideoOfferType::MARKET_REFRESH);
  ShowObject(goldRefreshBtn, market);
  ShowObject(videoAdRefreshBtn, video);
  ShowObject(separator, video);
}

// Asks for the lots and leaves the list under the loading sign until ApplyMarketList has the
// answer. The force flag is passed on to the request; it is true only after a paid refresh or one
// earned with a video.
void VMInventory::RefreshMarketList(bool force) {
  // Shut until the answer shows which sections have lots; ApplyMarketList opens them one by one.
  SetSectionEnabled(Section::Blueprints, false);
  SetSectionEnabled(Section::Rerolls, false);
  SetSectionEnabled(Section::Improvers, false);
  ShowRefreshButtons(true);
  Ptr<wire::Price> refresh =
      settings->GetPrice(MarketManager::RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID);
  SetText(goldRefreshTxt, PriceChecks::IsPossible(refresh.get())
                              ? std::string(UiFormat::GOLD_ICON) +
                                    std::to_string(refresh ? refresh->PremiumAmount() : 0)
                              : PriceLabels::NotForSale());
  // Noted before the list is filled again, so a refresh or a purchase keeps the player's place.
  // With nothing selected the index is negative and becomes 0.
  marketSelectIndex_ = selectedTab_ == Tab::Market && list ? std::max(0, list->SelectedIndex()) : 0;
  SetLoading(true);
  marketManager->GetMarketItems({{this,
                                  [this](const Ptr<List<Ptr<wire::MarketItem>>>& lots) {
                                    // The answer can arrive while another screen covers this one.
                                    // It is then kept, and OnShow applies it.
                                    if (Shown()) {
                                      ApplyMarketList(lots);
                                    } else {
                                      pendingLots_ = lots;
                                      hasPendingLots_ = true;
                                    }
                                  }}},
                                force);
}

void VMInventory::ApplyMarketList(const Ptr<List<Ptr<wire::MarketItem>>>& lots) {
  // Lots that arrive for a hidden screen or another tab are dropped, but the loading sign still
  // has to go, or the switches would stay blocked.
  if (!GameObject() || !GameObject()->ActiveInHierarchy() || selectedTab_ != Tab::Market) {
    SetLoading(false);
    return;
  }
  ShowObject(infoPanel, true);
  SetLoading(false);
  const Ptr<::Profile>& profile = settings->Profile();
  // Without a profile the locks are built from empty bytes, so the code below needs no separate
  // null test.
  const Locks locks(profile ? profile->Thrift()->UnlockedContent() : wire::Bytes{});
  Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  const bool electric = current && current->IsElectricCar();
  const MarketManager::InventoryBlueprintsFilter& bpFilter = marketManager->FilterMarketBlueprints;
  const MarketManager::InventoryImproversFilter& imFilter = marketManager->FilterMarketImprovers;
  std::vector<Ptr<InventoryItemModel>> shown;
  if (lots) {
    for (const Ptr<wire::MarketItem>& lot : *lots) {
      if (!lot || !IsKnownLot(*lot)) continue;
      auto model = New<InventoryItemModel>(lot, false, false, false);
      bool listed = true;
      if (model->IsBlueprint()) {
        // Opened before the section and the filters are looked at: the button tells whether there
        // are such lots at all, not whether they pass the filter.
        SetSectionEnabled(Section::Blueprints, true);
        Ptr<wire::UpgradeBlueprint> bp = model->GetBlueprint();
        const auto category = bp->Category();
        // Needs the chosen section and an unlocked category; for an electric car only tires and
        // weight are left. The player's filters narrow what passes this.
        listed = selectedSection_ == Section::Blueprints &&
                 locks.IsUnlocked(ThriftExtensions::ToUnlockableContent(category)) &&
                 (!electric || category == wire::UpgradeCategory::TIRES ||
                  category == wire::UpgradeCategory::WEIGHT);
        if (listed && bpFilter.HaveFilters()) {
          // With categories chosen, the blueprint's own must be among them. With none chosen, a
          // filter set to suspension alone drops the blueprints altogether.
          if (bpFilter.HaveCategoryFilters())
            listed = bpFilter.IsFilterByCategory(category);
          else
            listed = !bpFilter.IsSuspensionFilter();
          if (listed && bpFilter.HaveStarFilters())
            listed = bpFilter.IsFilterByStars(bp->PlusPoints());
        }
      } else if (model->IsSuspensionUpgrade()) {
        SetSectionEnabled(Section::Blueprints, true);
        listed = selectedSection_ == Section::Blueprints &&
                 locks.IsUnlocked(wire::UnlockableContent::SUSPENSION_TUNING);
        if (listed && bpFilter.HaveFilters()) {
          // The other side of the blueprint rule: with categories chosen, suspension upgrades stay
          // only if the suspension filter is on too.
          if (bpFilter.HaveCategoryFilters()) listed = bpFilter.IsSuspensionFilter();
          if (listed && bpFilter.HaveStarFilters())
            listed = bpFilter.IsFilterByStars(model->GetStarsCount());
          // The suspension popup's market button asks for its own kind of upgrade alone.
          const auto& upgrade = model->GetSuspensionTuningUpgrade();
          if (listed && bpFilter.HaveSuspensionTypesFilters())
            listed = upgrade && bpFilter.IsFilterBySuspensionType(upgrade->Type());
        }
      } else if (model->IsReroll() || model->IsImprover()) {
        const Section section = model->IsReroll() ? Section::Rerolls : Section::Improvers;
        // A locked section stays shut even when the market has lots for it.
        if (IsSectionUnlocked(section)) SetSectionEnabled(section, true);
        listed = selectedSection_ == section;
        if (listed && imFilter.HaveStarFilters())
          listed = imFilter.IsFilterByStars(model->GetStarsCount());
      }
      if (listed) shown.push_back(model);
    }
  }
  // Read before the vector is moved from, as its contents cannot be relied on after that.
  const bool empty = shown.empty();
  SetListEntries(std::move(shown), {});
  if (!empty) {
    // The remembered row can lie past the new end: with row 4 chosen and four lots left, the index
    // becomes 3.
    const int index = std::clamp(marketSelectIndex_, 0, list->Count() - 1);
    list->ForceSetToItem(index);
    SelectEntry(index);
    return;
  }
  // Opened for one upgrade's lots, the screen offers no other section or filter. If it is covered
  // now, OnShow closes it later.
  if (storageOpenedFromUpgrades_) {
    if (Shown()) CloseScreen();
    return;
  }
  if (selectedSection_ == Section::Blueprints && bpFilter.HaveFilters()) {
    // The filter hid the lots, so it is dropped and the market asked again. The repeat ends
    // because Clear leaves no filter to come back here for, and the top panel has to lose its
    // highlight.
    marketManager->FilterMarketBlueprints.Clear();
    UpdateTopPanel();
    RefreshMarketList(false);
    return;
  }
  if ((selectedSection_ == Section::Rerolls || selectedSection_ == Section::Improvers) &&
      imFilter.HaveFilters()) {
    marketManager->FilterMarketImprovers.Clear();
    RefreshMarketList(false);
    return;
  }
  // Comes after the filters, so a section is left only when it is empty without them.
  if (LeaveEmptySection()) return;
  // Nothing on the market at all: no filter is left to blame. The panel stays, with the ways
  // to new lots that it holds.
  marketManager->FilterMarketBlueprints.Clear();
  marketManager->FilterMarketImprovers.Clear();
  UpdateTopPanel();
  ShowInfo();
}

// Lists the player's own lots, which are the stored items locked by the market. No filter applies
// here, and the lots are followed by the free auction slots and the entry that buys one.
void VMInventory::RefreshSaleList() {
  SetLoading(false);
  SetSectionEnabled(Section::Blueprints, false);
  SetSectionEnabled(Section::Rerolls, false);
  SetSectionEnabled(Section::Improvers, false);
  std::vector<Ptr<InventoryItemModel>> shown;
  std::vector<bool> selectable;
  for (const Ptr<InventoryItemModel>& m : marketManager->GetStorageItems()) {
    if (!m || !m->LockMarket) continue;
    std::optional<Section> section = SectionOf(*m);
    if (!section) continue;
    // Opened before items of other sections are passed over, because LeaveEmptySection needs to
    // know where else there is something.
    if (IsSectionUnlocked(*section)) SetSectionEnabled(*section, true);
    if (*section != selectedSection_) continue;
    shown.push_back(m);
    selectable.push_back(true);
  }
  if (shown.empty()) {
    SetListEntries({}, {});
    // Another section with lots is tried first. With none anywhere the tab is shut and the storage
    // opens in its place.
    if (LeaveEmptySection()) return;
    if (UiButton* b = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr)
      b->SetInteractable(false);
    SwitchToStorageTab();
    return;
  }
  if (UiButton* b = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr)
    b->SetInteractable(true);
  // The two vectors run in step, so each entry pushed needs its flag. Free slots are not
  // selectable, while the buy entry is.
  for (int32_t i = 0; i < marketManager->AuctionEmptySlotsCount(); ++i) {
    shown.push_back(marketManager->EmptySlotItemModel());
    selectable.push_back(false);
  }
  shown.push_back(marketManager->BuyAuctionSlotItemModel());
  selectable.push_back(true);
  SetListEntries(std::move(shown), std::move(selectable));
  // The lots come before the slots, so index 0 is always a real lot here and never the buy entry.
  SelectEntry(0);
}

// Fills the list from the stored items in three steps: filter, add the slots, then choose the row
// nearest to selectIndex that is an item. An empty result drops the filter first, then the
// section, and at last shows the consumables.
void VMInventory::RefreshStorageList(int selectIndex) {
  ShowObject(infoPanel, true);
  SetLoading(false);
  SetSectionEnabled(Section::Blueprints, false);
  SetSectionEnabled(Section::Rerolls, false);
  SetSectionEnabled(Section::Improvers, false);
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // With no current car this is 0, and the filter by car then keeps only items whose car id is 0.
  const int32_t currentCarId = current ? current->CarId() : 0;
  const MarketManager::InventoryBlueprintsFilter& bpFilter = marketManager->FilterStorageBlueprints;
  const MarketManager::InventoryImproversFilter& imFilter = marketManager->FilterStorageImprovers;
  std::vector<Ptr<InventoryItemModel>> shown;
  std::vector<bool> selectable;
  for (const Ptr<InventoryItemModel>& m : marketManager->GetStorageItems()) {
    // The suspension tutorial's free part waits for the tutorial that installs it.
    if (!m || (m->InventoryItem && SuspensionManager::IsTutorialItem(*m->InventoryItem))) continue;
    std::optional<Section> section = SectionOf(*m);
    if (!section) continue;
    // Done before the filters, so a section whose items are all filtered out keeps its button
    // open.
    if (IsSectionUnlocked(*section)) SetSectionEnabled(*section, true);
    if (*section != selectedSection_) continue;
    if (*section == Section::Blueprints && bpFilter.HaveFilters()) {
      // Any blueprint filter drops the wild cards, whichever part of it is set.
      if (m->IsWildCard()) continue;
      if (bpFilter.IsFilterOnlyOnSale() && !m->LockMarket) continue;
      if (bpFilter.IsFilterByCar() && m->GetCarId() != currentCarId) continue;
      // Compares the class and tier of the item's car with the current car's; without a current
      // car the condition is passed over. An item whose car is not in the catalogue is dropped.
      if (bpFilter.IsFilterByCarClassTier() && current) {
        Ptr<Cars::Car> car = settings->Cars()->Item(m->GetCarId());
        if (!car || car->Class() != current->Class() || car->Tier() != current->Tier()) continue;
      }
      // Blueprints are judged by category. What remains at this point is suspension upgrades,
      // which stay unless categories are chosen without the suspension filter.
      if (m->IsBlueprint()) {
        if (bpFilter.HaveCategoryFilters() &&
            !bpFilter.IsFilterByCategory(m->GetBlueprint()->Category()))
          continue;
        if (!bpFilter.HaveCategoryFilters() && bpFilter.IsSuspensionFilter()) continue;
      } else if (bpFilter.HaveCategoryFilters() && !bpFilter.IsSuspensionFilter()) {
        continue;
      }
      if (bpFilter.HaveStarFilters() && !bpFilter.IsFilterByStars(m->GetStarsCount())) continue;
    }
    // Rerolls and improvers share one filter, with a car and a star condition.
    if (*section != Section::Blueprints && imFilter.HaveFilters()) {
      if (imFilter.IsFilterByCar() && m->GetCarId() != currentCarId) continue;
      if (imFilter.HaveStarFilters() && !imFilter.IsFilterByStars(m->GetStarsCount())) continue;
    }
    shown.push_back(m);
    selectable.push_back(true);
  }
  if (shown.empty()) {
    SetListEntries({}, {});
    // Clears the filter that hid everything and starts over; the second pass finds no filter set
    // and cannot come back here. Telling the top panel keeps its filter button in step.
    if (selectedSection_ == Section::Blueprints && bpFilter.HaveFilters()) {
      marketManager->FilterStorageBlueprints.Clear();
      UpdateTopPanel();
      RefreshStorageList(selectIndex);
      return;
    }
    if (selectedSection_ != Section::Blueprints && imFilter.HaveFilters()) {
      marketManager->FilterStorageImprovers.Clear();
      RefreshStorageList(selectIndex);
      return;
    }
    // During the start the empty list is left to OnStart. Later, LeaveEmptySection has already
    // filled the list when it returns true, so nothing may follow it.
    if (!started_ || LeaveEmptySection()) return;
    // Nothing stored in any list: the kits, which the storage always has to show.
    if (selectedTab_ == Tab::Storage) {
      SwitchToConsumablesSection();
      return;
    }
    ShowInfo();
    return;
  }
  // Slots are added only below real items, which is why an empty storage reads as a count of 0
  // rather than as a list of free slots.
  for (int32_t i = 0; i < marketManager->StorageEmptySlotsCount; ++i) {
    shown.push_back(marketManager->EmptySlotItemModel());
    selectable.push_back(false);
  }
  shown.push_back(marketManager->BuyStorageSlotItemModel());
  selectable.push_back(true);
  SetListEntries(std::move(shown), std::move(selectable));
  // Looks upwards for an item. With three items, two free slots and the buy entry, a wanted index
  // of 5 is the buy entry and steps to 4; 4 and 3 are free slots, so row 2, the last item, is
  // chosen.
  int index = std::min(selectIndex, list->Count() - 1);
  while (index >= 0 && !list->IsItemSelectable(index)) --index;
  // The buy-slot entry is chosen only by the player, never by a refresh.
  if (index >= 0 && ModelOf(list->Item(index))->IsBuySlot()) --index;
  while (index >= 0 && !list->IsItemSelectable(index)) --index;
  // A negative wanted index stays negative through the search, and SelectEntry then just runs the
  // selection handler.
  SelectEntry(index);
  list->ForceAlign();
}

// Moves from an empty section to another enabled one, trying blueprints, then rerolls, then
// improvers, and passing over the current one. True means that the section is switched and the
// list filled, so the caller must return at once. It relies on the calling refresh having just set
// which sections are enabled.
bool VMInventory::LeaveEmptySection() {
  auto go = [this](Section s) {
    SetSelectedSection(s);
    RefreshCurrentList();
    return true;
  };
  const Section s = selectedSection_;
  if ((s == Section::Rerolls || s == Section::Improvers) && IsSectionEnabled(Section::Blueprints))
    return go(Section::Blueprints);
  if ((s == Section::Blueprints || s == Section::Improvers) && IsSectionEnabled(Section::Rerolls))
    return go(Section::Rerolls);
  if ((s == Section::Blueprints || s == Section::Rerolls) && IsSectionEnabled(Section::Improvers))
    return go(Section::Improvers);
  return false;
}

void VMInventory::SwitchToBlueprintSelectionTab() {
  if (Loading()) return;
  // From the storage, the selected improver or reroll card is remembered, unless it is locked.
  // Called again on the selection tab, the remembered one is used once more.
  if (selectedTab_ == Tab::Storage) {
    Ptr<InventoryItemModel> model = SelectedItemModel();
    if (!model || !(model->IsReroll() || model->IsImprover()) || model->IsAnyLock()) return;
    selectedImprover = model->GetImprover();
  } else if (selectedTab_ != Tab::BlueprintSelection) {
    return;
  }
  if (!selectedImprover) return;
  ShowObject(buttonConsumablesGO, false);
  ShowObject(buttonBoostersGO, false);
  // The tab and section are set before the list is made, because new rows and the info panel go by
  // them.
  SetSelectedTab(Tab::BlueprintSelection);
  SetSelectedSection(Section::Blueprints);
  RefreshBlueprintSelectionList();
}

void VMInventory::RefreshBlueprintSelectionList() {
  ShowObject(infoPanel, true);
  SetLoading(false);
  SetSectionEnabled(Section::Blueprints, false);
  SetSectionEnabled(Section::Rerolls, false);
  SetSectionEnabled(Section::Improvers, false);
  const wire::UpgradeBlueprintImprover& improver = *selectedImprover;
  // Lists what the improver can be used on: unlocked blueprints and suspension upgrades of the
  // improver's own car whose star count equals this. selectedImprover has to be set before the
  // call.
  const int32_t stars = InventoryItemHelper::GetImproverStars(improver.Type());
  std::vector<Ptr<InventoryItemModel>> shown;
  for (const Ptr<InventoryItemModel>& m : marketManager->GetStorageItems()) {
    if (!m || m->IsAnyLock() || !(m->IsBlueprint() || m->IsSuspensionUpgrade())) continue;
    if (m->GetCarId() != improver.CarId() || m->GetStarsCount() != stars) continue;
    shown.push_back(m);
  }
  if (shown.empty()) {
    SetListEntries({}, {});
    using T = wire::UpgradeBlueprintImproverType;
    // Only the two UPGRADE types raise a blueprint; the others modify one. The message says which
    // of the two found nothing to work on.
    const bool modifies = improver.Type() != T::UPGRADE_1 && improver.Type() != T::UPGRADE_2;
    if (tickersManager)
      tickersManager->ShowMessage(modifies ? "labelNewMechanicNoBlueprintsToModify"
                                           : "labelNewMechanicNoBlueprintsToUpgrade");
    // The selection tab is not left standing empty: the player goes back to the section the
    // improver came from.
    ReturnToStorageTab(0);
    return;
  }
  SetListEntries(std::move(shown), {});
  SelectEntry(0);
  ShowInfo();
}

void VMInventory::ReturnToStorageTab(int selectIndex) {
  using T = wire::UpgradeBlueprintImproverType;
  // The improver's type decides the section to return to: the UPGRADE types lead to the improvers,
  // other types and a missing improver to the rerolls.
  const bool upgrades = selectedImprover && (selectedImprover->Type() == T::UPGRADE_1 ||
                                             selectedImprover->Type() == T::UPGRADE_2);
  SetSelectedTab(Tab::Storage);
  SetSelectedSection(upgrades ? Section::Improvers : Section::Rerolls);
  ShowObject(buttonConsumablesGO, true);
  ShowObject(buttonBoostersGO, true);
  RefreshStorageList(selectIndex);
}

// --- selection and the info panel ---

void VMInventory::OnSelectionChange() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  // The buy entry works as a button: choosing it starts the purchase, and the info panel is not
  // filled for it. BuySlot later refills the list, which moves the selection to an item.
  if (model && model->IsBuySlot()) {
    BuySlot(model);
    return;
  }
  OfferChosenRowToKeys();
  if (model && model->IsNew) {
    // Choosing an item counts as having seen it, so its new mark goes from the model here.
    model->UnmarkNewItem();
    // The storage list is made again from the profile's marks, so the mark goes there too.
    const Ptr<::Profile>& profile = settings->Profile();
    if (profile && profile->NewStorageItems && model->InventoryItem)
      profile->NewStorageItems->UnMarkStorageItem(*model->InventoryItem);
  }
  // Comes last, after the keys and the marks, so the panel is drawn from the settled selection.
  ShowInfo();
}

void VMInventory::OfferChosenRowToKeys() {
  InventoryItemListElement* row = list ? RowOf(list->SelectedIndex()) : nullptr;
  if (!row) return;
  // The keys start from the chosen row; a list filled after the screen came up (the market's
  // lots answer late) gives it to them at once, unless they already stand elsewhere on it.
  SelectedItem = row->GameObject();
  // The screen's start point for the keys is set above in any case. Focus itself is moved only
  // when the keys are in use and this screen is shown.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse() || !Shown()) return;
  // Walks up from the focused control. If this screen is among its parents, the keys already stand
  // on something here and stay; focus on the screen object itself does not count.
  for (SceneObject* o = input->Selected(); o; o = o->Parent())
    if (o == GameObject() && o != input->Selected()) return;
  input->SetSelected(row->GameObject());
}

// Called after a sale or a slot purchase has ended and the list is filled again.
void VMInventory::BringKeysBackToChosenRow() {
  // The keys that pressed an entry or a sale lost it to the question or the popup: once the
  // list has made its rows again they come back to its chosen row, rather than standing on
  // nothing or on the tab they were put on while the list was loading.
  StartRoutine(Wait(0.1f, {{this, [this] {
                              // The input, the row and the selection are read after the wait,
                              // because the rows that existed when it began may have been
                              // replaced.
                              CanvasInputModule* input =
                                  uiManager ? uiManager->InputModule() : nullptr;
                              InventoryItemListElement* row =
                                  list ? RowOf(list->SelectedIndex()) : nullptr;
                              if (!input || !input->KeysInUse() || !Shown() || !row) return;
                              SceneObject* at = input->Selected();
                              bool here = false;
                              // Climbs from the focused control to learn whether it belongs to
                              // this screen. Unlike in OfferChosenRowToKeys, one of this screen's
                              // own controls does not hold the keys back from the row.
                              for (SceneObject* o = at; o && !here; o = o->Parent())
                                here = o == GameObject();
                              // Keys on another screen's control stay there.
                              if (at && at->ActiveInHierarchy() && !here) return;
                              SelectedItem = row->GameObject();
                              input->SetSelected(row->GameObject());
                            }}}));
}

// Finds the keys a new place when the control they stood on was hidden or disabled, as happens
// when a list runs empty. ShowInfo calls it last, once the buttons are in their final state.
void VMInventory::KeepKeysOnAControl() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse() || !Shown()) return;
  if (SceneObject* at = input->Selected()) {
    auto* control = at->GetComponent<UiSelectable>();
    // A visible control that can be used keeps the keys. An object without a selectable part
    // counts as usable too.
    if (at->ActiveInHierarchy() && (!control || control->Interactable())) return;
    bool here = false;
    for (SceneObject* o = at; o && !here; o = o->Parent()) here = o == GameObject();
    if (!here) return;  // they are on another screen's control
  }
  // Candidates in order: the chosen row, the gold refresh button, the video refresh button, and at
  // last the current tab's button. A later one is taken only if the earlier ones are missing or
  // hidden.
  SceneObject* target = nullptr;
  if (InventoryItemListElement* row = list ? RowOf(list->SelectedIndex()) : nullptr)
    target = row->GameObject();
  for (const Ref<SceneObject>* o : {&goldRefreshBtn, &videoAdRefreshBtn})
    if (!target && o->get() && (*o)->ActiveInHierarchy()) target = o->get();
  if (!target) {
    const Ref<SceneObject>& tab = selectedTab_ == Tab::Market ? buttonTabMarket
                                  : selectedTab_ == Tab::Sale ? buttonTabSale
                                                              : buttonTabStorage;
    if (tab && tab->ActiveInHierarchy()) target = tab.get();
  }
  // With no target the keys can reach, the focus stays where it is rather than going to a control
  // they could not use.
  if (!target || !CanvasInputModule::KeysReach(target)) return;
  SelectedItem = target;
  input->SetSelected(target);
}

// Redraws the whole right side from the tab, the section and the selected entry. It switches the
// parts on and off first and fills the texts and the card last, so an entry without an item can
// leave early with the parts already hidden.
void VMInventory::ShowInfo() {
  ShowObject(infoPanel, true);
  Ptr<InventoryItemModel> model = SelectedItemModel();
  const bool boosters = selectedSection_ == Section::Boosters;
  const bool consumables = selectedSection_ == Section::Consumables;
  const bool infoSection = boosters || consumables;
  // Slot entries are not items, and in the consumables and boosters sections no row counts, so the
  // parts that describe an item go by this flag.
  const bool item = model && !model->IsEmpty() && !model->IsBuySlot() && !infoSection;
  const bool market = selectedTab_ == Tab::Market;
  const bool storage = selectedTab_ == Tab::Storage;
  const bool sale = selectedTab_ == Tab::Sale;
  // The consumables and boosters have panels of their own, which count what the player holds;
  // a panel counts again as it shows.
  const bool boostersWere = infoBoosters->GameObject()->ActiveSelf();
  if (boostersWere != boosters) infoBoosters->GameObject()->SetActive(boosters);
  if (boosters && boostersWere) infoBoosters->Apply();
  const bool consumablesWere = infoConsumables->GameObject()->ActiveSelf();
  if (consumablesWere != consumables) infoConsumables->GameObject()->SetActive(consumables);
  if (consumables && consumablesWere) infoConsumables->Apply();
  ShowObject(aboutGO, infoSection);
  if (infoSection)
    SetText(aboutText,
            Localize(consumables ? "labelInventoryConsumablesInfo" : "labelInventoryBoostersInfo"));
  ShowObject(infoItemGO, item);
  ShowObject(buyButton, item && market);
  ShowObject(infoMarketGO, item && market && model->MarketItem);
  // The item's big card by its kind; the plain icon only where there is none.
  const bool blueprintCard = item && model->IsBlueprint();
  const bool improverCard = item && (model->IsReroll() || model->IsImprover());
  const bool wildCard = item && model->IsWildCard();
  const bool suspensionCard = item && model->IsSuspensionUpgrade();
  ShowObject(blueprintParentGO, blueprintCard);
  ShowObject(improverParentGO, improverCard);
  ShowObject(wildCardParentGO, wildCard);
  ShowObject(suspensionParentGO, suspensionCard);
  ShowObject(infoIconGO, !(blueprintCard || improverCard || wildCard || suspensionCard));
  // Comes before the choose button below, which shows only while this panel's ButtonApplyGO does.
  // Null tells the panel that there is no stored item to act on.
  if (infoStorage) infoStorage->Apply(item && storage ? model.get() : nullptr);
  // The blueprints an improver fits are chosen where it can be used.
  ShowObject(buttonChooseBlueprintGO,
             item && storage && (model->IsReroll() || model->IsImprover()) && infoStorage &&
                 infoStorage->ButtonApplyGO && infoStorage->ButtonApplyGO->ActiveSelf());
  if (infoStorage && item && storage) infoStorage->AlignLayouts();
  // The price row tells a market lot's price and, on the sale page, that of a lot of the
  // player's own; a stored item has none to tell.
  if (infoSale) infoSale->GameObject()->SetActive(item && (sale || market));
  if (infoSale && sale) infoSale->Apply(item ? model.get() : nullptr);
  const bool selection = selectedTab_ == Tab::BlueprintSelection;
  if (InfoBlueprintSelection* panel = infoBlueprintSelection.get()) {
    ShowObject(panel->GameObject(), item && selection);
    if (item && selection) {
      // Apply takes the improver by reference, so an empty one is made when none was remembered.
      if (!selectedImprover) selectedImprover = New<wire::UpgradeBlueprintImprover>();
      panel->Apply(model.get(), *selectedImprover);
    }
  }
  if (!item) {
    // The text is given only for a list without rows. In the kit sections an empty list is normal
    // and the line stays blank.
    SetText(infoText,
            !infoSection && list && list->Count() == 0 ? Localize(kNothingHere) : std::string());
    KeepKeysOnAControl();
    return;
  }
  SetText(infoText, std::string());
  // A stored entry carries its item directly and a market lot has it inside; the name is taken
  // from whichever is there.
  const wire::InventoryItem* stored =
      model->InventoryItem
          ? model->InventoryItem.get()
          : (model->MarketItem ? model->MarketItem->InventoryItem().get() : nullptr);
  SetText(infoName, stored ? MarketManager::GetInventoryItemName(*stored) : std::string());
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(model->GetCarId()) : nullptr;
  // An id without a car in the catalogue, as with an item tied to no car, reads as fitting any
  // car.
  SetText(infoCar, car ? CarInfoView::BrandText(*car) + " " + car->ModelName()
                       : Localize("labelInventoryAnyCar"));
  SetText(infoStars, InventoryItemModel::StarsText(model->GetShownStars()));
  if (storage) {
    // What the game would pay for it.
    Ptr<wire::Price> price = model->GetSellPrice(*settings);
    // Premium funds go first when above 0, otherwise the plain amount is shown: premium 0 and
    // amount 1500 give 1500. A missing price shows 0, and an amount below 0 reads Not for sale.
    const int32_t shown =
        price ? (price->PremiumAmount() > 0 ? price->PremiumAmount() : price->Amount()) : 0;
    SetText(infoPrice, shown < 0 ? PriceLabels::NotForSale() : std::to_string(shown));
  }
  if (market && infoMarket) infoMarket->Apply(model.get());
  ShowItemCard(*model);
  KeepKeysOnAControl();
}

void VMInventory::ShowItemCard(const InventoryItemModel& model) {
  // A lot shows as the lot, marked when it is the player's own on sale; a stored item as the
  // stored item.
  const bool lotMarked = selectedTab_ != Tab::Market;
  if (model.IsBlueprint()) {
    auto* card = AbstractItemSubcontroller::Create<ItemBigBlueprintSubcontroller>(
        blueprintParentGO.get(), true);
    if (!card) return;
    // The lot is tested before the stored item, so a model that has both is shown as the lot. The
    // stored item's card takes its mark from LockMarket instead of the tab.
    if (model.MarketItem)
      card->Init(*model.MarketItem, lotMarked);
    else if (model.InventoryItem)
      card->Init(*model.InventoryItem, model.LockMarket);
  } else if (model.IsReroll() || model.IsImprover()) {
    auto* card = AbstractItemSubcontroller::Create<ItemBigImproverSubcontroller>(
        improverParentGO.get(), true);
    if (!card) return;
    if (model.MarketItem)
      card->Init(*model.MarketItem, lotMarked);
    else if (model.InventoryItem)
      card->Init(*model.InventoryItem, model.LockMarket);
  } else if (model.IsWildCard()) {
    auto* card = AbstractItemSubcontroller::Create<ItemBigWildCardSubcontroller>(
        wildCardParentGO.get(), true);
    if (!card) return;
    if (model.MarketItem)
      card->Init(*model.MarketItem);
    else if (model.InventoryItem)
      card->Init(*model.InventoryItem);
  } else if (model.IsSuspensionUpgrade()) {
    auto* card = AbstractItemSubcontroller::Create<ItemBigSuspensionSubcontroller>(
        suspensionParentGO.get(), true);
    if (!card) return;
    // Only a lot of the market tells what installing it on the player's car costs.
    if (model.MarketItem)
      card->Init(*model.MarketItem, lotMarked, !lotMarked);
    else if (model.InventoryItem)
      card->Init(*model.InventoryItem, model.LockMarket, false);
  }
}

void VMInventory::UpdateTopPanel() {
  if (TopPanel* panel = uiManager ? uiManager->GetTopPanel() : nullptr) panel->UpdatePanel(this);
}

// The button opens the filters, so it exists only where a refresh reads them: the market and
// storage tabs, in the sections that have rows.
bool VMInventory::HasTopPanelCustomButton() const {
  return (selectedTab_ == Tab::Market || selectedTab_ == Tab::Storage) &&
         (selectedSection_ == Section::Blueprints || selectedSection_ == Section::Rerolls ||
          selectedSection_ == Section::Improvers);
}

bool VMInventory::TopPanelCustomButtonHightlighted() const {
  if (!marketManager) return false;
  const bool blueprints = selectedSection_ == Section::Blueprints;
  // Rerolls and improvers share one filter set per tab, so a filter set in one section lights the
  // button in the other as well.
  const bool improvers =
      selectedSection_ == Section::Rerolls || selectedSection_ == Section::Improvers;
  if (selectedTab_ == Tab::Market)
    return blueprints ? marketManager->FilterMarketBlueprints.HaveFilters()
                      : improvers && marketManager->FilterMarketImprovers.HaveFilters();
  if (selectedTab_ == Tab::Storage)
    return blueprints ? marketManager->FilterStorageBlueprints.HaveFilters()
                      : improvers && marketManager->FilterStorageImprovers.HaveFilters();
  return false;
}

void VMInventory::OnControlCarsFilterReceived() {
  if (Loading() || !uiManager || !HasTopPanelCustomButton()) return;
  const bool market = selectedTab_ == Tab::Market;
  ScreenController* filter = nullptr;
  if (selectedSection_ == Section::Blueprints) {
    if (market)
      filter = uiManager->Open<FilterMarketController>();
    else
      filter = uiManager->Open<FilterStorageController>();
  } else if (auto* cards = uiManager->Open<FilterUpgradeCardController>()) {
    // One popup serves four cases, so it is told which kind of card and which tab's filters it is
    // to edit.
    cards->Rerolls = selectedSection_ == Section::Rerolls;
    cards->MarketFilters = market;
    filter = cards;
  }
  if (!filter) return;
  // The popup's edits reach the list only through this refresh. It runs on each closing, since the
  // handler does not learn whether anything was changed.
  filter->OnClosed += {this, [this, market] {
                         if (market)
                           RefreshMarketList(false);
                         else
                           RefreshStorageList(0);
                         UpdateTopPanel();
                       }};
}

// --- market actions ---

void VMInventory::BuySelectedMarketItem() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (selectedTab_ != Tab::Market || !model || !model->MarketItem || Loading()) return;
  // Covers the list during the purchase without emptying it, so RefreshMarketList can still read
  // the selected row and keep the player's place.
  SetLoading(true);
  marketManager->BuyMarketItem(model->MarketItem, {{this, [this](bool bought, int32_t id) {
                                                      if (bought && id > 0) lastBoughtId_ = id;
                                                      // Asked for after a failed purchase too. This also
                                                      // ends the loading state, since ApplyMarketList
                                                      // lowers the sign.
                                                      RefreshMarketList(false);
                                                    }}});
}

// The market is asked again only from the success callback, so without a paid refresh the present
// lots stay.
void VMInventory::RefreshMarketWithGold() {
  if (Loading()) return;
  marketManager->RefreshMarketItemsWithGold(
      {{this, [this](const Ptr<wire::MarketAdsResponse>&) { RefreshMarketList(true); }}});
}

void VMInventory::RefreshMarketWithVideoAd() {
  if (!videoOffersManager || Loading()) return;
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  VideoOfferDetails offer;
  // Only the stock car is named, and -1 marks the ids that do not apply. The same -1 is sent when
  // the player has no current car.
  offer.playerCarId = -1;
  offer.stockCarId = car ? car->CarId() : -1;
  offer.rentCarId = -1;
  videoOffersManager->Activate(
      wire::VideoOfferType::MARKET_REFRESH,
      {{this,
        [this](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { RefreshMarketList(true); }}},
      offer);
}

void VMInventory::ShowSellerProfile() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (selectedTab_ != Tab::Market || Loading() || !model || !model->MarketItem) return;
  const wire::MarketItem& lot = *model->MarketItem;
  // A hidden profile and a lot with user id 0 get the same message, and no profile is asked for.
  if (lot.HiddenProfile() || lot.UserId() == 0) {
    if (tickersManager) tickersManager->ShowMessage("labelTickerProfileHidden");
    return;
  }
  // A card the server cannot give is told as a hidden one.
  DependencyInjector::Resolve<ShortProfileManager>()->ShowProfileScreen(
      lot.UserId(), {{this, [this] {
                        if (tickersManager) tickersManager->ShowMessage("labelTickerProfileHidden");
                      }}});
}

// --- storage actions ---

void VMInventory::StorageInstallItem() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (selectedTab_ != Tab::Storage || Loading() || !model ||
      !(model->IsBlueprint() || model->IsSuspensionUpgrade()))
    return;
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!current || !alert) return;
  const int32_t needed = model->GetCarId();
  if (current->CarId() == needed) {
    if (current->EngineBlown()) {
      alert->Message("errorEngineBlownUpgrade", "buttonLabelOk");
      return;
    }
    InstallStored(model);
    return;
  }
  // Another car of the blueprint's model, when the player owns one that can take it.
  Ptr<PlayerCar> other;
  // The car the crew's racer is using cannot be taken for the switch. Without a crew manager this
  // is 0.
  const int64_t racerCar = crewManager ? crewManager->CrewRacerActiveCarId() : 0;
  // The first car in the player's order that fits is taken; blown engines are passed over, since
  // the current car would be refused for one as well.
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->GetAllCarsByStockId(needed))
    if (car && !car->EngineBlown() && car->Id() != racerCar) {
      other = car;
      break;
    }
  Ptr<Cars::Car> stock = settings->Cars() ? settings->Cars()->Item(needed) : nullptr;
  const std::string modelName = stock ? stock->ModelName() : std::string();
  if (!other) {
    // None the player owns can take it: offer the dealer's list of that model.
    alert->Confirm(LocalizationExtensions::Localize("labelBuyAndSwitchCar", modelName),
                   "buttonLabelYes",
                   {{this,
                     [this, needed] {
                       auto filter = DependencyInjector::Resolve<CarsFilter>();
                       // Earlier filter choices are cleared first, so the dealer's list shows this
                       // one model and is not narrowed further.
                       filter->Reset();
                       filter->SetModelIdsFilter({needed});
                       if (uiManager) uiManager->LoadScene(SceneName::Shop);
                     }}},
                   "buttonLabelNo", {}, false);
    return;
  }
  alert->Confirm(LocalizationExtensions::Localize("labelSwitchCarTo", modelName), "buttonLabelYes",
                 {{this,
                   [this, other, model] {
                     const Ptr<::Profile>& p = settings->Profile();
                     // The car is switched before the install goes on, because the garage is
                     // opened for installing on the current car.
                     if (p && p->PlayerCars) p->PlayerCars->SetCurrentCar(other);
                     InstallStored(model);
                   }}},
                 "buttonLabelNo", {}, false);
}

void VMInventory::InstallStored(const Ptr<InventoryItemModel>& model) {
  if (!uiManager || !model) return;
  if (model->IsSuspensionUpgrade()) {
    // The suspension has a screen of its own, which is opened without naming the stored item.
    uiManager->LoadScene<SuspensionTuningScreen>(SceneName::Garage);
    return;
  }
  Ptr<wire::UpgradeBlueprint> bp = model->GetBlueprint();
  if (!bp) return;
  // The filters belong to MarketManager and would outlast this screen, so they are cleared before
  // leaving for the garage.
  marketManager->FilterStorageBlueprints.Clear();
  marketManager->FilterStorageImprovers.Clear();
  // The garage opens on the category's install screen alone, with the blueprint chosen, as a
  // category chosen in the garage does; its back opens the upgrade categories.
  const wire::UpgradeCategory category = bp->Category();
  const int32_t itemId = model->Id();
  // The callback runs after the scene change, so it holds the manager and plain copies of the
  // category and id, and nothing of this screen.
  Ptr<UIManager> ui = uiManager.ptr();
  ui->LoadScene<UpgradesScreenController>(
      SceneName::Garage, {{Keep{ui}, [category, itemId](UpgradesScreenController* screen) {
                             if (screen) screen->Init(category, itemId);
                           }}});
}

namespace {
// An item that has left the storage is no longer new, neither in the storage nor as a blueprint.
void ForgetNewMarks(::Profile& profile, const wire::InventoryItem& item) {
  // The marks are kept in two places, one for stored items and one for blueprints, and both have
  // to go or one would outlive the item.
  if (profile.NewStorageItems) profile.NewStorageItems->UnMarkStorageItem(item);
  if (profile.NewUpgrades) profile.NewUpgrades->UnMarkBlueprint(item.Id());
}
}  // namespace

bool VMInventory::IsForSale(const InventoryItemModel& model) {
  // The suspension tutorial's free part stays for the tutorial that installs it.
  return !model.IsAnyLock() &&
         !(model.InventoryItem && SuspensionManager::IsTutorialItem(*model.InventoryItem));
}

// Sells in one of two ways: an item the market takes opens VMStorageSell, where the auction is
// offered too, while an unmarketable one or a wild card is sold to the game after a simple
// question.
void VMInventory::StorageSellItem() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (selectedTab_ != Tab::Storage || Loading() || !model || !model->InventoryItem) return;
  if (!IsForSale(*model)) return;
  if (!model->Unmarketable() && !model->IsWildCard()) {
    auto* view = uiManager ? uiManager->Open<VMStorageSell>() : nullptr;
    if (!view) return;
    view->Init(model->Id());
    Ref<VMStorageSell> opened = view;
    // Held here because a sold item is no longer in the profile when the view closes, and its
    // marks must still be cleared.
    Ptr<wire::InventoryItem> item = model->InventoryItem;
    const int selectedRow = list ? list->SelectedIndex() : 0;
    // The storage waits behind the view until it shows again: a view that keeps it in sight
    // (it takes no input there) leaves its list as it was, any other empties it.
    if (!ScreenBelowInSight::KeepsInSight(view, this)) {
      SetLoading(true);
      SetListEntries({}, {});
    }
    view->OnClosed +=
        {this, [this, opened, item, selectedRow] {
           // The results are read while the closing view is still at hand; a view that is gone
           // counts as neither sold nor placed.
           const bool sold = opened && opened->ItemSold();
           const bool placed = opened && opened->ItemPlacedOnAuction;
           const Ptr<::Profile>& profile = settings->Profile();
           if ((sold || placed) && profile && item) ForgetNewMarks(*profile, *item);
           // The lists are drawn again once this screen shows once more.
           auto after = [this, placed, selectedRow] {
             // Has to come first: SwitchToSaleTab returns without doing anything while the loading
             // sign is up.
             SetLoading(false);
             if (placed) {
               // The item put up is one of the player's own lots now.
               marketManager->RefreshProfileItems();
               // SwitchToSaleTab refuses a shut tab, and the tab may be shut if this is the
               // player's first lot, so it is opened beforehand.
               if (UiButton* b = buttonTabSale ? buttonTabSale->GetComponent<UiButton>() : nullptr)
                 b->SetInteractable(true);
               SwitchToSaleTab();
               return;
             }
             // Tries to stay on the row that was chosen. After a sale the next item has moved up
             // into it, or the last one is taken.
             RefreshStorageList(selectedRow);
             ShowInfo();
             BringKeysBackToChosenRow();
           };
           if (Shown())
             after();
           else
             OnShown += {this, after};
         }};
    return;
  }
  const int selected = list ? list->SelectedIndex() : 0;
  // Price, item and row are fixed before the question is asked, so the sale uses what was selected
  // then, whatever happens to the list in the meantime.
  Ptr<wire::Price> price = model->GetSellPrice(*settings);
  Ptr<wire::InventoryItem> item = model->InventoryItem;
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert) return;
  alert->Confirm("labelSellItemConfirm", "buttonLabelOk",
                 {{this,
                   [this, selected, price, item] {
                     // The list is emptied for the request, so the item cannot be chosen again
                     // while its sale is under way.
                     SetLoading(true);
                     SetListEntries({}, {});
                     auto items = New<List<Ptr<wire::InventoryItem>>>();
                     items->Add(item);
                     // Shared by success and failure: both have to lower the loading sign and fill
                     // the emptied list again.
                     auto done = [this, selected] {
                       SetLoading(false);
                       RefreshStorageList(selected);
                       ShowInfo();
                       BringKeysBackToChosenRow();
                     };
                     auto sold = [this, item, done] {
                       // The marks are cleared only on success and before the refill, which draws
                       // the rows from them.
                       if (const Ptr<::Profile>& profile = settings->Profile())
                         ForgetNewMarks(*profile, *item);
                       done();
                     };
                     marketManager->SellItems(items, price, {{this, sold}},
                                              {{this, [done](Failure) mutable { done(); }}});
                   }}},
                 "buttonLabelCancel", {{this, [this] { SetLoading(false); }}});
}

void VMInventory::StorageCancelAuction() {
  // One cancel button serves both panels: on the Sale tab it takes the sale's own path.
  if (selectedTab_ == Tab::Sale) {
    SaleCancelAuction();
    return;
  }
  if (selectedTab_ != Tab::Storage) return;
  // The storage filters are cleared once the lot is back, so a filter such as only on sale cannot
  // hide the returned item.
  RecallSelectedLot([this] {
    marketManager->FilterStorageBlueprints.Clear();
    marketManager->FilterStorageImprovers.Clear();
    RefreshStorageList(list ? list->SelectedIndex() : 0);
    // The recalled lot may have been the last one, in which case the sale tab has to shut.
    UpdateSaleTabButton();
  });
}

void VMInventory::SaleCancelAuction() {
  if (selectedTab_ != Tab::Sale) return;
  // An emptied sale list leads on by itself, to another section or back to the storage.
  RecallSelectedLot([this] { RefreshSaleList(); });
}

// Shared by both cancel paths: it raises the loading sign, asks for the lot back and then runs the
// caller's finish step. That step runs whatever the answer says, so it has to redraw from the
// present state and not assume that the lot returned.
void VMInventory::RecallSelectedLot(std::function<void()> finish) {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (Loading() || !model || !model->LockMarket) return;
  SetLoading(true);
  const Ptr<::Profile>& profile = settings->Profile();
  // The session notes the id before the request goes out, so the cancelling is on record by the
  // time the answer arrives.
  if (profile && profile->Session) profile->Session->CancelledSaleItemIds->Add(model->Id());
  // The request wants a market item, but a storage entry has just the stored one, so a lot is made
  // that carries only that.
  auto lot = New<wire::MarketItem>();
  lot->SetInventoryItem(model->InventoryItem);
  marketManager->RecallMarketItem(lot, {{this, [this, finish = std::move(finish)](bool) {
                                           // Lowered before finish, which may switch the tab, and
                                           // the switches refuse to work while loading.
                                           SetLoading(false);
                                           finish();
                                         }}});
}

// Has two uses: on the selection tab it opens the mechanic's screen for the chosen blueprint, and
// in the storage it starts the mechanic's work.
void VMInventory::StorageApplyImprover() {
  Ptr<InventoryItemModel> model = SelectedItemModel();
  if (selectedTab_ == Tab::BlueprintSelection && !Loading() && model && model->InventoryItem &&
      uiManager) {
    // The chosen blueprint goes to the mechanic's screen, where the improver is used on it.
    if (auto* screen = uiManager->Open<ManageBlueprintScreen>()) {
      screen->Init(model->InventoryItem);
      // However the mechanic's screen closes, the selection is over, because the improver may have
      // been used up. The list goes back to the storage with its first row.
      screen->OnClosed += {this, [this] { ReturnToStorageTab(0); }};
    }
    return;
  }
  if (selectedTab_ != Tab::Storage || Loading() || !model) return;
  // The storage shows what the mechanic's work left once he is done.
  MechanicScreen::Launch({{this, [this] { RefreshStorageList(0); }}});
}

void VMInventory::BuySlot(const Ptr<InventoryItemModel>& model) {
  Ptr<wire::Price> price = model->GetSellPrice(*settings);
  // Its row reads Not for sale: nothing is asked for a price below zero.
  if (!PriceChecks::IsPossible(price.get())) return;
  const int32_t cost = price ? price->PremiumAmount() : 0;
  const Ptr<::Profile>& profile = settings->Profile();
  // The tab is noted now so that the later callbacks refill the list the purchase was started
  // from.
  const Tab tab = selectedTab_;
  // Refilling also moves the selection off the buy entry. Left on it, choosing the entry again
  // would be no change of selection and could not reopen the question.
  auto refresh = [this, tab] {
    if (tab == Tab::Sale)
      RefreshSaleList();
    else
      RefreshStorageList(0);
    BringKeysBackToChosenRow();
  };
  const int32_t premium = profile ? profile->PremiumFunds() : 0;
  if (premium < cost) {
    Callback<> again{{this, refresh}};
    // Both of the popup's callbacks refill the list. If the popup could not be opened neither
    // would run, so the refill is done here.
    if (!OpenNotEnoughPopup(true, cost - premium, again, again)) refresh();
    return;
  }
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert || (tab != Tab::Sale && tab != Tab::Storage)) return;
  Callback<> cancel{{this, refresh}};
  // The two tabs sell different slots, one for the auction and one for the storage, each with its
  // own question and request.
  if (tab == Tab::Sale) {
    alert->Confirm("labelBuyMarketSlot", "buttonLabelOk",
                   {{this,
                     [this, price, refresh] {
                       SetLoading(true);
                       // A refused purchase keeps the funds; the list comes back as it was.
                       marketManager->MarketPurchaseSlot(price, {{this, refresh}},
                                                         {{this, [this, refresh](Failure) {
                                                             // Lowered before the refill, as the sale list may
                                                             // turn out empty and switch to the storage, which is
                                                             // refused while loading.
                                                             SetLoading(false);
                                                             refresh();
                                                           }}});
                     }}},
                   "buttonLabelCancel", cancel);
    return;
  }
  alert->Confirm("labelConfirmBuySlot", "buttonLabelOk",
                 {{this,
                   [this, price, refresh] {
                     SetLoading(true);
                     marketManager->PurchaseSlots(
                         1, price, nullptr, {{this, refresh}},
                         {{this, [this, refresh](Failure f) {
                             // The failure ends the loading state whatever its cause, and only
                             // then is it looked at more closely.
                             SetLoading(false);
                             // Bought though the answer was lost: the sync brought the slot,
                             // and the list shows it rather than offer it again.
                             const auto* lost = FailureAs<AnswerLost>(f);
                             if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied)
                               refresh();
                           }}});
                   }}},
                 "buttonLabelCancel", cancel);
}

// Back goes one level up: a screen opened for an upgrade closes, the blueprint selection returns
// to the storage, and outside the lobby the lobby is loaded. Only in the lobby does the screen
// simply close.
void VMInventory::OnBackPressed() {
  if (storageOpenedFromUpgrades_) {
    CloseScreen();
    return;
  }
  if (selectedTab_ == Tab::BlueprintSelection) {
    ReturnToStorageTab(0);
    return;
  }
  if (!SceneExtensions::IsLobbyScene()) {
    if (uiManager) uiManager->LoadScene(SceneName::Lobby);
    return;
  }
  CloseScreen();
}

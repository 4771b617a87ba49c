// The player's storage and the auction market on one screen. Three tabs (the market's lots for
// the current car, the player's own lots on sale, and the storage) split into sections
// (blueprints, rerolls, improvers; the storage also shows consumables and boosters); one
// column lists the entries of the tab and section with the free slots and a buy-slot entry,
// and the panel beside it shows the selected entry with what can be done with it.
//
// Every list, slot count, filter and request comes from the market service; while a request
// runs the screen shows its loading mark and takes no commands. Opened from the lobby's
// market and storage tiles, with StartTabOverride naming the tab. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class CrewManager;
class InfoBoosters;
class InfoBlueprintSelection;
class InfoConsumables;
class InfoMarket;
class InfoSale;
class InfoStorage;
class InventoryItemModel;
class InventoryItemListElement;
class MarketManager;
class TickersManager;
class UListItem;
class UILocalizeExtended;
class UiButton;
class UiText;
class UniversalList;
class VideoOffersManager;

class VMInventory : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  enum class MarketTab : int32_t { Market = 0, Sale = 1, Storage = 2, BlueprintSelection = 3 };
  enum class MarketSection : int32_t {
    Blueprints = 0,
    Rerolls = 1,
    Improvers = 2,
    Consumables = 3,
    Boosters = 4
  };

  Inject<::CrewManager> crewManager{this};
  Inject<::MarketManager> marketManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::VideoOffersManager> videoOffersManager{this};

  // Set from the template.
  Ref<SceneObject> loadingGO, listGO, tabsButtons, sectionsButtonsGO, infoPanel, emptyGO;
  // What the consumables or boosters are, shown in the list's place for their sections.
  Ref<SceneObject> aboutGO;
  Ref<UiText> aboutText;
  Ref<UniversalList> list;
  Ref<SceneObject> buttonTabMarket, buttonTabSale, buttonTabStorage;
  Ref<SceneObject> buttonTabMarketSelectionGO, buttonTabSaleSelectionGO,
      buttonTabStorageSelectionGO;
  Ref<SceneObject> buttonBlueprintsGO, buttonRerollsGO, buttonImproversGO, buttonConsumablesGO,
      buttonBoostersGO;
  Ref<SceneObject> buttonSectionBlueprintsSelectionGO, buttonSectionRerollsSelectionGO,
      buttonSectionImproversSelectionGO, buttonSectionConsumablesSelectionGO,
      buttonSectionBoostersSelectionGO;
  // The info panel's parts.
  Ref<UiText> infoName, infoCar, infoStars, infoPrice, infoText;
  Ref<SceneObject> infoItemGO, buyButton, goldRefreshBtn, videoAdRefreshBtn, separator;
  // Beside the storage's use button of a reroll or improver: the blueprints it fits.
  Ref<SceneObject> buttonChooseBlueprintGO;
  // The storage's buttons, the lot's seller and price, the player's lot on sale, and the
  // panels of the boosters and consumables held.
  Ref<InfoStorage> infoStorage;
  Ref<InfoMarket> infoMarket;
  Ref<InfoSale> infoSale;
  Ref<InfoBoosters> infoBoosters;
  Ref<InfoConsumables> infoConsumables;
  Ref<InfoBlueprintSelection> infoBlueprintSelection;
  // The improver the blueprint-selection tab chooses a blueprint for; an empty one at first.
  Ptr<wire::UpgradeBlueprintImprover> selectedImprover;
  // The lot's seller (market tab only), the item's plain icon, and the slots of the item's big
  // card by its kind, which stands in for that icon.
  Ref<SceneObject> infoMarketGO, infoIconGO, blueprintParentGO, improverParentGO, wildCardParentGO,
      suspensionParentGO;
  Ref<UiText> goldRefreshTxt;
  Ref<UILocalizeExtended> titleText;  // the screen's title, named after the tab shown

  std::optional<MarketTab> StartTabOverride;
  std::optional<MarketSection> StartSectionOverride;
  int32_t LastBuyedInventoryItemId() const { return lastBoughtId_; }

  // The commands.
  void SwitchToMarketTab();
  void SwitchToSaleTab();
  void SwitchToStorageTab();
  void SwitchToBlueprintsSection();
  void SwitchToRerollsSection();
  void SwitchToImproversSection();
  void SwitchToConsumablesSection();
  void SwitchToBoostersSection();
  void OnControlCarsFilterReceived();
  void ShowSellerProfile();
  void BuySelectedMarketItem();
  void RefreshMarketWithGold();
  void RefreshMarketWithVideoAd();
  void StorageInstallItem();
  void StorageSellItem();
  void StorageCancelAuction();
  void StorageApplyImprover();
  void SaleCancelAuction();
  // From a stored reroll or improver: the stored blueprints it can be used on, one of which
  // goes to the mechanic's blueprint screen; back and an empty choice return to the storage.
  void SwitchToBlueprintSelectionTab();
  void OnBackPressed() override;

  MarketTab SelectedTab() const { return selectedTab_; }
  MarketSection SelectedSection() const { return selectedSection_; }
  bool IsMarketTabSelected() const { return selectedTab_ == MarketTab::Market; }
  bool IsSaleTabSelected() const { return selectedTab_ == MarketTab::Sale; }
  bool IsStorageTabSelected() const { return selectedTab_ == MarketTab::Storage; }
  bool IsBlueprintSelectionTabSelected() const {
    return selectedTab_ == MarketTab::BlueprintSelection;
  }
  // A section counts as chosen only once one has been chosen.
  bool IsBlueprintsSectionSelected() const { return IsSection(MarketSection::Blueprints); }
  bool IsRerollsSectionSelected() const { return IsSection(MarketSection::Rerolls); }
  bool IsImproversSectionSelected() const { return IsSection(MarketSection::Improvers); }
  bool IsConsumablesSectionSelected() const { return IsSection(MarketSection::Consumables); }
  bool IsBoostersSectionSelected() const { return IsSection(MarketSection::Boosters); }
  bool Loading() const;
  void SetLoading(bool on);
  Ptr<InventoryItemModel> SelectedItemModel() const;
  // The entries of the list in order, and the row that shows one now (null while its object
  // is off or not made yet).
  std::vector<Ptr<InventoryItemModel>> Entries() const;
  InventoryItemListElement* RowOf(int index) const;
  bool HasTopPanelCustomButton() const override;
  bool TopPanelCustomButtonHightlighted() const override;

  // Opens the screen on a tab; Storage stands in for Market while the market is locked.
  static VMInventory* Open(std::optional<MarketTab> tab);
  // Whether the storage offers the item for sale: nothing locked, and not the suspension
  // tutorial's free part.
  static bool IsForSale(const InventoryItemModel& model);
  // For an upgrade screen's lots: the market's blueprints alone, without tabs or sections; it
  // closes once no lot is left, and back closes it wherever it is.
  void SetOpeningFromUpgrades();
  bool OpenedFromUpgrades() const { return storageOpenedFromUpgrades_; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  bool IsSection(MarketSection section) const {
    return sectionSelected_ && selectedSection_ == section;
  }
  void SetSelectedTab(MarketTab tab);
  void SetSelectedSection(MarketSection section);
  void UpdateMarkers();
  void UpdateTopPanel();
  // The market's two ways to new lots, gold and a video (when one can be shown); the divider
  // stands between them only while both show.
  void ShowRefreshButtons(bool market);
  void RefreshMarketList(bool force);
  void ApplyMarketList(const Ptr<List<Ptr<wire::MarketItem>>>& lots);
  void RefreshSaleList();
  // Takes the chosen lot off the auction; `finish` runs once the answer is in, loading off.
  void RecallSelectedLot(std::function<void()> finish);
  void RefreshStorageList(int selectIndex);
  void RefreshCurrentList();
  bool LeaveEmptySection();
  void RefreshBlueprintSelectionList();
  // The sale tab opens only while some stored item is on sale.
  void UpdateSaleTabButton();
  void ReturnToStorageTab(int selectIndex);
  // A press on a section button that is disabled says why.
  void OnDisabledSectionPressed(MarketSection section);
  SceneObject* SectionButton(MarketSection section) const;
  std::string SectionLockMessage(MarketSection section) const;
  // Loads the garage with the stored blueprint chosen on its category's install screen, or
  // the suspension tuning screen for a suspension upgrade.
  void InstallStored(const Ptr<InventoryItemModel>& model);
  void OnSelectionChange();
  void ShowInfo();
  // The list's chosen row becomes the keys' choice.
  void OfferChosenRowToKeys();
  // Once the control the keys stood on has gone with the panel (the buy button of the last lot
  // bought), they go on to the chosen row, else the panel's new lots, else the tab shown.
  void KeepKeysOnAControl();
  // Once a list made again after a popup has its rows, keys still on this screen go back to its
  // chosen row.
  void BringKeysBackToChosenRow();
  void ShowItemCard(const InventoryItemModel& model);
  void BuySlot(const Ptr<InventoryItemModel>& model);
  bool IsMarketUnlocked() const;
  bool IsSectionUnlocked(MarketSection section) const;
  void SetSectionEnabled(MarketSection section, bool enabled);
  bool IsSectionEnabled(MarketSection section) const;
  // Whether a lot names a car and part the catalogue knows; an unknown one is logged once.
  bool IsKnownLot(const wire::MarketItem& lot);
  void SetListEntries(std::vector<Ptr<InventoryItemModel>> entries, std::vector<bool> selectable);
  void OnRowActivated(UListItem* item);
  // Selects the entry as a press would; an index outside the list selects nothing and shows
  // the panel of nothing.
  void SelectEntry(int index);

  bool storageOpenedFromUpgrades_ = false;
  MarketTab selectedTab_ = MarketTab::Market;
  MarketSection selectedSection_ = MarketSection::Boosters;
  bool sectionSelected_ = false;
  bool started_ = false;
  int32_t lastBoughtId_ = 0;
  std::set<MarketSection> enabledSections_;
  std::set<int32_t> loggedUnknownLots_;
  Ptr<List<Ptr<wire::MarketItem>>> pendingLots_;
  bool hasPendingLots_ = false;
  int marketSelectIndex_ = 0;
};

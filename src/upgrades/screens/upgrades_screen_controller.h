// The install screen of one upgrade category of the current car: the header with the five
// units, the row of what could be installed, the dyno chart, the bars of what a choice
// changes and its price. Picking an entry offers its install; picking an installed unit
// offers its removal, or the removal of the whole category. Every install and removal is one
// request through CarUpgradesManager; the screen holds one input lock from the request to
// the end of what it animates after the answer. A failed request changes nothing, says so
// with a ticker, lets the lock go and rebuilds the screen from the car when it is next shown.
//
// While a tutorial runs when the screen is set up, it walks the player in two stages (the
// first entry of the first unit, then the install button) under a darkening with a hole, and
// the first install or removal hands the player over to the career: the rank tip of the top
// bar, the nitro tutorial's career stage and the career's race list over this screen. In the
// nitro tutorial the balloon stays hidden and a pulsing frame marks the target instead.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "shop/funds/price_manager.h"
#include "shop/market/market_manager.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class CarUpgradesManager;
class GameEventManager;
class InputLock;
class MarketManager;
class ParametersAdvancedSubcontroller;
class PlayerCar;
class PriceManager;
class TickersManager;
class TutorialsManager;
class UiButton;
class UpgradeInstallPriceBigSubcontroller;
class UiRect;
class UpgradeItemDataModel;
class UpgradeTutorialView;
class UpgradeItemSubcontroller;
class UpgradesCategoryInfoSubcontroller;
class UpgradesChartSubcontroller;
class UpgradesListSubcontroller;

class UpgradesScreenController : public ScreenController {
  REFLECTED;

 public:
  Inject<PriceManager> priceManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<MarketManager> inventoryManager{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<CarUpgradesManager> upgradesManager{this};
  Inject<::TutorialsManager> tutorialsManager{this};

  Ref<UpgradesCategoryInfoSubcontroller> categoryInfoSubcontroller;
  Ref<UpgradesChartSubcontroller> upgradesChartSubcontroller;
  Ref<ParametersAdvancedSubcontroller> parametersAdvancedSubcontroller;
  Ref<UpgradeInstallPriceBigSubcontroller> installPriceSubcontroller;
  Ref<UpgradesListSubcontroller> upgradesListSubcontroller;
  Ref<UiButton> installButton, manageButton, removeButton, removeAllButton, openMarketButton;
  // The tutorial's parts; the screen runs no tutorial without the balloon.
  Ref<UpgradeTutorialView> tutorialPopup;
  Ref<SceneObject> tutorialPopupPivot1, tutorialPopupPivot2;
  Ref<SceneObject> tutorialTintStage1, tutorialTintStage2;
  Ref<UiRect> tutorialTint1InnerRect, tutorialTint2InnerRectBottom;
  // Holds the frame's look as a child named "RumbleFrame".
  Ref<SceneObject> tutorialFrameAtlas;

  static constexpr int32_t NitroTutorialStageOpenCareer = 7;
  static constexpr const char* TutorialFrameSpriteName = "RumbleFrame";
  static constexpr uint32_t TutorialFrameColor = 0xFFF700FF;  // RGBA: red 1, green 0.97, blue 0
  static constexpr float TutorialFrameExpandPadding = 25;
  static constexpr float TutorialFrameExtensionTime = 0.25f;
  static constexpr float TutorialFrameConstrictionTime = 0.25f;
  static constexpr float TutorialFrameDelayBeforeAnimation = 0.5f;

  Event<> UpgradeInstalledCallback;

  UpgradesScreenController();
  ~UpgradesScreenController() override;

  // Called right after the screen was opened: the category, and a stored blueprint to select
  // (0 for none).
  void Init(wire::UpgradeCategory category, int32_t itemId);
  wire::UpgradeCategory Category() const { return selectedCategory_; }
  Ptr<::PlayerCar> CurrentCar() const;  // read afresh at every use
  bool Busy() const;

  void InstallButtonPressed();
  void ManageButtonPressed();
  void RemoveButtonPressed();
  void RemoveAllButtonPressed();
  void MarketButtonPressed();
  void OnBackPressed() override;

  bool TutorialIsActive() const { return tutorialIsActive_; }
  bool TutorialUpgradeSelected() const { return tutorialUpgradeSelected_; }
  SceneObject* TutorialFrame() const { return tutorialFrame_.get(); }
  // The frame's current padding, rounded as it is drawn.
  int32_t TutorialFramePadding() const { return tutorialFramePadding_; }

  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  void Restart();
  void UpdateInfo(UpgradeItemSubcontroller* entry);
  void UpdateInfoFromUnit();
  // Up from the row's entries leads to the panel's action. The chart beside the panel takes no
  // keys, so without this the nearest control straight above a left-hand entry is the top bar.
  // Each entry also links to its neighbours, so that the keys walk on past the row's window,
  // which scrolls the entry they reach into view.
  void LeadTheRowsKeys();
  // The handlers of the header and the row ignore presses while the input is locked; the
  // steps themselves run also from the screen's own routines.
  void OnUnitSelected();
  void UnitSelected();
  void OnItemSelected();
  void ItemSelected();
  // The player's funds when an install was asked for.
  struct Balance {
    int32_t funds = 0, premiumFunds = 0;
  };
  void CheckIsEnough(Ptr<wire::Price> required, Balance before);
  // The funds check of a price the popup has settled on; `missing` is what it converted.
  void PayChecked(Ptr<wire::Price> required, Ptr<wire::Price> missing, Balance before);
  STV::ConfirmPurchaseScreenConfig GetConfirmPurchaseScreenConfig(
      const Ptr<wire::Price>& required, const Ptr<wire::Price>& missing) const;
  void OnMarketItemsGet(const MarketManager::Lots& lots);
  void OpenInventory();
  // Draws the row and the header again after the inventory; a bought blueprint is chosen.
  void InventoryClosed(int32_t boughtItemId);
  void DoInstallUpgrade(Ptr<wire::Price> price);
  // The spend event of an install paid after the shortfall check, with the balance before it.
  void TrackInstallSpend(const Ptr<wire::Price>& price, int32_t funds, int32_t premiumFunds);
  void OnUpgradeInstalled(int32_t previousId);
  void OnUpgradeRemoved();
  void OnUpgradeFailed();
  void DisableAllButtons();
  void ReleaseLock();
  // Runs `then` now when the screen is shown, else once it next is.
  void WhenShown(Callback<> then);
  // The tutorial's steps.
  void ShowTutorialStage1(UpgradeItemSubcontroller* entry);
  void ShowTutorialStage2();
  void ShowTutorialRankTooltip();
  void OpenCareerRaceList();
  bool NitroTutorialRuns() const;
  void ShowTutorialFrame(SceneObject* tintStage, SceneObject* target);
  void HideTutorialFrame();
  void SetTutorialFramePadding(float padding);
  void SetTopPanel(TopPanelType type);
  [[nodiscard]] Routine AnimateTutorialFrame(uint64_t generation);
  [[nodiscard]] Routine InstalledRoutine(int32_t previousId);
  [[nodiscard]] Routine RemovedRoutine();
  [[nodiscard]] Routine ManagedRoutine();

  wire::UpgradeCategory selectedCategory_ = wire::UpgradeCategory::ENGINE;
  int32_t selectedStorageBlueprintItemId_ = 0;
  bool manageRemoved_ = false;  // the manage screen took the chosen blueprint away
  int32_t manageAddedId_ = 0;   // the storage item the manage screen made, 0 for none
  HeldInputLock inputLock_;
  int32_t previousPlayerCarUpgradeId_ = 0;
  int32_t carRankCache_ = 0;
  std::vector<wire::UpgradeUnit> removedUnits_;
  std::vector<Ptr<wire::PlayerCarUpgrade>> removedUpgrades_;
  bool restartPending_ = false;
  bool marketLocked_ = false;
  MarketManager::InventoryBlueprintsFilter previousMarketFilter_;
  wire::UpgradeUnit marketReturnUnit_ = wire::UpgradeUnit::UNIT_1;
  bool tutorialIsActive_ = false;
  bool tutorialUpgradeSelected_ = false;
  Ref<SceneObject> tutorialFrame_;
  Ref<SceneObject> tutorialFrameTarget_;
  uint64_t tutorialFrameGeneration_ = 0;
  int32_t tutorialFramePadding_ = 0;
  // What the tint holes sit over; followed every frame, as the row scrolls.
  Ref<SceneObject> tutorialHoleTarget1_, tutorialHoleTarget2_;
  bool awaitingFirstShow_ = true;
};
